#include "DrawnPhaseLaw.h"

#include "TheoryComponents.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long double Pi = 3.141592653589793L;
// Fractions closer than this (degrees) are one: k·ω is known to about 1e-10 of a degree.
constexpr double SameFraction = 1e-9;

} // namespace

std::optional<TDrawnPhases> DrawnPhases(double phaseStep, int first, int last,
                                        std::size_t mostFractions)
{
    const long double stepDegrees = static_cast<long double>(phaseStep) * 180.0L / Pi;
    struct TSample
    {
        double Fraction;
        int Whole; // the whole degrees of k·ω, modulo 360
    };
    std::vector<TSample> samples;
    for (int k = first; k <= last; ++k) {
        const long double degrees = static_cast<long double>(k) * stepDegrees;
        long double whole = std::floor(degrees);
        double fraction = static_cast<double>(degrees - whole);
        if (fraction >= 1.0 - SameFraction) {
            fraction = 0.0;
            whole += 1.0L;
        }
        samples.push_back({fraction, static_cast<int>(std::fmod(whole, 360.0L))});
    }
    std::sort(samples.begin(), samples.end(),
              [](const TSample &a, const TSample &b) { return a.Fraction < b.Fraction; });
    TDrawnPhases phases;
    // Per group: how many samples leave each whole degree w of k·ω. Residue r of the draw
    // puts the phase at degree D = w + r - 180 (mod 360).
    std::vector<std::array<double, 360>> wholes;
    for (const TSample &s : samples) {
        if (phases.Fractions.empty() || s.Fraction - phases.Fractions.back() >= SameFraction) {
            if (phases.Fractions.size() == mostFractions)
                return std::nullopt;
            phases.Fractions.push_back(s.Fraction);
            wholes.push_back({});
        }
        wholes.back()[s.Whole] += 1.0;
    }
    std::array<double, 360> residue {};
    for (int r = 0; r < 360; ++r)
        residue[r] = RandomPhaseProbability(r);
    const double share = 1.0 / static_cast<double>(samples.size());
    for (const std::array<double, 360> &count : wholes) {
        std::array<double, 360> weights {};
        for (int w = 0; w < 360; ++w) {
            if (count[w] == 0.0)
                continue;
            for (int r = 0; r < 360; ++r)
                weights[(w + r + 180) % 360] += count[w] * share * residue[r];
        }
        phases.Weights.push_back(weights);
    }
    return phases;
}

namespace {

double phaseRadians(double fraction, int degree)
{
    return static_cast<double>((degree + fraction) * Pi / 180.0L);
}

} // namespace

std::vector<std::pair<double, double>> DrawnValues(const TDrawnPhases &phases, double centre,
                                                   double amplitude)
{
    std::vector<std::pair<double, double>> values;
    for (std::size_t g = 0; g < phases.Fractions.size(); ++g) {
        for (int d = 0; d < 360; ++d) {
            values.emplace_back(centre + amplitude * std::cos(phaseRadians(phases.Fractions[g], d)),
                                phases.Weights[g][d]);
        }
    }
    return values;
}

std::vector<TChordMixture::TChord> DrawnChords(const TDrawnPhases &phases, double centre,
                                               double amplitude, double phaseStep)
{
    std::vector<TChordMixture::TChord> chords;
    for (std::size_t g = 0; g < phases.Fractions.size(); ++g) {
        for (int d = 0; d < 360; ++d) {
            const double psi = phaseRadians(phases.Fractions[g], d);
            chords.push_back({centre + amplitude * std::cos(psi),
                              centre + amplitude * std::cos(psi + phaseStep), phases.Weights[g][d]});
        }
    }
    return chords;
}
