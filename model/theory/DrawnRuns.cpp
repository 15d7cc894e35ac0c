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

TDrawnRuns::TDrawnRuns(const TRandomHarmonic &harmonic, const std::vector<double> &record,
                       int length, std::size_t mostGroups)
{
    if (length < 2 || static_cast<int>(record.size()) < length || harmonic.PhaseStep == 0.0)
        return;
    lawparts::TLawInputs changing;
    changing.Waveform = true;
    std::size_t groups = 0;
    std::vector<TPiece> pieces;
    for (const lawparts::TPieceRange &range : lawparts::pieceRanges(changing, length)) {
        // Segment k runs from sample k - 1 to sample k.
        const TDrawnSampleKeys keys({harmonic}, range.First - 1, range.Last - 1, record, true);
        TPiece piece;
        piece.Segments = range.Last - range.First + 1;
        std::map<TDrawnSampleKeys::TKey, std::size_t> index;
        // (group, whole degree) of each segment, counted once sorted.
        std::vector<std::pair<std::size_t, int>> segments;
        segments.reserve(piece.Segments);
        for (int k = range.First - 1; k < range.Last; ++k) {
            const TDrawnSampleKeys::TSample sample = keys.At(k);
            auto [at, added] = index.try_emplace(sample.Key, piece.Groups.size());
            if (added) {
                if (++groups > mostGroups)
                    return;
                piece.Groups.push_back({sample.Fractions[0], sample.From, sample.To, {}});
            }
            segments.emplace_back(at->second, sample.Degrees[0]);
        }
        std::sort(segments.begin(), segments.end());
        for (const auto &[g, w] : segments) {
            std::vector<std::pair<int, double>> &wholes = piece.Groups[g].Wholes;
            if (!wholes.empty() && wholes.back().first == w)
                wholes.back().second += 1.0;
            else
                wholes.emplace_back(w, 1.0);
        }
        pieces.push_back(std::move(piece));
    }
    m_amplitude = harmonic.Amplitude;
    m_step = harmonic.PhaseStep;
    m_pieces = std::move(pieces);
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
    const double offset = fraction + (m_amplitude < 0.0 ? 180.0 : 0.0);
    const double stepDegrees = m_step * DegreesPerRadian;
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

void TDrawnRuns::addGroups(std::size_t p, std::size_t first, std::size_t last, double level,
                           double window, std::array<double, 360> &sum) const
{
    const double lo = level - window / 2.0;
    const double up = level + window / 2.0;
    const std::vector<TGroup> &groups = m_pieces[p].Groups;
    // whole[r]: the whole chords' counts from run r on, summed along the runs at the end.
    std::array<double, 361> whole {};
    std::optional<TArcs> arcs;
    TDegrees reach;
    TDegrees inside;
    for (std::size_t g = first; g < last; ++g) {
        const TGroup &group = groups[g];
        const double low = std::min(group.From, group.To);
        const double high = std::max(group.From, group.To);
        // Without a fixed waveform, or where it repeats, the groups share their arcs.
        if (!arcs || arcs->Low != low || arcs->High != high)
            arcs.emplace(m_amplitude, lo, up, low, high);
        degreesFor(group.Fraction, *arcs, reach, inside);
        // Run r puts degree d at the samples whose whole degree is d - r + 180.
        for (int i = 0; i < inside.Count; ++i) {
            const auto [a, b] = inside.At[i];
            for (const auto &[w, count] : group.Wholes) {
                const int from = ((a - w + 180) % 360 + 360) % 360;
                const int to = from + (b - a);
                whole[from] += count;
                whole[std::min(to + 1, 360)] -= count;
                if (to >= 360) {
                    whole[0] += count;
                    whole[to - 359] -= count;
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
                const double psi = DrawnPhaseRadians(group.Fraction, d);
                const double share
                    = SegmentFraction(window, level, group.From + m_amplitude * std::cos(psi),
                                      group.To + m_amplitude * std::cos(psi + m_step));
                if (share == 0.0)
                    continue;
                for (const auto &[w, count] : group.Wholes)
                    sum[((d - w + 180) % 360 + 360) % 360] += share * count;
            }
        }
    }
    double running = 0.0;
    for (int r = 0; r < 360; ++r) {
        running += whole[r];
        sum[r] += running;
    }
}

TDrawnRuns::TReading TDrawnRuns::Reading(double level, double window) const
{
    TReading reading;
    if (m_pieces.empty() || !(window > 0.0))
        return reading;
    // sums[p][r]: run r's sum of the segments' shares in the window over piece p, over blocks
    // of groups in a fixed order, so it is the same whatever the threads.
    std::vector<std::array<double, 360>> sums(m_pieces.size());
    for (std::size_t p = 0; p < m_pieces.size(); ++p) {
        const std::size_t groups = m_pieces[p].Groups.size();
        const std::size_t blocks = std::max<std::size_t>(1, std::min<std::size_t>(64, groups / 256));
        std::vector<std::array<double, 360>> parts(blocks);
        tbb::parallel_for(std::size_t(0), blocks, [&](std::size_t b) {
            parts[b].fill(0.0);
            addGroups(p, groups * b / blocks, groups * (b + 1) / blocks, level, window, parts[b]);
        });
        sums[p].fill(0.0);
        for (const std::array<double, 360> &part : parts) {
            for (int r = 0; r < 360; ++r)
                sums[p][r] += part[r];
        }
    }
    std::array<double, 360> readings {};
    for (int r = 0; r < 360; ++r) {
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
    long double mean = 0.0L;
    for (int r = 0; r < 360; ++r)
        mean += RandomPhaseProbability(r) * readings[r];
    long double spread = 0.0L;
    for (int r = 0; r < 360; ++r) {
        const long double d = readings[r] - mean;
        spread += RandomPhaseProbability(r) * d * d;
    }
    reading.Mean = static_cast<double>(mean);
    reading.Sd = static_cast<double>(std::sqrt(spread));
    return reading;
}
