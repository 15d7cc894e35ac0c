// The exact laws of the noise kinds' samples: the centred sum S of 50 uniforms on (-0.5, 0.5)
// (the Irwin–Hall law, from its characteristic function) and the uniform kind's transform of S.
// The generators' uniforms lie on a 1e-6 grid; they are taken as continuous here.
#pragma once

// The law of S, the sum of 50 independent uniforms on (-0.5, 0.5).
double CentredUniformSumCdf(double s);
double CentredUniformSumDensity(double s);

// The uniform kind's sample for Sigma = 1, as a function of S: √12·(ApproxNormalCdf(1.275·S/1.66)
// − 0.5). Its two branches (S < 0 and S ≥ 0) overlap near 0, so the law is not monotone there.
double UniformKindValue(double s);
// The law of that sample (Sigma = 1), by the change of variables on each branch.
double UniformKindCdf(double y);
// Its density: infinite at ±√3, doubled where the branches overlap near 0.
double UniformKindDensity(double y);
// The largest value the uniform kind reaches for Sigma = 1: √3.
double UniformKindHalfWidth();

// Moments of one sample of each noise kind for Sigma = 1 (odd moments are 0).
struct TNoiseMoments
{
    double Variance = 0.0;
    double FourthMoment = 0.0;

    bool operator==(const TNoiseMoments &) const = default;
};
TNoiseMoments GaussKindMoments();
TNoiseMoments UniformKindMoments();
