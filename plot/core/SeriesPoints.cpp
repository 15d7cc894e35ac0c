// Boost.Geometry includes one header of Boost that Boost itself has since deprecated.
#define BOOST_ALLOW_DEPRECATED_HEADERS

#include "SeriesPoints.h"

#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/multi_linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>

#include <algorithm>
#include <cmath>

namespace {

namespace bg = boost::geometry;
using TPoint = bg::model::d2::point_xy<double>;
using TLine = bg::model::linestring<TPoint>;
using TLines = bg::model::multi_linestring<TLine>;
using TBox = bg::model::box<TPoint>;

// Sample numbers that stand for one pixel column: where the line enters, its extremes and where it
// leaves. A first of -1 marks a column without samples.
struct TColumnPick
{
    int first = -1;
    int low = -1;
    int high = -1;
    int last = -1;
};

// The first sample number whose argument is at least x, within 0 … count.
int firstAtOrAfter(double x, double x0, double step, int count)
{
    // For x = 1.2, x0 = 0 and a step of 0.5 this gives 3, the sample at 1.5.
    const double q = std::ceil((x - x0) / step);
    // Written as a negation so that a NaN also ends here instead of reaching the cast.
    if (!(q > 0.0))
        return 0;
    if (!(q < double(count)))
        return count;
    int i = int(q);
    // The division can be an ulp off; the arguments decide.
    while (i > 0 && x0 + (i - 1) * step >= x)
        --i;
    while (i < count && x0 + i * step < x)
        ++i;
    return i;
}

// A line that leaves the box and comes back yields several pieces, each added as its own polyline.
// Parts or pieces with fewer than two points draw no line and are dropped.
void clipPart(const TLine &part, const TBox &box, std::vector<std::vector<TPlotPoint>> &out)
{
    if (part.size() < 2)
        return;
    TLines inside;
    bg::intersection(box, part, inside);
    for (const TLine &piece : inside) {
        if (piece.size() < 2)
            continue;
        std::vector<TPlotPoint> points;
        points.reserve(piece.size());
        for (const TPoint &p : piece)
            points.push_back({p.x(), p.y()});
        out.push_back(std::move(points));
    }
}

} // namespace

// Returns ascending sample numbers, at most four per column plus one neighbour on each side, so
// the drawing cost depends on the width of the plot and not on the length of the series.
std::vector<int> EnvelopeSamples(const double *samples, int count, double x0, double step,
                                 const TColumnGrid &columns)
{
    std::vector<int> picked;
    if (!samples || count <= 0 || columns.count <= 0 || !(columns.width > 0.0))
        return picked;
    if (!(step > 0.0) || !std::isfinite(step)) {
        picked.push_back(0);
        return picked;
    }
    const double end = columns.start + columns.width * columns.count;
    const int from = firstAtOrAfter(columns.start, x0, step, count);
    // The samples up to and including the right end.
    int to = firstAtOrAfter(end, x0, step, count);
    // From here on to is exclusive: a sample exactly on the right end is counted in.
    if (to < count && x0 + to * step <= end)
        ++to;
    // The neighbour outside the view lets the line run in from the edge instead of starting at the
    // first visible sample.
    if (from > 0)
        picked.push_back(from - 1);
    // With no more samples than columns, thinning would gain nothing.
    if (to - from <= columns.count) {
        for (int i = from; i < to; ++i)
            picked.push_back(i);
    } else {
        std::vector<TColumnPick> picks(std::size_t(columns.count));
        for (int i = from; i < to; ++i) {
            const double x = x0 + i * step;
            // A sample on the right end falls one past the last column: with 10 columns of width 1
            // from 0, x = 10 gives 10 and is clamped to 9.
            const int j = std::clamp(int(std::floor((x - columns.start) / columns.width)), 0,
                                     columns.count - 1);
            TColumnPick &c = picks[std::size_t(j)];
            const double v = samples[i];
            if (c.first < 0) {
                c.first = c.low = c.high = i;
            } else {
                if (v < samples[c.low])
                    c.low = i;
                if (v > samples[c.high])
                    c.high = i;
            }
            c.last = i;
        }
        for (const TColumnPick &c : picks) {
            if (c.first < 0)
                continue;
            int four[4] = {c.first, c.low, c.high, c.last};
            // Sorting restores the order along the argument, and equal numbers become adjacent, so
            // the test below drops them. First 10, low 17, high 12 and last 19 give 10, 12, 17,
            // 19.
            std::sort(four, four + 4);
            for (const int i : four)
                if (picked.empty() || picked.back() != i)
                    picked.push_back(i);
        }
    }
    // Likewise the first sample beyond the right end carries the line out of the view.
    if (to < count)
        picked.push_back(to);
    return picked;
}

std::vector<std::vector<TPlotPoint>> ClipPolyline(const std::vector<TPlotPoint> &line,
                                                  const TPlotBox &box)
{
    std::vector<std::vector<TPlotPoint>> out;
    // The sides may come in either order, whereas a Boost box expects its minimum corner first.
    const TBox b(TPoint(std::min(box.left, box.right), std::min(box.top, box.bottom)),
                 TPoint(std::max(box.left, box.right), std::max(box.top, box.bottom)));
    TLine part;
    for (const TPlotPoint &p : line) {
        // A point that is not finite breaks the line: A, B, NaN, C, D is clipped as A-B and C-D,
        // with no segment across the gap.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            clipPart(part, b, out);
            part.clear();
            continue;
        }
        // A point repeated adds nothing to the line.
        if (!part.empty() && part.back().x() == p.x && part.back().y() == p.y)
            continue;
        part.push_back(TPoint(p.x, p.y));
    }
    // The last part has no break after it, so it is clipped here.
    clipPart(part, b, out);
    return out;
}
