// The samples of a run computed from the prepared generators: the noise sums drawn in blocks
// and, on the thread pool, split by sample ranges, each range starting from the engine jumped
// to its first draw. The values and the engine's end state are those of the one-by-one run.
#pragma once

#include "Generator.h"

#include <pcg_random.hpp>

#include <array>

// Single keeps the run on the calling thread (a caller that is itself one task of the pool);
// Pool lets a long run spread over the pool.
enum class TRunThreads { Single, Pool };

// samples[i] = gain × (Г10 + … + (Г2 + (Г1 + 0))) at instant i, for i < n, where each
// generator gives its next sample; the generators and the engine end as after n instants.
void ComputeSamples(std::array<TGenerator, 10> &generators, double gain, pcg32 &engine,
                    double *samples, int n, TRunThreads threads);
