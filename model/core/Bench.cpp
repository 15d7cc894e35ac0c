#include "Bench.h"

#include "Estimator.h"
#include "Random31.h"

#include <algorithm>
#include <cmath>

TBench::TBench()
    : Realization(RealizationCapacity, 0.0)
{
}

int TBench::ValidLength() const
{
    return std::clamp(RealizationLength, 0, static_cast<int>(Realization.size()));
}

void TBench::ComputeRealization(double gain)
{
    ComputeRealization(gain, Random31Engine);
}

void TBench::ComputeRealization(double gain, pcg32 &engine, TRunThreads threads)
{
    RmsValue = 0.0;
    for (TGenerator &generator : Generators)
        generator.Prepare(engine);
    const int n = ValidLength();
    const double *const samples = Realization.data();
    ComputeSamples(Generators, gain, engine, Realization.data(), n, threads);
    // One pass in sample order, so the sum is the same however the samples were computed.
    for (int i = 1; i < n; ++i) {
        const double previous = samples[i - 1];
        const double x = samples[i];
        RmsValue += previous * previous + previous * x + x * x;
    }
    // The divisor is 3·N although N - 1 pairs were summed; an empty run reads 0.
    RmsValue = n > 0 ? std::sqrt(RmsValue / (3.0 * n)) : 0.0;
}

double TBench::EstimateAtLevel(double level, double interval)
{
    PdfAtLevel = EstimatePdfAtLevel(Realization.data(), ValidLength(), interval, level);
    return PdfAtLevel;
}

void TBench::SetSamplingPeriod(double period)
{
    for (TGenerator &generator : Generators)
        generator.SamplingPeriod = period;
}
