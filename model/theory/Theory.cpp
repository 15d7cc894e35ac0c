/*
 * Works out what a bench of ten generators is expected to show: the moments, law and extremes of
 * its samples, the density estimator's reading at a level with its spread from run to run, and the
 * СКО reading. ComputeBenchTheory turns the generators into terms, computes laws, moments,
 * readings and drawn runs in parallel, then fills one TBenchTheory from the results. ExpectedPdf
 * and ExpectedPdfSd query that object afterwards and pick their method by which members were
 * filled, so it must be complete first. When none of the exact routes applies, the spread is
 * measured on simulated runs with a fixed seed.
 */
#include "Theory.h"

#include "Bench.h"
#include "DrawnRuns.h"
#include "Estimator.h"
#include "LawParts.h"
#include "NoiseLaws.h"
#include "ReadingTheory.h"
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
// Two harmonics of 360 phases each just fit; a third would multiply the points by 360 again.
constexpr int MaxConstantValues = 360 * 360;

using TComplex = std::complex<double>;

// The moments of a random-phase harmonic A·cos(θ + Φ) at one instant, from E e^{inΦ}.
struct TInstantCumulants
{
    // Cumulants rather than moments, because those of independent terms simply add.
    double K1 = 0.0, K2 = 0.0, K3 = 0.0, K4 = 0.0;
};

// Takes e1 = e^{iθ} and c[n] = E e^{inΦ}. Powers of the cosine are rewritten through multiple
// angles (cos² x = (1 + cos 2x)/2 and so on), so each raw moment needs only Re(c[n]·e1^n); the raw
// moments are then turned into cumulants. With a = 2 and c[1] to c[4] all zero, m2 = 2 and m4 =
// 16·3/8 = 6, so K2 = 2 and K4 = 6 - 3·4 = -6, an excess kurtosis of -1.5.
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
    // At least one instant, so that the averages below never divide by zero.
    const int n = std::max(1, length);
    const std::vector<double> record = DeterministicRecord(terms, n, true);
    std::array<TComplex, 5> c;
    for (int j = 0; j < 5; ++j)
        c[j] = RandomPhaseMoment(j);
    const bool varies = terms.HasWaveform()
        || std::any_of(terms.Random.begin(), terms.Random.end(),
                       [](const TRandomHarmonic &h) { return h.PhaseStep != 0.0; });
    // With no waveform and no moving harmonic the cumulants are the same at each instant, and one
    // instant stands for the whole run.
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
            // The rotation is advanced by multiplication, which gathers rounding error, so it is
            // set afresh from the angle every 1024 instants; k = 0 gives the first setting.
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
        // d is how far this instant's mean lies from the pooled one. The lines below are the
        // central moments about the pooled mean, written with cumulants: the fourth, for instance,
        // is K4 + 3·K2² at the instant's own mean plus the terms in d. Averaging cumulants
        // directly would be wrong, since a mixture's cumulants are not the average of its parts'.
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
    // Magnitudes are summed without sign, so that terms cancelling each other still count towards
    // the size of the rounding error.
    for (const TFixedLine &line : terms.Lines)
        scale += std::abs(line.Phasor);
    for (const TRandomHarmonic &h : terms.Random)
        scale += std::fabs(h.Amplitude);
    moments.Mean = std::fabs(mean) < 1e-14 * scale ? 0.0 : mean;
    // Rounding leaves a variance of order 1e-32 of the squared mean where there is none.
    const double floor = 1e-24 * mean * mean;
    // The comparison is strict, so a bench that is zero throughout (0 > 0) also skips the
    // divisions by m2 and leaves the spread and shape members as constructed.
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
    // A law with no step is a single point, so both extremes are that point; a run of no samples
    // gets the same answer.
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
        // F^N is taken as exp(N·log1p(-(1 - F))) from the upper tail, because 1 - 1e-20 would
        // round to 1 and lose the tail. The guard covers a tail of 1 or slightly above, where the
        // logarithm is infinite or undefined.
        below += weight * (upper >= 1.0 ? 0.0 : std::exp(n * std::log1p(-upper)));
        above += weight * (lower >= 1.0 ? 0.0 : std::exp(n * std::log1p(-lower)));
    }
    // For a law uniform on [0, 1] and N = 3 both integrals are 1/4, giving a maximum of 0.75 and a
    // minimum of 0.25.
    theory.ExpectedMax = b - below * dx;
    theory.ExpectedMin = a + above * dx;
}

// The samples every run computes when nothing in the bench is random: the generators' own
// synthesis, so the values are those of a run bit for bit.
std::vector<double> runRecord(const std::array<TGenerator, 10> &generators, double gain, int n)
{
    std::array<TGenerator, 10> copy = generators;
    // The calls need an engine, but the seed does not matter: the caller comes here only for a
    // bench without noise or random phases.
    pcg32 engine(0);
    for (TGenerator &g : copy)
        g.Prepare(engine);
    std::vector<double> record(static_cast<std::size_t>(n));
    ComputeSamples(copy, gain, engine, record.data(), n, TRunThreads::Single);
    return record;
}

// The values of the constant and the random-phase harmonics at 0 kHz, when that is all.
bool constantValues(const TBenchTerms &terms, std::vector<double> &at, std::vector<double> &weights)
{
    if (!terms.Noises.empty() || terms.HasWaveform() || terms.Random.empty())
        return false;
    // Counted in floating point, so many harmonics cannot overflow it. Two give 129600 points and
    // pass; three give 46656000 and are refused before anything is allocated.
    double count = 1.0;
    for (const TRandomHarmonic &h : terms.Random) {
        if (h.PhaseStep != 0.0)
            return false;
        count *= PhaseResidues;
    }
    if (count > MaxConstantValues)
        return false;
    // Starts from the constant with weight 1; each harmonic then replaces every point by 360,
    // multiplying the weights because the phases are independent.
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
    lawparts::mergePoints(points, at, weights);
    return true;
}

// The generators of the terms, for runs of the bench at gain 1.
std::array<TGenerator, 10> termGenerators(const TBenchTerms &terms)
{
    // The lines, random harmonics and noises fill consecutive slots, so together they must number
    // ten or fewer.
    std::array<TGenerator, 10> generators {};
    std::size_t i = 0;
    for (TGenerator &g : generators)
        g.SamplingPeriod = 1.0;
    for (const TFixedLine &line : terms.Lines) {
        TGenerator &g = generators[i++];
        g.Kind = gkHarmonic;
        // The sampling period is 1, so a frequency in cycles per sample gives back the same phase
        // step.
        g.Frequency = line.PhaseStep / TwoPi;
        // A line at zero frequency is a constant, the real part of its phasor, and goes in as a
        // signed amplitude with no phase: modulus 2 at 60° becomes amplitude 1.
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

// Averages the pieces' laws by the number of segments each covers: pieces 0 to 9 and 10 to 39
// weigh 0.25 and 0.75. There must be at least one piece, and all must share the first one's grid,
// since cells are added index by index.
TLawGrid mixPieces(const std::vector<TSegmentPiece> &pieces)
{
    // A single law is returned whole, keeping whatever it carries besides cells and densities; a
    // mixture keeps just those two.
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
    // The first piece decides for all: if it has densities, the others need them too, with one per
    // cell.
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

// The order of the cases matters: a fixed record is read by the estimator itself, constant values
// by their weighted sum, drawn phases run by run, and the rest from the segment laws.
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
            // A constant run is a segment that starts and ends at the same value, so its fraction
            // is all or nothing but for how the window treats its edges.
            sum += ConstantWeights[i] * SegmentFraction(window, level, c, c);
        }
        return sum / window;
    }
    const double lo = level - window / 2.0;
    const double up = level + window / 2.0;
    // Each run of a drawn phase, read with its own stop.
    if (!DrawnRuns.Empty() && (!DrawnLaws || !SegmentPieces.empty()))
        return DrawnRuns.Reading(level, window).Mean;
    // One piece has no checkpoint to stop at, so the probability in the window over its width is
    // the answer. Drawn laws with a single piece also come here, as the test above passes them by.
    if (SegmentPieces.empty())
        return SegmentLaw.ProbabilityIn(lo, up) / window;
    // The estimator's running mean at each checkpoint, as the pieces' expected means make it:
    // the first one (40000) only sets the mean the next is compared with.
    double sum = 0.0;
    double count = 0.0;
    double previous = 0.0;
    for (std::size_t i = 0; i < SegmentPieces.size(); ++i) {
        const TSegmentPiece &piece = SegmentPieces[i];
        const double n = piece.Last - piece.First + 1;
        sum += n * piece.Law.ProbabilityIn(lo, up) / window;
        count += n;
        // After the last piece no stop is left to decide; the mean over everything is returned
        // below.
        if (i + 1 == SegmentPieces.size())
            break;
        const double mean = sum / count;
        // Stops once the running mean moves by less than 1%: after 0.1000, a mean of 0.1005 is
        // returned at once and later pieces are ignored. A mean of zero, at a level no piece has
        // reached yet, must not be divided by.
        if (i > 0 && mean > 0.0 && std::fabs(mean - previous) / mean < 0.01)
            return mean;
        previous = mean;
    }
    return sum / count;
}

// True when ExpectedPdfSd would fall through to its simulated runs; the conditions here must
// change together with the branches there.
bool TBenchTheory::ExpectedPdfSdIsEstimate() const
{
    return Record.empty() && ConstantValues.empty() && DrawnRuns.Empty() && Length >= 2;
}

double TBenchTheory::ExpectedPdfSd(double level, double window) const
{
    // A bench with a record repeats it exactly in each run, so its readings have no spread.
    if (!(window > 0.0) || Length < 2 || !Record.empty())
        return 0.0;
    if (!ConstantValues.empty()) {
        // In two passes, so a spread of nothing comes out as nothing.
        long double mean = 0.0L;
        for (std::size_t i = 0; i < ConstantValues.size(); ++i) {
            const double c = ConstantValues[i];
            mean += ConstantWeights[i] * (SegmentFraction(window, level, c, c) / window);
        }
        long double spread = 0.0L;
        for (std::size_t i = 0; i < ConstantValues.size(); ++i) {
            const double c = ConstantValues[i];
            const long double d = SegmentFraction(window, level, c, c) / window - mean;
            spread += ConstantWeights[i] * d * d;
        }
        // The weights are the whole distribution, not a sample of it, so there is no n - 1
        // correction.
        return static_cast<double>(std::sqrt(spread));
    }
    if (!DrawnRuns.Empty())
        return DrawnRuns.Reading(level, window).Sd;
    TBench bench;
    bench.Generators = termGenerators(Terms);
    // The length is capped by the bench's sample buffer.
    bench.RealizationLength = std::min(Length, static_cast<int>(bench.Realization.size()));
    // Shares out about 4 million samples: 400 runs of 10000, 80 of 50000, and never fewer than 32,
    // so 200000 samples still get 32 runs.
    const int runs = std::clamp(4000000 / std::max(1, Length), 32, 400);
    // The fixed seed makes repeated queries return the same number; the engine carries on from run
    // to run, so the runs themselves differ.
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
    // Rounding can push the difference just below zero when the readings hardly vary, which the
    // square root must not see.
    return std::sqrt(std::max(0.0, (squares - runs * mean * mean) / (runs - 1)));
}

namespace {

// The groups of drawn phases' segments over the pieces that their runs are read from, each
// visited by a reading: enough for a record of 100000 samples of distinct fractions. Two
// harmonics visit each group, and each pair of whole degrees in it, at every degree of the
// first: up to 1024 groups and 2^14 pairs, some 50 ms a reading.
constexpr std::size_t MostDrawnRunGroups = 1 << 17;
constexpr std::size_t MostDrawnRunPairGroups = 1 << 10;
constexpr std::size_t MostDrawnRunPairs = 1 << 14;
// The chords a reading in a narrow window takes one by one: up to 2^22, some 0.1 s.
constexpr std::size_t MostDrawnRunChords = 1 << 22;

} // namespace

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
    const std::vector<double> record = DeterministicRecord(terms, n, false);
    // Runs can be enumerated only without noise and for one or two drawn phases, and a segment
    // needs two samples.
    const bool drawnRuns = terms.Noises.empty() && !terms.Random.empty()
        && terms.Random.size() <= 2 && realizationLength >= 2;
    // Each task writes its own variable or member and only reads the terms and the record, so no
    // locking is needed; the call returns when all four are done.
    tbb::parallel_invoke(
        [&] { laws = ComputeBenchLaws(terms, record); },
        [&] { theory.Moments = lawMoments(terms, n); },
        [&] { readings = ComputeReadingTheory(terms, realizationLength); },
        [&] {
            // Otherwise DrawnRuns stays empty, which is what the queries test to choose another
            // method.
            if (drawnRuns)
                theory.DrawnRuns
                    = TDrawnRuns(terms.Random, record, realizationLength,
                                 terms.Random.size() == 2 ? MostDrawnRunPairGroups
                                                          : MostDrawnRunGroups,
                                 MostDrawnRunPairs, MostDrawnRunChords);
        });
    theory.DrawnLaws = laws.Drawn;
    theory.SegmentPieces = laws.Segments;
    theory.SegmentLaw = mixPieces(laws.Segments);
    // Cleared only after the mixing above has used the pieces; an empty list sends ExpectedPdf to
    // SegmentLaw.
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
        lawparts::mergePoints(points, at, weights);
        // The grid and cells stay, while the points become the values a run really produces, each
        // with weight 1/N.
        theory.SampleLaw
            = TLawGrid::WithPoints(theory.SampleLaw.Origin(), theory.SampleLaw.Step(),
                                   theory.SampleLaw.Cells(), std::move(at), std::move(weights));
    } else if (deterministic && realizationLength >= 2) {
        // A constant bench needs no new sample law, but its record still lets the queries use the
        // estimator itself and report no spread.
        theory.Record = runRecord(generators, gain, realizationLength);
    } else if (constantValues(terms, theory.ConstantValues, theory.ConstantWeights)) {
        // Copied because the law takes over its vectors, while ExpectedPdf still needs the
        // members.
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
    // Must follow the replacements of SampleLaw above, since the extremes are integrated over its
    // final form.
    expectedExtremes(theory.SampleLaw, realizationLength, theory);
    return theory;
}

// Gives the law as ComputeBenchLaws makes it, without the points ComputeBenchTheory puts in for
// fixed records and constant values.
TLawGrid ComputeSampleLaw(const std::array<TGenerator, 10> &generators, double gain,
                          int realizationLength)
{
    const TBenchTerms terms = BenchTerms(generators, gain);
    const std::vector<double> record
        = DeterministicRecord(terms, std::max(1, realizationLength), false);
    return ComputeBenchLaws(terms, record).Sample;
}

// The same mixture over the pieces that ComputeBenchTheory stores as SegmentLaw, without the cost
// of moments, readings and drawn runs.
TLawGrid ComputeSegmentLaw(const std::array<TGenerator, 10> &generators, double gain,
                           int realizationLength)
{
    const TBenchTerms terms = BenchTerms(generators, gain);
    const std::vector<double> record
        = DeterministicRecord(terms, std::max(1, realizationLength), false);
    return mixPieces(ComputeBenchLaws(terms, record).Segments);
}
