#include "ChordMixture.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

#include <tbb/parallel_invoke.h>
#include <tbb/parallel_sort.h>

namespace {

// Relative to the chord's ends.
constexpr double ShortestChord = 1e-11;

// A chord's end, with its other end and its weight: the sums take their slope in long double
// after the sort, which moves these 24 bytes rather than the sums' 48.
struct TEnd
{
    double At;
    double Other;
    double Weight;
};

void prefixSums(std::vector<TEnd> ends, std::vector<double> &at, std::vector<long double> &slope,
                std::vector<long double> &offset)
{
    // Ordered in full, so the sums come out the same whatever the threads' share of the sort.
    tbb::parallel_sort(ends.begin(), ends.end(), [](const TEnd &a, const TEnd &b) {
        return std::tie(a.At, a.Other, a.Weight) < std::tie(b.At, b.Other, b.Weight);
    });
    slope.assign(ends.size() + 1, 0.0L);
    offset.assign(ends.size() + 1, 0.0L);
    at.reserve(ends.size());
    for (std::size_t i = 0; i < ends.size(); ++i) {
        const TEnd &e = ends[i];
        const long double s = e.Weight / std::fabs(static_cast<long double>(e.At) - e.Other);
        at.push_back(e.At);
        slope[i + 1] = slope[i] + s;
        offset[i + 1] = offset[i] + s * e.At;
    }
}

} // namespace

TChordMixture::TChordMixture(const std::vector<TChord> &chords)
{
    std::vector<TEnd> lower;
    std::vector<TEnd> upper;
    lower.reserve(chords.size());
    upper.reserve(chords.size());
    std::vector<std::pair<double, long double>> points;
    for (const TChord &c : chords) {
        if (c.Weight == 0.0)
            continue;
        const double a = std::min(c.From, c.To);
        const double b = std::max(c.From, c.To);
        // A chord of a few units in the last place (the two ends of a step symmetric about a
        // peak, rounded apart) would take a slope that the sums below could not hold: it is
        // the point at its middle.
        if (b - a <= ShortestChord * std::max(std::fabs(a), std::fabs(b))) {
            points.emplace_back(0.5 * (a + b), c.Weight);
            continue;
        }
        lower.push_back({a, b, c.Weight});
        upper.push_back({b, a, c.Weight});
    }
    tbb::parallel_invoke(
        [&] { prefixSums(std::move(lower), m_lower, m_lowerSlope, m_lowerOffset); },
        [&] { prefixSums(std::move(upper), m_upper, m_upperSlope, m_upperOffset); });
    std::sort(points.begin(), points.end());
    m_pointsBelow.assign(points.size() + 1, 0.0L);
    for (std::size_t i = 0; i < points.size(); ++i) {
        m_points.push_back(points[i].first);
        m_pointsBelow[i + 1] = m_pointsBelow[i] + points[i].second;
    }
}

long double TChordMixture::chordsBelow(double x) const
{
    const std::size_t i = std::upper_bound(m_lower.begin(), m_lower.end(), x) - m_lower.begin();
    const std::size_t j = std::upper_bound(m_upper.begin(), m_upper.end(), x) - m_upper.begin();
    const long double up = x;
    return (up * m_lowerSlope[i] - m_lowerOffset[i]) - (up * m_upperSlope[j] - m_upperOffset[j]);
}

double TChordMixture::Cdf(double x) const
{
    const std::size_t p = std::upper_bound(m_points.begin(), m_points.end(), x) - m_points.begin();
    return static_cast<double>(std::clamp(chordsBelow(x) + m_pointsBelow[p], 0.0L, 1.0L));
}

double TChordMixture::CdfBelow(double x) const
{
    const std::size_t p = std::lower_bound(m_points.begin(), m_points.end(), x) - m_points.begin();
    return static_cast<double>(std::clamp(chordsBelow(x) + m_pointsBelow[p], 0.0L, 1.0L));
}

double TChordMixture::UpperTail(double x) const
{
    const std::size_t p = std::upper_bound(m_points.begin(), m_points.end(), x) - m_points.begin();
    // Of the chords, those above x: Σ w·(b - x)/(b - a) over b > x less Σ w·(a - x)/(b - a)
    // over a > x, from the upper ends down so the tail keeps its digits.
    const std::size_t i = std::upper_bound(m_lower.begin(), m_lower.end(), x) - m_lower.begin();
    const std::size_t j = std::upper_bound(m_upper.begin(), m_upper.end(), x) - m_upper.begin();
    const long double up = x;
    const long double aboveUpper
        = (m_upperOffset.back() - m_upperOffset[j]) - up * (m_upperSlope.back() - m_upperSlope[j]);
    const long double aboveLower
        = (m_lowerOffset.back() - m_lowerOffset[i]) - up * (m_lowerSlope.back() - m_lowerSlope[i]);
    const long double points = m_pointsBelow.back() - m_pointsBelow[p];
    return static_cast<double>(std::clamp(aboveUpper - aboveLower + points, 0.0L, 1.0L));
}

double TChordMixture::Density(double x) const
{
    const std::size_t i = std::upper_bound(m_lower.begin(), m_lower.end(), x) - m_lower.begin();
    const std::size_t j = std::upper_bound(m_upper.begin(), m_upper.end(), x) - m_upper.begin();
    return static_cast<double>(std::max(0.0L, m_lowerSlope[i] - m_upperSlope[j]));
}
