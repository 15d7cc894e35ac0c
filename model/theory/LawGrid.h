// A probability law held as the probabilities of equal cells: the form in which the bench's
// theory convolves its components. The distribution function between cell edges is a monotone
// cubic through the cumulative sums, so windows narrower than a cell still get a smooth share.
#pragma once

#include <vector>

// A law known in closed form, centred on the law's centre: what a bench of one term is, and
// where the cells' cubic could not follow a density that is infinite at the ends.
enum LAW_SHAPE { lsArcsine, lsUniformKind };

struct TLawShape
{
    LAW_SHAPE Shape = lsArcsine;
    double Scale = 1.0; // the amplitude, or the uniform kind's Sigma
    double Weight = 1.0; // its share of a mixture

    bool operator==(const TLawShape &) const = default;
};

class TLawGrid
{
public:
    TLawGrid() = default;
    // cells[i] is the probability of [origin + (i - 1/2)·step, origin + (i + 1/2)·step); a step
    // of 0 puts all the mass at origin.
    TLawGrid(double origin, double step, std::vector<double> cells);
    // The same cells, with the closed form that Cdf, UpperTail and Density then follow: a
    // mixture of shapes about centre.
    TLawGrid(double origin, double step, std::vector<double> cells, double centre,
             std::vector<TLawShape> shapes);
    static TLawGrid PointMass(double at) { return TLawGrid(at, 0.0, {1.0}); }

    double Origin() const { return m_origin; }
    double Step() const { return m_step; }
    const std::vector<double> &Cells() const { return m_cells; }
    double Lowest() const; // the left edge of the first cell holding mass
    double Highest() const; // the right edge of the last one

    double Cdf(double x) const;
    // 1 - Cdf(x), from the upper cells, so far tails keep their digits.
    double UpperTail(double x) const;
    // The probability of [lo, up].
    double ProbabilityIn(double lo, double up) const;
    // The derivative of Cdf, 1/mV; 0 for a point mass.
    double Density(double x) const;

    bool operator==(const TLawGrid &) const = default;

private:
    double m_origin = 0.0;
    double m_step = 0.0;
    std::vector<double> m_cells;
    std::vector<double> m_below; // m_below[i]: the mass of cells 0 … i-1
    std::vector<double> m_above; // m_above[i]: the mass of cells i … end
    double m_centre = 0.0;
    std::vector<TLawShape> m_shapes;

    double exactCdf(double x) const;
    double exactDensity(double x) const;

    // The cubic on the cell holding edge coordinate e, through a cumulative sum that rises
    // (sign 1) or falls (sign -1) along the cells; its derivative instead when asked.
    double interpolate(const std::vector<double> &cumulative, double sign, double e,
                       bool derivative) const;
};
