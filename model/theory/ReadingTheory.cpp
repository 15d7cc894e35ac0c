// The expected СКО reading over the noise and the drawn phases, from the cumulants of the
// reading's quadratic form Q (ReadingForms.h). With ε = Q/E Q - 1, s₂ = Var ε = O(1/N) and
// s₃ = κ₃(ε) = O(1/N²),
//   E√(1 + ε) = 1 - s₂/8 + s₃/16 - 15s₂²/128 + O(N⁻³),
//   Var √(1 + ε) = s₂/4 - s₃/8 + 7s₂²/32 + O(N⁻³),
// relative errors under 1e-8 for N ≥ 10000. The last term of κ₃(Q), cubic in the record, is
// summed over the record when no phase is random and left out otherwise: the kinds' skewness
// is at most 1.9e-3, so it moves the noise's part of the spread by at most 12·skewness/N of
// itself (a constant near the noise's deviation is the worst case), 2.3e-6 for N = 10000.
//
// The random phases enter the forms as a polynomial in z_r = e^{iΦ_r} of degree two; the
// expected reading is summed over the drawn degrees of each phase (exactly, all 360 with their
// two probabilities) or, where the reading is an analytic function of a phase, by the
// trapezoidal rule on a sub-lattice of the degrees fine enough for its width of analyticity;
// phases that move the forms by less than 1e-6 are averaged in closed form with the
// second-order term of that average.
#include "ReadingTheory.h"

#include "ReadingForms.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <map>
#include <unordered_map>

namespace {

using namespace readingforms;

constexpr double TwoPi = 6.283185307179586;
constexpr int PhaseResidues = 360;
// When all the phases together move E Q by less than this share of its mean, the reading is
// expanded about that mean with the exact moments of the phases' part (to the fourth).
constexpr double SmallPhases = 0.01;
// Otherwise a phase moving E Q by less than this share of its lowest value is averaged in
// closed form to second order, and the others are integrated by the trapezoidal rule on a
// sub-lattice of the degrees whose aliasing leaves under MeanTolerance of the mean.
constexpr double MildPhase = 1e-3;
constexpr double MeanTolerance = 1e-12;
constexpr int FewestPoints = 4;
constexpr double PointBudget = 5e7;

// E R and Var R over the noise, from the cumulants of Q.
struct TGivenPhases
{
    double Mean = 0.0;
    double Variance = 0.0;
};

TGivenPhases givenPhases(double meanQ, double varQ, double thirdQ, double n)
{
    if (!(meanQ > 0.0))
        return {};
    const double s2 = std::max(0.0, varQ) / (meanQ * meanQ);
    const double s3 = thirdQ / (meanQ * meanQ * meanQ);
    const double base = meanQ / (3.0 * n);
    TGivenPhases r;
    r.Mean = std::sqrt(base) * (1.0 - s2 / 8.0 + s3 / 16.0 - 15.0 * s2 * s2 / 128.0);
    r.Variance = std::max(0.0, base * (s2 / 4.0 - s3 / 8.0 + 7.0 * s2 * s2 / 32.0));
    return r;
}

// One form at the phases other than the last active one, as c + Re(z·X1) + Re(z²·X2) in the
// last one's z.
struct TInner
{
    double C = 0.0;
    TComplex X1 = 0.0;
    TComplex X2 = 0.0;

    double At(TComplex z) const { return C + (z * X1).real() + (z * z * X2).real(); }
};

TInner partial(const TPhaseForm &form, const std::vector<double> &amplitudes,
               const std::vector<std::size_t> &outer, const std::vector<TComplex> &z,
               std::size_t last, bool hasLast)
{
    TInner inner;
    inner.C = form.Constant;
    for (const std::size_t i : outer) {
        inner.C += (z[i] * form.Linear[i]).real();
        for (const std::size_t j : outer) {
            const double aa = 0.5 * amplitudes[i] * amplitudes[j];
            inner.C += aa * (z[i] * z[j] * form.P[i][j] + z[i] * std::conj(z[j]) * form.Q[i][j]).real();
        }
    }
    if (!hasLast)
        return inner;
    const double al = amplitudes[last];
    inner.C += 0.5 * al * al * form.Q[last][last].real();
    inner.X1 = form.Linear[last];
    for (const std::size_t j : outer)
        inner.X1 += al * amplitudes[j] * (z[j] * form.P[last][j] + std::conj(z[j]) * form.Q[last][j]);
    inner.X2 = 0.5 * al * al * form.P[last][last];
    return inner;
}

// The drawn phase on a sub-lattice of M of its degrees: each point with the probability of the
// degrees from it to the next.
struct TPhaseRule
{
    std::vector<TComplex> Z;
    std::vector<double> Weights;
};

double degreeProbability(int residue)
{
    return (5965232.0 + (residue < 128 ? 1.0 : 0.0)) / 2147483648.0;
}

TPhaseRule phaseRule(int points)
{
    TPhaseRule rule;
    const int spacing = PhaseResidues / points;
    for (int j = 0; j < points; ++j) {
        const int d = j * spacing;
        double w = 0.0;
        for (int e = d; e < d + spacing; ++e)
            w += degreeProbability(e);
        rule.Z.push_back(std::polar(1.0, (d - 180) * TwoPi / 360.0));
        rule.Weights.push_back(w);
    }
    return rule;
}

// The smallest divisor of 360 not below n.
int divisorAtLeast(double n)
{
    for (int m = 1; m <= PhaseResidues; ++m) {
        if (PhaseResidues % m == 0 && m >= n)
            return m;
    }
    return PhaseResidues;
}

int divisorBelow(int m)
{
    for (int k = m - 1; k >= 1; --k) {
        if (PhaseResidues % k == 0)
            return k;
    }
    return 1;
}

struct TSums
{
    double Weight = 0.0;
    double Mean = 0.0;
    double NoiseVariance = 0.0;
    double Spread = 0.0; // Σ w·(F - reference)²
};

// How much the phase of harmonic i moves a form: the sum of its terms' sizes.
double strength(const TPhaseForm &form, const std::vector<double> &amplitudes, std::size_t i)
{
    double s = std::abs(form.Linear[i]);
    for (std::size_t j = 0; j < amplitudes.size(); ++j) {
        const double aa = std::fabs(amplitudes[i] * amplitudes[j]);
        s += aa * std::abs(form.P[i][j]);
        if (j != i)
            s += aa * std::abs(form.Q[i][j]);
    }
    return s;
}

// E over the drawn phases of the form, exactly: E z = m₁, E z² = m₂ of the drawn law.
double expectedForm(const TPhaseForm &form, const std::vector<double> &amplitudes)
{
    const TComplex m1 = RandomPhaseMoment(1);
    const TComplex m2 = RandomPhaseMoment(2);
    double value = form.Constant;
    for (std::size_t i = 0; i < amplitudes.size(); ++i) {
        value += (m1 * form.Linear[i]).real();
        for (std::size_t j = 0; j < amplitudes.size(); ++j) {
            const double aa = 0.5 * amplitudes[i] * amplitudes[j];
            const TComplex zz = i == j ? m2 : m1 * m1;
            const TComplex zc = i == j ? TComplex(1.0) : TComplex(std::norm(m1));
            value += aa * (zz * form.P[i][j] + zc * form.Q[i][j]).real();
        }
    }
    return value;
}

// Σ_k (Am)_k³ over the record m.
double cubedForm(const std::vector<double> &m)
{
    const std::size_t n = m.size();
    double sum = 0.0;
    for (std::size_t k = 0; k < n; ++k) {
        const double d = k == 0 || k + 1 == n ? 1.0 : 2.0;
        const double b
            = d * m[k] + 0.5 * ((k > 0 ? m[k - 1] : 0.0) + (k + 1 < n ? m[k + 1] : 0.0));
        sum += b * b * b;
    }
    return sum;
}

// A real trigonometric polynomial in up to ten phases: Σ c_α·z^α, the exponents α_i kept as
// α_i + 16 in five bits each (small enough never to carry when polynomials are multiplied).
class TPhasePolynomial
{
public:
    void Add(const std::vector<int> &exponents, TComplex c)
    {
        if (c == 0.0)
            return;
        std::uint64_t k = Zero;
        for (std::size_t i = 0; i < exponents.size(); ++i)
            k += static_cast<std::uint64_t>(static_cast<std::int64_t>(exponents[i])) << (5 * i);
        m_terms[k] += c;
    }
    // E[p·q] over independent uniform phases: Σ_α p_α·q_{-α}.
    static double MeanOfProduct(const TPhasePolynomial &p, const TPhasePolynomial &q)
    {
        TComplex sum = 0.0;
        for (const auto &[k, c] : p.m_terms) {
            const auto found = q.m_terms.find(2 * Zero - k);
            if (found != q.m_terms.end())
                sum += c * found->second;
        }
        return sum.real();
    }
    TPhasePolynomial Times(const TPhasePolynomial &other) const
    {
        TPhasePolynomial product;
        for (const auto &[a, c] : m_terms) {
            for (const auto &[b, d] : other.m_terms)
                product.m_terms[a + b - Zero] += c * d;
        }
        return product;
    }
    double AbsoluteSum() const
    {
        double sum = 0.0;
        for (const auto &[k, c] : m_terms)
            sum += std::abs(c);
        return sum;
    }

private:
    static constexpr std::uint64_t Zero = 0x2108421084210ULL; // 16 in each of ten digits
    std::unordered_map<std::uint64_t, TComplex> m_terms;
};

// The phases' part of a form, Σ_i Re(z_i L_i) + ½Σ A_iA_j Re(z_iz_j P_ij + z_i z̄_j Q_ij) less
// its mean ½Σ A_i² Q_ii.
TPhasePolynomial phasePart(const TPhaseForm &form, const std::vector<double> &amplitudes)
{
    const std::size_t r = amplitudes.size();
    TPhasePolynomial p;
    std::vector<int> e(r, 0);
    for (std::size_t i = 0; i < r; ++i) {
        e[i] = 1;
        p.Add(e, 0.5 * form.Linear[i]);
        e[i] = -1;
        p.Add(e, 0.5 * std::conj(form.Linear[i]));
        e[i] = 0;
        for (std::size_t j = 0; j < r; ++j) {
            const double aa = 0.25 * amplitudes[i] * amplitudes[j];
            e[i] += 1;
            e[j] += 1;
            p.Add(e, aa * form.P[i][j]);
            e[i] -= 2;
            e[j] -= 2;
            p.Add(e, aa * std::conj(form.P[i][j]));
            e[i] += 1;
            e[j] += 1;
            if (i != j) {
                e[i] = 1;
                e[j] = -1;
                p.Add(e, aa * form.Q[i][j]);
                e[i] = -1;
                e[j] = 1;
                p.Add(e, aa * std::conj(form.Q[i][j]));
                e[i] = 0;
                e[j] = 0;
            }
        }
    }
    return p;
}

// Phases that move E Q little: the reading expanded about the phases' mean of Q with the exact
// moments m₂, m₃, m₄ of the phases' part δ of E Q and its covariances with that of Var Q, δ_V.
// With f and g the mean and variance of R given the phases as functions of μ = E Q and
// V = Var Q (subscripts: derivatives),
//   E R = f + f_μμ·m₂/2 + f_μμμ·m₃/6 + f_μμμμ·m₄/24 + f_μV·E δδ_V + f_VV·E δ_V²/2,
//   the phases' variance f_μ²·m₂ + f_μ·f_μμ·m₃ + f_μμ²·(m₄ - m₂²)/4 + f_μ·f_μμμ·m₄/3
//                        + 2f_μ·f_V·E δδ_V + f_V²·E δ_V²,
//   the noise's part g + g_μμ·m₂/2 + g_μV·E δδ_V + g_VV·E δ_V²/2;
// the terms left are of the fifth order in δ/μ (under 1e-9 of E R), and of the third relative
// to the phases' variance.
struct TExpansion
{
    double Mean = 0.0;
    double Variance = 0.0;
};

TExpansion smallPhaseExpansion(double mu, double v, double k, const TPhasePolynomial &dMu,
                               const TPhasePolynomial &dV, double n)
{
    const TPhasePolynomial dMu2 = dMu.Times(dMu);
    const double m2 = TPhasePolynomial::MeanOfProduct(dMu, dMu);
    const double m3 = TPhasePolynomial::MeanOfProduct(dMu2, dMu);
    const double m4 = TPhasePolynomial::MeanOfProduct(dMu2, dMu2);
    const double cMuV = TPhasePolynomial::MeanOfProduct(dMu, dV);
    const double cVV = TPhasePolynomial::MeanOfProduct(dV, dV);
    // f = c·Σ a·μ^p, g = Σ a·μ^p/(3N), and their derivatives in μ.
    const double c = 1.0 / std::sqrt(3.0 * n);
    using TPowers = std::vector<std::pair<double, double>>;
    const TPowers f = {{1.0, 0.5}, {-v / 8.0, -1.5}, {k / 16.0, -2.5}, {-15.0 * v * v / 128.0, -3.5}};
    const TPowers g = {{v / 4.0, -1.0}, {-k / 8.0, -2.0}, {7.0 * v * v / 32.0, -3.0}};
    const auto derivative = [&](const TPowers &terms, int order) {
        double sum = 0.0;
        for (const auto &[a, p] : terms) {
            double factor = a;
            for (int j = 0; j < order; ++j)
                factor *= p - j;
            sum += factor * std::pow(mu, p - order);
        }
        return sum;
    };
    const double f0 = c * derivative(f, 0);
    const double f1 = c * derivative(f, 1);
    const double f2 = c * derivative(f, 2);
    const double f3 = c * derivative(f, 3);
    const double f4 = c * derivative(f, 4);
    const double fV = c * (-std::pow(mu, -1.5) / 8.0 - 30.0 * v / 128.0 * std::pow(mu, -3.5));
    const double fMuV
        = c * (1.5 / 8.0 * std::pow(mu, -2.5) + 105.0 * v / 128.0 * std::pow(mu, -4.5));
    const double fVV = c * (-30.0 / 128.0 * std::pow(mu, -3.5));
    const double g0 = derivative(g, 0) / (3.0 * n);
    const double g2 = derivative(g, 2) / (3.0 * n);
    const double gMuV = (-0.25 / (mu * mu) - 42.0 * v / 32.0 * std::pow(mu, -4.0)) / (3.0 * n);
    const double gVV = 14.0 / 32.0 * std::pow(mu, -3.0) / (3.0 * n);
    TExpansion e;
    e.Mean = f0 + f2 * m2 / 2.0 + f3 * m3 / 6.0 + f4 * m4 / 24.0 + fMuV * cMuV + fVV * cVV / 2.0;
    const double phases = f1 * f1 * m2 + f1 * f2 * m3 + f2 * f2 * (m4 - m2 * m2) / 4.0
        + f1 * f3 * m4 / 3.0 + 2.0 * f1 * fV * cMuV + fV * fV * cVV;
    const double noise = g0 + g2 * m2 / 2.0 + gMuV * cMuV + gVV * cVV / 2.0;
    e.Variance = std::max(0.0, phases) + std::max(0.0, noise);
    return e;
}

} // namespace

TFormCumulants ReadingFormCumulants(const TBenchTerms &terms, int length,
                                    const std::vector<double> &phases)
{
    const TReadingForms forms = readingForms(terms, std::max(2, length));
    std::vector<double> amplitudes;
    std::vector<TComplex> z;
    std::vector<std::size_t> all;
    for (std::size_t i = 0; i < terms.Random.size(); ++i) {
        amplitudes.push_back(terms.Random[i].Amplitude);
        z.push_back(std::polar(1.0, i < phases.size() ? phases[i] : 0.0));
        all.push_back(i);
    }
    const auto value = [&](const TPhaseForm &f) {
        return partial(f, amplitudes, all, z, 0, false).C;
    };
    const int n = std::max(2, length);
    std::vector<double> m = DeterministicRecord(terms, n, true);
    for (std::size_t i = 0; i < terms.Random.size(); ++i) {
        for (int k = 0; k < n; ++k)
            m[k] += amplitudes[i] * (z[i] * std::polar(1.0, terms.Random[i].PhaseStep * k)).real();
    }
    return {value(forms.Mean), value(forms.Variance),
            value(forms.Third) + 8.0 * terms.NoiseThirdCumulant * cubedForm(m)};
}

TReadingTheory ComputeReadingTheory(const TBenchTerms &terms, int length)
{
    TReadingTheory theory;
    if (length <= 0)
        return theory;
    const double n = length;
    TReadingForms forms = readingForms(terms, length);
    if (terms.Random.empty() && length >= 2 && terms.NoiseThirdCumulant != 0.0)
        forms.Third.Constant
            += 8.0 * terms.NoiseThirdCumulant * cubedForm(DeterministicRecord(terms, length, true));
    std::vector<double> amplitudes;
    for (const TRandomHarmonic &h : terms.Random)
        amplitudes.push_back(h.Amplitude);
    theory.SampleRms = std::sqrt(
        std::max(0.0, expectedForm(forms.Squares, amplitudes) / n + terms.NoiseVariance));
    if (length < 2)
        return theory;

    const std::size_t r = amplitudes.size();
    // The forms with every phase averaged: the mean of Q over the phases is their constant plus
    // ½A_i²·Q_ii.
    const std::array<const TPhaseForm *, 3> all = {&forms.Mean, &forms.Variance, &forms.Third};
    std::array<TPhaseForm, 3> folded = {forms.Mean, forms.Variance, forms.Third};
    double averageMean = forms.Mean.Constant;
    double bound = 0.0;
    for (std::size_t i = 0; i < r; ++i) {
        averageMean += 0.5 * amplitudes[i] * amplitudes[i] * forms.Mean.Q[i][i].real();
        bound += 0.5 * strength(forms.Mean, amplitudes, i);
    }
    const double lowest = averageMean - bound;
    std::array<double, 3> averaged = {0.0, 0.0, 0.0};
    for (std::size_t f = 0; f < 3; ++f) {
        averaged[f] = all[f]->Constant;
        for (std::size_t i = 0; i < r; ++i)
            averaged[f] += 0.5 * amplitudes[i] * amplitudes[i] * all[f]->Q[i][i].real();
    }
    if (r > 0 && averageMean > 0.0 && bound <= SmallPhases * averageMean) {
        const TPhasePolynomial dMu = phasePart(forms.Mean, amplitudes);
        if (dMu.AbsoluteSum() <= SmallPhases * averageMean) {
            const TExpansion e = smallPhaseExpansion(averaged[0], averaged[1], averaged[2], dMu,
                                                     phasePart(forms.Variance, amplitudes), n);
            theory.Reading = e.Mean;
            theory.ReadingSd = std::sqrt(e.Variance);
            return theory;
        }
    }
    std::vector<std::size_t> active;
    std::vector<int> points;
    double negligible = 0.0; // the averaged phases' variance of E Q
    for (std::size_t i = 0; i < r; ++i) {
        const double s = strength(forms.Mean, amplitudes, i);
        const double sv = strength(forms.Variance, amplitudes, i);
        const bool moves = !(lowest > 0.0) || s > MildPhase * lowest
            || sv > MildPhase * std::fabs(forms.Variance.Constant);
        if (moves) {
            active.push_back(i);
            // The reading is analytic in Φ_i within |Im Φ| < η where τ·cosh 2η = 1, so its
            // Fourier coefficients fall as e^{-η·k}.
            const double tau = lowest > 0.0 ? s / lowest : 1.0;
            const double eta = tau < 0.95 ? 0.5 * std::acosh(1.0 / tau) : 0.0;
            points.push_back(eta > 0.0 ? divisorAtLeast(std::max<double>(
                                 FewestPoints, -std::log(MeanTolerance) / eta))
                                       : PhaseResidues);
            continue;
        }
        for (std::size_t f = 0; f < 3; ++f)
            folded[f].Constant += 0.5 * amplitudes[i] * amplitudes[i] * all[f]->Q[i][i].real();
        const TPhaseForm &m = forms.Mean;
        double spread = 0.5 * std::norm(m.Linear[i]) + 0.125 * std::pow(amplitudes[i], 4)
                                                           * std::norm(m.P[i][i]);
        for (std::size_t j = 0; j < r; ++j) {
            if (j != i)
                spread += 0.5 * std::pow(amplitudes[i] * amplitudes[j], 2)
                    * (std::norm(m.P[i][j]) + std::norm(m.Q[i][j]));
        }
        negligible += spread;
    }
    // Within the budget of points, the coarsest rules first made coarser.
    double count = 1.0;
    for (const int m : points)
        count *= m;
    while (count > PointBudget) {
        const auto widest = std::max_element(points.begin(), points.end());
        count = count / *widest * divisorBelow(*widest);
        *widest = divisorBelow(*widest);
        theory.Estimate = true;
    }
    std::vector<TPhaseRule> rules;
    for (const int m : points)
        rules.push_back(phaseRule(m));

    const bool hasLast = !active.empty();
    const std::size_t last = hasLast ? active.back() : 0;
    std::vector<std::size_t> outer(active.begin(), active.end() - (hasLast ? 1 : 0));
    std::size_t outerCount = 1;
    for (std::size_t k = 0; k < outer.size(); ++k)
        outerCount *= rules[k].Z.size();
    const TPhaseRule single = {{TComplex(1.0)}, {1.0}};
    const TPhaseRule &lastRule = hasLast ? rules.back() : single;
    // A reference near the mean keeps the spread's sum free of cancellation.
    const double reference = givenPhases(averaged[0], averaged[1], averaged[2], n).Mean;

    const auto visit = [&](const tbb::blocked_range<std::size_t> &range, TSums sums) {
        std::vector<TComplex> z(r, 1.0);
        for (std::size_t index = range.begin(); index != range.end(); ++index) {
            double weight = 1.0;
            std::size_t rest = index;
            for (std::size_t k = 0; k < outer.size(); ++k) {
                const std::size_t m = rules[k].Z.size();
                const std::size_t at = rest % m;
                rest /= m;
                z[outer[k]] = rules[k].Z[at];
                weight *= rules[k].Weights[at];
            }
            std::array<TInner, 3> inner;
            for (std::size_t f = 0; f < 3; ++f)
                inner[f] = partial(folded[f], amplitudes, outer, z, last, hasLast);
            for (std::size_t j = 0; j < lastRule.Z.size(); ++j) {
                const TComplex zl = lastRule.Z[j];
                const double w = weight * lastRule.Weights[j];
                const TGivenPhases g
                    = givenPhases(inner[0].At(zl), inner[1].At(zl), inner[2].At(zl), n);
                sums.Weight += w;
                sums.Mean += w * g.Mean;
                sums.NoiseVariance += w * g.Variance;
                sums.Spread += w * (g.Mean - reference) * (g.Mean - reference);
            }
        }
        return sums;
    };
    const TSums sums = tbb::parallel_deterministic_reduce(
        tbb::blocked_range<std::size_t>(0, outerCount, std::max<std::size_t>(1, outerCount / 64)),
        TSums {}, visit, [](TSums a, const TSums &b) {
            a.Weight += b.Weight;
            a.Mean += b.Mean;
            a.NoiseVariance += b.NoiseVariance;
            a.Spread += b.Spread;
            return a;
        });
    double mean = sums.Mean / sums.Weight;
    double spread = sums.Spread / sums.Weight - (mean - reference) * (mean - reference);
    // The averaged phases to second order: E√(μ + δ) = √μ·(1 - Var δ/(8μ²)), Var = Var δ/(4μ).
    if (averageMean > 0.0) {
        mean *= 1.0 - negligible / (8.0 * averageMean * averageMean);
        spread += mean * mean * negligible / (4.0 * averageMean * averageMean);
    }
    theory.Reading = mean;
    theory.ReadingSd
        = std::sqrt(std::max(0.0, sums.NoiseVariance / sums.Weight + std::max(0.0, spread)));
    return theory;
}
