// A probability law held as the probabilities of equal cells: the form in which the bench's
// theory convolves its components. With the density at the cells' centres known, density and
// distribution function follow the quartic through the five nearest centres, held to each
// cell's mass; otherwise the distribution function is a monotone cubic through the cumulative
// sums. A law of weighted points (a record without noise) keeps them, so its steps are exact.
#pragma once

#include "ChordMixture.h"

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
    // The same cells with the density at their centres (1/mV).
    static TLawGrid WithDensity(double origin, double step, std::vector<double> cells,
                                std::vector<double> density);
    // The same cells for a law of points at (sorted) with the given weights (summing to 1):
    // Cdf, UpperTail and ProbabilityIn then count the points, Density follows the cells, or
    // the shapes about centre when given: the smooth law whose steps the points are.
    static TLawGrid WithPoints(double origin, double step, std::vector<double> cells,
                               std::vector<double> at, std::vector<double> weights,
                               double centre = 0.0, std::vector<TLawShape> densityShapes = {});

    // The same cells for a mixture of chords and points: Cdf, UpperTail, ProbabilityIn and
    // Density then follow the mixture exactly.
    static TLawGrid WithChords(double origin, double step, std::vector<double> cells,
                               TChordMixture chords);

    double Origin() const { return m_origin; }
    double Step() const { return m_step; }
    const std::vector<double> &Cells() const { return m_cells; }
    const std::vector<double> &Densities() const { return m_density; } // empty when unknown
    double Lowest() const; // the left edge of the first cell holding mass
    double Highest() const; // the right edge of the last one

    double Cdf(double x) const;
    // P(X < x): Cdf less the mass at x itself, for laws of points.
    double CdfBelow(double x) const;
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
    std::vector<double> m_density; // at the cells' centres, when known
    std::vector<double> m_points; // sorted, for a law of points
    std::vector<double> m_pointsBelow; // m_pointsBelow[i]: the weight of points 0 … i-1
    TChordMixture m_chords; // when not empty

    // With the densities: on cell Cell, the quartic through the five nearest centres in
    // S = (x - centre)/step, corrected by a constant to hold the cell's mass.
    struct TCellQuartic
    {
        int Cell = 0;
        double S = 0.0;
        double A[5] = {0, 0, 0, 0, 0};
        double Correction = 0.0;
        double Integral(double s) const;
        double Value(double s) const;
    };
    double densityAtNode(int i) const;
    TCellQuartic cellQuartic(double x) const;
    double smoothMassTo(const TCellQuartic &q, double step) const;

    double exactCdf(double x) const;
    double exactDensity(double x) const;

    // The cubic on the cell holding edge coordinate e, through a cumulative sum that rises
    // (sign 1) or falls (sign -1) along the cells; its derivative instead when asked.
    double interpolate(const std::vector<double> &cumulative, double sign, double e,
                       bool derivative) const;
};
