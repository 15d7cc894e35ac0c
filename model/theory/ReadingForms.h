// The quadratic form of the СКО reading over the record, as closed forms in the phasors of the
// bench's lines and polynomials in the random phases. Q = Σ over the N - 1 pairs of
// x_k² + x_k·x_{k+1} + x_{k+1}² = xᵀAx, A tridiagonal with 1, 2, …, 2, 1 on the diagonal and 1/2
// beside it, x = m + W with m the mean waveform (fixed lines, the noise mean, the random
// harmonics at their phases) and W the noise.
#pragma once

#include "TheoryComponents.h"

#include <complex>
#include <vector>

namespace readingforms {

using TComplex = std::complex<double>;

// A function of m = Σ_l Re(W_l e_l) + Σ_r A_r Re(z_r e_r): a constant, Re(z_r·Linear_r) and
// ½·A_r·A_s·Re(z_r z_s·P_rs + z_r z̄_s·Q_rs).
struct TPhaseForm
{
    double Constant = 0.0;
    std::vector<TComplex> Linear;
    std::vector<std::vector<TComplex>> P;
    std::vector<std::vector<TComplex>> Q;

    void Add(const TPhaseForm &other, double scale)
    {
        Constant += scale * other.Constant;
        for (std::size_t i = 0; i < Linear.size(); ++i) {
            Linear[i] += scale * other.Linear[i];
            for (std::size_t j = 0; j < Linear.size(); ++j) {
                P[i][j] += scale * other.P[i][j];
                Q[i][j] += scale * other.Q[i][j];
            }
        }
    }
};

// The three forms whose values at the phases give E Q, Var Q and κ₃(Q).
struct TReadingForms
{
    TPhaseForm Mean;
    TPhaseForm Variance;
    TPhaseForm Third;
    TPhaseForm Squares; // Σ m_k², for the samples' mean square
};

// The forms of a bench of n samples.
TReadingForms readingForms(const TBenchTerms &terms, long long n);

} // namespace readingforms
