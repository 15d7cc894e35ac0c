/*
 * Turns a generator's settings into samples, one per call. Prepare has to run first, as it fixes
 * the phase step and start phase and rewinds the index. NextSample draws a noise sum only for the
 * kinds that use one, then NextSampleOfSum shapes it. Calls without an engine all advance the
 * shared Random31Engine.
 */
#include "Generator.h"

#include "Random31.h"

#include <cmath>

namespace {
constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = 3.141592653589793;
constexpr double SampleIndexWrap = 10000000.0;
}

void TGenerator::Prepare()
{
    Prepare(Random31Engine);
}

void TGenerator::Prepare(pcg32 &engine)
{
    PhaseStep = TwoPi * Frequency * SamplingPeriod;
    SampleIndex = 0.0;
    double degrees = InitialPhase;
    // The remainder 0…359 becomes a whole degree in -180…179; the cast to int precedes the
    // subtraction because an unsigned value would wrap below zero.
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
    return Kind == gkGaussNoise || Kind == gkUniformNoise ? 50 : 0;
}

double TGenerator::NextSampleOfSum(double noiseSum)
{
    switch (Kind) {
    case gkHarmonic: {
        const double y = Amplitude * std::cos(PhaseStep * SampleIndex + StartPhase);
        SampleIndex += 1.0;
        if (SampleIndex > SampleIndexWrap)
            SampleIndex = 0.0;
        return y;
    }
    case gkGaussNoise:
        return noiseSum * Sigma / 1.66;
    case gkUniformNoise: {
        const double x = 1.275 * (noiseSum / 1.66);
        return std::sqrt(12.0) * (ApproxNormalCdf(x) - 0.5) * Sigma;
    }
    case gkOff:
    default:
        return 0.0;
    }
}

void TGenerator::SkipSamples(long long count)
{
    // Noise keeps no position here: its place in the sequence belongs to the engine, which this
    // call leaves alone.
    if (Kind != gkHarmonic || count <= 0)
        return;
    // The index runs 0, 1, …, SampleIndexWrap and back to 0; it always holds a whole number.
    const auto period = static_cast<long long>(SampleIndexWrap) + 1;
    // From index 9999999, skipping 3 gives 10000002 % 10000001 = 1, just as stepping through
    // 10000000, 0, 1 does.
    SampleIndex = static_cast<double>((static_cast<long long>(SampleIndex) + count) % period);
}

double ApproxNormalCdf(double x)
{
    if (x >= 0.0) {
        const double t = 0.6 * (x + 1.088);
        return 1.0 - 0.768 * std::exp(-(t * t));
    }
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
    return s;
}
