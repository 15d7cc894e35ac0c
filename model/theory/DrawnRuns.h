// The runs of a bench whose one random part is a harmonic's phase drawn in whole degrees (no
// noise, no other random phase, a fixed-phase waveform or none beside it): 360 records, one
// for each residue of the draw, each a run the ИПВ estimator reads with its own stop. Their
// segments are grouped, piece by piece between the estimator's checkpoints, by the fraction
// of a degree and the fixed waveform's values, and counted by the whole degree the sample's
// k·ω leaves, so a run's sum over a piece is each group's chords at the run's degrees. A
// reading visits, in each group, only the degrees whose chords can reach the window.
#pragma once

#include "TheoryComponents.h"

#include <array>
#include <utility>
#include <vector>

class TDrawnRuns
{
public:
    TDrawnRuns() = default;
    // record: the fixed-phase waveform at each of the length samples (its constant without
    // one). Empty when the segments fall into more than mostGroups groups over the pieces.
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
        double Fraction = 0.0;
        double From = 0.0; // the fixed waveform at the segment's first sample
        double To = 0.0; // and at its last
        std::vector<std::pair<int, double>> Wholes; // whole degree w, the segments there
        bool operator==(const TGroup &) const = default;
    };
    struct TPiece
    {
        int Segments = 0;
        std::vector<TGroup> Groups;
        bool operator==(const TPiece &) const = default;
    };
    double m_amplitude = 0.0;
    double m_step = 0.0;
    std::vector<TPiece> m_pieces;

    struct TDegrees;
    struct TArcs;
    // Of a group at fraction whose chords meet the window somewhere on the arcs' phases:
    // the degrees whose chords can meet it (reach), and those whose chords lie in it whole
    // (inside, a part of reach).
    void degreesFor(double fraction, const TArcs &arcs, TDegrees &reach, TDegrees &inside) const;
    // Run r's sum over piece p's groups first … last, into sum.
    void addGroups(std::size_t p, std::size_t first, std::size_t last, double level,
                   double window, std::array<double, 360> &sum) const;
};
