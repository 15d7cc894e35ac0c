/*
 * Produces samples one by one, or in batches added onto a buffer; both go through the same
 * per-kind functions, so their values agree. Prepare has to run before either. A batch takes its
 * noise sums from the caller and touches no engine, while a harmonic advances its own index, so
 * the next call of either form continues where the last one stopped.
 */
#include "Generator.h"

#include "Random31.h"

#include <cmath>

namespace {
constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = 3.141592653589793;
constexpr double SampleIndexWrap = 10000000.0;

// The samples of each kind, shared by the one-by-one and the batch forms.
double harmonicSample(TGenerator &g)
{
    const double y = g.Amplitude * std::cos(g.PhaseStep * g.SampleIndex + g.StartPhase);
    g.SampleIndex += 1.0;
    // The test follows the increment, so index 10000000 is still used once before 0: a cycle has
    // 10000001 samples.
    if (g.SampleIndex > SampleIndexWrap)
        g.SampleIndex = 0.0;
    return y;
}

double gaussSample(double noiseSum, double sigma)
{
    return noiseSum * sigma / 1.66;
}

double uniformSample(double noiseSum, double sigma)
{
    const double x = 1.275 * (noiseSum / 1.66);
    // The approximate CDF stays between 0 and 1, which bounds the result by ±sqrt(3)·sigma, about
    // 1.73·sigma.
    return std::sqrt(12.0) * (ApproxNormalCdf(x) - 0.5) * sigma;
}

} // namespace

void TGenerator::Prepare()
{
    Prepare(Random31Engine);
}

void TGenerator::Prepare(pcg32 &engine)
{
    PhaseStep = TwoPi * Frequency * SamplingPeriod;
    SampleIndex = 0.0;
    double degrees = InitialPhase;
    // One draw is spent only when the phase is random, so switching this flag shifts every later
    // draw from the engine.
    if (RandomPhase)
        degrees = static_cast<double>(static_cast<int>(Random31(engine) % 360u) - 180);
    StartPhase = degrees * Pi / 180.0;
}

double TGenerator::NextSample()
{
    return NextSample(Random31Engine);
}

double TGenerator::NextSample(pcg32 &engine)
{
    return NextSampleOfSum(DrawsPerSample() > 0 ? CentredUniformSum(engine) : 0.0);
}

int TGenerator::DrawsPerSample() const
{
    // The 50 has to match the loop count in CentredUniformSum, which makes one Random31 call per
    // term.
    return Kind == gkGaussNoise || Kind == gkUniformNoise ? 50 : 0;
}

double TGenerator::NextSampleOfSum(double noiseSum)
{
    switch (Kind) {
    case gkHarmonic:
        return harmonicSample(*this);
    case gkGaussNoise:
        return gaussSample(noiseSum, Sigma);
    case gkUniformNoise:
        return uniformSample(noiseSum, Sigma);
    case gkOff:
    default:
        return 0.0;
    }
}

// Adds to what x already holds, so the buffer needs a starting value before the first generator.
// Sample i takes noiseSums[i * stride]: stride 3 reads elements 0, 3, 6, which lets several
// generators' sums be interleaved. Harmonic and off kinds never read noiseSums.
void TGenerator::AddNextSamples(const double *noiseSums, int stride, double *x, int count)
{
    switch (Kind) {
    case gkHarmonic:
        for (int i = 0; i < count; ++i)
            x[i] = harmonicSample(*this) + x[i];
        break;
    case gkGaussNoise:
        for (int i = 0; i < count; ++i)
            x[i] = gaussSample(noiseSums[i * stride], Sigma) + x[i];
        break;
    case gkUniformNoise:
        for (int i = 0; i < count; ++i)
            x[i] = uniformSample(noiseSums[i * stride], Sigma) + x[i];
        break;
    case gkOff:
    default:
        // +0 + x is x for every x but -0, and a sum that starts at +0 never becomes -0.
        break;
    }
}

void TGenerator::SkipSamples(long long count)
{
    if (Kind != gkHarmonic || count <= 0)
        return;
    // The index runs 0, 1, …, SampleIndexWrap and back to 0; it always holds a whole number.
    const auto period = static_cast<long long>(SampleIndexWrap) + 1;
    SampleIndex = static_cast<double>((static_cast<long long>(SampleIndex) + count) % period);
}

double ApproxNormalCdf(double x)
{
    if (x >= 0.0) {
        const double t = 0.6 * (x + 1.088);
        return 1.0 - 0.768 * std::exp(-(t * t));
    }
    // Mirrors the branch above, so F(-x) = 1 - F(x): x = 1 gives about 0.840 and x = -1 about
    // 0.160.
    const double t = 0.6 * (1.088 - x);
    return 0.768 * std::exp(-(t * t));
}

double CentredUniformSum()
{
    return CentredUniformSum(Random31Engine);
}

double CentredUniformSum(pcg32 &engine)
{
    double s = 0.0;
    for (int k = 0; k < 50; ++k)
        s += static_cast<double>(Random31(engine) % 1000000u) * 1e-6 - 0.5;
    // Each term lies in -0.5…0.499999, so the sum stays within ±25.
    return s;
}
