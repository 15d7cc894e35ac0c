// The laws behind the bench's theory: the law of one sample over a record of N samples and the
// law of the joined waveform at a uniform point of a segment, the latter in pieces of segments
// between the ИПВ estimator's checkpoints, so the expected reading can follow its stop.
#pragma once

#include "LawGrid.h"
#include "TheoryComponents.h"

#include <vector>

struct TSegmentPiece
{
    int First = 1; // segments First … Last; segment k joins samples k - 1 and k
    int Last = 0;
    TLawGrid Law;

    bool operator==(const TSegmentPiece &) const = default;
};

struct TBenchLaws
{
    TLawGrid Sample;
    std::vector<TSegmentPiece> Segments;
    // The laws come from characteristic functions with a Gaussian-kind part smoothing them
    // (to 1e-7 of the peak); otherwise, or when the grid's cells are wider than
    // half that part's standard deviation, from cell masses (RoughLaws.h; see Theory.h for
    // their accuracy).
    bool Smooth = false;
    // Without noise, the drawn phases' values and chords themselves (DrawnPhaseLaw.h).
    bool Drawn = false;

    bool operator==(const TBenchLaws &) const = default;
};

// record: the fixed lines over samples 0 … N-1 without the noise mean (the noise laws carry
// their own means).
TBenchLaws ComputeBenchLaws(const TBenchTerms &terms, const std::vector<double> &record);
