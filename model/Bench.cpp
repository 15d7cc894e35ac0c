/*
 * Fills the realization with the generators' sum times the gain, and takes the RMS value in the
 * same pass. The density estimate then reads those valid samples, so a run must come first. A new
 * sampling period acts from the next run, when Prepare turns it into the phase step.
 */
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

void TBench::ComputeRealization(double gain, pcg32 &engine)
{
    RmsValue = 0.0;
    for (TGenerator &generator : Generators)
        generator.Prepare(engine);
    const int n = ValidLength();
    double *const samples = Realization.data();
    double previous = 0.0;
    for (int i = 0; i < n; ++i) {
        double x = 0.0;
        for (TGenerator &generator : Generators)
            x = generator.NextSample(engine) + x;
        x = x * gain;
        samples[i] = x;
        // A straight line from a to b has mean square (a² + ab + b²)/3: samples 0 and 3 add 9,
        // giving sqrt(9 / 6) ≈ 1.22.
        if (i > 0)
            RmsValue += previous * previous + previous * x + x * x;
        previous = x;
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
