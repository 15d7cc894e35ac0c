#include "Theory.h"

#include "Bench.h"
#include "Estimator.h"
#include "NoiseLaws.h"
#include "RealizationRun.h"

#include <tbb/parallel_invoke.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <map>
#include <vector>

namespace {

constexpr double TwoPi = 6.283185307179586;
constexpr double Pi = 3.141592653589793;
constexpr int PhaseResidues = 360;
// A random phase whose terms in the quadratic forms move them by less than this share is
// averaged in closed form; the others are summed over their degrees.
constexpr double WeakPhase = 1e-6;
constexpr double PhasePointBudget = 2e5;
constexpr int MaxConstantValues = 360 * 360;

using TComplex = std::complex<double>;

// Σ_{k<N} e^{iαk}.
TComplex geometricSum(double alpha, double n)
{
    const double a = std::remainder(alpha, TwoPi);
    const double s = std::sin(0.5 * a);
    if (s == 0.0)
        return n;
    return std::polar(std::sin(0.5 * n * a) / s, 0.5 * (n - 1.0) * a);
}

// The readings' quadratic form Q = Σ over the N - 1 pairs of x_k² + x_k·x_{k+1} + x_{k+1}² is
// xᵀAx with A tridiagonal: 1, 2, …, 2, 1 on the diagonal, 1/2 beside it. For e_a = e^{iak}:
// A·e_a = (2 + cos a)·e_a + c₀(a) at k = 0 + c_N(a) at k = N - 1.
struct TQuadraticForms
{
    double N = 0.0;

    TComplex alpha(double a) const { return 2.0 + std::cos(a); }
    TComplex c0(double a) const { return -1.0 - 0.5 * std::polar(1.0, -a); }
    TComplex cN(double a) const
    {
        return std::polar(1.0, a * (N - 1.0)) * (-1.0 - 0.5 * std::polar(1.0, a));
    }
    TComplex last(double a) const { return std::polar(1.0, a * (N - 1.0)); }

    // e_aᵀ e_b, e_bᵀ A e_a, (A e_a)ᵀ(A e_b), Σ_k A_kk (A e_a)_k.
    TComplex Identity(double a, double b) const { return geometricSum(a + b, N); }
    TComplex Form(double a, double b) const
    {
        return alpha(a) * geometricSum(a + b, N) + c0(a) + cN(a) * last(b);
    }
    TComplex Squared(double a, double b) const
    {
        return alpha(a) * alpha(b) * geometricSum(a + b, N) + alpha(a) * (c0(b) + last(a) * cN(b))
            + alpha(b) * (c0(a) + last(b) * cN(a)) + c0(a) * c0(b) + cN(a) * cN(b);
    }
    TComplex Diagonal(double a) const
    {
        const TComplex sum = alpha(a) * geometricSum(a, N) + c0(a) + cN(a);
        const TComplex first = alpha(a) + c0(a);
        const TComplex lastValue = alpha(a) * last(a) + cN(a);
        return 2.0 * sum - first - lastValue;
    }
};

// A quadratic form of m = Σ_l Re(w_l·e_l) split by what the random phases z_r = e^{iΦ_r}
// enter: a constant, Re(z_r·Linear_r), and ½·A_r·A_s·Re(z_r z_s·P_rs + z_r z̄_s·Q_rs).
struct TPhaseForm
{
    double Constant = 0.0;
    std::vector<TComplex> Linear;
    std::vector<std::vector<TComplex>> P;
    std::vector<std::vector<TComplex>> Q;

    double At(const std::vector<TComplex> &z, const std::vector<double> &amplitudes,
              const std::vector<char> &summed) const
    {
        double value = Constant;
        const std::size_t r = z.size();
        for (std::size_t i = 0; i < r; ++i) {
            if (!summed[i]) {
                value += 0.5 * amplitudes[i] * amplitudes[i] * Q[i][i].real();
                continue;
            }
            value += (z[i] * Linear[i]).real();
            for (std::size_t j = 0; j < r; ++j) {
                if (!summed[j])
                    continue;
                const double aa = 0.5 * amplitudes[i] * amplitudes[j];
                value += aa * (z[i] * z[j] * P[i][j] + z[i] * std::conj(z[j]) * Q[i][j]).real();
            }
        }
        return value;
    }

    // How much the phase of harmonic i moves the form, against its size.
    double Strength(std::size_t i, const std::vector<double> &amplitudes) const
    {
        double s = std::abs(Linear[i]);
        for (std::size_t j = 0; j < amplitudes.size(); ++j) {
            const double aa = std::fabs(amplitudes[i] * amplitudes[j]);
            s += aa * std::abs(P[i][j]);
            if (j != i)
                s += aa * std::abs(Q[i][j]);
        }
        return s;
    }
};

struct TLine
{
    TComplex W;
    double Step = 0.0;
};

// The form Σ_{jk} X_jk m_j m_k for the bilinear sums B(a, b) = e_aᵀ X e_b.
template<typename Bilinear>
TPhaseForm phaseForm(const std::vector<TLine> &fixed, const std::vector<TRandomHarmonic> &random,
                     Bilinear b)
{
    TPhaseForm form;
    for (const TLine &l : fixed) {
        for (const TLine &m : fixed)
            form.Constant += 0.5
                * (l.W * m.W * b(l.Step, m.Step) + l.W * std::conj(m.W) * b(l.Step, -m.Step))
                      .real();
    }
    const std::size_t r = random.size();
    form.Linear.assign(r, 0.0);
    form.P.assign(r, std::vector<TComplex>(r));
    form.Q.assign(r, std::vector<TComplex>(r));
    for (std::size_t i = 0; i < r; ++i) {
        const double a = random[i].PhaseStep;
        for (const TLine &l : fixed)
            form.Linear[i]
                += random[i].Amplitude * (l.W * b(a, l.Step) + std::conj(l.W) * b(a, -l.Step));
        for (std::size_t j = 0; j < r; ++j) {
            form.P[i][j] = b(a, random[j].PhaseStep);
            form.Q[i][j] = b(a, -random[j].PhaseStep);
        }
    }
    return form;
}

// The fixed lines with the noise mean added to the constant.
std::vector<TLine> fixedLines(const TBenchTerms &terms)
{
    std::vector<TLine> lines;
    double constant = terms.NoiseMean;
    for (const TFixedLine &line : terms.Lines) {
        if (line.PhaseStep == 0.0)
            constant += line.Phasor.real();
        else
            lines.push_back({line.Phasor, line.PhaseStep});
    }
    if (constant != 0.0)
        lines.push_back({constant, 0.0});
    return lines;
}

// The drawn phases on a grid: for each random harmonic either its 360 degrees with their
// probabilities, a sub-grid of equally spaced degrees, or none (averaged in closed form).
struct TPhaseGrid
{
    std::vector<char> Summed;
    std::vector<std::vector<int>> Residues;
    std::vector<std::vector<double>> Weights;
    bool Reduced = false;
};

TPhaseGrid phaseGrid(const TPhaseForm &form, const TPhaseForm &squared, double scale,
                     double squaredScale, const std::vector<double> &amplitudes)
{
    TPhaseGrid grid;
    const std::size_t r = amplitudes.size();
    grid.Summed.assign(r, 0);
    int strong = 0;
    for (std::size_t i = 0; i < r; ++i) {
        const bool moves = form.Strength(i, amplitudes) > WeakPhase * scale
            || squared.Strength(i, amplitudes) > WeakPhase * squaredScale;
        grid.Summed[i] = moves ? 1 : 0;
        strong += moves ? 1 : 0;
    }
    int points = PhaseResidues;
    if (strong > 2) {
        // The largest divisor of 360 whose power stays within the budget.
        for (int n = PhaseResidues; n >= 1; --n) {
            if (PhaseResidues % n == 0 && std::pow(n, strong) <= PhasePointBudget) {
                points = n;
                break;
            }
        }
        grid.Reduced = true;
    }
    grid.Residues.resize(r);
    grid.Weights.resize(r);
    for (std::size_t i = 0; i < r; ++i) {
        if (!grid.Summed[i])
            continue;
        for (int j = 0; j < points; ++j) {
            const int d = j * (PhaseResidues / points);
            grid.Residues[i].push_back(d);
            grid.Weights[i].push_back(points == PhaseResidues ? RandomPhaseProbability(d)
                                                              : 1.0 / points);
        }
    }
    return grid;
}

// Calls visit(z, weight) for every point of the phase grid.
template<typename Visit> void visitPhases(const TPhaseGrid &grid, Visit visit)
{
    const std::size_t r = grid.Summed.size();
    std::vector<TComplex> z(r, 1.0);
    std::vector<std::size_t> index(r, 0);
    std::vector<std::size_t> dims;
    for (std::size_t i = 0; i < r; ++i) {
        if (grid.Summed[i])
            dims.push_back(i);
    }
    while (true) {
        double weight = 1.0;
        for (const std::size_t i : dims) {
            z[i] = std::polar(1.0, RandomPhaseRadians(grid.Residues[i][index[i]]));
            weight *= grid.Weights[i][index[i]];
        }
        visit(z, weight);
        std::size_t d = 0;
        for (; d < dims.size(); ++d) {
            const std::size_t i = dims[d];
            if (++index[i] < grid.Residues[i].size())
                break;
            index[i] = 0;
        }
        if (d == dims.size())
            return;
    }
}

struct TReadingTheory
{
    double SampleRms = 0.0;
    double Reading = 0.0;
    double ReadingSd = 0.0;
    bool Estimate = false;
};

// R = √(Q/(3N)) with x = m + W, W independent noise of variance v and third and fourth
// cumulants κ₃, κ₄: E Q = mᵀAm + v·tr A, Var Q = 2v²·tr A² + κ₄·Σ A_kk² + 4v·|Am|²
// + 4κ₃·Σ A_kk (Am)_k; E R = √(EQ/3N)·(1 - Var Q/(8·(EQ)²)) and Var R = Var Q/(12N·EQ) given
// the phases, then summed over them.
TReadingTheory readingTheory(const TBenchTerms &terms, int length)
{
    TReadingTheory theory;
    if (length <= 0)
        return theory;
    const double n = length;
    const double v = terms.NoiseVariance;
    const std::vector<TLine> fixed = fixedLines(terms);
    const std::vector<TRandomHarmonic> &random = terms.Random;
    std::vector<double> amplitudes;
    for (const TRandomHarmonic &h : random)
        amplitudes.push_back(h.Amplitude);
    TQuadraticForms q;
    q.N = n;
    const TPhaseForm squares
        = phaseForm(fixed, random, [&](double a, double b) { return q.Identity(a, b); });
    if (length < 2) {
        double meanSquare = 0.0;
        const TPhaseGrid grid = phaseGrid(squares, squares, 1.0, 1.0, amplitudes);
        visitPhases(grid, [&](const std::vector<TComplex> &z, double w) {
            meanSquare += w * squares.At(z, amplitudes, grid.Summed);
        });
        theory.SampleRms = std::sqrt(std::max(0.0, meanSquare / n + v));
        return theory;
    }
    const TPhaseForm form
        = phaseForm(fixed, random, [&](double a, double b) { return q.Form(a, b); });
    const TPhaseForm squared
        = phaseForm(fixed, random, [&](double a, double b) { return q.Squared(a, b); });
    // Σ_k A_kk (Am)_k, linear in m.
    double diagonalConstant = 0.0;
    for (const TLine &l : fixed)
        diagonalConstant += (l.W * q.Diagonal(l.Step)).real();
    std::vector<TComplex> diagonalLinear;
    for (const TRandomHarmonic &h : random)
        diagonalLinear.push_back(h.Amplitude * q.Diagonal(h.PhaseStep));
    const double traceA = 2.0 * (n - 1.0);
    const double diagonalSquares = 2.0 + 4.0 * (n - 2.0);
    const double traceA2 = diagonalSquares + 0.5 * (n - 1.0);
    const double noiseVarQ = 2.0 * v * v * traceA2 + terms.NoiseFourthCumulant * diagonalSquares;
    double scale = std::fabs(form.Constant) + v * traceA;
    double squaredScale = std::fabs(squared.Constant);
    for (std::size_t i = 0; i < random.size(); ++i) {
        scale += 0.5 * amplitudes[i] * amplitudes[i] * std::abs(form.Q[i][i]);
        squaredScale += 0.5 * amplitudes[i] * amplitudes[i] * std::abs(squared.Q[i][i]);
    }
    const TPhaseGrid grid = phaseGrid(form, squared, scale, squaredScale, amplitudes);
    theory.Estimate = grid.Reduced;
    double meanSquare = 0.0;
    double meanR = 0.0;
    double meanR2 = 0.0;
    double noiseVarR = 0.0;
    visitPhases(grid, [&](const std::vector<TComplex> &z, double w) {
        meanSquare += w * squares.At(z, amplitudes, grid.Summed);
        const double mq = form.At(z, amplitudes, grid.Summed);
        double linear = diagonalConstant;
        for (std::size_t i = 0; i < z.size(); ++i) {
            if (grid.Summed[i])
                linear += (z[i] * diagonalLinear[i]).real();
        }
        const double meanQ = mq + v * traceA;
        const double varQ = std::max(0.0,
                                     noiseVarQ + 4.0 * v * squared.At(z, amplitudes, grid.Summed)
                                         + 4.0 * terms.NoiseThirdCumulant * linear);
        if (meanQ <= 0.0)
            return;
        const double root = std::sqrt(meanQ / (3.0 * n));
        const double r = root * (1.0 - varQ / (8.0 * meanQ * meanQ));
        meanR += w * r;
        meanR2 += w * r * r;
        noiseVarR += w * varQ / (12.0 * n * meanQ);
    });
    theory.SampleRms = std::sqrt(std::max(0.0, meanSquare / n + v));
    theory.Reading = meanR;
    theory.ReadingSd = std::sqrt(std::max(0.0, noiseVarR + meanR2 - meanR * meanR));
    return theory;
}

// The moments of a random-phase harmonic A·cos(θ + Φ) at one instant, from E e^{inΦ}.
struct TInstantCumulants
{
    double K1 = 0.0, K2 = 0.0, K3 = 0.0, K4 = 0.0;
};

TInstantCumulants harmonicCumulants(double a, TComplex e1, const std::array<TComplex, 5> &c)
{
    const TComplex e2 = e1 * e1;
    const TComplex e3 = e2 * e1;
    const TComplex e4 = e2 * e2;
    const double m1 = a * (c[1] * e1).real();
    const double m2 = a * a * (1.0 + (c[2] * e2).real()) / 2.0;
    const double m3 = a * a * a * (3.0 * (c[1] * e1).real() + (c[3] * e3).real()) / 4.0;
    const double m4 = a * a * a * a * (3.0 + 4.0 * (c[2] * e2).real() + (c[4] * e4).real()) / 8.0;
    TInstantCumulants k;
    k.K1 = m1;
    k.K2 = m2 - m1 * m1;
    k.K3 = m3 - 3.0 * m2 * m1 + 2.0 * m1 * m1 * m1;
    k.K4 = m4 - 4.0 * m3 * m1 - 3.0 * m2 * m2 + 12.0 * m2 * m1 * m1 - 6.0 * m1 * m1 * m1 * m1;
    return k;
}

// The law pooled over the N instants of a run and over runs: at instant k the cumulants of the
// terms add (the record's value, each random harmonic at its phase ω·k, the noise), and the
// pooled moments average the instants' moments about the pooled mean.
TTheoryMoments lawMoments(const TBenchTerms &terms, int length)
{
    const int n = std::max(1, length);
    const std::vector<double> record = DeterministicRecord(terms, n, true);
    std::array<TComplex, 5> c;
    for (int j = 0; j < 5; ++j)
        c[j] = RandomPhaseMoment(j);
    const bool varies = terms.HasWaveform()
        || std::any_of(terms.Random.begin(), terms.Random.end(),
                       [](const TRandomHarmonic &h) { return h.PhaseStep != 0.0; });
    const int instants = varies ? n : 1;
    std::vector<TInstantCumulants> atInstant(instants);
    std::vector<TComplex> rotation(terms.Random.size(), 1.0);
    std::vector<TComplex> step;
    for (const TRandomHarmonic &h : terms.Random)
        step.push_back(std::polar(1.0, h.PhaseStep));
    for (int k = 0; k < instants; ++k) {
        TInstantCumulants sum;
        sum.K1 = record[k];
        sum.K2 = terms.NoiseVariance;
        sum.K3 = terms.NoiseThirdCumulant;
        sum.K4 = terms.NoiseFourthCumulant;
        for (std::size_t r = 0; r < terms.Random.size(); ++r) {
            const TRandomHarmonic &h = terms.Random[r];
            if (k % 1024 == 0)
                rotation[r] = std::polar(1.0, h.PhaseStep * k);
            const TInstantCumulants one = harmonicCumulants(h.Amplitude, rotation[r], c);
            rotation[r] *= step[r];
            sum.K1 += one.K1;
            sum.K2 += one.K2;
            sum.K3 += one.K3;
            sum.K4 += one.K4;
        }
        atInstant[k] = sum;
    }
    double mean = 0.0;
    for (const TInstantCumulants &k : atInstant)
        mean += k.K1;
    mean /= instants;
    double m2 = 0.0, m3 = 0.0, m4 = 0.0;
    for (const TInstantCumulants &k : atInstant) {
        const double d = k.K1 - mean;
        const double d2 = d * d;
        m2 += k.K2 + d2;
        m3 += k.K3 + 3.0 * k.K2 * d + d2 * d;
        m4 += k.K4 + 4.0 * k.K3 * d + 3.0 * k.K2 * k.K2 + 6.0 * k.K2 * d2 + d2 * d2;
    }
    m2 /= instants;
    m3 /= instants;
    m4 /= instants;
    TTheoryMoments moments;
    // Summing a record of whole periods leaves a mean of order 1e-16 of the amplitudes.
    double scale = std::fabs(terms.Constant()) + std::sqrt(terms.NoiseVariance);
    for (const TFixedLine &line : terms.Lines)
        scale += std::abs(line.Phasor);
    for (const TRandomHarmonic &h : terms.Random)
        scale += std::fabs(h.Amplitude);
    moments.Mean = std::fabs(mean) < 1e-14 * scale ? 0.0 : mean;
    // Rounding leaves a variance of order 1e-32 of the squared mean where there is none.
    const double floor = 1e-24 * mean * mean;
    if (m2 > floor) {
        moments.Sd = std::sqrt(m2);
        moments.Skewness = m3 / (m2 * moments.Sd);
        moments.ExcessKurtosis = m4 / (m2 * m2) - 3.0;
    }
    return moments;
}

// E max = b - ∫ F(x)^N dx and E min = a + ∫ (1 - F(x))^N dx over the law's cells [a, b], by
// the trapezoidal rule on four points per cell; the powers through log1p keep the tails.
void expectedExtremes(const TLawGrid &law, int length, TBenchTheory &theory)
{
    if (law.Step() <= 0.0 || length <= 0) {
        theory.ExpectedMin = theory.ExpectedMax = law.Origin();
        return;
    }
    const double a = law.Lowest();
    const double b = law.Highest();
    const int steps = std::max(1, static_cast<int>(std::lround((b - a) / law.Step()))) * 4;
    const double dx = (b - a) / steps;
    const double n = length;
    double below = 0.0;
    double above = 0.0;
    for (int i = 0; i <= steps; ++i) {
        const double x = a + i * dx;
        const double weight = (i == 0 || i == steps) ? 0.5 : 1.0;
        const double upper = law.UpperTail(x);
        const double lower = law.Cdf(x);
        below += weight * (upper >= 1.0 ? 0.0 : std::exp(n * std::log1p(-upper)));
        above += weight * (lower >= 1.0 ? 0.0 : std::exp(n * std::log1p(-lower)));
    }
    theory.ExpectedMax = b - below * dx;
    theory.ExpectedMin = a + above * dx;
}

// The samples every run computes when nothing in the bench is random: the generators' own
// synthesis, so the values are those of a run bit for bit.
std::vector<double> runRecord(const std::array<TGenerator, 10> &generators, double gain, int n)
{
    std::array<TGenerator, 10> copy = generators;
    pcg32 engine(0);
    for (TGenerator &g : copy)
        g.Prepare(engine);
    std::vector<double> record(static_cast<std::size_t>(n));
    ComputeSamples(copy, gain, engine, record.data(), n, TRunThreads::Single);
    return record;
}

// Sorted distinct values with their summed weights.
void mergePoints(std::vector<std::pair<double, double>> &points, std::vector<double> &at,
                 std::vector<double> &weights)
{
    std::sort(points.begin(), points.end());
    at.clear();
    weights.clear();
    for (const auto &[x, w] : points) {
        if (!at.empty() && at.back() == x) {
            weights.back() += w;
        } else {
            at.push_back(x);
            weights.push_back(w);
        }
    }
}

// The values of the constant and the random-phase harmonics at 0 kHz, when that is all.
bool constantValues(const TBenchTerms &terms, std::vector<double> &at, std::vector<double> &weights)
{
    if (!terms.Noises.empty() || terms.HasWaveform() || terms.Random.empty())
        return false;
    double count = 1.0;
    for (const TRandomHarmonic &h : terms.Random) {
        if (h.PhaseStep != 0.0)
            return false;
        count *= PhaseResidues;
    }
    if (count > MaxConstantValues)
        return false;
    std::vector<std::pair<double, double>> points = {{terms.Constant(), 1.0}};
    for (const TRandomHarmonic &h : terms.Random) {
        std::vector<std::pair<double, double>> next;
        for (const auto &[x, w] : points) {
            for (int d = 0; d < PhaseResidues; ++d)
                next.emplace_back(x + h.Amplitude * std::cos(RandomPhaseRadians(d)),
                                  w * RandomPhaseProbability(d));
        }
        points.swap(next);
    }
    mergePoints(points, at, weights);
    return true;
}

// The generators of the terms, for runs of the bench at gain 1.
std::array<TGenerator, 10> termGenerators(const TBenchTerms &terms)
{
    std::array<TGenerator, 10> generators {};
    std::size_t i = 0;
    for (TGenerator &g : generators)
        g.SamplingPeriod = 1.0;
    for (const TFixedLine &line : terms.Lines) {
        TGenerator &g = generators[i++];
        g.Kind = gkHarmonic;
        g.Frequency = line.PhaseStep / TwoPi;
        g.Amplitude = line.PhaseStep == 0.0 ? line.Phasor.real() : std::abs(line.Phasor);
        g.InitialPhase = line.PhaseStep == 0.0 ? 0.0 : std::arg(line.Phasor) * 180.0 / Pi;
    }
    for (const TRandomHarmonic &h : terms.Random) {
        TGenerator &g = generators[i++];
        g.Kind = gkHarmonic;
        g.Frequency = h.PhaseStep / TwoPi;
        g.Amplitude = h.Amplitude;
        g.RandomPhase = true;
    }
    for (const TNoiseTerm &noise : terms.Noises) {
        TGenerator &g = generators[i++];
        g.Kind = noise.Kind;
        g.Sigma = noise.Sigma;
    }
    return generators;
}

TLawGrid mixPieces(const std::vector<TSegmentPiece> &pieces)
{
    if (pieces.size() == 1)
        return pieces.front().Law;
    const TLawGrid &first = pieces.front().Law;
    std::vector<double> cells(first.Cells().size(), 0.0);
    double total = 0.0;
    for (const TSegmentPiece &p : pieces)
        total += p.Last - p.First + 1;
    for (const TSegmentPiece &p : pieces) {
        const double w = (p.Last - p.First + 1) / total;
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i] += w * p.Law.Cells()[i];
    }
    if (first.Densities().empty())
        return TLawGrid(first.Origin(), first.Step(), std::move(cells));
    std::vector<double> density(cells.size(), 0.0);
    for (const TSegmentPiece &p : pieces) {
        const double w = (p.Last - p.First + 1) / total;
        for (std::size_t i = 0; i < cells.size(); ++i)
            density[i] += w * p.Law.Densities()[i];
    }
    return TLawGrid::WithDensity(first.Origin(), first.Step(), std::move(cells),
                                 std::move(density));
}

} // namespace

double TheoreticalNoiseVariance(const std::array<TGenerator, 10> &generators, double gain)
{
    return BenchTerms(generators, gain).NoiseVariance;
}

double TBenchTheory::ExpectedPdf(double level, double window) const
{
    if (!(window > 0.0) || Length < 2)
        return 0.0;
    if (!Record.empty())
        return EstimatePdf(Record.data(), Length, window, level);
    if (!ConstantValues.empty()) {
        double sum = 0.0;
        for (std::size_t i = 0; i < ConstantValues.size(); ++i) {
            const double c = ConstantValues[i];
            sum += ConstantWeights[i] * SegmentFraction(window, level, c, c);
        }
        return sum / window;
    }
    const double lo = level - window / 2.0;
    const double up = level + window / 2.0;
    if (SegmentPieces.size() != 3)
        return SegmentLaw.ProbabilityIn(lo, up) / window;
    // The estimator's running means at its checkpoint 40000 and its first stop 45000.
    std::array<double, 3> p;
    std::array<double, 3> count;
    for (std::size_t i = 0; i < 3; ++i) {
        p[i] = SegmentPieces[i].Law.ProbabilityIn(lo, up) / window;
        count[i] = SegmentPieces[i].Last - SegmentPieces[i].First + 1;
    }
    const double atCheckpoint = p[0];
    const double atStop = (count[0] * p[0] + count[1] * p[1]) / (count[0] + count[1]);
    if (atStop > 0.0 && std::fabs(atStop - atCheckpoint) / atStop < 0.01)
        return atStop;
    return (count[0] * p[0] + count[1] * p[1] + count[2] * p[2]) / (count[0] + count[1] + count[2]);
}

bool TBenchTheory::ExpectedPdfSdIsEstimate() const
{
    return Record.empty() && ConstantValues.empty() && Length >= 2;
}

double TBenchTheory::ExpectedPdfSd(double level, double window) const
{
    if (!(window > 0.0) || Length < 2 || !Record.empty())
        return 0.0;
    if (!ConstantValues.empty()) {
        double sum = 0.0;
        double squares = 0.0;
        for (std::size_t i = 0; i < ConstantValues.size(); ++i) {
            const double c = ConstantValues[i];
            const double r = SegmentFraction(window, level, c, c) / window;
            sum += ConstantWeights[i] * r;
            squares += ConstantWeights[i] * r * r;
        }
        return std::sqrt(std::max(0.0, squares - sum * sum));
    }
    TBench bench;
    bench.Generators = termGenerators(Terms);
    bench.RealizationLength = std::min(Length, static_cast<int>(bench.Realization.size()));
    const int runs = std::clamp(4000000 / std::max(1, Length), 32, 400);
    pcg32 engine(0x7468656f7279ULL);
    double sum = 0.0;
    double squares = 0.0;
    for (int run = 0; run < runs; ++run) {
        bench.ComputeRealization(1.0, engine);
        const double r = bench.EstimateAtLevel(level, window);
        sum += r;
        squares += r * r;
    }
    const double mean = sum / runs;
    return std::sqrt(std::max(0.0, (squares - runs * mean * mean) / (runs - 1)));
}

TBenchTheory ComputeBenchTheory(const std::array<TGenerator, 10> &generators, double gain,
                                int realizationLength)
{
    TBenchTheory theory;
    theory.Terms = BenchTerms(generators, gain);
    theory.Length = realizationLength;
    const int n = std::max(1, realizationLength);
    const TBenchTerms &terms = theory.Terms;
    const bool deterministic = terms.Noises.empty() && terms.Random.empty();
    TBenchLaws laws;
    TReadingTheory readings;
    tbb::parallel_invoke(
        [&] { laws = ComputeBenchLaws(terms, DeterministicRecord(terms, n, false)); },
        [&] { theory.Moments = lawMoments(terms, n); },
        [&] { readings = readingTheory(terms, realizationLength); });
    theory.SegmentPieces = laws.Segments;
    theory.SegmentLaw = mixPieces(laws.Segments);
    if (theory.SegmentPieces.size() == 1)
        theory.SegmentPieces.clear();
    theory.SampleLaw = std::move(laws.Sample);
    if (deterministic && terms.HasWaveform() && realizationLength >= 1) {
        theory.Record = runRecord(generators, gain, realizationLength);
        std::vector<std::pair<double, double>> points;
        points.reserve(theory.Record.size());
        for (const double x : theory.Record)
            points.emplace_back(x, 1.0 / realizationLength);
        std::vector<double> at;
        std::vector<double> weights;
        mergePoints(points, at, weights);
        theory.SampleLaw
            = TLawGrid::WithPoints(theory.SampleLaw.Origin(), theory.SampleLaw.Step(),
                                   theory.SampleLaw.Cells(), std::move(at), std::move(weights));
    } else if (deterministic && realizationLength >= 2) {
        theory.Record = runRecord(generators, gain, realizationLength);
    } else if (constantValues(terms, theory.ConstantValues, theory.ConstantWeights)) {
        std::vector<double> at = theory.ConstantValues;
        std::vector<double> weights = theory.ConstantWeights;
        theory.SampleLaw
            = TLawGrid::WithPoints(theory.SampleLaw.Origin(), theory.SampleLaw.Step(),
                                   theory.SampleLaw.Cells(), std::move(at), std::move(weights));
    }
    theory.SampleRms = readings.SampleRms;
    theory.RmsReading = readings.Reading;
    theory.RmsReadingSd = readings.ReadingSd;
    theory.RmsReadingIsEstimate = readings.Estimate;
    expectedExtremes(theory.SampleLaw, realizationLength, theory);
    return theory;
}

TLawGrid ComputeSampleLaw(const std::array<TGenerator, 10> &generators, double gain,
                          int realizationLength)
{
    const TBenchTerms terms = BenchTerms(generators, gain);
    const std::vector<double> record
        = DeterministicRecord(terms, std::max(1, realizationLength), false);
    return ComputeBenchLaws(terms, record).Sample;
}

TLawGrid ComputeSegmentLaw(const std::array<TGenerator, 10> &generators, double gain,
                           int realizationLength)
{
    const TBenchTerms terms = BenchTerms(generators, gain);
    const std::vector<double> record
        = DeterministicRecord(terms, std::max(1, realizationLength), false);
    return mixPieces(ComputeBenchLaws(terms, record).Segments);
}
