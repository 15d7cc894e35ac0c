// A random-phase harmonic over a run of its samples. Its phase is drawn in whole degrees, so
// over the samples k = first … last the phase k·ω + d takes the points D + f_k (degrees, D
// whole), f_k the fraction of a degree that k·ω leaves: not the uniform law on the circle,
// which it approaches only as the fractions fill [0, 1) evenly. A 2,5 kHz harmonic sampled
// every 0.01 ms steps by 9°, so its values are the cosines of the 360 degrees alone.
#pragma once

#include "ChordMixture.h"

#include <array>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

struct TDrawnPhases
{
    // Per group of samples: the fraction of a degree, and the rest of the waveform at the
    // sample and at the next (the same without a fixed waveform).
    std::vector<double> Fractions;
    std::vector<double> From;
    std::vector<double> To;
    // Weights[g][D]: the probability of the phase D + Fractions[g] degrees at a sample drawn
    // uniformly from the run, with the draws' own probabilities of the degrees.
    std::vector<std::array<double, 360>> Weights;
};

// The phases of samples first … last of a harmonic stepping phaseStep radians a sample, with
// record (the rest of the waveform at each sample) beside them, grouped by the fraction of a
// degree and the record's value at the sample (and at the next, for chords), when they fall
// into at most mostGroups groups.
std::optional<TDrawnPhases> DrawnPhases(double phaseStep, int first, int last,
                                        std::size_t mostGroups, const std::vector<double> &record,
                                        bool chords);

// From + amplitude·cos of each phase, with its probability.
std::vector<std::pair<double, double>> DrawnValues(const TDrawnPhases &phases, double amplitude);

// The chords from From + amplitude·cos ψ to To + amplitude·cos(ψ + phaseStep), with the
// phase's probability.
std::vector<TChordMixture::TChord> DrawnChords(const TDrawnPhases &phases, double amplitude,
                                               double phaseStep);
