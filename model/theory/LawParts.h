// What the two ways of computing the bench's laws share: the inputs read from the bench's
// terms, the pieces of segments the ИПВ estimator's checkpoints cut the record into, the
// quadrature nodes along a segment, and the sums of cells over those nodes.
#pragma once

#include "ChordMixture.h"
#include "TheoryComponents.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace lawparts {

constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;
constexpr int MinCells = 256;
constexpr int MaxCells = 1 << 16;
// The Gaussian kind's sum has less than 1e-18 of its mass beyond 9 standard deviations.
constexpr double GaussReach = 9.0;

double sinc(double x);

// A point t of the segment (or the sample itself, t = 0 with one noise term) and its weight.
struct TNode
{
    double T = 0.0;
    double Weight = 1.0;
    bool Sample = false;
};

struct TPieceRange
{
    int First = 0;
    int Last = 0;
};

// A waveform given as weighted values and chords rather than as the record's own samples:
// random-phase harmonics' drawn phases (each one's 360 degrees at each fraction of a degree its
// steps leave) on the record, the samples grouped by those fractions and the record's values.
struct TDrawnWaveform
{
    std::vector<TRandomHarmonic> Harmonics;
    bool OnWaveform = false; // a fixed-phase waveform lies under the harmonics
    std::vector<std::pair<double, double>> Sample; // value, probability
    std::vector<std::vector<TChordMixture::TChord>> Pieces; // per piece of pieceRanges
};

struct TLawInputs
{
    const TBenchTerms *Terms = nullptr;
    const std::vector<double> *Record = nullptr;
    // When set, the waveform is this instead of the record's samples.
    const TDrawnWaveform *Drawn = nullptr;
    bool Waveform = false;
    double Constant = 0.0; // the record's one value when it has no waveform
    double GaussSd = 0.0;
    double UniformSigmas = 0.0; // Σ |Sigma| of the uniform kind
    double RandomAmplitudes = 0.0; // Σ |A| of the random-phase harmonics
    double RecordLow = 0.0;
    double RecordHigh = 0.0;
};

TLawInputs lawInputs(const TBenchTerms &terms, const std::vector<double> &record);

// The bench's random-phase harmonics that step, taken out of the terms (into rest) and made,
// with the record, the waveform of their drawn phases (into drawn), when they are one, or two
// with nothing but a fixed-phase waveform beside them (a 0 kHz random phase, a constant, may
// be the second), and the samples fall into few enough groups of fractions of a degree and
// the record's values (a record that repeats with the harmonics' fractions). Returns whether
// it did; in then reads rest and drawn.
bool takeDrawnHarmonics(TLawInputs &in, int length, TBenchTerms &rest, TDrawnWaveform &drawn);

// Without noise, the sample's values under one or two random-phase harmonics' drawn phases
// and the record, sorted and merged (at, weights), when they fall into few enough groups:
// what the sample's law is where the laws could not take the drawn phases as a whole.
bool drawnSamplePoints(const TBenchTerms &terms, const std::vector<double> &record,
                       std::vector<double> &at, std::vector<double> &weights);

// Sorted distinct values with their summed weights.
void mergePoints(std::vector<std::pair<double, double>> &points, std::vector<double> &at,
                 std::vector<double> &weights);

// The waveform's values at a sample, add(value, probability).
template<typename Add> void visitSampleValues(const TLawInputs &in, Add add)
{
    if (in.Drawn) {
        for (const auto &[at, weight] : in.Drawn->Sample)
            add(at, weight);
        return;
    }
    const std::vector<double> &record = *in.Record;
    const double w = 1.0 / static_cast<double>(record.size());
    for (const double x : record)
        add(x, w);
}

// The waveform's chords of piece p (segments range.First … range.Last) at t, each as
// add(value, weight times its probability within the piece).
template<typename Add>
void visitChordValues(const TLawInputs &in, std::size_t p, const TPieceRange &range, double t,
                      double weight, Add add)
{
    if (in.Drawn) {
        for (const TChordMixture::TChord &c : in.Drawn->Pieces[p])
            add((1.0 - t) * c.From + t * c.To, weight * c.Weight);
        return;
    }
    const std::vector<double> &record = *in.Record;
    const double w = weight / (range.Last - range.First + 1);
    for (int k = range.First; k <= range.Last; ++k)
        add((1.0 - t) * record[k - 1] + t * record[k], w);
}

// The pieces of segments 1 … N-1: when the record changes along them and reaches past the
// first stop, segments 1 … 40000, then 5000 at a time between the estimator's checkpoints,
// then the rest.
std::vector<TPieceRange> pieceRanges(const TLawInputs &in, int length);

// Gauss–Legendre, 4 points on [-1, 1], on each panel of [0, 1/2] (the law is symmetric in
// t ↔ 1 - t when the record is one value) or of [0, 1]; with grading g > 0 no panel is wider
// than g times its distance from the segment's nearer end.
std::vector<TNode> segmentNodes(int panels, bool symmetric, double grading = 0.0);

// The chord of A·cos(θ) and A·cos(θ + ω) at t is r(t)·A·cos(θ + ψ).
double chordScale(double t, double step);

// Cells of each piece, summed over nodes.
struct TAccumulated
{
    std::vector<std::vector<double>> Cells;
};

TAccumulated emptySum(std::size_t pieces, int cells);

} // namespace lawparts
