// The autocorrelation estimate of a realization: the biased sum (1/N)·Σ x_k·x_{k+m} with the
// mean kept, computed through one zero-padded real transform, and its normalized form.
#pragma once

#include <vector>

// The smallest length L ≥ n + maxLag with no prime factor above 7: a circular correlation of
// that length holds the linear one for lags 0 … maxLag, and FFTW transforms it fast.
int CorrelationTransformLength(int n, int maxLag);

// R(m) = (1/n)·Σ_{k=0}^{n-1-m} x_k·x_{k+m} for m = 0 … maxLag, mV² for samples in mV. maxLag
// is kept within 0 … n - 1; an empty realization gives an empty result.
std::vector<double> EstimateCorrelation(const double *x, int n, int maxLag);

// r(m) / r(0), the correlation coefficient; all zeros when r(0) is 0 (a silent realization).
std::vector<double> NormalizeCorrelation(std::vector<double> r);
