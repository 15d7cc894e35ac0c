#include "LawParts.h"

#include "DrawnPhaseLaw.h"
#include "NoiseLaws.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include <tbb/parallel_sort.h>

namespace lawparts {

namespace {

// The ИПВ estimator's first checkpoint, its first possible stop, and the checkpoints' spacing.
constexpr int FirstCheckpoint = 40000;
constexpr int FirstStop = 45000;
constexpr int CheckpointSpacing = 5000;

constexpr std::array<double, 2> LegendreNodes = {0.3399810435848563, 0.8611363115940526};
constexpr std::array<double, 2> LegendreWeights = {0.6521451548625461, 0.3478548451374538};

} // namespace

double sinc(double x)
{
    return x == 0.0 ? 1.0 : std::sin(x) / x;
}

TLawInputs lawInputs(const TBenchTerms &terms, const std::vector<double> &record)
{
    TLawInputs in;
    in.Terms = &terms;
    in.Record = &record;
    in.Waveform = terms.HasWaveform() && record.size() > 1;
    in.Constant = terms.Constant() - terms.NoiseMean;
    double gaussVariance = 0.0;
    for (const TNoiseTerm &n : terms.Noises) {
        if (n.Kind == gkGaussNoise)
            gaussVariance += n.Sigma * n.Sigma * GaussKindMoments().Variance;
        else
            in.UniformSigmas += std::fabs(n.Sigma);
    }
    in.GaussSd = std::sqrt(gaussVariance);
    for (const TRandomHarmonic &h : terms.Random)
        in.RandomAmplitudes += std::fabs(h.Amplitude);
    in.RecordLow = in.RecordHigh = in.Constant;
    if (in.Waveform) {
        const auto [lo, hi] = std::minmax_element(record.begin(), record.end());
        in.RecordLow = *lo;
        in.RecordHigh = *hi;
    }
    return in;
}

namespace {

// The drawn phases' chords, over all pieces, that a bench takes at most; beyond, the uniform
// law on the circle stands in for them. With noise each chord is spread at every node of the
// segments: up to 2^18. Without, they are kept as an exact law, of 80 bytes a chord: up to 2^20
// (two harmonics take 360² a group).
constexpr std::size_t MostDrawnChords = 1 << 18;
constexpr std::size_t MostDrawnAloneChords = 1 << 20;

// The harmonics made, with the record, the waveform of their drawn phases, the others left
// beside them, when the groups' chords fit the budget.
bool takeHarmonics(TLawInputs &in, int length, std::vector<TRandomHarmonic> harmonics,
                   TBenchTerms others, TBenchTerms &rest, TDrawnWaveform &drawn)
{
    const bool alone = others.Random.empty() && others.Noises.empty();
    TLawInputs taken = in;
    taken.Waveform = true;
    const std::vector<TPieceRange> pieces = pieceRanges(taken, length);
    const std::size_t phases = harmonics.size() == 2 ? 360 * 360 : 360;
    const std::size_t most = (alone ? MostDrawnAloneChords : MostDrawnChords) / phases / pieces.size();
    if (most == 0)
        return false;
    const std::vector<double> &record = *in.Record;
    const int samples = static_cast<int>(record.size());
    const std::optional<TDrawnPhases> sample
        = DrawnPhases(harmonics, 0, samples - 1, most, record, false);
    if (!sample)
        return false;
    TDrawnWaveform result;
    result.OnWaveform = in.Waveform;
    result.Sample = DrawnValues(*sample, harmonics);
    for (const TPieceRange &range : pieces) {
        // Segment k runs from sample k - 1 to sample k.
        const std::optional<TDrawnPhases> piece
            = DrawnPhases(harmonics, range.First - 1, range.Last - 1, most, record, true);
        if (!piece)
            return false;
        result.Pieces.push_back(DrawnChords(*piece, harmonics));
    }
    double amplitudes = 0.0;
    for (const TRandomHarmonic &h : harmonics)
        amplitudes += std::fabs(h.Amplitude);
    result.Harmonics = std::move(harmonics);
    rest = std::move(others);
    drawn = std::move(result);
    taken.Terms = &rest;
    taken.Drawn = &drawn;
    taken.RandomAmplitudes = 0.0;
    for (const TRandomHarmonic &h : rest.Random)
        taken.RandomAmplitudes += std::fabs(h.Amplitude);
    taken.RecordLow = in.RecordLow - amplitudes;
    taken.RecordHigh = in.RecordHigh + amplitudes;
    in = taken;
    return true;
}

} // namespace

bool takeDrawnHarmonics(TLawInputs &in, int length, TBenchTerms &rest, TDrawnWaveform &drawn)
{
    const TBenchTerms &terms = *in.Terms;
    std::vector<TRandomHarmonic> stepping;
    TBenchTerms others = terms;
    others.Random.clear();
    for (const TRandomHarmonic &h : terms.Random)
        (h.PhaseStep == 0.0 ? others.Random : stepping).push_back(h);
    if (stepping.empty() || stepping.size() > MostDrawnHarmonics || in.Record->size() < 2)
        return false;
    const bool quiet = others.Noises.empty();
    if (stepping.size() == 1 && quiet && others.Random.size() == 1) {
        // A 0 kHz random phase beside the one that steps: a constant drawn apart from it, the
        // two taken together as two harmonics are.
        TBenchTerms none = others;
        none.Random.clear();
        if (takeHarmonics(in, length, {stepping[0], others.Random[0]}, none, rest, drawn))
            return true;
    }
    if (stepping.size() == 2 && !(quiet && others.Random.empty()))
        return false;
    return takeHarmonics(in, length, stepping, others, rest, drawn);
}

bool drawnSamplePoints(const TBenchTerms &terms, const std::vector<double> &record,
                       std::vector<double> &at, std::vector<double> &weights)
{
    if (!terms.Noises.empty() || terms.Random.empty() || terms.Random.size() > MostDrawnHarmonics
        || record.empty())
        return false;
    const std::size_t phases = terms.Random.size() == 2 ? 360 * 360 : 360;
    const std::optional<TDrawnPhases> sample
        = DrawnPhases(terms.Random, 0, static_cast<int>(record.size()) - 1,
                      MostDrawnAloneChords / phases, record, false);
    if (!sample)
        return false;
    std::vector<std::pair<double, double>> points = DrawnValues(*sample, terms.Random);
    mergePoints(points, at, weights);
    return true;
}

void mergePoints(std::vector<std::pair<double, double>> &points, std::vector<double> &at,
                 std::vector<double> &weights)
{
    tbb::parallel_sort(points.begin(), points.end());
    at.clear();
    weights.clear();
    for (const auto &[x, w] : points) {
        if (!at.empty() && at.back() == x) {
            weights.back() += w;
        } else {
            at.push_back(x);
            weights.push_back(w);
        }
    }
}

std::vector<TPieceRange> pieceRanges(const TLawInputs &in, int length)
{
    const int last = std::max(1, length - 1);
    if (!in.Waveform || last <= FirstStop)
        return {{1, last}};
    std::vector<TPieceRange> ranges = {{1, FirstCheckpoint}};
    int checkpoint = FirstCheckpoint;
    while (checkpoint + CheckpointSpacing <= last) {
        ranges.push_back({checkpoint + 1, checkpoint + CheckpointSpacing});
        checkpoint += CheckpointSpacing;
    }
    if (checkpoint < last)
        ranges.push_back({checkpoint + 1, last});
    return ranges;
}

std::vector<TNode> segmentNodes(int panels, bool symmetric, double grading)
{
    // Panel edges from the middle of the span towards t = 0: equal panels, then (with grading
    // g > 0) panels no wider than g·t, down to 1e-7; mirrored towards t = 1 unless symmetric.
    const double span = symmetric ? 0.5 : 1.0;
    const double width = span / panels;
    std::vector<double> half = {symmetric ? span : 0.5};
    while (half.back() > 0.0) {
        const double t = half.back();
        double next = t - width;
        if (grading > 0.0)
            next = std::max(next, t / (1.0 + grading));
        if (next < 1e-7)
            next = 0.0;
        half.push_back(next);
    }
    std::vector<double> edges(half.rbegin(), half.rend());
    if (!symmetric) {
        // half runs from the middle down to 0: mirrored, it runs on from the middle up to 1.
        for (std::size_t i = 1; i < half.size(); ++i)
            edges.push_back(1.0 - half[i]);
    }
    std::vector<TNode> nodes;
    for (std::size_t e = 0; e + 1 < edges.size(); ++e) {
        const double centre = 0.5 * (edges[e] + edges[e + 1]);
        const double halfWidth = 0.5 * (edges[e + 1] - edges[e]);
        for (std::size_t k = 0; k < LegendreNodes.size(); ++k) {
            for (const double sign : {-1.0, 1.0}) {
                TNode node;
                node.T = centre + sign * halfWidth * LegendreNodes[k];
                node.Weight = halfWidth * LegendreWeights[k];
                nodes.push_back(node);
            }
        }
    }
    return nodes;
}

double chordScale(double t, double step)
{
    const double r2 = 1.0 - 2.0 * t * (1.0 - t) * (1.0 - std::cos(step));
    return std::sqrt(std::max(0.0, r2));
}

TAccumulated emptySum(std::size_t pieces, int cells)
{
    TAccumulated sum;
    sum.Cells.assign(pieces, std::vector<double>(cells, 0.0));
    return sum;
}

} // namespace lawparts
