#include "RealizationRun.h"

#include "Random31Block.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>

namespace {

using TGenerators = std::array<TGenerator, 10>;

// Instants whose noise sums are drawn at once: a few thousand sums stay in the L1 cache.
constexpr int BatchInstants = 256;
// Instants per range of the pool; a run shorter than two ranges stays on the calling thread.
constexpr int RangeInstants = 4096;

// The instants [begin, end) from an engine standing at begin's first draw and generators
// standing at begin.
void computeRange(TGenerators &generators, double gain, pcg32 &engine, double *samples, int begin,
                  int end, int noiseGenerators)
{
    double sums[BatchInstants * 10];
    for (int first = begin; first < end; first += BatchInstants) {
        const int count = std::min(BatchInstants, end - first);
        // The sums in draw order: instant by instant, Г1 … Г10 within one.
        CentredUniformSums(engine, sums, static_cast<std::size_t>(count) * noiseGenerators);
        // Generator after generator over the batch: each instant still adds Г1 … Г10 in order.
        double x[BatchInstants];
        std::fill(x, x + count, 0.0);
        const double *ownSums = sums;
        for (TGenerator &generator : generators) {
            const bool draws = generator.DrawsPerSample() > 0;
            generator.AddNextSamples(draws ? ownSums : nullptr, noiseGenerators, x, count);
            if (draws)
                ++ownSums;
        }
        for (int i = 0; i < count; ++i)
            samples[first + i] = x[i] * gain;
    }
}

} // namespace

void ComputeSamples(TGenerators &generators, double gain, pcg32 &engine, double *samples, int n,
                    TRunThreads threads)
{
    if (n <= 0)
        return;
    int noiseGenerators = 0;
    unsigned long long drawsPerInstant = 0;
    for (const TGenerator &generator : generators) {
        if (generator.DrawsPerSample() > 0)
            ++noiseGenerators;
        drawsPerInstant += static_cast<unsigned long long>(generator.DrawsPerSample());
    }
    if (threads == TRunThreads::Single || n < 2 * RangeInstants) {
        computeRange(generators, gain, engine, samples, 0, n, noiseGenerators);
        return;
    }

    const pcg32 start = engine;
    const TGenerators prepared = generators;
    tbb::parallel_for(
        tbb::blocked_range<int>(0, n, RangeInstants), [&](const tbb::blocked_range<int> &range) {
            pcg32 local = start;
            local.advance(drawsPerInstant * range.begin());
            TGenerators own = prepared;
            for (TGenerator &generator : own)
                generator.SkipSamples(range.begin());
            computeRange(own, gain, local, samples, range.begin(), range.end(), noiseGenerators);
        });
    engine.advance(drawsPerInstant * static_cast<unsigned long long>(n));
    for (TGenerator &generator : generators)
        generator.SkipSamples(n);
}
