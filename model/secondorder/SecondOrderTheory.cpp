/*
 * Reduces the harmonic generators to a constant part and a sorted list of lines, then predicts
 * from them what the estimates should show. Generators are first grouped by frequency, because
 * those with fixed phases must be summed as phasors before any power is taken. The correlation and
 * spectrum functions read only the resulting structure, so its noise variance may come from the
 * bench or from a realization.
 */
#include "SecondOrderTheory.h"

#include "Bench.h"
#include "Spectrum.h"
#include "Theory.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>

namespace {

constexpr double Pi = 3.141592653589793;

// The phasors of one frequency: fixed phases add coherently, random ones in power.
struct TLineSum
{
    std::complex<double> coherent;
    double randomPower = 0.0;
    double scale = 0.0; // Σ A², against which a cancelled sum is told from a rounding rest
};

} // namespace

TSecondOrderTheory SecondOrderTheory(const std::array<TGenerator, 10> &generators, double gain,
                                     double noiseVariance)
{
    // The ordered map is what leaves the lines sorted by frequency. Keys are compared exactly, so
    // frequencies differing in the last bit stay separate lines.
    std::map<double, TLineSum> byFrequency;
    for (const TGenerator &g : generators) {
        if (g.Kind != gkHarmonic)
            continue;
        const double amplitude = gain * g.Amplitude;
        TLineSum &sum = byFrequency[g.Frequency];
        sum.scale += amplitude * amplitude;
        if (g.RandomPhase)
            sum.randomPower += 0.5 * amplitude * amplitude;
        else
            sum.coherent += std::polar(amplitude, g.InitialPhase * Pi / 180.0);
    }
    TSecondOrderTheory theory;
    theory.NoiseVariance = std::max(noiseVariance, 0.0);
    for (const auto &[frequency, sum] : byFrequency) {
        if (frequency == 0.0) {
            // At zero frequency the phasor's real part is the level itself, so no factor of one
            // half applies: amplitude 2 at 60° gives level 1 and power 1.
            const double constant = sum.coherent.real();
            theory.DcPower = constant * constant + sum.randomPower;
            if (theory.DcPower <= 1e-12 * sum.scale)
                theory.DcPower = 0.0;
        } else {
            const double power = 0.5 * std::norm(sum.coherent) + sum.randomPower;
            // Two unit harmonics at 0° and 180° leave a rest near 1e-16, not exactly 0. Its power
            // is far below 1e-12 · 2, so no line is recorded.
            if (power > 1e-12 * sum.scale)
                theory.Lines.push_back({frequency, power});
        }
    }
    return theory;
}

TSecondOrderTheory BenchSecondOrderTheory(const TBench &bench, double gain)
{
    return SecondOrderTheory(bench.Generators, gain,
                             TheoreticalNoiseVariance(bench.Generators, gain));
}

double HarmonicPower(const TSecondOrderTheory &theory)
{
    double power = theory.DcPower;
    for (const TSpectralLine &line : theory.Lines)
        power += line.Power;
    return power;
}

double RealizationNoiseVariance(const double *x, int n, const TSecondOrderTheory &theory)
{
    if (n <= 0)
        return 0.0;
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        sum += x[k] * x[k];
    // Chance or rounding can put the mean square below the harmonic power; a variance must not go
    // negative.
    return std::max(sum / n - HarmonicPower(theory), 0.0);
}

std::vector<double> TheoreticalCorrelation(const TSecondOrderTheory &theory, int maxLag,
                                           double samplingPeriod)
{
    // At least one element exists even for a negative maxLag, which keeps the front() below valid.
    std::vector<double> r(static_cast<size_t>(std::max(maxLag, 0)) + 1, theory.DcPower);
    for (int m = 0; m <= maxLag; ++m) {
        const double tau = m * samplingPeriod;
        for (const TSpectralLine &line : theory.Lines)
            r[static_cast<size_t>(m)] += line.Power * std::cos(2.0 * Pi * line.Frequency * tau);
    }
    // White noise is uncorrelated from one sample to the next, so it adds to lag 0 alone.
    r.front() += theory.NoiseVariance;
    return r;
}

std::vector<double> TheoreticalSpectrum(const TSecondOrderTheory &theory, int segmentLength,
                                        double samplingPeriod)
{
    // Mirrors the estimate's own refusal of such input and keeps windowPower from being 0 in the
    // division below.
    if (segmentLength < 2 || !(samplingPeriod > 0.0))
        return {};
    const int bins = segmentLength / 2 + 1;
    double windowPower = 0.0;
    for (double w : HannWindow(segmentLength))
        windowPower += w * w;
    std::vector<double> s(static_cast<size_t>(bins));
    for (int k = 0; k < bins; ++k) {
        // E|X_k|²: U·σ² of the noise; a line of power P at ν bins splits into P/2 at ±ν.
        double expected
            = windowPower * theory.NoiseVariance + theory.DcPower * HannResponse(k, segmentLength);
        for (const TSpectralLine &line : theory.Lines) {
            // The line's position in bins, usually fractional: 10 kHz with 1024 samples at 0.005
            // ms lies at 51.2, so its power spreads over the neighbouring bins.
            const double nu = line.Frequency * segmentLength * samplingPeriod;
            expected += 0.5 * line.Power
                * (HannResponse(k - nu, segmentLength) + HannResponse(k + nu, segmentLength));
        }
        // Inner bins also carry their negative-frequency twin; the first and last have none. These
        // weights must match those in EstimateSpectrum, or the curves part by a factor of 2.
        const double sides = (k == 0 || k == bins - 1) ? 1.0 : 2.0;
        // For noise alone windowPower cancels: variance 1 at 0.005 ms gives 0.01 in the inner
        // bins.
        s[static_cast<size_t>(k)] = sides * samplingPeriod / windowPower * expected;
    }
    return s;
}
