// A law that is a mixture of uniform laws on intervals (the chords of a waveform, each at a
// uniformly random point along it) and of points: what the joined waveform of a harmonic with
// its phases drawn in whole degrees is. Its distribution function is exact at every level.
#pragma once

#include <vector>

class TChordMixture
{
public:
    struct TChord
    {
        double From = 0.0;
        double To = 0.0;
        double Weight = 0.0;
    };
    TChordMixture() = default;
    // The weights sum to 1; a chord of no length (to 1e-11 of its ends) is a point.
    explicit TChordMixture(const std::vector<TChord> &chords);

    bool Empty() const { return m_lower.empty() && m_points.empty(); }
    double Cdf(double x) const; // P(X ≤ x)
    double CdfBelow(double x) const; // P(X < x)
    double UpperTail(double x) const; // P(X > x)
    double Density(double x) const; // of the chords; the points have none

    bool operator==(const TChordMixture &) const = default;

private:
    // Each chord [a, b] of weight w adds w·(x - a)/(b - a) once x passes a, and takes back
    // w·(x - b)/(b - a) once x passes b: sums of w/(b - a) and w·a/(b - a) over the ends below
    // x, in long double, as the short chords near a harmonic's peaks have large slopes.
    std::vector<double> m_lower; // the chords' lower ends, ascending
    std::vector<long double> m_lowerSlope; // [i]: Σ w/(b - a) over lower ends 0 … i-1
    std::vector<long double> m_lowerOffset; // [i]: Σ w·a/(b - a) over the same
    std::vector<double> m_upper;
    std::vector<long double> m_upperSlope;
    std::vector<long double> m_upperOffset;
    std::vector<double> m_points; // ascending
    std::vector<long double> m_pointsBelow; // [i]: the weight of points 0 … i-1

    long double chordsBelow(double x) const;
};
