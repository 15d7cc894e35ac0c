#include "DrawnPhaseLaw.h"

#include "TheoryComponents.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

constexpr long double Pi = 3.141592653589793L;
// Fractions closer than this (degrees) are one: k·ω is known to about 1e-10 of a degree.
constexpr double SameFraction = 1e-9;

} // namespace

std::optional<TDrawnPhases> DrawnPhases(double phaseStep, int first, int last,
                                        std::size_t mostGroups, const std::vector<double> &record,
                                        bool chords)
{
    const long double stepDegrees = static_cast<long double>(phaseStep) * 180.0L / Pi;
    // The record's values are one within a billionth of its largest: a value that repeats
    // comes back with its phase's rounding, up to 1e-13 of it at the 100000th sample.
    double largest = 0.0;
    for (int k = first; k <= last + (chords ? 1 : 0); ++k)
        largest = std::max(largest, std::fabs(record[k]));
    const double quantum = std::max(largest, 1e-300) * 1e-9;
    // Per group: how many samples leave each whole degree w of k·ω (mod 360).
    TDrawnPhases groups;
    std::vector<std::array<double, 360>> wholes;
    std::map<std::tuple<long long, long long, long long>, std::size_t> index;
    for (int k = first; k <= last; ++k) {
        const long double degrees = static_cast<long double>(k) * stepDegrees;
        long double whole = std::floor(degrees);
        double fraction = static_cast<double>(degrees - whole);
        if (fraction >= 1.0 - SameFraction) {
            fraction = 0.0;
            whole += 1.0L;
        }
        const double from = record[k];
        const double to = chords ? record[k + 1] : from;
        const auto key = std::tuple {std::llround(fraction / SameFraction),
                                     std::llround(from / quantum), std::llround(to / quantum)};
        auto [at, added] = index.try_emplace(key, groups.Fractions.size());
        if (added) {
            if (groups.Fractions.size() == mostGroups)
                return std::nullopt;
            groups.Fractions.push_back(fraction);
            groups.From.push_back(from);
            groups.To.push_back(to);
            wholes.push_back({});
        }
        wholes[at->second][((static_cast<long long>(whole) % 360) + 360) % 360] += 1.0;
    }
    // Residue r of the draw puts the phase at degree D = w + r - 180 (mod 360). The draws
    // favour the residues below some count by one: each degree's weight is the plain
    // probability times the samples plus the extra times those whose w lies in the window.
    const double plain = RandomPhaseProbability(359);
    int frequent = 0;
    while (frequent < 360 && RandomPhaseProbability(frequent) > plain)
        ++frequent;
    const double extra = frequent > 0 ? RandomPhaseProbability(0) - plain : 0.0;
    const double share = 1.0 / static_cast<double>(last - first + 1);
    for (const std::array<double, 360> &count : wholes) {
        // below[i]: the samples at w < i, over two turns for the cyclic windows.
        std::array<double, 721> below {};
        for (int i = 0; i < 720; ++i)
            below[i + 1] = below[i] + count[i % 360];
        std::array<double, 360> weights {};
        for (int d = 0; d < 360; ++d) {
            // r = D - w + 180 < frequent for w in (D + 180 - frequent, D + 180] (mod 360).
            const int top = (d + 180) % 360 + 360;
            const double favoured = below[top + 1] - below[top + 1 - frequent];
            weights[d] = share * (plain * below[360] + extra * favoured);
        }
        groups.Weights.push_back(weights);
    }
    return groups;
}

namespace {

double phaseRadians(double fraction, int degree)
{
    return static_cast<double>((degree + fraction) * Pi / 180.0L);
}

} // namespace

std::vector<std::pair<double, double>> DrawnValues(const TDrawnPhases &phases, double amplitude)
{
    std::vector<std::pair<double, double>> values;
    for (std::size_t g = 0; g < phases.Fractions.size(); ++g) {
        for (int d = 0; d < 360; ++d) {
            values.emplace_back(
                phases.From[g] + amplitude * std::cos(phaseRadians(phases.Fractions[g], d)),
                phases.Weights[g][d]);
        }
    }
    return values;
}

std::vector<TChordMixture::TChord> DrawnChords(const TDrawnPhases &phases, double amplitude,
                                               double phaseStep)
{
    std::vector<TChordMixture::TChord> chords;
    for (std::size_t g = 0; g < phases.Fractions.size(); ++g) {
        for (int d = 0; d < 360; ++d) {
            const double psi = phaseRadians(phases.Fractions[g], d);
            chords.push_back({phases.From[g] + amplitude * std::cos(psi),
                              phases.To[g] + amplitude * std::cos(psi + phaseStep),
                              phases.Weights[g][d]});
        }
    }
    return chords;
}
