// The exact laws of the noise kinds' samples. One draw term is (r mod 10⁶)·10⁻⁶ − 0.5 with r
// uniform on 0 … 2³¹ − 1, so the residues below 483648 come once more often than the others;
// S is the sum of 50 such terms, the Gaussian kind is S·Sigma/1.66 and the uniform kind the
// transform √12·(ApproxNormalCdf(1.275·S/1.66) − 0.5)·Sigma. S lies on a 10⁻⁶ lattice; its
// density and distribution function here are those of its characteristic function's smooth
// part, which differ from the lattice law's by less than 10⁻⁷.
#pragma once

#include <complex>
#include <vector>

// The mean, variance and third to sixth central moments of one law.
struct TNoiseMoments
{
    double Mean = 0.0;
    double Variance = 0.0;
    double ThirdMoment = 0.0;
    double FourthMoment = 0.0;
    double FifthMoment = 0.0;
    double SixthMoment = 0.0;

    bool operator==(const TNoiseMoments &) const = default;
};

// Its cumulants κ₂ … κ₆ (κ₁ is the mean).
struct TNoiseCumulants
{
    double K2 = 0.0, K3 = 0.0, K4 = 0.0, K5 = 0.0, K6 = 0.0;
};
TNoiseCumulants CumulantsOf(const TNoiseMoments &m);

// One draw term, from the count of each residue.
TNoiseMoments DrawTermMoments();
// E exp(i·u·term) and E exp(i·u·S), in closed form.
std::complex<double> DrawTermCharacteristic(double u);
std::complex<double> CentredUniformSumCharacteristic(double u);

// The law of S.
double CentredUniformSumCdf(double s);
double CentredUniformSumDensity(double s);

// The uniform kind's sample for Sigma = 1, as a function of S. Its two branches (S < 0 and
// S ≥ 0) overlap near 0, so the law is not monotone there.
double UniformKindValue(double s);
// The law of that sample (Sigma = 1), by the change of variables on each branch.
double UniformKindCdf(double y);
// Its density: infinite at ±√3, doubled where the branches overlap near 0.
double UniformKindDensity(double y);
// P(value ≤ y) of that sample (Sigma = 1) and E[value; value ≤ y], the first moment of that
// mass, together: what a cell of the law needs to place its mass.
struct TMassBelow
{
    double Cdf = 0.0;
    double Mean = 0.0;
};
TMassBelow UniformKindMassBelow(double y);
// The bound of the uniform kind's values for Sigma = 1: √3.
double UniformKindHalfWidth();

// One sample of each kind for Sigma = 1.
TNoiseMoments GaussKindMoments();
TNoiseMoments UniformKindMoments();

// The uniform kind's law (Sigma = 1) as weighted points: Gauss–Legendre nodes in S mapped by
// the transform, weights f_S·w summing to 1. Their characteristic function is the law's to
// 1e-12 for |u| up to panelsPerUnit (panels of S per unit; at least 4).
struct TWeightedPoint
{
    double At = 0.0;
    double Weight = 0.0;
};
const std::vector<TWeightedPoint> &UniformKindPoints(int panelsPerUnit);
