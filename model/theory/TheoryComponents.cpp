#include "TheoryComponents.h"

#include "NoiseLaws.h"

namespace {
constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = 3.141592653589793;
} // namespace

TBenchTerms BenchTerms(const std::array<TGenerator, 10> &generators, double gain)
{
    TBenchTerms terms;
    for (const TGenerator &g : generators) {
        if (g.Kind == gkHarmonic) {
            const double amplitude = g.Amplitude * gain;
            if (amplitude == 0.0)
                continue;
            // As Prepare computes them.
            terms.Harmonics.push_back({amplitude, TwoPi * g.Frequency * g.SamplingPeriod,
                                       g.InitialPhase * Pi / 180.0, g.RandomPhase});
        } else if (g.Kind == gkUniformNoise || g.Kind == gkGaussNoise) {
            const double sigma = g.Sigma * gain;
            if (sigma == 0.0)
                continue;
            terms.Noises.push_back({g.Kind, sigma});
            const TNoiseMoments m
                = g.Kind == gkGaussNoise ? GaussKindMoments() : UniformKindMoments();
            const double s2 = sigma * sigma;
            terms.NoiseVariance += m.Variance * s2;
            terms.NoiseFourthCumulant += (m.FourthMoment - 3.0 * m.Variance * m.Variance) * s2 * s2;
        }
    }
    return terms;
}
