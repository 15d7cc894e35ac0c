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
    std::vector<double> Fractions; // of a degree, ascending, in [0, 1)
    // Weights[g][D]: the probability of the phase D + Fractions[g] degrees at a sample drawn
    // uniformly from the run, with the draws' own probabilities of the degrees.
    std::vector<std::array<double, 360>> Weights;
};

// The phases of samples first … last of a harmonic stepping phaseStep radians a sample, when
// they leave at most mostFractions distinct fractions of a degree.
std::optional<TDrawnPhases> DrawnPhases(double phaseStep, int first, int last,
                                        std::size_t mostFractions);

// centre + amplitude·cos of each phase, with its probability.
std::vector<std::pair<double, double>> DrawnValues(const TDrawnPhases &phases, double centre,
                                                   double amplitude);

// The chords from each phase ψ to ψ + phaseStep, with the phase's probability.
std::vector<TChordMixture::TChord> DrawnChords(const TDrawnPhases &phases, double centre,
                                               double amplitude, double phaseStep);
