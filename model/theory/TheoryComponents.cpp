/*
 * Reduces the generators to the terms the theory works with and rebuilds from them the part of a
 * record that is the same in every run. BenchTerms sums fixed-phase harmonics into phasors, lists
 * random-phase ones singly and adds up the noise cumulants; DeterministicRecord and the
 * TBenchTerms queries read that result, with step 0 meaning a constant. The RandomPhase functions
 * need no terms and give the law of a drawn phase by its residue.
 */
#include "TheoryComponents.h"

#include "NoiseLaws.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {
constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = 3.141592653589793;
constexpr int PhaseResidues = 360;
constexpr int FrequentPhases = 128;
constexpr double PhaseCount = 5965232.0;
constexpr double TwoTo31 = 2147483648.0;
// A group whose phasors cancel to this share of their amplitudes is rounding, not a signal.
constexpr double CancelledShare = 1e-13;

struct TLineSum
{
    std::complex<double> Phasor;
    double Scale = 0.0;
};

} // namespace

double TBenchTerms::Constant() const
{
    double c = NoiseMean;
    for (const TFixedLine &line : Lines) {
        if (line.PhaseStep == 0.0)
            c += line.Phasor.real();
    }
    return c;
}

bool TBenchTerms::HasWaveform() const
{
    for (const TFixedLine &line : Lines) {
        if (line.PhaseStep != 0.0)
            return true;
    }
    return false;
}

TBenchTerms BenchTerms(const std::array<TGenerator, 10> &generators, double gain)
{
    TBenchTerms terms;
    // Only harmonics whose computed steps compare exactly equal merge; the map's order also leaves
    // Lines sorted by ascending step.
    std::map<double, TLineSum> byStep;
    for (const TGenerator &g : generators) {
        if (g.Kind == gkHarmonic) {
            const double amplitude = g.Amplitude * gain;
            if (amplitude == 0.0)
                continue;
            // As Prepare computes them.
            const double step = TwoPi * g.Frequency * g.SamplingPeriod;
            if (g.RandomPhase) {
                terms.Random.push_back({amplitude, step});
                continue;
            }
            TLineSum &sum = byStep[step];
            sum.Phasor += std::polar(amplitude, g.InitialPhase * Pi / 180.0);
            sum.Scale += std::fabs(amplitude);
        } else if (g.Kind == gkUniformNoise || g.Kind == gkGaussNoise) {
            const double sigma = g.Sigma * gain;
            if (sigma == 0.0)
                continue;
            terms.Noises.push_back({g.Kind, sigma});
            const TNoiseMoments m
                = g.Kind == gkGaussNoise ? GaussKindMoments() : UniformKindMoments();
            const TNoiseCumulants k = CumulantsOf(m);
            const double s2 = sigma * sigma;
            // Cumulants of independent terms add, and the one of order n scales with sigma to the
            // power n, so odd orders follow the sign of the gain.
            terms.NoiseMean += m.Mean * sigma;
            terms.NoiseVariance += k.K2 * s2;
            terms.NoiseThirdCumulant += k.K3 * s2 * sigma;
            terms.NoiseFourthCumulant += k.K4 * s2 * s2;
            terms.NoiseFifthCumulant += k.K5 * s2 * s2 * sigma;
            terms.NoiseSixthCumulant += k.K6 * s2 * s2 * s2;
        }
    }
    for (const auto &[step, sum] : byStep) {
        std::complex<double> phasor = sum.Phasor;
        // The imaginary part never shows at step 0; without it, a constant at 90° is only rounding
        // and fails the test below.
        if (step == 0.0)
            phasor = phasor.real();
        // Amplitudes 5 and 5 at 0° and 180° leave about 6e-16 against a limit of 1e-13 · 10 =
        // 1e-12, so they make no line.
        if (std::abs(phasor) > CancelledShare * sum.Scale)
            terms.Lines.push_back({phasor, step});
    }
    return terms;
}

std::vector<double> DeterministicRecord(const TBenchTerms &terms, int n, bool withNoiseMean)
{
    const double constant = terms.Constant() - (withNoiseMean ? 0.0 : terms.NoiseMean);
    std::vector<double> record(static_cast<std::size_t>(std::max(n, 0)), constant);
    for (const TFixedLine &line : terms.Lines) {
        if (line.PhaseStep == 0.0)
            continue;
        // e^{i(ω·k + φ)} by rotation, set anew from cos and sin every 64 samples.
        const std::complex<double> step = std::polar(1.0, line.PhaseStep);
        const double amplitude = std::abs(line.Phasor);
        const double phase = std::arg(line.Phasor);
        std::complex<double> z;
        for (int k = 0; k < n; ++k) {
            // k = 0 passes this test, so z is set before its first product.
            if (k % 64 == 0)
                z = std::polar(1.0, line.PhaseStep * k + phase);
            else
                z *= step;
            record[k] += amplitude * z.real();
        }
    }
    return record;
}

double RandomPhaseProbability(int residue)
{
    return (PhaseCount + (residue < FrequentPhases ? 1.0 : 0.0)) / TwoTo31;
}

double RandomPhaseRadians(int residue)
{
    return static_cast<double>(residue - 180) * Pi / 180.0;
}

std::complex<double> RandomPhaseMoment(int n)
{
    // The 360 residues with equal counts give 0 unless 360 divides n; the extra counts remain.
    std::complex<double> extra;
    for (int d = 0; d < FrequentPhases; ++d)
        extra += std::polar(1.0, n * RandomPhaseRadians(d));
    // Here n·Φ is a whole number of turns for every residue, n = 0 included. For n = 1 the extra
    // phasors sum to magnitude sin 64° / sin 0.5° ≈ 103, giving about 4.8e-8.
    if (n % PhaseResidues == 0)
        return 1.0;
    return extra / TwoTo31;
}
