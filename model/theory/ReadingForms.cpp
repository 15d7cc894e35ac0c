// The noise W is independent from sample to sample with cumulants v, κ₃ … κ₆. Over the noise,
// with b = Am and d = diag A:
//   E Q = mᵀAm + v·tr A,
//   Var Q = 2v²·tr A² + κ₄·Σ A_kk² + 4v·|b|² + 4κ₃·dᵀb,
//   κ₃(Q) = 8v³·tr A³ + 24v²·bᵀAb + 12κ₄·Σ A_kk b_k² + 24κ₃v·(dᵀAb + diag(A²)ᵀb) + 6κ₅·Σ A_kk² b_k
//           + 12κ₄v·Σ A_kk (A²)_kk + κ₃²·(6dᵀAd + 4Σ A_ij³) + κ₆·Σ A_kk³ + 8κ₃·Σ b_k³
// (the joint cumulants of the linear and quadratic parts by the partitions of their factors).
// Every vector met is e_a = (e^{iak}) plus a few entries at the ends, so the forms in m are
// closed forms in the lines' phasors (TWave).
#include "ReadingForms.h"

#include <cmath>
#include <map>

namespace readingforms {

namespace {

constexpr double TwoPi = 6.283185307179586;

// Σ_{k<N} e^{iαk}.
TComplex geometricSum(double alpha, double n)
{
    // Reducing to [-π, π] leaves 0 as the only angle where the divisor s vanishes. There each of
    // the n terms is 1, so the sum is n; a step paired with its own negative lands here.
    const double a = std::remainder(alpha, TwoPi);
    const double s = std::sin(0.5 * a);
    if (s == 0.0)
        return n;
    return std::polar(std::sin(0.5 * n * a) / s, 0.5 * (n - 1.0) * a);
}

// v_k = Coef·e^{i·Step·k} + Edge[k].
struct TWave
{
    // Edge holds corrections added to the wave, not values replacing it: Coef 2, Step 0 and
    // Edge[0] = -1 give v_0 = 1.
    TComplex Coef = 0.0;
    double Step = 0.0;
    std::map<long long, TComplex> Edge;
};

TWave exponential(double step)
{
    TWave w;
    w.Coef = 1.0;
    w.Step = step;
    return w;
}

// The matrix A known only by its size n. Applying it to a wave changes the coefficient and a few
// edge entries, so the cost does not grow with the record.
class TBand
{
public:
    explicit TBand(long long n)
        : m_n(n)
    {
    }

    long long Size() const { return m_n; }
    // An inner sample belongs to two pairs and an end sample to one, hence 2 and 1.
    double Diagonal(long long k) const { return k == 0 || k == m_n - 1 ? 1.0 : 2.0; }
    double Entry(long long i, long long j) const
    {
        // Zero outside the matrix lets the row sums below run over k - 1 … k + 1 at the ends
        // without bounds of their own.
        if (i < 0 || j < 0 || i >= m_n || j >= m_n)
            return 0.0;
        if (i == j)
            return Diagonal(i);
        // The product x_k·x_{k+1} is split evenly between the entries (k, k+1) and (k+1, k).
        return i - j == 1 || j - i == 1 ? 0.5 : 0.0;
    }
    TComplex At(double step, long long k) const
    {
        return std::polar(1.0, std::remainder(step * static_cast<double>(k), TwoPi));
    }

    TWave ApplyA(const TWave &w) const
    {
        TWave r;
        r.Step = w.Step;
        // Away from the ends a row gives 2 + ½(e^{iθ} + e^{-iθ}) = 2 + cos θ times the wave.
        r.Coef = w.Coef * (2.0 + std::cos(w.Step));
        if (w.Coef != 0.0) {
            // The inner factor is wrong at the ends by the diagonal's excess of 1 and by half a
            // neighbour that does not exist. For step 0 the factor is 3 and the correction -1.5,
            // leaving 1.5 = 1 + ½.
            r.Edge[0] += w.Coef * (-1.0 - 0.5 * std::polar(1.0, -w.Step));
            r.Edge[m_n - 1] += w.Coef * At(w.Step, m_n - 1) * (-1.0 - 0.5 * std::polar(1.0, w.Step));
        }
        // Each application spreads the edge entries one index further, so two applications to a
        // plain exponential touch two samples at each end.
        for (const auto &[j, value] : w.Edge) {
            r.Edge[j] += Diagonal(j) * value;
            if (j > 0)
                r.Edge[j - 1] += 0.5 * value;
            if (j < m_n - 1)
                r.Edge[j + 1] += 0.5 * value;
        }
        return r;
    }

    TWave ApplyDiagonal(const TWave &w) const
    {
        TWave r;
        r.Step = w.Step;
        r.Coef = 2.0 * w.Coef;
        if (w.Coef != 0.0) {
            r.Edge[0] -= w.Coef;
            r.Edge[m_n - 1] -= w.Coef * At(w.Step, m_n - 1);
        }
        for (const auto &[j, value] : w.Edge)
            r.Edge[j] += Diagonal(j) * value;
        return r;
    }

    // Σ_k u_k·v_k.
    TComplex Dot(const TWave &u, const TWave &v) const
    {
        // The product is bilinear, with no conjugation; a caller wanting the conjugate of an
        // exponential passes the negated step. Wave times wave is a geometric sum, and the loops
        // add wave times edge, edge times wave and edge times edge.
        TComplex sum = u.Coef * v.Coef * geometricSum(u.Step + v.Step, static_cast<double>(m_n));
        for (const auto &[j, value] : v.Edge)
            sum += u.Coef * At(u.Step, j) * value;
        for (const auto &[j, value] : u.Edge) {
            sum += v.Coef * At(v.Step, j) * value;
            const auto other = v.Edge.find(j);
            if (other != v.Edge.end())
                sum += value * other->second;
        }
        return sum;
    }

    // Σ_k h(k) for h depending on the band near k alone: constant three samples from the ends.
    template<typename H> double Sum(H h) const
    {
        if (m_n <= 16) {
            double s = 0.0;
            for (long long k = 0; k < m_n; ++k)
                s += h(k);
            return s;
        }
        // Six values are taken from each end and h(6) stands for all the rest, so h must be
        // constant there. For the trace with n = 100: 2·(1 + 5·2) + 88·2 = 198 = 2n - 2.
        double s = 0.0;
        for (long long k = 0; k < 6; ++k)
            s += h(k) + h(m_n - 1 - k);
        return s + static_cast<double>(m_n - 12) * h(6);
    }

private:
    long long m_n;
};

struct TLine
{
    TComplex W;
    double Step = 0.0;
};

// The phase is absent here; it enters later as the factor z that multiplies the form's
// coefficients.
struct TRandomLine
{
    double Amplitude = 0.0;
    double Step = 0.0;
};

// TPhaseForm::Add runs over the target's size, so every form to be added together is built for the
// same r.
TPhaseForm emptyForm(std::size_t r)
{
    TPhaseForm form;
    form.Linear.assign(r, 0.0);
    form.P.assign(r, std::vector<TComplex>(r, 0.0));
    form.Q.assign(r, std::vector<TComplex>(r, 0.0));
    return form;
}

// Σ_{jk} X_jk m_j m_k for the bilinear sums b(a, c) = e_aᵀ X e_c.
template<typename Bilinear>
TPhaseForm quadraticForm(const std::vector<TLine> &fixed, const std::vector<TRandomLine> &random,
                         Bilinear b)
{
    TPhaseForm form = emptyForm(random.size());
    for (const TLine &l : fixed) {
        // Re U·Re V = ½Re(UV + U·V̄), and the conjugate of e_c is e_{-c} as X is real. A lone
        // constant c with X the identity gives ½(c²n + c²n) = c²n.
        for (const TLine &m : fixed)
            form.Constant += 0.5
                * (l.W * m.W * b(l.Step, m.Step) + l.W * std::conj(m.W) * b(l.Step, -m.Step))
                      .real();
    }
    for (std::size_t i = 0; i < random.size(); ++i) {
        const double a = random[i].Step;
        // Each fixed and random pair occurs in both orders, which cancels the ½. This relies on b
        // being symmetric.
        for (const TLine &l : fixed)
            form.Linear[i]
                += random[i].Amplitude * (l.W * b(a, l.Step) + std::conj(l.W) * b(a, -l.Step));
        for (std::size_t j = 0; j < random.size(); ++j) {
            // P and Q are stored without the amplitudes; whoever evaluates the form supplies
            // ½·A_i·A_j.
            form.P[i][j] = b(a, random[j].Step);
            form.Q[i][j] = b(a, -random[j].Step);
        }
    }
    return form;
}

// gᵀm for the sums f(a) = gᵀ e_a.
template<typename Functional>
TPhaseForm linearForm(const std::vector<TLine> &fixed, const std::vector<TRandomLine> &random,
                      Functional f)
{
    TPhaseForm form = emptyForm(random.size());
    for (const TLine &l : fixed)
        form.Constant += (l.W * f(l.Step)).real();
    for (std::size_t i = 0; i < random.size(); ++i)
        form.Linear[i] = random[i].Amplitude * f(random[i].Step);
    return form;
}

} // namespace

TReadingForms readingForms(const TBenchTerms &terms, long long n)
{
    std::vector<TLine> fixed;
    double constant = terms.NoiseMean;
    for (const TFixedLine &line : terms.Lines) {
        // Lines of step 0 are constant over the record, so they merge with the noise mean into one
        // line. The noise left over then has mean zero, as the cumulant formulas need.
        if (line.PhaseStep == 0.0)
            constant += line.Phasor.real();
        else
            fixed.push_back({line.Phasor, line.PhaseStep});
    }
    if (constant != 0.0)
        fixed.push_back({constant, 0.0});
    std::vector<TRandomLine> random;
    for (const TRandomHarmonic &h : terms.Random)
        random.push_back({h.Amplitude, h.PhaseStep});
    const TBand band(n);
    TReadingForms forms;
    // Here X is the identity. The noise variance is not included; ComputeReadingTheory adds it.
    forms.Squares = quadraticForm(fixed, random, [&](double a, double c) {
        return band.Dot(exponential(a), exponential(c));
    });
    // With fewer than two samples there are no pairs; the other three forms stay default, with
    // empty coefficient vectors.
    if (n < 2)
        return forms;
    const double v = terms.NoiseVariance;
    const double k3 = terms.NoiseThirdCumulant;
    const double k4 = terms.NoiseFourthCumulant;
    const double k5 = terms.NoiseFifthCumulant;
    const double k6 = terms.NoiseSixthCumulant;
    const auto a = [&](double step) { return band.ApplyA(exponential(step)); };
    // d = diag A, g = diag A², and d∘d, as waves of step 0.
    TWave d;
    d.Coef = 2.0;
    d.Edge[0] = -1.0;
    d.Edge[n - 1] += -1.0;
    TWave g;
    // An inner diagonal entry of A² is 4 + ¼ + ¼ = 4.5 and an end one is 1 + ¼ = 1.25, hence the
    // -3.25.
    g.Coef = 4.5;
    g.Edge[0] = -3.25;
    g.Edge[n - 1] += -3.25;
    TWave dd;
    dd.Coef = 4.0;
    dd.Edge[0] = -3.0;
    dd.Edge[n - 1] += -3.0;
    if (n == 2) {
        // Both ends at once: diag A = (1, 1), diag A² = (1.25, 1.25).
        d.Edge = {{0, -1.0}, {1, -1.0}};
        g.Edge = {{0, -3.25}, {1, -3.25}};
        dd.Edge = {{0, -3.0}, {1, -3.0}};
    }
    const auto entry = [&](long long i, long long j) { return band.Entry(i, j); };
    const double traceA = band.Sum([&](long long k) { return entry(k, k); });
    // A is symmetric, so (A²)_kk is the sum of the squares of row k.
    const double traceA2 = band.Sum([&](long long k) {
        double s = 0.0;
        for (long long j = k - 1; j <= k + 1; ++j)
            s += entry(k, j) * entry(k, j);
        return s;
    });
    const double diagonalSquares = band.Sum([&](long long k) { return std::pow(entry(k, k), 2); });
    const double diagonalCubes = band.Sum([&](long long k) { return std::pow(entry(k, k), 3); });
    const double diagonalTimesA2 = band.Sum([&](long long k) {
        double s = 0.0;
        for (long long j = k - 1; j <= k + 1; ++j)
            s += entry(k, j) * entry(k, j);
        return entry(k, k) * s;
    });
    // This is dᵀAd, row by row; an inner row gives 2·(1 + 4 + 1) = 12.
    const double diagonalForm = band.Sum([&](long long k) {
        double s = 0.0;
        for (long long j = k - 1; j <= k + 1; ++j)
            s += entry(k, j) * entry(j, j);
        return entry(k, k) * s;
    });
    const double entryCubes = band.Sum([&](long long k) {
        double s = 0.0;
        for (long long j = k - 1; j <= k + 1; ++j)
            s += std::pow(entry(k, j), 3);
        return s;
    });
    // (A³)_kk sums the closed walks k → i → j → k. Both i and j are within one of k, since the
    // first and last steps move at most one place; an inner row gives 11.
    const double traceA3 = band.Sum([&](long long k) {
        double s = 0.0;
        for (long long i = k - 1; i <= k + 1; ++i) {
            for (long long j = k - 1; j <= k + 1; ++j)
                s += entry(k, i) * entry(i, j) * entry(j, k);
        }
        return s;
    });

    forms.Mean = quadraticForm(fixed, random,
                               [&](double x, double y) { return band.Dot(exponential(x), a(y)); });
    // Independent samples leave only the diagonal of A in the mean of WᵀAW.
    forms.Mean.Constant += v * traceA;

    // |Am|² = mᵀA²m, computed with A applied once on each side.
    const TPhaseForm squared
        = quadraticForm(fixed, random, [&](double x, double y) { return band.Dot(a(x), a(y)); });
    const TPhaseForm diagonalLinear
        = linearForm(fixed, random, [&](double x) { return band.Dot(d, a(x)); });
    forms.Variance = emptyForm(random.size());
    forms.Variance.Constant = 2.0 * v * v * traceA2 + k4 * diagonalSquares;
    forms.Variance.Add(squared, 4.0 * v);
    forms.Variance.Add(diagonalLinear, 4.0 * k3);

    // The term 8κ₃·Σ b_k³ is of degree three in the phases and does not fit a TPhaseForm, so it is
    // not part of Third; callers that want it add it from the record itself.
    forms.Third = emptyForm(random.size());
    forms.Third.Constant = 8.0 * v * v * v * traceA3 + 12.0 * k4 * v * diagonalTimesA2
        + k3 * k3 * (6.0 * diagonalForm + 4.0 * entryCubes) + k6 * diagonalCubes;
    forms.Third.Add(quadraticForm(fixed, random,
                                  [&](double x, double y) {
                                      // bᵀAb = mᵀA³m: one application on the left and two on the
                                      // right.
                                      return band.Dot(a(x), band.ApplyA(a(y)));
                                  }),
                    24.0 * v * v);
    forms.Third.Add(quadraticForm(fixed, random,
                                  [&](double x, double y) {
                                      return band.Dot(a(x), band.ApplyDiagonal(a(y)));
                                  }),
                    12.0 * k4);
    forms.Third.Add(linearForm(fixed, random,
                               [&](double x) {
                                   // The two parts are dᵀAb and diag(A²)ᵀb, which share the factor
                                   // 24κ₃v.
                                   return band.Dot(d, band.ApplyA(a(x))) + band.Dot(g, a(x));
                               }),
                    24.0 * k3 * v);
    forms.Third.Add(linearForm(fixed, random, [&](double x) { return band.Dot(dd, a(x)); }),
                    6.0 * k5);
    return forms;
}

} // namespace readingforms
