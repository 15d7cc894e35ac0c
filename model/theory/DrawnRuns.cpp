#include "DrawnRuns.h"

#include "DrawnPhaseLaw.h"
#include "Estimator.h"
#include "LawParts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <tbb/parallel_for.h>

namespace {

constexpr double DegreesPerRadian = 57.29577951308232;
// Degrees of margin about a step's phases: they are known to about 1e-10 of a degree.
constexpr double ReachMargin = 1e-6;

} // namespace

TDrawnRuns::TDrawnRuns(const std::vector<TRandomHarmonic> &harmonics,
                       const std::vector<double> &record, int length, std::size_t mostGroups,
                       std::size_t mostPairs, std::size_t mostChords)
{
    const std::size_t count = harmonics.size();
    if (length < 2 || static_cast<int>(record.size()) < length || count == 0 || count > 2)
        return;
    lawparts::TLawInputs changing;
    changing.Waveform = true;
    std::size_t groups = 0;
    std::size_t pairs = 0;
    std::vector<TPiece> pieces;
    for (const lawparts::TPieceRange &range : lawparts::pieceRanges(changing, length)) {
        // Segment k runs from sample k - 1 to sample k.
        const TDrawnSampleKeys keys(harmonics, range.First - 1, range.Last - 1, record, true);
        TPiece piece;
        piece.Segments = range.Last - range.First + 1;
        std::map<TDrawnSampleKeys::TKey, std::size_t> index;
        // (group, outer degree, inner degree) of each segment, counted once sorted.
        std::vector<std::array<int, 3>> segments;
        segments.reserve(piece.Segments);
        for (int k = range.First - 1; k < range.Last; ++k) {
            const TDrawnSampleKeys::TSample sample = keys.At(k);
            auto [at, added] = index.try_emplace(sample.Key, piece.Groups.size());
            if (added) {
                if (++groups > mostGroups)
                    return;
                TGroup group;
                group.Fractions = {sample.Fractions[0], sample.Fractions[count - 1]};
                group.From = sample.From;
                group.To = sample.To;
                piece.Groups.push_back(std::move(group));
            }
            segments.push_back({static_cast<int>(at->second),
                                count == 2 ? sample.Degrees[0] : 0, sample.Degrees[count - 1]});
        }
        std::sort(segments.begin(), segments.end());
        for (const auto &[g, outer, inner] : segments) {
            std::vector<TWholes> &wholes = piece.Groups[g].Wholes;
            if (!wholes.empty() && wholes.back().Outer == outer && wholes.back().Inner == inner)
                wholes.back().Count += 1.0;
            else
                wholes.push_back({outer, inner, 1.0});
        }
        if (count == 2) {
            for (const TGroup &group : piece.Groups)
                pairs += group.Wholes.size();
            if (pairs > mostPairs)
                return;
        }
        pieces.push_back(std::move(piece));
    }
    m_harmonics = harmonics;
    m_pieces = std::move(pieces);
    // Probe readings in a window of a thousandth of the range, at its middle and across it:
    // the chords a reading takes one by one, within the budget or none.
    const auto [low, high] = std::minmax_element(record.begin(), record.begin() + length);
    double reach = 0.0;
    for (const TRandomHarmonic &h : harmonics)
        reach += std::fabs(h.Amplitude);
    const double bottom = *low - reach;
    const double range = *high + reach - bottom;
    std::vector<double> sums(runs(), 0.0);
    for (const double share : {0.5, 0.2, 0.9}) {
        std::size_t chords = 0;
        for (std::size_t p = 0; p < m_pieces.size() && chords <= mostChords; ++p) {
            chords += addGroups(p, 0, m_pieces[p].Groups.size(), bottom + share * range,
                                std::max(1e-3 * range, 1e-300), sums, mostChords - chords);
        }
        if (chords > mostChords) {
            m_pieces.clear();
            return;
        }
    }
}

namespace {

using TArc = std::pair<double, double>; // phases in degrees, first ≤ second

// Up to four pieces [first, last] of the whole degrees 0 … 359.
struct TPieces
{
    std::array<std::pair<int, int>, 4> At {};
    int Count = 0;
};

// The phases where a·cos ψ (a > 0) lies in [below, above]: ±[acos above, acos below], one arc
// where the two meet at 0° or 180°, the whole turn where both do.
int arcsWithin(double a, double below, double above, std::array<TArc, 2> &arcs)
{
    if (!(below <= above) || above < -a || below > a)
        return 0;
    const double near = std::acos(std::clamp(above / a, -1.0, 1.0)) * DegreesPerRadian;
    const double far = std::acos(std::clamp(below / a, -1.0, 1.0)) * DegreesPerRadian;
    const bool top = above >= a; // the arcs meet at 0°
    const bool bottom = below <= -a; // and at 180°
    if (top && bottom) {
        arcs[0] = {0.0, 360.0};
        return 1;
    }
    if (top || bottom) {
        arcs[0] = top ? TArc {-far, far} : TArc {near, 360.0 - near};
        return 1;
    }
    arcs[0] = {near, far};
    arcs[1] = {-far, -near};
    return 2;
}

// Whole degrees first … last (any integers, last - first < 360 or the whole turn) as pieces
// of 0 … 359.
void addDegrees(long long first, long long last, TPieces &pieces)
{
    if (first > last)
        return;
    if (last - first >= 359) {
        pieces.At[pieces.Count++] = {0, 359};
        return;
    }
    const int a = static_cast<int>(((first % 360) + 360) % 360);
    const int b = a + static_cast<int>(last - first);
    if (b < 360) {
        pieces.At[pieces.Count++] = {a, b};
    } else {
        pieces.At[pieces.Count++] = {a, 359};
        pieces.At[pieces.Count++] = {0, b - 360};
    }
}

// Sorted, and those that meet or touch merged.
void mergeDegrees(TPieces &pieces)
{
    std::sort(pieces.At.begin(), pieces.At.begin() + pieces.Count);
    int merged = 0;
    for (int i = 0; i < pieces.Count; ++i) {
        const auto [a, b] = pieces.At[i];
        if (merged > 0 && a <= pieces.At[merged - 1].second + 1)
            pieces.At[merged - 1].second = std::max(pieces.At[merged - 1].second, b);
        else
            pieces.At[merged++] = {a, b};
    }
    pieces.Count = merged;
}

} // namespace

struct TDrawnRuns::TDegrees : TPieces
{
};

// The phases at which the harmonic can bring a chord beside a fixed waveform within
// [low, high] along it into [lo, up] (Reach), and keep it there whole (Inside). The chord's
// values lie on the curve (1 - s)·from + s·to + A·cos(ψ + s·ω), s in [0, 1], between its ends:
// to meet the window the harmonic takes a value in [lo - high, up - low] at a phase within the
// step, and the chord lies in it whole when the harmonic stays in [lo - low, up - high] over
// the step. Both are widened (and the second narrowed) by a margin well beyond the rounding
// of the chord's ends.
struct TDrawnRuns::TArcs
{
    double Low = 0.0;
    double High = 0.0;
    bool Every = false; // without a harmonic, every chord meets the window whole
    bool None = false; // or none does
    std::array<TArc, 2> Reach {};
    int ReachCount = 0;
    std::array<TArc, 2> Inside {};
    int InsideCount = 0;

    TArcs(double amplitude, double lo, double up, double low, double high)
        : Low(low), High(high)
    {
        const double a = std::fabs(amplitude);
        const double margin
            = 1e-12 * (a + std::max(std::fabs(low), std::fabs(high)) + std::fabs(lo) + std::fabs(up));
        if (a == 0.0) {
            Every = lo - high <= margin && up - low >= -margin;
            None = !Every;
            return;
        }
        ReachCount = arcsWithin(a, lo - high - margin, up - low + margin, Reach);
        InsideCount = arcsWithin(a, lo - low + margin, up - high - margin, Inside);
    }
};

void TDrawnRuns::degreesFor(double fraction, const TArcs &arcs, TDegrees &reach,
                            TDegrees &inside) const
{
    reach.Count = 0;
    inside.Count = 0;
    if (arcs.None)
        return;
    if (arcs.Every) {
        reach.At[reach.Count++] = {0, 359};
        inside.At[inside.Count++] = {0, 359};
        return;
    }
    // -A·cos ψ = A·cos(ψ + 180°); degree d's step covers d + offset + [spanLow, spanHigh].
    const TRandomHarmonic &inner = m_harmonics.back();
    const double offset = fraction + (inner.Amplitude < 0.0 ? 180.0 : 0.0);
    const double stepDegrees = inner.PhaseStep * DegreesPerRadian;
    const double spanLow = std::min(0.0, stepDegrees) - ReachMargin;
    const double spanHigh = std::max(0.0, stepDegrees) + ReachMargin;
    for (int i = 0; i < arcs.ReachCount; ++i) {
        const auto [a, b] = arcs.Reach[i];
        addDegrees(static_cast<long long>(std::ceil(a - offset - spanHigh)),
                   static_cast<long long>(std::floor(b - offset - spanLow)), reach);
    }
    mergeDegrees(reach);
    for (int i = 0; i < arcs.InsideCount; ++i) {
        const auto [a, b] = arcs.Inside[i];
        const bool turn = b - a >= 360.0;
        addDegrees(turn ? 0 : static_cast<long long>(std::ceil(a - offset - spanLow)),
                   turn ? 359 : static_cast<long long>(std::floor(b - offset - spanHigh)),
                   inside);
    }
    mergeDegrees(inside);
}

std::size_t TDrawnRuns::addGroups(std::size_t p, std::size_t first, std::size_t last,
                                  double level, double window, std::vector<double> &sums,
                                  std::size_t most) const
{
    std::size_t chords = 0;
    const double lo = level - window / 2.0;
    const double up = level + window / 2.0;
    const std::vector<TGroup> &groups = m_pieces[p].Groups;
    const bool two = m_harmonics.size() == 2;
    const TRandomHarmonic &outer = m_harmonics.front();
    const TRandomHarmonic &inner = m_harmonics.back();
    // whole[row·361 + r]: the whole chords' counts from run r of the last harmonic on (row: the
    // first one's run), summed along the runs at the end.
    std::vector<double> whole((two ? 360 : 1) * 361, 0.0);
    std::optional<TArcs> arcs;
    TDegrees reach;
    TDegrees inside;
    // Of two harmonics, each one's values at the group's 360 phases and a step on, read at
    // every degree of the first.
    std::array<double, 360> outerFrom {};
    std::array<double, 360> outerTo {};
    std::array<double, 360> innerFrom {};
    std::array<double, 360> innerTo {};
    for (std::size_t g = first; g < last && chords <= most; ++g) {
        const TGroup &group = groups[g];
        if (two) {
            for (int d = 0; d < 360; ++d) {
                const double psi = DrawnPhaseRadians(group.Fractions[0], d);
                outerFrom[d] = outer.Amplitude * std::cos(psi);
                outerTo[d] = outer.Amplitude * std::cos(psi + outer.PhaseStep);
                const double chi = DrawnPhaseRadians(group.Fractions[1], d);
                innerFrom[d] = inner.Amplitude * std::cos(chi);
                innerTo[d] = inner.Amplitude * std::cos(chi + inner.PhaseStep);
            }
        }
        for (int d1 = 0; d1 < (two ? 360 : 1); ++d1) {
            // The first harmonic at degree d1 joins the fixed waveform.
            double from = group.From;
            double to = group.To;
            if (two) {
                from += outerFrom[d1];
                to += outerTo[d1];
            }
            const double low = std::min(from, to);
            const double high = std::max(from, to);
            // Without a fixed waveform, or where it repeats, the groups share their arcs.
            if (!arcs || arcs->Low != low || arcs->High != high)
                arcs.emplace(inner.Amplitude, lo, up, low, high);
            degreesFor(group.Fractions[1], *arcs, reach, inside);
            if (reach.Count == 0)
                continue;
            // Run r puts degree d at the samples whose whole degree is d - r + 180.
            const auto rowOf = [&](const TWholes &w) {
                return two ? ((d1 - w.Outer + 180) % 360 + 360) % 360 : 0;
            };
            for (int i = 0; i < inside.Count; ++i) {
                const auto [a, b] = inside.At[i];
                for (const TWholes &w : group.Wholes) {
                    double *row = whole.data() + rowOf(w) * 361;
                    const int begin = ((a - w.Inner + 180) % 360 + 360) % 360;
                    const int end = begin + (b - a);
                    row[begin] += w.Count;
                    row[std::min(end + 1, 360)] -= w.Count;
                    if (end >= 360) {
                        row[0] += w.Count;
                        row[end - 359] -= w.Count;
                    }
                }
            }
            // The degrees of reach outside the whole chords', one by one.
            int next = 0;
            for (int i = 0; i < reach.Count; ++i) {
                for (int d = reach.At[i].first; d <= reach.At[i].second; ++d) {
                    while (next < inside.Count && inside.At[next].second < d)
                        ++next;
                    if (next < inside.Count && inside.At[next].first <= d) {
                        d = inside.At[next].second;
                        continue;
                    }
                    double a = 0.0;
                    double b = 0.0;
                    if (two) {
                        a = from + innerFrom[d];
                        b = to + innerTo[d];
                    } else {
                        const double psi = DrawnPhaseRadians(group.Fractions[1], d);
                        a = from + inner.Amplitude * std::cos(psi);
                        b = to + inner.Amplitude * std::cos(psi + inner.PhaseStep);
                    }
                    const double share = SegmentFraction(window, level, a, b);
                    ++chords;
                    if (share == 0.0)
                        continue;
                    for (const TWholes &w : group.Wholes) {
                        sums[rowOf(w) * 360 + ((d - w.Inner + 180) % 360 + 360) % 360]
                            += share * w.Count;
                    }
                }
            }
        }
    }
    for (int row = 0; row < (two ? 360 : 1); ++row) {
        double running = 0.0;
        for (int r = 0; r < 360; ++r) {
            running += whole[row * 361 + r];
            sums[row * 360 + r] += running;
        }
    }
    return chords;
}

TDrawnRuns::TReading TDrawnRuns::Reading(double level, double window) const
{
    TReading reading;
    if (m_pieces.empty() || !(window > 0.0))
        return reading;
    const std::size_t runCount = runs();
    // sums[p][r]: run r's sum of the segments' shares in the window over piece p, over blocks
    // of groups in a fixed order, so it is the same whatever the threads. Two harmonics visit
    // 360 degrees of the first in each group.
    std::vector<std::vector<double>> sums(m_pieces.size());
    for (std::size_t p = 0; p < m_pieces.size(); ++p) {
        const std::size_t groups = m_pieces[p].Groups.size();
        // Each block sums into all the runs: two harmonics take a block for some 64 groups.
        const std::size_t blocks = std::max<std::size_t>(
            1, m_harmonics.size() == 2 ? std::min<std::size_t>(16, groups / 64)
                                       : std::min<std::size_t>(64, groups / 256));
        std::vector<std::vector<double>> parts(blocks);
        tbb::parallel_for(std::size_t(0), blocks, [&](std::size_t b) {
            parts[b].assign(runCount, 0.0);
            addGroups(p, groups * b / blocks, groups * (b + 1) / blocks, level, window, parts[b]);
        });
        sums[p].assign(runCount, 0.0);
        for (const std::vector<double> &part : parts) {
            for (std::size_t r = 0; r < runCount; ++r)
                sums[p][r] += part[r];
        }
    }
    std::vector<double> readings(runCount);
    for (std::size_t r = 0; r < runCount; ++r) {
        // The estimator's running mean at each checkpoint: the first only sets the mean the
        // next is compared with; the last piece ends the record.
        double sum = 0.0;
        double count = 0.0;
        double previous = 0.0;
        for (std::size_t p = 0; p < m_pieces.size(); ++p) {
            sum += sums[p][r];
            count += m_pieces[p].Segments;
            if (p + 1 == m_pieces.size())
                break;
            const double mean = sum / count;
            if (p > 0 && mean > 0.0 && std::fabs(mean - previous) / mean < 0.01)
                break;
            previous = mean;
        }
        readings[r] = sum / count / window;
    }
    // Run r₁·360 + r₂ has the product of its residues' probabilities.
    const auto probability = [&](std::size_t r) {
        return runCount == 360 ? RandomPhaseProbability(static_cast<int>(r))
                               : RandomPhaseProbability(static_cast<int>(r / 360))
                * RandomPhaseProbability(static_cast<int>(r % 360));
    };
    long double mean = 0.0L;
    for (std::size_t r = 0; r < runCount; ++r)
        mean += probability(r) * readings[r];
    long double spread = 0.0L;
    for (std::size_t r = 0; r < runCount; ++r) {
        const long double d = readings[r] - mean;
        spread += probability(r) * d * d;
    }
    reading.Mean = static_cast<double>(mean);
    reading.Sd = static_cast<double>(std::sqrt(spread));
    return reading;
}
