#include "Theory.h"

#include "NoiseLaws.h"
#include "TheoryComponents.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The harmonics with a fixed phase, sample by sample: cos(ω·k + φ) by rotation, set anew from
// cos and sin every 1024 samples so rounding cannot build up.
class THarmonicSum
{
public:
    explicit THarmonicSum(const std::vector<THarmonicTerm> &harmonics)
    {
        for (const THarmonicTerm &h : harmonics) {
            if (!h.RandomPhase)
                m_terms.push_back(h);
        }
        m_re.resize(m_terms.size());
        m_im.resize(m_terms.size());
        for (const THarmonicTerm &h : m_terms) {
            m_stepCos.push_back(std::cos(h.PhaseStep));
            m_stepSin.push_back(std::sin(h.PhaseStep));
        }
    }

    bool Empty() const { return m_terms.empty(); }

    double At(long long k)
    {
        double sum = 0.0;
        for (std::size_t i = 0; i < m_terms.size(); ++i) {
            const THarmonicTerm &h = m_terms[i];
            if (k % 1024 == 0) {
                const double angle = h.PhaseStep * static_cast<double>(k) + h.StartPhase;
                m_re[i] = std::cos(angle);
                m_im[i] = std::sin(angle);
            } else {
                const double c = m_stepCos[i];
                const double s = m_stepSin[i];
                const double re = m_re[i] * c - m_im[i] * s;
                m_im[i] = m_re[i] * s + m_im[i] * c;
                m_re[i] = re;
            }
            sum += h.Amplitude * m_re[i];
        }
        return sum;
    }

private:
    std::vector<THarmonicTerm> m_terms;
    std::vector<double> m_re;
    std::vector<double> m_im;
    std::vector<double> m_stepCos;
    std::vector<double> m_stepSin;
};

struct TReadingTheory
{
    double SampleRms = 0.0;
    double Reading = 0.0;
    double ReadingSd = 0.0;
};

// The СКО reading R² = Q/(3N), Q = Σ (x_k² + x_k·x_{k+1} + x_{k+1}²) over the N - 1 pairs, is
// the quadratic form xᵀAx with A tridiagonal (1, 2, …, 2, 1 on the diagonal, 1/2 beside it).
// With x = H + W, H the harmonics and W independent noise of variance v and fourth cumulant
// κ: E Q = HᵀAH + v·tr A, Var Q = 2v²·tr A² + κ·Σ A_kk² + 4v·|AH|². E R follows by the delta
// method, √m - Var(R²)/(8·m^{3/2}). A random phase is averaged over: E cos² = 1/2 and the
// cross terms vanish, exactly for the whole degrees from -180 to 179 that Prepare draws; the
// spread that a random phase itself adds from run to run is left out of the standard deviation.
TReadingTheory readingTheory(const TBenchTerms &terms, int length)
{
    TReadingTheory theory;
    if (length <= 0)
        return theory;
    const double n = length;
    const double v = terms.NoiseVariance;
    const double kappa = terms.NoiseFourthCumulant;
    double quadratic = 0.0; // HᵀAH
    double squares = 0.0; // Σ H_k²
    double shifted = 0.0; // |AH|²
    THarmonicSum fixed(terms.Harmonics);
    if (!fixed.Empty()) {
        double previous = 0.0;
        double current = fixed.At(0);
        for (long long k = 0; k < length; ++k) {
            const double next = k + 1 < length ? fixed.At(k + 1) : 0.0;
            squares += current * current;
            if (k + 1 < length)
                quadratic += current * current + current * next + next * next;
            const double diagonal = (k == 0 || k + 1 == length) ? 1.0 : 2.0;
            const double row = diagonal * current
                + 0.5 * ((k > 0 ? previous : 0.0) + (k + 1 < length ? next : 0.0));
            shifted += row * row;
            previous = current;
            current = next;
        }
    }
    for (const THarmonicTerm &h : terms.Harmonics) {
        if (!h.RandomPhase)
            continue;
        const double a2 = h.Amplitude * h.Amplitude;
        const double c = std::cos(h.PhaseStep);
        squares += n * a2 / 2.0;
        quadratic += (n - 1.0) * a2 * (2.0 + c) / 2.0;
        shifted += n * a2 * (2.0 + c) * (2.0 + c) / 2.0;
    }
    const double diagonalSquares = length > 1 ? 2.0 + 4.0 * (n - 2.0) : 1.0;
    const double traceA = length > 1 ? 2.0 * (n - 1.0) : 1.0;
    const double traceA2 = diagonalSquares + 2.0 * (n - 1.0) * 0.25;
    const double meanQ = quadratic + v * (length > 1 ? traceA : 0.0);
    const double varQ
        = length > 1 ? 2.0 * v * v * traceA2 + kappa * diagonalSquares + 4.0 * v * shifted : 0.0;
    const double m = meanQ / (3.0 * n);
    const double varR2 = std::max(0.0, varQ) / (9.0 * n * n);
    theory.SampleRms = std::sqrt(squares / n + v);
    if (m > 0.0) {
        theory.Reading = std::sqrt(m) - varR2 / (8.0 * m * std::sqrt(m));
        theory.ReadingSd = std::sqrt(varR2) / (2.0 * std::sqrt(m));
    }
    return theory;
}

// Cumulants add over independent terms: the arcsine law on ±A has κ₂ = A²/2 and
// κ₄ = -3A⁴/8; every term is symmetric, so the third cumulant is 0.
TTheoryMoments lawMoments(const TBenchTerms &terms)
{
    double mean = 0.0;
    double k2 = terms.NoiseVariance;
    double k4 = terms.NoiseFourthCumulant;
    for (const THarmonicTerm &h : terms.Harmonics) {
        if (h.IsConstant()) {
            mean += h.Amplitude * std::cos(h.StartPhase);
            continue;
        }
        const double a2 = h.Amplitude * h.Amplitude;
        k2 += a2 / 2.0;
        k4 -= 3.0 * a2 * a2 / 8.0;
    }
    TTheoryMoments moments;
    moments.Mean = mean;
    moments.Sd = std::sqrt(k2);
    moments.ExcessKurtosis = k2 > 0.0 ? k4 / (k2 * k2) : 0.0;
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

} // namespace

double TheoreticalNoiseVariance(const std::array<TGenerator, 10> &generators, double gain)
{
    return BenchTerms(generators, gain).NoiseVariance;
}

double TBenchTheory::ExpectedPdf(double level, double window) const
{
    if (!(window > 0.0))
        return 0.0;
    return SegmentLaw.ProbabilityIn(level - window / 2.0, level + window / 2.0) / window;
}

TBenchTheory ComputeBenchTheory(const std::array<TGenerator, 10> &generators, double gain,
                                int realizationLength)
{
    const TBenchTerms terms = BenchTerms(generators, gain);
    TBenchTheory theory;
    theory.SampleLaw = ComputeSampleLaw(generators, gain);
    theory.SegmentLaw = ComputeSegmentLaw(generators, gain);
    theory.Moments = lawMoments(terms);
    const TReadingTheory readings = readingTheory(terms, realizationLength);
    theory.SampleRms = readings.SampleRms;
    theory.RmsReading = readings.Reading;
    theory.RmsReadingSd = readings.ReadingSd;
    expectedExtremes(theory.SampleLaw, realizationLength, theory);
    return theory;
}
