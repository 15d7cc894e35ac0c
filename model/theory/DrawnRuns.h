// The runs of a bench whose random part is one or two harmonics' phases drawn in whole degrees
// (no noise; a fixed-phase waveform or none beside them; a 0 kHz one steps by nothing): 360
// records, or 360² for two, one for each pair of residues of the draws, each a run the ИПВ
// estimator reads with its own stop. Their segments are grouped, piece by piece between the
// estimator's checkpoints, by the fractions of a degree and the fixed waveform's values, and
// counted by the whole degrees the sample's k·ω leave, so a run's sum over a piece is each
// group's chords at the run's degrees. A reading visits, in each group (and at each degree of
// the first of two harmonics), only the degrees of the last whose chords can reach the window.
#pragma once

#include "TheoryComponents.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class TDrawnRuns
{
public:
    TDrawnRuns() = default;
    // harmonics: one or two (of any frequency); record: the fixed-phase waveform at each of
    // the length samples (its constant without one). Empty when the segments fall into more
    // than mostGroups groups over the pieces, or (two harmonics) into more than mostPairs pairs
    // of whole degrees within the groups, each visited at every degree of the first, or when a
    // reading in a narrow window would take more than mostChords chords one by one (steps of
    // nearly half a turn, whose chords cross most windows).
    TDrawnRuns(const std::vector<TRandomHarmonic> &harmonics, const std::vector<double> &record,
               int length, std::size_t mostGroups, std::size_t mostPairs,
               std::size_t mostChords);

    bool Empty() const { return m_pieces.empty(); }

    struct TReading
    {
        double Mean = 0.0; // over the runs, with the draw's probabilities
        double Sd = 0.0; // from one run to the next
    };
    // The estimator's reading of each run at level with the given window width (1/mV).
    TReading Reading(double level, double window) const;

    bool operator==(const TDrawnRuns &) const = default;

private:
    // The segments of a group at the first harmonic's whole degree Outer (0 with one) and the
    // last one's Inner.
    struct TWholes
    {
        int Outer = 0;
        int Inner = 0;
        double Count = 0.0;
        bool operator==(const TWholes &) const = default;
    };
    struct TGroup
    {
        std::array<double, 2> Fractions {}; // of the first harmonic and of the last
        double From = 0.0; // the fixed waveform at the segment's first sample
        double To = 0.0; // and at its last
        std::vector<TWholes> Wholes;
        bool operator==(const TGroup &) const = default;
    };
    struct TPiece
    {
        int Segments = 0;
        std::vector<TGroup> Groups;
        bool operator==(const TPiece &) const = default;
    };
    std::vector<TRandomHarmonic> m_harmonics;
    std::vector<TPiece> m_pieces;

    std::size_t runs() const { return m_harmonics.size() == 2 ? 360 * 360 : 360; }

    struct TDegrees;
    struct TArcs;
    // Of a group at fraction whose chords meet the window somewhere on the arcs' phases:
    // the degrees whose chords can meet it (reach), and those whose chords lie in it whole
    // (inside, a part of reach).
    void degreesFor(double fraction, const TArcs &arcs, TDegrees &reach, TDegrees &inside) const;
    // Each run's sum over piece p's groups first … last, into sums (run r₁·360 + r₂ of two).
    // Returns the chords it read one by one, stopping once they pass most.
    std::size_t addGroups(std::size_t p, std::size_t first, std::size_t last, double level,
                          double window, std::vector<double> &sums,
                          std::size_t most = SIZE_MAX) const;
};
