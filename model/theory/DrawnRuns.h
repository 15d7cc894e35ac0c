// The runs of a bench whose one random part is a harmonic's phase drawn in whole degrees (no
// noise, no other random phase, a fixed-phase waveform or none beside it): 360 records, one
// for each residue of the draw, each a run the ИПВ estimator reads with its own stop. Their
// segments are grouped, piece by piece between the estimator's checkpoints, by the fraction
// of a degree and the fixed waveform's values, and counted by the whole degree the sample's
// k·ω leaves, so a run's sum over a piece is each group's chords at the run's degrees.
#pragma once

#include "TheoryComponents.h"

#include <array>
#include <vector>

class TDrawnRuns
{
public:
    TDrawnRuns() = default;
    // record: the fixed-phase waveform at each of the length samples (zeros without one).
    // Empty unless the segments fall into at most mostGroups groups over the pieces.
    TDrawnRuns(const TRandomHarmonic &harmonic, const std::vector<double> &record, int length,
               std::size_t mostGroups);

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
    struct TGroup
    {
        // The chord of each degree D: from the sample at D + the fraction to the next.
        std::array<double, 360> From {};
        std::array<double, 360> To {};
        std::array<double, 360> Wholes {}; // the group's segments at each whole degree
        bool operator==(const TGroup &) const = default;
    };
    struct TPiece
    {
        int Segments = 0;
        std::vector<TGroup> Groups;
        bool operator==(const TPiece &) const = default;
    };
    std::vector<TPiece> m_pieces;
};
