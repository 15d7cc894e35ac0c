// The laws of the bench's theory on one grid through FFTW. With a Gaussian-kind term the law
// is smooth: every other term becomes weighted points (the record's samples or chord points,
// a harmonic's values at equally spaced phases, the uniform kind's quadrature nodes) spread by
// cubic B-splines, whose transform divided by the spline's gives the term's characteristic
// function; the Gaussian kind's is in closed form; their product is inverted to cell masses
// and centre densities. Without one (or with one too narrow for the grid), the terms' exact
// cell masses are convolved.
#include "TheoryLaws.h"

#include "Fft.h"
#include "LawParts.h"
#include "NoiseLaws.h"
#include "RoughLaws.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_reduce.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numeric>

namespace {

using namespace lawparts;

// Smooth laws: cells per standard deviation of the Gaussian-kind part, which sets how finely
// the law varies; the characteristic functions are needed up to where that part's falls
// under 1e-17 (13 standard deviations of its narrowest form, at the middle of a segment).
constexpr double CellsPerSmoothing = 48.0;
constexpr double SmoothReach = 13.0;
constexpr double MaxUniformPanels = 2048.0;

// ----- Smooth laws ------------------------------------------------------------------------

struct TSmoothGrid
{
    int Cells = 0;
    double Step = 0.0;
    double Origin = 0.0; // the centre of cell 0
};

TSmoothGrid smoothGrid(const TLawInputs &in)
{
    const double reach
        = in.RandomAmplitudes + UniformKindHalfWidth() * in.UniformSigmas + GaussReach * in.GaussSd;
    const double lo = in.RecordLow - reach;
    const double hi = in.RecordHigh + reach;
    const double step = in.GaussSd / CellsPerSmoothing;
    // Four cells each side for the splines and the wrap.
    const double wanted = (hi - lo) / step + 8.0;
    int cells = MinCells;
    while (cells < MaxCells && cells < wanted)
        cells *= 2;
    TSmoothGrid grid;
    grid.Cells = cells;
    grid.Step = std::max(step, (hi - lo) / (cells - 8));
    grid.Origin = 0.5 * (lo + hi) - 0.5 * cells * grid.Step;
    return grid;
}

// Adds the cubic B-spline of each point (at scale·At + shift, weight·Weight) to the cells,
// circularly: the transform then holds the points' characteristic function times the
// spline's, whatever the origin.
class TSpreader
{
public:
    TSpreader(double *cells, int count, double step)
        : m_cells(cells)
        , m_mask(count - 1)
        , m_step(step)
    {
    }

    void Add(double at, double weight)
    {
        const double xi = at / m_step;
        const double fl = std::floor(xi);
        const long long i = static_cast<long long>(fl);
        const double f = xi - fl;
        const double g = 1.0 - f;
        const double f3 = f * f * f;
        m_cells[(i - 1) & m_mask] += weight * g * g * g / 6.0;
        m_cells[i & m_mask] += weight * (3.0 * f3 - 6.0 * f * f + 4.0) / 6.0;
        m_cells[(i + 1) & m_mask] += weight * (-3.0 * f3 + 3.0 * f * f + 3.0 * f + 1.0) / 6.0;
        m_cells[(i + 2) & m_mask] += weight * f3 / 6.0;
    }

private:
    double *m_cells;
    long long m_mask;
    double m_step;
};

struct TSmoothWork
{
    explicit TSmoothWork(int cells)
        : Fft(cells)
        , Product(Fft.SpectrumLength())
        , Piece(Fft.SpectrumLength())
    {
    }
    TRealFft Fft;
    std::vector<std::complex<double>> Product;
    std::vector<std::complex<double>> Piece;
};


struct TSmoothPlan
{
    TSmoothGrid Grid;
    // Per frequency: 1/sinc⁴ of the splines, the cell average sinc and the shift to Origin.
    std::vector<double> SplineDivisor;
    std::vector<double> CellAverage;
    std::vector<std::complex<double>> Shift;
    std::vector<TPieceRange> Pieces;
    double HighestFrequency = 0.0;
    const std::vector<TWeightedPoint> *Uniform = nullptr;
    std::vector<std::vector<TWeightedPoint>> Harmonics; // per random harmonic, unscaled
};

// The characteristic function (conjugated, as the forward transform has it) of the points the
// fill callback spreads, at the grid's frequencies.
template<typename Fill>
void pointsTransform(TSmoothWork &work, const TSmoothPlan &plan, Fill fill,
                     std::vector<std::complex<double>> &out)
{
    const TSmoothGrid &grid = plan.Grid;
    double *samples = work.Fft.Samples();
    std::fill(samples, samples + grid.Cells, 0.0);
    TSpreader spreader(samples, grid.Cells, grid.Step);
    fill(spreader);
    work.Fft.Forward();
    const std::complex<double> *spectrum = work.Fft.Spectrum();
    const int n = work.Fft.SpectrumLength();
    for (int k = 0; k < n; ++k)
        out[k] = spectrum[k] * plan.SplineDivisor[k];
}

void multiplyPoints(TSmoothWork &work, const TSmoothPlan &plan,
                    const std::vector<TWeightedPoint> &points, double scale)
{
    std::vector<std::complex<double>> &term = work.Piece;
    pointsTransform(
        work, plan,
        [&](TSpreader &s) {
            for (const TWeightedPoint &p : points)
                s.Add(scale * p.At, p.Weight);
        },
        term);
    for (std::size_t k = 0; k < term.size(); ++k)
        work.Product[k] *= term[k];
}

// Equally spaced phases: the trapezoidal rule for E exp(-iuA·cos θ) is exact to J_n(uA) with n
// points, negligible once n exceeds uA by 40.
std::vector<TWeightedPoint> harmonicPoints(double amplitude, double highestFrequency)
{
    const int n = static_cast<int>(
        std::min(1e6, std::ceil(std::fabs(amplitude) * highestFrequency) + 40.0));
    std::vector<TWeightedPoint> points(n);
    for (int j = 0; j < n; ++j)
        points[j] = {amplitude * std::cos(TwoPi * (j + 0.5) / n), 1.0 / n};
    return points;
}

std::vector<TWeightedPoint> constantHarmonicPoints(double amplitude)
{
    std::vector<TWeightedPoint> points(360);
    for (int d = 0; d < 360; ++d)
        points[d] = {amplitude * std::cos(RandomPhaseRadians(d)), RandomPhaseProbability(d)};
    return points;
}

// The product of the characteristic functions of the noise and random-harmonic terms at the
// point t of a segment (of the sample itself when sample), into work.Product.
void termsProduct(const TLawInputs &in, const TSmoothPlan &plan, double t, bool sample,
                  TSmoothWork &work)
{
    const TBenchTerms &terms = *in.Terms;
    const TSmoothGrid &grid = plan.Grid;
    const int n = work.Fft.SpectrumLength();
    const double du = TwoPi / (grid.Cells * grid.Step);
    std::fill(work.Product.begin(), work.Product.end(), 1.0);
    const std::array<double, 2> scales = {1.0 - t, t};
    const int noiseScales = sample ? 1 : 2;
    for (const TNoiseTerm &noise : terms.Noises) {
        for (int j = 0; j < noiseScales; ++j) {
            const double scale = scales[j] * noise.Sigma;
            if (scale == 0.0)
                continue;
            if (noise.Kind == gkGaussNoise) {
                // |φ(u)| ≤ (2/(c·u))^50, under 1e-17 beyond the cut.
                const double c = std::fabs(scale) / 1.66;
                const double cut = 2.0 / c * std::pow(10.0, 17.0 / 50.0);
                for (int k = 0; k < n; ++k) {
                    const double u = k * du;
                    if (u > cut) {
                        std::fill(work.Product.begin() + k, work.Product.end(), 0.0);
                        break;
                    }
                    work.Product[k] *= std::conj(CentredUniformSumCharacteristic(u * scale / 1.66));
                }
            } else {
                multiplyPoints(work, plan, *plan.Uniform, scale);
            }
        }
    }
    for (std::size_t r = 0; r < terms.Random.size(); ++r) {
        const TRandomHarmonic &h = terms.Random[r];
        const double scale = h.PhaseStep == 0.0 || sample ? 1.0 : chordScale(t, h.PhaseStep);
        multiplyPoints(work, plan, plan.Harmonics[r], scale);
    }
}

// A panel of the segment: Gauss–Legendre nodes at which the terms' laws are taken, and finer
// nodes for the record's chords, which may move across the panel much more than the noise's
// smoothing; between the nodes the terms' characteristic function is the polynomial through
// them, whose Lagrange basis at the finer nodes weighs the chords' points.
struct TPanel
{
    std::vector<double> NodeT;
    std::vector<double> NodeW;
    std::vector<double> SubT;
    std::vector<double> SubW;
    std::vector<std::vector<double>> Basis; // Basis[q][s]: ℓ_q at SubT[s]
    bool Identity = true; // the finer nodes are the nodes
};

using TSpectra = std::vector<std::vector<std::complex<double>>>;

constexpr std::array<double, 4> PanelNodes
    = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363};
constexpr std::array<double, 4> PanelWeights
    = {0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};

// Gauss–Legendre with 8 points on [a, b] in sub panels each.
void gaussLegendre(double a, double b, int subPanels, std::vector<double> &t,
                   std::vector<double> &w)
{
    const double width = (b - a) / subPanels;
    for (int p = 0; p < subPanels; ++p) {
        const double centre = a + (p + 0.5) * width;
        for (std::size_t k = 0; k < PanelNodes.size(); ++k) {
            for (const double sign : {-1.0, 1.0}) {
                t.push_back(centre + sign * 0.5 * width * PanelNodes[k]);
                w.push_back(0.5 * width * PanelWeights[k]);
            }
        }
    }
}

TPanel makePanel(double a, double b, int subPanels, double weightScale)
{
    TPanel panel;
    gaussLegendre(a, b, 1, panel.NodeT, panel.NodeW);
    for (double &w : panel.NodeW)
        w *= weightScale;
    if (subPanels <= 1) {
        panel.SubT = panel.NodeT;
        panel.SubW = panel.NodeW;
        return panel;
    }
    panel.Identity = false;
    gaussLegendre(a, b, subPanels, panel.SubT, panel.SubW);
    for (double &w : panel.SubW)
        w *= weightScale;
    const std::size_t q = panel.NodeT.size();
    panel.Basis.assign(q, std::vector<double>(panel.SubT.size(), 1.0));
    for (std::size_t i = 0; i < q; ++i) {
        for (std::size_t s = 0; s < panel.SubT.size(); ++s) {
            for (std::size_t j = 0; j < q; ++j) {
                if (j != i)
                    panel.Basis[i][s]
                        *= (panel.SubT[s] - panel.NodeT[j]) / (panel.NodeT[i] - panel.NodeT[j]);
            }
        }
    }
    return panel;
}

// Adds (terms at node q)·(record's chords weighted by ℓ_q) to each piece's spectrum.
void smoothNode(const TLawInputs &in, const TSmoothPlan &plan, const TPanel &panel, std::size_t q,
                TSmoothWork &work, TSpectra &sum)
{
    const int n = work.Fft.SpectrumLength();
    termsProduct(in, plan, panel.NodeT[q], false, work);
    const std::vector<std::complex<double>> product = work.Product;
    for (std::size_t p = 0; p < plan.Pieces.size(); ++p) {
        const TPieceRange range = plan.Pieces[p];
        pointsTransform(
            work, plan,
            [&](TSpreader &spreader) {
                if (!in.Waveform) {
                    spreader.Add(in.Constant, panel.NodeW[q]);
                    return;
                }
                const std::size_t first = panel.Identity ? q : 0;
                const std::size_t last = panel.Identity ? q + 1 : panel.SubT.size();
                for (std::size_t s = first; s < last; ++s) {
                    const double w = panel.SubW[s] * (panel.Identity ? 1.0 : panel.Basis[q][s]);
                    visitChordValues(in, p, range, panel.SubT[s], w,
                                     [&](double x, double weight) { spreader.Add(x, weight); });
                }
            },
            work.Piece);
        std::vector<std::complex<double>> &target = sum[p];
        for (int k = 0; k < n; ++k)
            target[k] += product[k] * work.Piece[k];
    }
}

TSpectra smoothSpectra(const TLawInputs &in, const TSmoothPlan &plan,
                       const std::vector<TPanel> &panels)
{
    const int cells = plan.Grid.Cells;
    const TSpectra zero(plan.Pieces.size(), std::vector<std::complex<double>>(cells / 2 + 1, 0.0));
    std::vector<std::pair<std::size_t, std::size_t>> nodes;
    for (std::size_t p = 0; p < panels.size(); ++p) {
        for (std::size_t q = 0; q < panels[p].NodeT.size(); ++q)
            nodes.emplace_back(p, q);
    }
    // Deterministic: the same sums in the same order whatever the number of threads.
    return tbb::parallel_deterministic_reduce(
        tbb::blocked_range<std::size_t>(0, nodes.size(), 1), zero,
        [&](const tbb::blocked_range<std::size_t> &range, TSpectra sum) {
            TSmoothWork work(cells);
            for (std::size_t i = range.begin(); i != range.end(); ++i)
                smoothNode(in, plan, panels[nodes[i].first], nodes[i].second, work, sum);
            return sum;
        },
        [](TSpectra a, const TSpectra &b) {
            for (std::size_t p = 0; p < a.size(); ++p) {
                for (std::size_t k = 0; k < a[p].size(); ++k)
                    a[p][k] += b[p][k];
            }
            return a;
        });
}

// The law whose transform (conjugated characteristic function) is spectrum: the cells by the
// inverse transform with the cell average, the centre densities without it.
TLawGrid smoothGridLaw(const TSmoothPlan &plan, const std::vector<std::complex<double>> &spectrum)
{
    const TSmoothGrid &grid = plan.Grid;
    TRealFft fft(grid.Cells);
    const int n = fft.SpectrumLength();
    std::vector<double> cells(grid.Cells);
    std::vector<double> density(grid.Cells);
    for (int k = 0; k < n; ++k)
        fft.Spectrum()[k] = spectrum[k] * plan.Shift[k] * plan.CellAverage[k];
    fft.Inverse();
    for (int i = 0; i < grid.Cells; ++i)
        cells[i] = fft.Samples()[i] / grid.Cells;
    for (int k = 0; k < n; ++k)
        fft.Spectrum()[k] = spectrum[k] * plan.Shift[k];
    fft.Inverse();
    for (int i = 0; i < grid.Cells; ++i)
        density[i] = fft.Samples()[i] / (grid.Cells * grid.Step);
    // Rounding leaves values of order 1e-17 where the law has no mass.
    double total = 0.0;
    for (double &p : cells) {
        p = std::max(0.0, p);
        total += p;
    }
    for (double &p : cells)
        p /= total;
    for (double &f : density)
        f = std::max(0.0, f / total);
    return TLawGrid::WithDensity(grid.Origin, grid.Step, std::move(cells), std::move(density));
}

// Chord points spread per term node at most, over all panels and pieces.
constexpr double ChordPointBudget = 4e8;

TBenchLaws smoothBenchLaws(const TLawInputs &in, int length)
{
    const TBenchTerms &terms = *in.Terms;
    TSmoothPlan plan;
    plan.Grid = smoothGrid(in);
    const int spectrumLength = plan.Grid.Cells / 2 + 1;
    const double du = TwoPi / (plan.Grid.Cells * plan.Grid.Step);
    for (int k = 0; k < spectrumLength; ++k) {
        const double s = sinc(Pi * k / plan.Grid.Cells);
        plan.SplineDivisor.push_back(1.0 / (s * s * s * s));
        plan.CellAverage.push_back(s);
        plan.Shift.push_back(std::polar(1.0, std::remainder(k * du * plan.Grid.Origin, TwoPi)));
    }
    // The narrowest Gaussian-kind part is at t = 1/2, √((1-t)² + t²) = 1/√2 of the sample's.
    const double narrowest = in.GaussSd / std::sqrt(2.0);
    plan.HighestFrequency = std::min(Pi / plan.Grid.Step, SmoothReach / narrowest);
    double widestUniform = 0.0;
    for (const TNoiseTerm &n : terms.Noises) {
        if (n.Kind == gkUniformNoise)
            widestUniform = std::max(widestUniform, std::fabs(n.Sigma));
    }
    // About one radian per quadrature panel at the highest frequency (the transform's slope
    // is at most 1.06).
    const int panelsPerUnit = static_cast<int>(
        std::clamp(std::ceil(1.1 * plan.HighestFrequency * widestUniform), 4.0, MaxUniformPanels));
    plan.Uniform = &UniformKindPoints(panelsPerUnit);
    for (const TRandomHarmonic &h : terms.Random) {
        plan.Harmonics.push_back(h.PhaseStep == 0.0
                                     ? constantHarmonicPoints(h.Amplitude)
                                     : harmonicPoints(h.Amplitude, plan.HighestFrequency));
    }
    TBenchLaws laws;
    laws.Smooth = true;
    {
        // The sample: its terms once, the record's samples.
        TSmoothWork work(plan.Grid.Cells);
        termsProduct(in, plan, 0.0, true, work);
        const std::vector<std::complex<double>> product = work.Product;
        pointsTransform(
            work, plan,
            [&](TSpreader &spreader) {
                if (!in.Waveform) {
                    spreader.Add(in.Constant, 1.0);
                    return;
                }
                visitSampleValues(in, [&](double x, double weight) { spreader.Add(x, weight); });
            },
            work.Piece);
        for (int k = 0; k < spectrumLength; ++k)
            work.Piece[k] *= product[k];
        laws.Sample = smoothGridLaw(plan, work.Piece);
    }
    // The segments: 8-point panels over [0, 1] (over [0, 1/2], doubled, when the law is
    // symmetric in t ↔ 1 - t), with the chords' points finer than half the narrowest smoothing.
    // A uniform kind too wide for the quadrature of its characteristic function is left to the
    // cell masses (ComputeBenchLaws).
    plan.Pieces = pieceRanges(in, length);
    double jump = 0.0;
    double chords = std::max(1, length);
    if (in.Drawn) {
        chords = 0.0;
        for (const std::vector<TChordMixture::TChord> &piece : in.Drawn->Pieces) {
            for (const TChordMixture::TChord &c : piece)
                jump = std::max(jump, std::fabs(c.To - c.From));
            chords += static_cast<double>(piece.size());
        }
    } else if (in.Waveform) {
        const std::vector<double> &record = *in.Record;
        for (std::size_t k = 1; k < record.size(); ++k)
            jump = std::max(jump, std::fabs(record[k] - record[k - 1]));
    }
    // The terms' law at t has its nearest singularity where (1 - t)² + t² = 0, at t = (1 ± i)/2,
    // so 8 points on [0, 1/2] or on each half of [0, 1] are exact to about 1e-10.
    const int panelCount = in.Waveform ? 2 : 1;
    const double span = in.Waveform ? 1.0 : 0.5;
    const double points = chords * panelCount * 8.0;
    const int subPanels = static_cast<int>(
        std::clamp(std::ceil(2.0 * jump * span / panelCount / narrowest / 8.0), 1.0,
                   std::max(1.0, std::floor(ChordPointBudget / (points * 8.0 * 8.0)))));
    std::vector<TPanel> panels;
    for (int p = 0; p < panelCount; ++p)
        panels.push_back(makePanel(span * p / panelCount, span * (p + 1) / panelCount, subPanels,
                                   in.Waveform ? 1.0 : 2.0));
    const TSpectra spectra = smoothSpectra(in, plan, panels);
    for (std::size_t p = 0; p < plan.Pieces.size(); ++p)
        laws.Segments.push_back(
            {plan.Pieces[p].First, plan.Pieces[p].Last, smoothGridLaw(plan, spectra[p])});
    return laws;
}

} // namespace

TBenchLaws ComputeBenchLaws(const TBenchTerms &terms, const std::vector<double> &record)
{
    TLawInputs in = lawInputs(terms, record);
    const int length = static_cast<int>(record.size());
    const bool waveform = in.Waveform;
    TBenchTerms rest;
    TDrawnWaveform drawn;
    takeDrawnHarmonics(in, length, rest, drawn);
    // Cells wider than half the Gaussian-kind part's deviation cannot hold its smoothing, nor
    // can 2048 quadrature panels per unit follow a uniform kind much wider than it.
    double widestUniform = 0.0;
    for (const TNoiseTerm &n : in.Terms->Noises) {
        if (n.Kind == gkUniformNoise)
            widestUniform = std::max(widestUniform, std::fabs(n.Sigma));
    }
    if (in.GaussSd > 0.0 && smoothGrid(in).Step <= 0.5 * in.GaussSd
        && 1.1 * SmoothReach * std::sqrt(2.0) / in.GaussSd * widestUniform <= MaxUniformPanels)
        return smoothBenchLaws(in, length);
    TBenchLaws laws = roughBenchLaws(in, length);
    // Drawn phases without noise whose chords over the pieces were too many for the laws to
    // take whole (one of two may have been taken alone) may still be few enough at the
    // sample: its law counts their values, with the density of the phases uniform on the
    // circle (the arcsine law's for one alone). The segments' readings then come from the
    // runs themselves (DrawnRuns).
    std::vector<double> at;
    std::vector<double> weights;
    if (!laws.Drawn && drawnSamplePoints(terms, record, at, weights)) {
        const TLawGrid &cells = laws.Sample;
        std::vector<TLawShape> shapes;
        if (!waveform && terms.Random.size() == 1 && terms.Random[0].PhaseStep != 0.0)
            shapes.push_back({lsArcsine, std::fabs(terms.Random[0].Amplitude), 1.0});
        laws.Sample = TLawGrid::WithPoints(cells.Origin(), cells.Step(), cells.Cells(),
                                           std::move(at), std::move(weights), in.Constant,
                                           std::move(shapes));
    }
    return laws;
}
