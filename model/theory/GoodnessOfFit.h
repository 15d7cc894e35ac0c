// How well a realization fits a law: the χ² test of the histogram's bars against the normal or
// uniform law fitted in the histogram dialog, and the Kolmogorov–Smirnov distance of the
// samples to the bench's exact law. The p-values take the samples as independent.
#pragma once

#include "ViewPlans.h"

class TLawGrid;

struct TChiSquareFit
{
    HISTOGRAM_LAW Law = hlHistogramOnly; // hlHistogramOnly: no fit
    double Chi2 = 0.0;
    int Dof = 0; // classes - 1 - 1 (the law's σ is fitted); no p-value below 1
    double P = 0.0;
    int Classes = 0; // after merging neighbours until each expects at least 5

    bool operator==(const TChiSquareFit &) const = default;
};

// The bars as shares of time: bin i holds N·h·bar[i] of the N samples' worth, the time below
// the first bin and above the last joins the end bins. x holds the n samples the histogram was
// built from.
TChiSquareFit HistogramChiSquare(const THistogramPlan &plan, const double *x, int n);

struct TKolmogorovFit
{
    double Distance = 0.0; // sup |F_n - F|
    double P = 0.0; // the Kolmogorov distribution's tail with Stephens' correction

    bool operator==(const TKolmogorovFit &) const = default;
};

TKolmogorovFit KolmogorovSmirnov(const double *x, int n, const TLawGrid &law);

// P(√n·D > λ) in the limit, for the distance to a continuous law; λ ≥ 0.
double KolmogorovTail(double lambda);
