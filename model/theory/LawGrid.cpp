/*
 * Holds a law as cell probabilities with running sums from both ends, and answers queries from the
 * most exact form the law carries. The constructors and the With… functions fill in that form: a
 * point mass, sorted points, closed shapes, a chord mixture or densities at the cells' centres.
 * Cdf, CdfBelow, UpperTail and Density test for these forms in turn and fall back on a monotone
 * cubic through the running sums. ProbabilityIn is built on the first three and picks the tail
 * that loses fewer digits. A law is filled once when built, and the queries only read it.
 */
#include "LawGrid.h"

#include "NoiseLaws.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;

double shapeCdf(const TLawShape &shape, double x)
{
    const double u = x / shape.Scale;
    if (shape.Shape == lsUniformKind)
        return UniformKindCdf(u);
    if (u <= -1.0)
        return 0.0;
    if (u >= 1.0)
        return 1.0;
    // The arcsine law lives on ±Scale: at half the amplitude, u = 0.5, asin gives π/6 and the
    // result is 2/3.
    return 0.5 + std::asin(u) / Pi;
}

// P(X > x) of one shape. The arcsine is symmetric, so its upper tail is its lower one mirrored
// and keeps its digits; the uniform kind is not (its draws are not centred), so it is the
// complement.
double shapeUpperTail(const TLawShape &shape, double x)
{
    if (shape.Shape == lsUniformKind)
        return 1.0 - UniformKindCdf(x / shape.Scale);
    return shapeCdf(shape, -x);
}

double shapeDensity(const TLawShape &shape, double x)
{
    const double u = x / shape.Scale;
    if (shape.Shape == lsUniformKind)
        return UniformKindDensity(u) / shape.Scale;
    // The density is infinite at the very ends, so they return 0 like everything outside, which
    // also keeps the root below from reaching zero or a negative argument.
    if (!(std::fabs(u) < 1.0))
        return 0.0;
    return 1.0 / (Pi * shape.Scale * std::sqrt(1.0 - u * u));
}

} // namespace

// The sums are sized from m_cells, not from the parameter, which has been moved from by then; this
// relies on m_cells being declared before them. Cells 0.2, 0.5, 0.3 give m_below 0, 0.2, 0.7, 1
// and m_above 1, 0.8, 0.3, 0. The upper sums are added up on their own because 1 - m_below would
// lose the digits of a small tail.
TLawGrid::TLawGrid(double origin, double step, std::vector<double> cells)
    : m_origin(origin)
    , m_step(step)
    , m_cells(std::move(cells))
    , m_below(m_cells.size() + 1, 0.0)
    , m_above(m_cells.size() + 1, 0.0)
{
    const std::size_t n = m_cells.size();
    for (std::size_t i = 0; i < n; ++i)
        m_below[i + 1] = m_below[i] + m_cells[i];
    for (std::size_t i = n; i-- > 0;)
        m_above[i] = m_above[i + 1] + m_cells[i];
}

TLawGrid::TLawGrid(double origin, double step, std::vector<double> cells, double centre,
                   std::vector<TLawShape> shapes)
    : TLawGrid(origin, step, std::move(cells))
{
    m_centre = centre;
    m_shapes = std::move(shapes);
}

TLawGrid TLawGrid::WithDensity(double origin, double step, std::vector<double> cells,
                               std::vector<double> density)
{
    TLawGrid law(origin, step, std::move(cells));
    law.m_density = std::move(density);
    return law;
}

// The points must come sorted, since the queries search them by bisection, and there must be no
// more weights than points, because m_pointsBelow is sized by the points.
TLawGrid TLawGrid::WithPoints(double origin, double step, std::vector<double> cells,
                              std::vector<double> at, std::vector<double> weights, double centre,
                              std::vector<TLawShape> densityShapes)
{
    TLawGrid law(origin, step, std::move(cells), centre, std::move(densityShapes));
    law.m_points = std::move(at);
    // Summed in long double: a double sum of many like weights drifts by a part of a unit in
    // the last place at each one, 1e-12 over the 10^5 points of a record or of two drawn
    // harmonics.
    law.m_pointsBelow.assign(law.m_points.size() + 1, 0.0);
    long double below = 0.0L;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        below += weights[i];
        law.m_pointsBelow[i + 1] = static_cast<double>(below);
    }
    return law;
}

TLawGrid TLawGrid::WithChords(double origin, double step, std::vector<double> cells,
                              TChordMixture chords)
{
    TLawGrid law(origin, step, std::move(cells));
    law.m_chords = std::move(chords);
    return law;
}

double TLawGrid::densityAtNode(int i) const
{
    // Nodes beyond the grid count as zero density, so the quartic can be formed in the first and
    // last two cells as well.
    const int n = static_cast<int>(m_density.size());
    return i >= 0 && i < n ? m_density[i] : 0.0;
}

TLawGrid::TCellQuartic TLawGrid::cellQuartic(double x) const
{
    // The quartic through the centres i - 2 … i + 2 in s = (x - centre i)/step, plus the
    // constant that makes its integral over the cell the cell's mass.
    TCellQuartic q;
    const double c = (x - m_origin) / m_step;
    // The nearest centre is chosen, which keeps S between -0.5 and 0.5: 2.3 steps from the origin
    // gives cell 2 with S = 0.3, and 2.7 steps gives cell 3 with S = -0.3.
    q.Cell = static_cast<int>(std::floor(c + 0.5));
    q.S = c - q.Cell;
    const double fm2 = densityAtNode(q.Cell - 2);
    const double fm1 = densityAtNode(q.Cell - 1);
    const double f0 = densityAtNode(q.Cell);
    const double f1 = densityAtNode(q.Cell + 1);
    const double f2 = densityAtNode(q.Cell + 2);
    q.A[0] = f0;
    // The coefficients are Taylor terms from five-point central differences: A[1] is the first
    // derivative, A[2] half the second, A[3] a sixth of the third and A[4] a 24th of the fourth,
    // all per step.
    q.A[1] = (fm2 - 8.0 * fm1 + 8.0 * f1 - f2) / 12.0;
    q.A[2] = (-fm2 + 16.0 * fm1 - 30.0 * f0 + 16.0 * f1 - f2) / 24.0;
    q.A[3] = (-fm2 + 2.0 * fm1 - 2.0 * f1 + f2) / 12.0;
    q.A[4] = (fm2 - 4.0 * fm1 + 6.0 * f0 - 4.0 * f1 + f2) / 24.0;
    const double whole = m_step * (q.Integral(0.5) - q.Integral(-0.5));
    const double mass
        = q.Cell >= 0 && q.Cell < static_cast<int>(m_cells.size()) ? m_cells[q.Cell] : 0.0;
    q.Correction = (mass - whole) / m_step;
    return q;
}

double TLawGrid::TCellQuartic::Integral(double s) const
{
    // The antiderivative that is zero at the centre, without Correction; smoothMassTo and
    // cellQuartic rely on that and account for the constant themselves.
    return s * (A[0] + s * (A[1] / 2.0 + s * (A[2] / 3.0 + s * (A[3] / 4.0 + s * A[4] / 5.0))));
}

double TLawGrid::TCellQuartic::Value(double s) const
{
    return A[0] + s * (A[1] + s * (A[2] + s * (A[3] + s * A[4]))) + Correction;
}

// The mass of the cell up to s (from its left edge).
double TLawGrid::smoothMassTo(const TCellQuartic &q, double step) const
{
    // At S = 0.5 this comes to exactly the cell's mass up to rounding, so the distribution
    // function joins the running sums without a jump at the cell edges.
    return step * (q.Integral(q.S) - q.Integral(-0.5) + (q.S + 0.5) * q.Correction);
}

double TLawGrid::exactCdf(double x) const
{
    double sum = 0.0;
    for (const TLawShape &shape : m_shapes)
        sum += shape.Weight * shapeCdf(shape, x - m_centre);
    return std::clamp(sum, 0.0, 1.0);
}

double TLawGrid::exactDensity(double x) const
{
    double sum = 0.0;
    for (const TLawShape &shape : m_shapes)
        sum += shape.Weight * shapeDensity(shape, x - m_centre);
    return sum;
}

double TLawGrid::Lowest() const
{
    // If no cell holds mass the search runs off the end and the result is the grid's right edge,
    // while Highest then gives the left edge.
    const auto first = std::find_if(m_cells.begin(), m_cells.end(), [](double p) { return p > 0; });
    const double i = static_cast<double>(first - m_cells.begin());
    return m_origin + (i - 0.5) * m_step;
}

double TLawGrid::Highest() const
{
    const auto last
        = std::find_if(m_cells.rbegin(), m_cells.rend(), [](double p) { return p > 0; });
    const double i = static_cast<double>(m_cells.rend() - last) - 1.0;
    return m_origin + (i + 0.5) * m_step;
}

// Needs 0 < e < the number of cells, since it reads cumulative[i] and cumulative[i + 1]; the
// callers deal with the outside first. The derivative is per cell, not per unit of x.
double TLawGrid::interpolate(const std::vector<double> &cumulative, double sign, double e,
                             bool derivative) const
{
    const int n = static_cast<int>(m_cells.size());
    const int i = static_cast<int>(std::floor(e));
    const double t = e - i;
    const auto cell = [&](int k) { return k >= 0 && k < n ? m_cells[k] : 0.0; };
    // Hermite slopes at the two edges: the mean of the neighbouring cells, limited as
    // Fritsch and Carlson do so the cubic never leaves the range of its ends.
    const double secant = cell(i);
    double d0 = 0.0;
    double d1 = 0.0;
    // An empty cell keeps both slopes at 0, so the sum stays flat across it and nothing is divided
    // by zero.
    if (secant > 0.0) {
        d0 = 0.5 * (cell(i - 1) + secant);
        d1 = 0.5 * (secant + cell(i + 1));
        const double a = d0 / secant;
        const double b = d1 / secant;
        const double r = a * a + b * b;
        // With cells 0.4, 0.05, 0.4 the middle one has a = b = 4.5 and r = 40.5, so both slopes
        // shrink by about 0.47 to bring the pair back onto the circle of radius 3.
        if (r > 9.0) {
            const double tau = 3.0 / std::sqrt(r);
            d0 *= tau;
            d1 *= tau;
        }
    }
    const double v0 = cumulative[i];
    const double v1 = cumulative[i + 1];
    if (derivative) {
        const double t2 = t * t;
        return (6 * t2 - 6 * t) * v0 + (3 * t2 - 4 * t + 1) * sign * d0 + (-6 * t2 + 6 * t) * v1
            + (3 * t2 - 2 * t) * sign * d1;
    }
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * v0 + (t3 - 2 * t2 + t) * sign * d0 + (-2 * t3 + 3 * t2) * v1
        + (t3 - t2) * sign * d1;
}

double TLawGrid::Cdf(double x) const
{
    if (m_cells.empty())
        return 0.0;
    if (m_step <= 0.0)
        return x >= m_origin ? 1.0 : 0.0;
    // Points come before shapes because WithPoints may store both, and the shapes then serve
    // Density alone.
    if (!m_points.empty()) {
        const auto above = std::upper_bound(m_points.begin(), m_points.end(), x);
        return std::min(1.0, m_pointsBelow[above - m_points.begin()]);
    }
    if (!m_shapes.empty())
        return exactCdf(x);
    if (!m_chords.Empty())
        return m_chords.Cdf(x);
    const double e = (x - m_origin) / m_step + 0.5;
    const double n = static_cast<double>(m_cells.size());
    // Written as a negation so that a NaN also ends here and never reaches the cell index.
    if (!(e > 0.0))
        return 0.0;
    if (e >= n)
        return m_below.back();
    if (!m_density.empty()) {
        const TCellQuartic q = cellQuartic(x);
        return std::clamp(m_below[q.Cell] + smoothMassTo(q, m_step), 0.0, 1.0);
    }
    return std::clamp(interpolate(m_below, 1.0, e, false), 0.0, 1.0);
}

double TLawGrid::CdfBelow(double x) const
{
    if (m_cells.empty())
        return 0.0;
    if (m_step <= 0.0)
        return x > m_origin ? 1.0 : 0.0;
    if (!m_chords.Empty())
        return m_chords.CdfBelow(x);
    if (!m_points.empty()) {
        // lower_bound leaves out points equal to x, where Cdf's upper_bound takes them in: for
        // equal weights at 1, 2, 2, 3, CdfBelow(2) is 0.25 and Cdf(2) is 0.75.
        const auto below = std::lower_bound(m_points.begin(), m_points.end(), x);
        return std::min(1.0, m_pointsBelow[below - m_points.begin()]);
    }
    // The remaining forms have no steps, so the mass at x itself is zero.
    return Cdf(x);
}

double TLawGrid::UpperTail(double x) const
{
    if (m_cells.empty())
        return 0.0;
    if (m_step <= 0.0)
        return x >= m_origin ? 0.0 : 1.0;
    if (!m_points.empty()) {
        const auto above = std::upper_bound(m_points.begin(), m_points.end(), x);
        // Subtracting from the stored total rather than from 1 makes the tail exactly 0 past the
        // last point.
        return std::max(0.0, m_pointsBelow.back() - m_pointsBelow[above - m_points.begin()]);
    }
    if (!m_shapes.empty()) {
        double sum = 0.0;
        for (const TLawShape &shape : m_shapes)
            sum += shape.Weight * shapeUpperTail(shape, x - m_centre);
        return std::clamp(sum, 0.0, 1.0);
    }
    if (!m_chords.Empty())
        return m_chords.UpperTail(x);
    const double e = (x - m_origin) / m_step + 0.5;
    const double n = static_cast<double>(m_cells.size());
    if (!(e > 0.0))
        return m_above.front();
    if (e >= n)
        return 0.0;
    if (!m_density.empty()) {
        const TCellQuartic q = cellQuartic(x);
        return std::clamp(m_above[q.Cell] - smoothMassTo(q, m_step), 0.0, 1.0);
    }
    return std::clamp(interpolate(m_above, -1.0, e, false), 0.0, 1.0);
}

double TLawGrid::ProbabilityIn(double lo, double up) const
{
    if (up < lo)
        return 0.0;
    if (m_step <= 0.0)
        return !m_cells.empty() && lo <= m_origin && m_origin <= up ? 1.0 : 0.0;
    if (!m_points.empty() || !m_chords.Empty()) {
        // P(X ≥ lo) - P(X > up), from the upper tail when it is the nearer.
        if (!m_chords.Empty() && Cdf(0.5 * (lo + up)) > 0.5)
            return std::max(0.0, UpperTail(lo) + (Cdf(lo) - CdfBelow(lo)) - UpperTail(up));
        // The interval is closed at both ends, so lo = up on a point returns that point's weight.
        return std::max(0.0, Cdf(up) - CdfBelow(lo));
    }
    // Of the two differences the one from the nearer tail keeps more digits.
    const double centre = 0.5 * (lo + up);
    // Far out on the right both Cdf values round to 1 and their difference would vanish, while the
    // upper tails still differ.
    if (Cdf(centre) > 0.5)
        return std::max(0.0, UpperTail(lo) - UpperTail(up));
    return std::max(0.0, Cdf(up) - Cdf(lo));
}

double TLawGrid::Density(double x) const
{
    // Points are not tested for here: their law has no density of its own, so it takes that of its
    // shapes or, without them, of its cells.
    if (m_cells.empty() || m_step <= 0.0)
        return 0.0;
    if (!m_shapes.empty())
        return exactDensity(x);
    if (!m_chords.Empty())
        return m_chords.Density(x);
    const double e = (x - m_origin) / m_step + 0.5;
    const double n = static_cast<double>(m_cells.size());
    if (!(e > 0.0) || e >= n)
        return 0.0;
    if (!m_density.empty()) {
        const TCellQuartic q = cellQuartic(x);
        // The quartic can dip below zero near steep edges, hence the floor.
        return std::max(0.0, q.Value(q.S));
    }
    // The cubic is differentiated in cell units, so dividing by the step turns it into a density
    // per unit of x.
    return std::max(0.0, interpolate(m_below, 1.0, e, true)) / m_step;
}
