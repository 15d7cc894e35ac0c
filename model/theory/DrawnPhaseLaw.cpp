/*
 * Sorts a run's samples into groups that take the same values at the same draws, and turns each
 * group into weighted values or chords. TDrawnSampleKeys reduces a sample to a rounded key,
 * DrawnPhaseCounts tallies the whole degrees under each key, and DrawnPhases turns the tallies
 * into shares and degree laws. DrawnValues and DrawnChords then list each group's 360 phases, or
 * 360² pairs for two harmonics, so their cost follows the number of groups and not of samples.
 * Both need the same harmonics the groups were made from.
 */
#include "DrawnPhaseLaw.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

constexpr long double Pi = 3.141592653589793L;
// Fractions closer than this (degrees) are one: k·ω is known to about 1e-10 of a degree.
constexpr double SameFraction = 1e-9;

using TDegreeCounts = std::array<double, 360>;

// The law of the degree D = w + r - 180 (mod 360) drawn at samples whose k·ω has whole part w
// (count[w] of them): the draws favour the residues r below some count by one, so each
// degree's probability is the plain one plus the extra times the share of samples whose w lies
// in the favoured window below D + 180.
std::array<double, 360> degreeLaw(const TDegreeCounts &count, double samples)
{
    const double plain = RandomPhaseProbability(359);
    int frequent = 0;
    while (frequent < 360 && RandomPhaseProbability(frequent) > plain)
        ++frequent;
    const double extra = frequent > 0 ? RandomPhaseProbability(0) - plain : 0.0;
    // below[i]: the samples at w < i, over two turns for the cyclic windows.
    std::array<double, 721> below {};
    // The counts are whole numbers held in doubles, so these running sums and their differences
    // are exact.
    for (int i = 0; i < 720; ++i)
        below[i + 1] = below[i] + count[i % 360];
    std::array<double, 360> law {};
    for (int d = 0; d < 360; ++d) {
        // r = D - w + 180 < frequent for w in (D + 180 - frequent, D + 180] (mod 360).
        const int top = (d + 180) % 360 + 360;
        // With frequent = 10 and d = 0, top is 540 and below[541] - below[531] counts w = 171 …
        // 180, for which r = 180 - w runs from 9 down to 0. The turn added to top keeps the lower
        // index from going negative, as frequent is at most 359.
        const double favoured = below[top + 1] - below[top + 1 - frequent];
        // Each sample falls in the windows of exactly frequent degrees, so the law sums to
        // 360·plain + frequent·extra whatever the counts are.
        law[d] = plain + extra * favoured / samples;
    }
    return law;
}


// A·cos of harmonic h's 360 phases in group g, each moved on by shift radians.
std::array<double, 360> drawnCosines(const TDrawnPhases &phases, std::size_t g, std::size_t h,
                                     const TRandomHarmonic &harmonic, double shift)
{
    std::array<double, 360> values {};
    for (int d = 0; d < 360; ++d)
        values[d] = harmonic.Amplitude
                    * std::cos(DrawnPhaseRadians(phases.Fractions[g][h], d) + shift);
    return values;
}

} // namespace

double DrawnPhaseRadians(double fraction, int degree)
{
    return static_cast<double>((degree + fraction) * Pi / 180.0L);
}

// The record is kept by reference and must outlive this object. With chords it is read one past
// last, so it needs at least last + 2 values. Harmonics beyond MostDrawnHarmonics are dropped to
// stay within the arrays.
TDrawnSampleKeys::TDrawnSampleKeys(const std::vector<TRandomHarmonic> &harmonics, int first,
                                   int last, const std::vector<double> &record, bool chords)
    : m_harmonics(std::min(harmonics.size(), MostDrawnHarmonics)), m_record(record),
      m_chords(chords)
{
    // Held in long double because At multiplies the step by k, and its rounding error grows with
    // k.
    for (std::size_t h = 0; h < m_harmonics; ++h)
        m_stepDegrees[h] = static_cast<long double>(harmonics[h].PhaseStep) * 180.0L / Pi;
    // The record's values are one within a billionth of its largest: a value that repeats
    // comes back with its phase's rounding, up to 1e-13 of it at the 100000th sample.
    double largest = 0.0;
    for (int k = first; k <= last + (chords ? 1 : 0); ++k)
        largest = std::max(largest, std::fabs(record[k]));
    // The floor keeps an all-zero record from dividing 0 by 0 in At. Otherwise the record's keys
    // stay within about ±1e9.
    m_quantum = std::max(largest, 1e-300) * 1e-9;
}

TDrawnSampleKeys::TSample TDrawnSampleKeys::At(int k) const
{
    TSample sample;
    for (std::size_t h = 0; h < m_harmonics; ++h) {
        const long double phase = static_cast<long double>(k) * m_stepDegrees[h];
        long double whole = std::floor(phase);
        double fraction = static_cast<double>(phase - whole);
        // A fraction just under 1 is the next degree's 0 rounded down. With a step of 9°, sample
        // 41 may come out as 368.9999999999; it must count as degree 9 with fraction 0, or it
        // would open a group of its own at degree 8.
        if (fraction >= 1.0 - SameFraction) {
            fraction = 0.0;
            whole += 1.0L;
        }
        sample.Fractions[h] = fraction;
        // The remainder of a negative phase is negative, so a turn is added: -9 gives 351.
        sample.Degrees[h] = static_cast<int>(((static_cast<long long>(whole) % 360) + 360) % 360);
        sample.Key[h] = std::llround(fraction / SameFraction);
    }
    sample.From = m_record[k];
    // Without chords To repeats From, so its key splits no group and record[k + 1] is not read.
    sample.To = m_chords ? m_record[k + 1] : sample.From;
    sample.Key[MostDrawnHarmonics] = std::llround(sample.From / m_quantum);
    sample.Key[MostDrawnHarmonics + 1] = std::llround(sample.To / m_quantum);
    return sample;
}

std::optional<TDrawnPhaseCounts> DrawnPhaseCounts(const std::vector<TRandomHarmonic> &harmonics,
                                                  int first, int last, std::size_t mostGroups,
                                                  const std::vector<double> &record, bool chords)
{
    const std::size_t count = harmonics.size();
    if (count == 0 || count > MostDrawnHarmonics)
        return std::nullopt;
    const TDrawnSampleKeys keys(harmonics, first, last, record, chords);
    TDrawnPhaseCounts groups;
    std::map<TDrawnSampleKeys::TKey, std::size_t> index;
    // Gives up at the first key beyond mostGroups, so a run whose fractions hardly repeat costs
    // little more than mostGroups samples.
    for (int k = first; k <= last; ++k) {
        const TDrawnSampleKeys::TSample sample = keys.At(k);
        // A new key gets the next free index, which is where the push_backs below put its group;
        // the vectors must grow together. The group keeps the fractions and record values of its
        // first sample.
        auto [at, added] = index.try_emplace(sample.Key, groups.Fractions.size());
        if (added) {
            if (groups.Fractions.size() == mostGroups)
                return std::nullopt;
            groups.Fractions.push_back(sample.Fractions);
            groups.From.push_back(sample.From);
            groups.To.push_back(sample.To);
            groups.Wholes.push_back({});
            groups.Samples.push_back(0.0);
        }
        for (std::size_t h = 0; h < count; ++h)
            groups.Wholes[at->second][h][sample.Degrees[h]] += 1.0;
        groups.Samples[at->second] += 1.0;
    }
    return groups;
}

std::optional<TDrawnPhases> DrawnPhases(const std::vector<TRandomHarmonic> &harmonics, int first,
                                        int last, std::size_t mostGroups,
                                        const std::vector<double> &record, bool chords)
{
    std::optional<TDrawnPhaseCounts> counts
        = DrawnPhaseCounts(harmonics, first, last, mostGroups, record, chords);
    if (!counts)
        return std::nullopt;
    TDrawnPhases groups;
    groups.Harmonics = harmonics.size();
    groups.Fractions = std::move(counts->Fractions);
    groups.From = std::move(counts->From);
    groups.To = std::move(counts->To);
    const double total = static_cast<double>(last - first + 1);
    // Wholes and Samples are still in counts, while Fractions, From and To have been moved out
    // above.
    for (std::size_t g = 0; g < counts->Wholes.size(); ++g) {
        const double samples = counts->Samples[g];
        groups.Shares.push_back(samples / total);
        groups.Laws.push_back({});
        for (std::size_t h = 0; h < groups.Harmonics; ++h)
            groups.Laws.back()[h] = degreeLaw(counts->Wholes[g][h], samples);
    }
    return groups;
}

// Equal values are not merged: ψ and -ψ may both appear, each with its own weight.
std::vector<std::pair<double, double>> DrawnValues(const TDrawnPhases &phases,
                                                   const std::vector<TRandomHarmonic> &harmonics)
{
    std::vector<std::pair<double, double>> values;
    for (std::size_t g = 0; g < phases.Fractions.size(); ++g) {
        const double share = phases.Shares[g];
        const std::array<double, 360> first = drawnCosines(phases, g, 0, harmonics[0], 0.0);
        const std::array<double, 360> &firstLaw = phases.Laws[g][0];
        if (phases.Harmonics == 1) {
            for (int d = 0; d < 360; ++d)
                values.emplace_back(phases.From[g] + first[d], share * firstLaw[d]);
            continue;
        }
        const std::array<double, 360> second = drawnCosines(phases, g, 1, harmonics[1], 0.0);
        const std::array<double, 360> &secondLaw = phases.Laws[g][1];
        for (int d = 0; d < 360; ++d) {
            const double at = phases.From[g] + first[d];
            const double weight = share * firstLaw[d];
            for (int e = 0; e < 360; ++e)
                values.emplace_back(at + second[e], weight * secondLaw[e]);
        }
    }
    return values;
}

// The phases must have been grouped with chords set, or To is only a copy of From.
std::vector<TChordMixture::TChord> DrawnChords(const TDrawnPhases &phases,
                                               const std::vector<TRandomHarmonic> &harmonics)
{
    std::vector<TChordMixture::TChord> chords;
    for (std::size_t g = 0; g < phases.Fractions.size(); ++g) {
        const double share = phases.Shares[g];
        const std::array<double, 360> fromFirst = drawnCosines(phases, g, 0, harmonics[0], 0.0);
        // The same drawn degree, moved on by one step, gives the chord's far end. Both ends share
        // one draw, so they are paired by d and not combined freely.
        const std::array<double, 360> toFirst
            = drawnCosines(phases, g, 0, harmonics[0], harmonics[0].PhaseStep);
        const std::array<double, 360> &firstLaw = phases.Laws[g][0];
        if (phases.Harmonics == 1) {
            for (int d = 0; d < 360; ++d)
                chords.push_back({phases.From[g] + fromFirst[d], phases.To[g] + toFirst[d],
                                  share * firstLaw[d]});
            continue;
        }
        const std::array<double, 360> fromSecond = drawnCosines(phases, g, 1, harmonics[1], 0.0);
        const std::array<double, 360> toSecond
            = drawnCosines(phases, g, 1, harmonics[1], harmonics[1].PhaseStep);
        const std::array<double, 360> &secondLaw = phases.Laws[g][1];
        for (int d = 0; d < 360; ++d) {
            const double from = phases.From[g] + fromFirst[d];
            const double to = phases.To[g] + toFirst[d];
            const double weight = share * firstLaw[d];
            // The weight is a plain product because the two harmonics' degrees are drawn apart.
            for (int e = 0; e < 360; ++e)
                chords.push_back({from + fromSecond[e], to + toSecond[e], weight * secondLaw[e]});
        }
    }
    return chords;
}
