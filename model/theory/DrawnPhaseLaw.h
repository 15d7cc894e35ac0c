// Random-phase harmonics over a run of their samples. A phase is drawn in whole degrees, so
// over the samples k = first … last the phase k·ω + d takes the points D + f_k (degrees, D
// whole), f_k the fraction of a degree that k·ω leaves: not the uniform law on the circle,
// which it approaches only as the fractions fill [0, 1) evenly. A 2,5 kHz harmonic sampled
// every 0.01 ms steps by 9°, so its values are the cosines of the 360 degrees alone.
#pragma once

#include "ChordMixture.h"
#include "TheoryComponents.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

// The most harmonics taken together: two give 360² phases a group.
constexpr std::size_t MostDrawnHarmonics = 2;

struct TDrawnPhases
{
    std::size_t Harmonics = 0;
    // Per group of samples: each harmonic's fraction of a degree, and the rest of the waveform
    // at the sample and at the next (the same without a fixed waveform).
    std::vector<std::array<double, MostDrawnHarmonics>> Fractions;
    std::vector<double> From;
    std::vector<double> To;
    // The group's share of the run's samples.
    std::vector<double> Shares;
    // Laws[g][h][D]: the probability of harmonic h's phase D + Fractions[g][h] degrees at a
    // sample drawn uniformly from the group, with the draws' own probabilities of the degrees.
    // Two harmonics' degrees are drawn apart, so their joint law is the product of the two; a
    // group's samples sit at different whole degrees, whose favoured residues (one draw in
    // 5965232 more) the product then spreads evenly: 3e-14 of a weight.
    std::vector<std::array<std::array<double, 360>, MostDrawnHarmonics>> Laws;
};

// Each sample k of harmonics (one or two) stepping PhaseStep radians a sample, with record (the
// rest of the waveform at each sample) beside them: the fraction of a degree and the whole
// degree (mod 360) that each harmonic's k·ω leaves, the record at k (and at k + 1, for chords),
// and the key of its group: samples of one key take the same values at the same draws.
class TDrawnSampleKeys
{
public:
    using TKey = std::array<long long, MostDrawnHarmonics + 2>;
    struct TSample
    {
        std::array<double, MostDrawnHarmonics> Fractions {};
        std::array<int, MostDrawnHarmonics> Degrees {};
        double From = 0.0;
        double To = 0.0;
        TKey Key {};
    };
    // For samples first … last; harmonics has one or two.
    TDrawnSampleKeys(const std::vector<TRandomHarmonic> &harmonics, int first, int last,
                     const std::vector<double> &record, bool chords);
    TSample At(int k) const;

private:
    std::size_t m_harmonics = 0;
    std::array<long double, MostDrawnHarmonics> m_stepDegrees {};
    const std::vector<double> &m_record;
    bool m_chords = false;
    double m_quantum = 0.0;
};

// The samples first … last of harmonics (one or two) stepping PhaseStep radians a sample,
// grouped as DrawnPhases groups them, with how many of each group's samples leave each whole
// degree w of k·ω (mod 360): residue r of the draw puts harmonic h's phase there at degree
// D = w + r - 180 (mod 360), and then at D + Fractions[g][h] degrees.
struct TDrawnPhaseCounts
{
    std::vector<std::array<double, MostDrawnHarmonics>> Fractions;
    std::vector<double> From;
    std::vector<double> To;
    std::vector<double> Samples;
    std::vector<std::array<std::array<double, 360>, MostDrawnHarmonics>> Wholes;
};

std::optional<TDrawnPhaseCounts> DrawnPhaseCounts(const std::vector<TRandomHarmonic> &harmonics,
                                                  int first, int last, std::size_t mostGroups,
                                                  const std::vector<double> &record, bool chords);

// Degree D + fraction, in radians, as the groups' values take it.
double DrawnPhaseRadians(double fraction, int degree);

// The phases of samples first … last of harmonics (one or two) stepping PhaseStep radians a
// sample, with record (the rest of the waveform at each sample) beside them, grouped by the
// fractions of a degree and the record's value at the sample (and at the next, for chords),
// when they fall into at most mostGroups groups.
std::optional<TDrawnPhases> DrawnPhases(const std::vector<TRandomHarmonic> &harmonics, int first,
                                        int last, std::size_t mostGroups,
                                        const std::vector<double> &record, bool chords);

// From + Σ A·cos of each harmonic's phase, with the phases' probability.
std::vector<std::pair<double, double>> DrawnValues(const TDrawnPhases &phases,
                                                   const std::vector<TRandomHarmonic> &harmonics);

// The chords from From + Σ A·cos ψ to To + Σ A·cos(ψ + PhaseStep), with the phases'
// probability.
std::vector<TChordMixture::TChord> DrawnChords(const TDrawnPhases &phases,
                                               const std::vector<TRandomHarmonic> &harmonics);
