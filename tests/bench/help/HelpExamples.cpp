/*
 * Maps quantity names to functions that compute each value from the bench, its theory or its
 * estimators. Building the table runs none of them; a number is worked out when its function is
 * called. The theories of the three unit signals, the two single runs and the series of
 * experiments sit in function-local statics, so the first lookup pays for them and later ones
 * share the result. A second table holds, as text, the numbers a page may show unmarked. The
 * formatter renders a computed value with the decimals and separator of a shown string, so the two
 * can be compared as text.
 */
#include "HelpExamples.h"

#include "Bench.h"
#include "Estimator.h"
#include "Generator.h"
#include "NoiseLaws.h"
#include "SecondOrderTheory.h"
#include "Series.h"
#include "SeriesTheory.h"
#include "SetupRun.h"
#include "Spectrum.h"
#include "Theory.h"
#include "TheoryComponents.h"
#include "TheoryReport.h"
#include "ViewPlans.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace helptest {

namespace {

using TGenerators = std::array<TGenerator, 10>;

// Only element 0 becomes a harmonic; the other nine keep the default kind. The period is written
// to all ten, so the array carries one sampling period whichever element it is read from.
TGenerators harmonic(double amplitude, double frequency, double period = 0.005)
{
    TGenerators g {};
    g[0].Kind = gkHarmonic;
    g[0].Amplitude = amplitude;
    g[0].Frequency = frequency;
    for (TGenerator &each : g)
        each.SamplingPeriod = period;
    return g;
}

// The sampling period is left at the default of TGenerator here, unlike in harmonic(), so a caller
// that needs a certain period has to pass it on itself.
TGenerators noise(TGeneratorKind kind, double sigma)
{
    TGenerators g {};
    g[0].Kind = kind;
    g[0].Sigma = sigma;
    return g;
}

// The length is fixed at 50000 samples, the N the examples quote. Nothing is cached here: each
// call computes the theory anew.
TBenchTheory theoryOf(const TGenerators &g, double gain = 1.0)
{
    return ComputeBenchTheory(g, gain, 50000);
}

// Computed at the first call and kept until the program ends, so the returned reference stays
// valid and several table entries can share one computation.
const TBenchTheory &harmonicTheory()
{
    static const TBenchTheory theory = theoryOf(harmonic(1.0, 1.0));
    return theory;
}

const TBenchTheory &gaussTheory()
{
    static const TBenchTheory theory = theoryOf(noise(gkGaussNoise, 1.0));
    return theory;
}

const TBenchTheory &uniformTheory()
{
    static const TBenchTheory theory = theoryOf(noise(gkUniformNoise, 1.0));
    return theory;
}

// Samples per period of a harmonic, from the phase step its generator prepares.
double samplesPerPeriod(double frequency, double period)
{
    // Prepare() has to run before PhaseStep is read, since it is what sets the step. With a step
    // of 2π · 1.0 · 0.005 the quotient is 200 samples per period; at frequency 10 and period 0.01
    // it is 10.
    TGenerator g = harmonic(1.0, frequency, period)[0];
    g.Prepare();
    return 2.0 * 3.141592653589793 / g.PhaseStep;
}

// The highest frequency of the Welch estimate at sampling period T.
double highestFrequency(double period)
{
    // The sample values do not matter, only the size of the result and its frequency step, so
    // zeros will do.
    const std::vector<double> silent(8192, 0.0);
    const TWelchSpectrum s = EstimateSpectrum(silent.data(), 8192, 4096, period);
    // The first density stands at frequency zero, so the last one is size − 1 steps up. With 2049
    // densities and a step of 1 / (4096 · 0.005), that is 2048 steps, or 100.
    return (static_cast<double>(s.Density.size()) - 1.0) * s.FrequencyStep;
}

// The segments the level-window estimate sums before its earliest stop: the shortest leading
// run of samples inside the window after which the samples beyond it no longer count.
double earliestStop()
{
    // The stopping point is not reported by EstimatePdf, so it is found from outside: a signal is
    // built whose tail would spoil the result, and a binary search looks for the shortest clean
    // head that hides this tail.
    const int n = 50000;
    const auto stopsWithin = [n](int inside) {
        // The tail at 100 lies far outside a window of 0.1 around level 0, while the head lies
        // exactly on the level.
        std::vector<double> x(n, 100.0);
        std::fill(x.begin(), x.begin() + inside, 0.0);
        // With all the counted time inside the window the density is 1 / 0.1 = 10. Any time
        // counted outside lowers it, which is why the comparison is exact. The window comes before
        // the level in this call, the other way round from ExpectedPdf.
        return EstimatePdf(x.data(), n, 0.1, 0.0) == 10.0;
    };
    // Two samples are the fewest that bound a segment. The upper end is taken as passing without
    // being tested: if no shorter run passed, the search would end at 50000 and return 49999.
    int lo = 2;
    int hi = n;
    // Runs shorter than lo have failed and hi is taken to pass, which holds only if a longer head
    // never fails where a shorter one passes. The first probe is (2 + 50000) / 2 = 25001; if it
    // passes, hi becomes 25001, otherwise lo becomes 25002.
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (stopsWithin(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    // Converts samples to segments: lo samples in a row bound lo − 1 segments.
    return lo - 1;
}

// How much the СКО reading lies below the RMS value of the joined waveform, in per cent.
double divisorDeficit()
{
    // The reference value treats the waveform as straight lines between neighbouring samples and
    // integrates its square exactly, then compares the bench's own reading with it.
    TBench bench;
    bench.Generators = harmonic(1.0, 1.0);
    // Fills Realization and RmsValue, so it has to come before anything below reads them.
    bench.ComputeRealization(1.0);
    const int n = bench.ValidLength();
    double sum = 0.0;
    // Starts at 1 because each step looks back one sample; n samples give n − 1 segments, which is
    // also the divisor in the result. At least two samples are needed.
    for (int k = 1; k < n; ++k) {
        const double a = bench.Realization[k - 1];
        const double b = bench.Realization[k];
        // The mean of the square along a line from a to b. From 0 to 1 it gives 1/3; for a = b = 1
        // it gives 1.
        sum += (a * a + a * b + b * b) / 3.0;
    }
    // Positive when the reading is the smaller one: a reading of 0.99 against a waveform RMS of 1
    // gives 1 per cent.
    return (1.0 - bench.RmsValue / std::sqrt(sum / (n - 1))) * 100.0;
}

// Only generator 0 is switched to the given kind. The fixed seed makes the runs repeatable, which
// the quoted numbers depend on.
TSetup setupWith(TGeneratorKind kind, THistogramSettings histogram)
{
    TSetup setup;
    setup.Generators[0].Kind = kind;
    setup.Generators[0].Sigma = 1.0;
    setup.Histogram = histogram;
    setup.Seed = 1u;
    return setup;
}

// The uniform kind at σ = 1 mV, seed 1, with the histogram "Авто" and the uniform law.
const TTheoryReport &uniformRun()
{
    // The order matters: ApplySetup configures the bench and yields the inputs, the run fills the
    // realization, and only then can the histogram be planned from it and the report compare the
    // two with the theory.
    static const TTheoryReport report = [] {
        const TSetup setup = setupWith(gkUniformNoise, {0.1, true, hlUniform});
        TBench bench;
        const TBenchInputs inputs = ApplySetup(setup, bench);
        RunBenchOnce(bench, inputs, setup.Seed);
        const THistogramPlan plan = PlanHistogram(bench.Realization.data(), bench.ValidLength(),
                                                  bench.RmsValue, inputs.Histogram, 0.0);
        // The plan is a local of the lambda, so its address is good only until the lambda returns.
        return ComputeTheoryReport(bench, inputs.Gain, inputs.Level, inputs.Interval, &plan);
    }();
    return report;
}

const TRunReadings &batchRun()
{
    // The same path as uniformRun(), with default histogram settings. ApplySetup is an argument of
    // RunBenchOnce, so the bench is configured before the run begins. The bench itself is dropped
    // and only the readings are kept.
    static const TRunReadings readings = [] {
        const TSetup setup = setupWith(gkGaussNoise, {});
        TBench bench;
        return RunBenchOnce(bench, ApplySetup(setup, bench), setup.Seed);
    }();
    return readings;
}

// Keeps the measured series together with the expectations computed for the same bench and
// request.
struct TSeriesExample
{
    TSeriesResult Result;
    std::vector<TSeriesExpectation> Expectations;
};

// Gaussian noise of 1 mV: 200 experiments at every N, start value 1.
const TSeriesExample &seriesExample()
{
    // RunSeries has to come first, because the expectations are computed from its summaries.
    static const TSeriesExample example = [] {
        TBench bench;
        bench.Generators = noise(gkGaussNoise, 1.0);
        TSeriesRequest request;
        request.Runs = 200;
        request.Lengths.assign(std::begin(SeriesLengths), std::end(SeriesLengths));
        request.Start = 1;
        TSeriesExample made;
        made.Result = RunSeries(bench, request);
        made.Expectations = SeriesExpectations(bench, request, made.Result.Summaries);
        return made;
    }();
    return example;
}

// Looks the length up in the series, running it at the first call. A length the series does not
// contain gives a default-made summary instead of an error, so the names in the table have to use
// lengths from SeriesLengths.
const TSeriesSummary &seriesAt(int samples)
{
    for (const TSeriesSummary &summary : seriesExample().Result.Summaries) {
        if (summary.Samples == samples)
            return summary;
    }
    static const TSeriesSummary none;
    return none;
}

// The grid is planned from the expected reading, not from a run, so its numbers carry no random
// scatter.
THistogramGrid gaussGrid()
{
    THistogramSettings automatic;
    automatic.Auto = true;
    return PlanHistogramGrid(gaussTheory().RmsReading, automatic);
}

} // namespace

// The lambdas capture nothing and reach their data through the helpers above, so the order in
// which quantities are asked for does not change a value. Names have to be unique, since the hash
// keeps one entry per name.
const QHash<QString, std::function<double()>> &ExampleQuantities()
{
    static const QHash<QString, std::function<double()>> quantities = {
        // The bench and a harmonic signal of 1 mV at 1 kHz.
        {"harmonic.rms-reading", [] { return harmonicTheory().RmsReading; }},
        {"harmonic.sd", [] { return harmonicTheory().Moments.Sd; }},
        {"harmonic.ipv", [] { return harmonicTheory().ExpectedPdf(0.0, 0.1); }},
        {"harmonic.ipv3", [] { return harmonicTheory().ExpectedPdf(0.0, 0.1); }},
        // The arcsine law of a harmonic at an instant: its phase uniform over the period.
        {"harmonic.density0",
         [] {
             // Without a random phase the value at an instant is fixed; with it the law at one
             // instant gets a density.
             TGenerators g = harmonic(1.0, 1.0);
             g[0].RandomPhase = true;
             return theoryOf(g).SampleLaw.Density(0.0);
         }},
        {"harmonic.duration", [] { return PlanOscilloscope(50000, 0.005).Xmax; }},
        {"harmonic.periods", [] { return PlanOscilloscope(50000, 0.005).Xmax * 1.0; }},
        // The generators.
        {"sum.sd", [] { return std::sqrt(GaussKindMoments().Variance) * 1.66; }},
        {"gauss.factor", [] { return std::sqrt(GaussKindMoments().Variance); }},
        {"gauss.excess", [] { return gaussTheory().Moments.ExcessKurtosis; }},
        {"uniform.argument-sd", [] { return 1.275 * std::sqrt(GaussKindMoments().Variance); }},
        {"cdf.zero", [] { return ApproxNormalCdf(0.0); }},
        {"cdf.below-zero", [] { return ApproxNormalCdf(-1e-12); }},
        {"uniform.density-middle", [] { return uniformTheory().SampleLaw.Density(0.5); }},
        {"uniform.flat-density", [] { return 1.0 / (2.0 * UniformKindHalfWidth()); }},
        {"uniform.half-width", [] { return uniformTheory().ExpectedMax; }},
        {"uniform.sd", [] { return uniformTheory().Moments.Sd; }},
        {"uniform.excess", [] { return uniformTheory().Moments.ExcessKurtosis; }},
        {"uniform.rms-reading", [] { return uniformTheory().RmsReading; }},
        {"gauss-half.sd", [] { return theoryOf(noise(gkGaussNoise, 0.5)).Moments.Sd; }},
        {"gauss-half.variance",
         [] { return TheoreticalNoiseVariance(noise(gkGaussNoise, 0.5), 1.0); }},
        // The amplifier and the sampling.
        {"limit.coarse", [] { return highestFrequency(0.01); }},
        {"limit.default", [] { return highestFrequency(0.005); }},
        {"samples.coarse", [] { return samplesPerPeriod(10.0, 0.01); }},
        {"samples.default", [] { return samplesPerPeriod(1.0, 0.005); }},
        {"oscilloscope.opening", [] { return PlanOscilloscope(50000, 0.005).RangeXmax; }},
        {"gain.amplitude",
         [] { return std::abs(BenchTerms(harmonic(2.0, 1.0), 3.0).Lines[0].Phasor); }},
        {"gain.rms-reading", [] { return theoryOf(harmonic(2.0, 1.0), 3.0).RmsReading; }},
        {"gain.ipv", [] { return theoryOf(harmonic(2.0, 1.0), 3.0).ExpectedPdf(0.0, 0.1); }},
        {"gain.ipv-ratio",
         [] {
             // The arcsine density at zero is 1 / (πA). Gain 3 turns amplitude 2 into 6, so the
             // ratio comes out near 3.
             return theoryOf(harmonic(2.0, 1.0)).ExpectedPdf(0.0, 0.1)
                 / theoryOf(harmonic(2.0, 1.0), 3.0).ExpectedPdf(0.0, 0.1);
         }},
        // The СКО meter.
        {"rms.divisor-deficit", &divisorDeficit},
        {"rms.two-thirds", [] { return gaussTheory().RmsReading / gaussTheory().Moments.Sd; }},
        {"rms.compensation", [] { return gaussTheory().RmsReading / 1.0; }},
        {"gauss.sd", [] { return gaussTheory().Moments.Sd; }},
        {"gauss.rms-reading", [] { return gaussTheory().RmsReading; }},
        {"gauss.rms-reading-sd", [] { return gaussTheory().RmsReadingSd; }},
        // The ИПВ meter.
        {"ipv.earliest-stop", &earliestStop},
        {"ipv.silent",
         [] {
             const std::vector<double> zeros(50000, 0.0);
             return EstimatePdf(zeros.data(), 50000, 0.1, 0.0);
         }},
        {"gauss.density0", [] { return gaussTheory().SampleLaw.Density(0.0); }},
        {"gauss.ipv", [] { return gaussTheory().ExpectedPdf(0.0, 0.1); }},
        {"gauss.ipv-excess",
         [] {
             // The excess of the windowed value over the density at the level itself, in per cent:
             // 0.402 against 0.400 would be 0.5.
             return (gaussTheory().ExpectedPdf(0.0, 0.1) / gaussTheory().SampleLaw.Density(0.0)
                     - 1.0)
                 * 100.0;
         }},
        // The histogram.
        {"histogram.width", [] { return gaussGrid().BinWidth; }},
        {"histogram.bins", [] { return gaussGrid().BinCount; }},
        {"histogram.half-range", [] { return gaussGrid().R; }},
        {"histogram.p0", [] { return gaussTheory().ExpectedPdf(0.0, gaussGrid().EstimateWidth); }},
        {"histogram.normal-sigma",
         [] {
             // Solves the normal law's peak p0 = 1 / (σ√(2π)) for σ, with 2π rounded to 6.28 as on
             // the page. For p0 = 0.4 this gives 1 / (0.4 · 2.506) ≈ 0.998.
             const double p0 = gaussTheory().ExpectedPdf(0.0, gaussGrid().EstimateWidth);
             return 1.0 / (p0 * std::sqrt(6.28));
         }},
        // Theory and statistics: one run of the uniform kind.
        {"uniform-run.sd", [] { return uniformRun().Statistics.Sd; }},
        {"uniform-run.excess", [] { return uniformRun().Statistics.ExcessKurtosis; }},
        {"uniform-run.chi2", [] { return uniformRun().ChiSquare.Chi2; }},
        {"uniform-run.dof", [] { return uniformRun().ChiSquare.Dof; }},
        {"uniform-run.chi2-p", [] { return uniformRun().ChiSquare.P; }},
        {"uniform-run.ks-distance", [] { return uniformRun().Kolmogorov.Distance; }},
        {"uniform-run.ks-p", [] { return uniformRun().Kolmogorov.P; }},
        // The series.
        {"series.rms-sd-10000", [] { return seriesAt(10000).Rms.Sd; }},
        {"series.rms-sd-100000", [] { return seriesAt(100000).Rms.Sd; }},
        {"series.ipv-sd-25000", [] { return seriesAt(25000).Pdf.Sd; }},
        {"series.ipv-sd-50000", [] { return seriesAt(50000).Pdf.Sd; }},
        {"series.ipv-sd-100000", [] { return seriesAt(100000).Pdf.Sd; }},
        // Correlation and spectrum.
        {"spectrum.variance",
         [] { return TheoreticalNoiseVariance(noise(gkGaussNoise, 1.0), 1.0); }},
        {"spectrum.level",
         [] {
             // The bench is only configured, not run: the theory needs the generators and the
             // gain. The index 1000 is the same as in the decibel entry below, so both describe
             // one point of the spectrum.
             TBench bench;
             bench.Generators = noise(gkGaussNoise, 1.0);
             return TheoreticalSpectrum(BenchSecondOrderTheory(bench, 1.0), 4096, 0.005)[1000];
         }},
        {"spectrum.decibels",
         [] {
             TBench bench;
             bench.Generators = noise(gkGaussNoise, 1.0);
             return ToDecibels(
                 TheoreticalSpectrum(BenchSecondOrderTheory(bench, 1.0), 4096, 0.005)[1000]);
         }},
        {"spectrum.step",
         [] {
             const std::vector<double> silent(4096, 0.0);
             return EstimateSpectrum(silent.data(), 4096, 4096, 0.005).FrequencyStep;
         }},
        // Setup files and the batch mode.
        {"batch.rms-reading", [] { return batchRun().RmsValue; }},
        {"batch.ipv-reading", [] { return batchRun().PdfAtLevel; }},
        {"batch.rms-value", [] { return batchRun().RmsValue; }},
    };
    return quantities;
}

const QHash<QString, QStringList> &ExampleInputs()
{
    // The numbers are text with a decimal comma, so "0,5" and "0.5" would be different entries.
    static const QHash<QString, QStringList> inputs = {
        // Г1, 1 mV, 1 kHz, gain 1, N, T, level 0 and window 0.1; √2 and N − 1.
        {"bench", {"0", "1", "2", "50000", "0,005", "0,1"}},
        // The two settings of σ and the square of the smaller one.
        {"generators", {"1", "0,5", "0,25"}},
        // 2 mV at 1 kHz, gain 3, level 0 and window 0.1, T; √2.
        {"amplifier", {"0", "1", "2", "3", "0,005", "0,1"}},
        // σ = 1 mV, N; √(2/3).
        {"rms", {"1", "2", "3", "50000"}},
        // σ = 1 mV, level 0, window 0.1; the harmonic of 1 mV at 1 kHz.
        {"ipv", {"0", "1", "0,1"}},
        // σ = 1 mV, the level 0 of p₀ and the constant of the normal law's σ.
        {"histogram", {"0", "1", "6,28"}},
        // σ = 1 mV and the seed 1.
        {"theory", {"1"}},
        // σ = 1 mV, M = 200, the start value 1, the five N and the bound of 2 standard errors.
        {"series", {"1", "2", "200", "10000", "25000", "50000", "100000"}},
        // σ = 1 mV, T, τ ≠ 0, 2·σ²·T and the segment of 4096.
        {"secondorder", {"0", "1", "2", "0,005", "4096"}},
        // σ = 1 mV and the seed 1.
        {"files", {"1"}},
    };
    return inputs;
}

double SeriesLargestBias()
{
    // Starting from zero, an empty list of expectations gives 0. Absolute values let a negative
    // bias count as much as a positive one: −1.4 and 0.6 give 1.4.
    double largest = 0.0;
    for (const TSeriesExpectation &row : seriesExample().Expectations)
        largest = std::max({largest, std::fabs(row.RmsBias), std::fabs(row.PdfBias)});
    return largest;
}

// The string shown supplies the format only; its digits are not compared here.
QString FormatLike(const QString &shown, double value)
{
    // A period is used if one is present, otherwise a comma. The decimals are all characters after
    // it, so shown has to end with its last digit: "0,707" gives 5 − 1 − 1 = 3 decimals, while a
    // trailing unit would be counted too. With no separator the value is rounded to a whole
    // number.
    const QChar point = shown.contains(QLatin1Char('.')) ? QLatin1Char('.') : QLatin1Char(',');
    const qsizetype at = shown.indexOf(point);
    const int decimals = at < 0 ? 0 : static_cast<int>(shown.size() - at - 1);
    // The sign is left out here and added at the end. QString::number writes a period whatever the
    // locale, so one replacement is enough.
    QString text = QString::number(std::fabs(value), 'f', decimals);
    text.replace(QLatin1Char('.'), point);
    // Tested on the rounded text, not on the value: −0.0004 at three decimals becomes "0,000" and
    // must not get a minus sign.
    const bool zero = std::all_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char(',') || c == QLatin1Char('.');
    });
    // The hyphen is used only if the shown text starts with one; otherwise the typographic minus
    // U+2212 is written, also when the shown text has no sign, so a wrong sign shows up as a
    // difference.
    if (value < 0.0 && !zero)
        text.prepend(shown.startsWith(QLatin1Char('-')) ? QLatin1Char('-') : QChar(0x2212));
    return text;
}

} // namespace helptest
