// The series of experiments: the same table whatever the number of threads, experiment k equal
// to a single run with its engine, a cancel that keeps a consistent partial table, the scatter
// of the readings, and an interactive bench and engine that a series leaves alone.
#include "Bench.h"
#include "Random31.h"
#include "Series.h"

#include <gtest/gtest.h>

#include <oneapi/tbb/info.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <thread>
#include <vector>

namespace {

void setGauss(TGenerator &g, double sigma)
{
    g.Kind = gkGaussNoise;
    g.Sigma = sigma;
}

// A bench of every kind: a harmonic with random phase, both noise kinds and a plain harmonic.
TBench mixedBench()
{
    TBench bench;
    TGenerator &g1 = bench.Generators[0];
    g1.Kind = gkHarmonic;
    g1.Amplitude = 1.5;
    g1.Frequency = 2.0;
    g1.RandomPhase = true;
    setGauss(bench.Generators[3], 0.7);
    bench.Generators[6].Kind = gkUniformNoise;
    bench.Generators[6].Sigma = 0.4;
    TGenerator &g10 = bench.Generators[9];
    g10.Kind = gkHarmonic;
    g10.Amplitude = 0.5;
    g10.Frequency = 0.25;
    g10.InitialPhase = 30.0;
    return bench;
}

TSeriesRequest request(int runs, std::vector<int> lengths, std::uint64_t start)
{
    TSeriesRequest r;
    r.Runs = runs;
    r.Lengths = std::move(lengths);
    r.Start = start;
    r.Gain = 1.3;
    r.Level = 0.2;
    r.Interval = 0.1;
    return r;
}

void expectConsistent(const TSeriesResult &result, const TSeriesRequest &r)
{
    for (std::size_t i = 0; i < result.Experiments.size(); ++i) {
        const TExperiment &e = result.Experiments[i];
        EXPECT_EQ(e.Start, r.Start);
        EXPECT_LT(e.Index, r.Runs);
        if (i > 0) {
            const TExperiment &before = result.Experiments[i - 1];
            EXPECT_TRUE(e.Stream > before.Stream) << "ordered by stream at " << i;
        }
    }
    EXPECT_EQ(result.Summaries, SummarizeSeries(result.Experiments));
    int counted = 0;
    for (const TSeriesSummary &s : result.Summaries)
        counted += s.Runs;
    EXPECT_EQ(counted, static_cast<int>(result.Experiments.size()));
}

} // namespace

TEST(Series, SampleStatistics)
{
    struct Row
    {
        const char *name;
        std::vector<double> values;
        TSampleStats expected;
    };
    const Row rows[] = {
        {"empty", {}, {0.0, 0.0, 0.0}},
        {"one reading", {2.5}, {2.5, 0.0, 0.0}},
        {"equal readings", {0.7, 0.7, 0.7}, {0.7, 0.0, 0.0}},
        {"four readings",
         {1.0, 2.0, 3.0, 4.0},
         {2.5, std::sqrt(5.0 / 3.0), std::sqrt(5.0 / 3.0) / 2.0}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(SampleStats(row.values), row.expected);
    }
}

TEST(Series, StreamsAndTotals)
{
    TSeriesRequest r = request(100, {10000, 25000, 50000}, 7);
    EXPECT_EQ(SeriesTotal(r), 300);
    EXPECT_EQ(SeriesStream(r, 0, 0), 0u);
    EXPECT_EQ(SeriesStream(r, 0, 99), 99u);
    EXPECT_EQ(SeriesStream(r, 2, 5), 205u);
    r.Runs = 0;
    EXPECT_EQ(SeriesTotal(r), 0);
    EXPECT_EQ(RunSeries(TBench(), r), TSeriesResult());
    r.Threads = 3;
    EXPECT_EQ(SeriesThreads(r), 3);
    r.Threads = 0;
    EXPECT_EQ(SeriesThreads(r), tbb::info::default_concurrency());
}

// The table depends on the start value only: 1, 2 and every core give it bit for bit.
TEST(Series, SameTableOnAnyNumberOfThreads)
{
    const TBench bench = mixedBench();
    TSeriesRequest r = request(12, {10000, 25000}, 20261222);
    r.Threads = 1;
    const TSeriesResult one = RunSeries(bench, r);
    ASSERT_EQ(one.Experiments.size(), 24u);
    EXPECT_FALSE(one.Cancelled);
    ASSERT_EQ(one.Summaries.size(), 2u);
    EXPECT_EQ(one.Summaries[0].Samples, 10000);
    EXPECT_EQ(one.Summaries[1].Samples, 25000);
    EXPECT_EQ(one.Summaries[1].Runs, 12);
    expectConsistent(one, r);
    for (int threads : {2, 0}) {
        SCOPED_TRACE(threads);
        r.Threads = threads;
        EXPECT_EQ(RunSeries(bench, r), one);
    }
    r.Start += 1;
    EXPECT_NE(RunSeries(bench, r).Experiments, one.Experiments);
}

// Experiment k at the j-th sample count is the bench's own run with pcg32(start, j·M + k).
TEST(Series, ExperimentIsASingleRunWithItsEngine)
{
    const TBench bench = mixedBench();
    const TSeriesRequest r = request(10, {10000, 50000}, 99);
    const TSeriesResult series = RunSeries(bench, r);
    ASSERT_EQ(series.Experiments.size(), 20u);
    struct Row
    {
        const char *name;
        int lengthIndex;
        int index;
    };
    const Row rows[] = {{"first", 0, 0}, {"last of N 10000", 0, 9}, {"N 50000, k 3", 1, 3}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TBench single = bench;
        single.RealizationLength = r.Lengths[row.lengthIndex];
        pcg32 engine(r.Start, static_cast<std::uint64_t>(row.lengthIndex * r.Runs + row.index));
        single.ComputeRealization(r.Gain, engine);
        single.EstimateAtLevel(r.Level, r.Interval);
        const TExperiment &e = series.Experiments[row.lengthIndex * r.Runs + row.index];
        EXPECT_EQ(e.Index, row.index);
        EXPECT_EQ(e.Samples, single.RealizationLength);
        EXPECT_EQ(e.Stream, static_cast<std::uint64_t>(row.lengthIndex * r.Runs + row.index));
        EXPECT_EQ(e.RmsValue, single.RmsValue);
        EXPECT_EQ(e.PdfAtLevel, single.PdfAtLevel);
    }
}

TEST(Series, LeavesTheInteractiveBenchAndEngineAlone)
{
    SeedRandom31(5);
    TBench bench = mixedBench();
    bench.ComputeRealization(1.0);
    bench.EstimateAtLevel(0.0, 0.1);
    const TBench before = bench;
    const pcg32 engineBefore = Random31Engine;
    RunSeries(bench, request(10, {10000}, 1));
    EXPECT_TRUE(Random31Engine == engineBefore);
    EXPECT_EQ(bench.Realization, before.Realization);
    EXPECT_EQ(bench.RmsValue, before.RmsValue);
    EXPECT_EQ(bench.PdfAtLevel, before.PdfAtLevel);
    EXPECT_EQ(bench.RealizationLength, before.RealizationLength);
}

// A cancel keeps the experiments that finished, each as the whole series would have it.
TEST(Series, CancelKeepsAConsistentPartialTable)
{
    TBench bench;
    setGauss(bench.Generators[0], 1.0);
    // Far more work than the wait below: the cancel always comes before the end.
    TSeriesRequest r = request(SeriesMaxRuns, {10000}, 3);
    r.Threads = 2;
    TSeriesControl control;
    std::thread canceller([&control] {
        while (control.Done.load() < 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        control.Cancel = true;
    });
    const TSeriesResult partial = RunSeries(bench, r, &control);
    canceller.join();
    EXPECT_TRUE(partial.Cancelled);
    EXPECT_GE(partial.Experiments.size(), 3u);
    EXPECT_EQ(control.Done.load(), static_cast<int>(partial.Experiments.size()));
    expectConsistent(partial, r);
    ASSERT_EQ(partial.Summaries.size(), 1u);
    for (const TExperiment &e : partial.Experiments) {
        SCOPED_TRACE(e.Index);
        TBench single = bench;
        EXPECT_EQ(RunExperiment(single, r, 0, e.Index), e);
    }

    TSeriesControl cancelled;
    cancelled.Cancel = true;
    const TSeriesResult none = RunSeries(bench, r, &cancelled);
    EXPECT_TRUE(none.Cancelled);
    EXPECT_TRUE(none.Experiments.empty());
    EXPECT_TRUE(none.Summaries.empty());
}

// A 1 mV, 1 kHz harmonic sampled every 0.005 ms over 50000 samples reads 0.70703 every time.
TEST(Series, HarmonicMeanReading)
{
    TBench bench;
    TGenerator &g1 = bench.Generators[0];
    g1.Kind = gkHarmonic;
    g1.Amplitude = 1.0;
    g1.Frequency = 1.0;
    TSeriesRequest r = request(10, {50000}, 11);
    r.Gain = 1.0;
    const TSeriesResult series = RunSeries(bench, r);
    ASSERT_EQ(series.Summaries.size(), 1u);
    const TSeriesSummary &s = series.Summaries[0];
    EXPECT_NEAR(s.Rms.Mean, 0.70703, 5e-6);
    EXPECT_EQ(s.Rms.Sd, 0.0);
    EXPECT_EQ(s.Pdf.Sd, 0.0);
}

// Gaussian noise: the СКО readings scatter as 1/√N over the five sample counts. The ИПВ
// estimate stops summing at its first converged checkpoint (45000 segments for this signal),
// so its scatter falls as 1/√(segments summed): like 1/√N up to 25000, then no further.
TEST(Series, ScatterOfGaussianReadingsFallsAsOneOverRootN)
{
    TBench bench;
    setGauss(bench.Generators[0], 1.0);
    TSeriesRequest r = request(200, {std::begin(SeriesLengths), std::end(SeriesLengths)}, 42);
    r.Gain = 1.0;
    r.Level = 0.0;
    const TSeriesResult series = RunSeries(bench, r);
    ASSERT_EQ(series.Summaries.size(), 5u);
    // The relative standard error of a standard deviation from M readings is 1/√(2(M − 1));
    // a ratio of two of them is allowed three times its own error.
    const double tolerance = 3.0 * std::sqrt(2.0) / std::sqrt(2.0 * (r.Runs - 1));
    const TSeriesSummary &first = series.Summaries[0];
    const double rmsFirst = first.Rms.Sd * std::sqrt(first.Samples);
    const double pdfFirst = first.Pdf.Sd * std::sqrt(first.Samples - 1.0);
    for (const TSeriesSummary &s : series.Summaries) {
        SCOPED_TRACE(s.Samples);
        EXPECT_EQ(s.Runs, r.Runs);
        EXPECT_NEAR(s.Rms.Sd * std::sqrt(s.Samples) / rmsFirst, 1.0, tolerance);
        const double summed = std::min(s.Samples - 1.0, 45000.0);
        EXPECT_NEAR(s.Pdf.Sd * std::sqrt(summed) / pdfFirst, 1.0, tolerance);
        EXPECT_NEAR(s.Pdf.Se, s.Pdf.Sd / std::sqrt(r.Runs), 1e-15);
    }
    // Scaled by √N instead, the ИПВ scatter at 100000 samples is far off the flat line.
    const TSeriesSummary &last = series.Summaries[4];
    EXPECT_GT(last.Pdf.Sd * std::sqrt(last.Samples) / pdfFirst, 1.0 + tolerance);
}

// The spread a series leaves for a report: one per sample count with two experiments or more,
// and it matches a run only of the very set-up it was found on.
TEST(Series, SpreadsBelongToTheirSetUp)
{
    TBench bench = mixedBench();
    TSeriesRequest r = request(12, {10000, 25000}, 5);
    r.Gain = 2.0;
    r.Level = 0.5;
    r.Interval = 0.2;
    TSeriesResult result = RunSeries(bench, r);
    result.Summaries.push_back({50000, 1, {}, {}});
    const std::vector<TSeriesSpread> spreads = SeriesSpreads(bench, r, result);
    ASSERT_EQ(spreads.size(), 2u);
    EXPECT_EQ(spreads[1].Samples, 25000);
    EXPECT_EQ(spreads[1].Runs, 12);
    EXPECT_EQ(spreads[1].RmsSd, result.Summaries[1].Rms.Sd);
    EXPECT_EQ(spreads[1].PdfSd, result.Summaries[1].Pdf.Sd);

    const TSeriesSpread &s = spreads[0];
    EXPECT_TRUE(s.Matches(bench.Generators, 2.0, 0.5, 0.2, 10000));
    const struct
    {
        const char *name;
        void (*change)(std::array<TGenerator, 10> &, double &, double &, double &, int &);
    } changes[] = {
        {"gain", [](auto &, double &gain, double &, double &, int &) { gain = 2.5; }},
        {"level", [](auto &, double &, double &level, double &, int &) { level = 0.0; }},
        {"window", [](auto &, double &, double &, double &window, int &) { window = 0.1; }},
        {"N", [](auto &, double &, double &, double &, int &n) { n = 25000; }},
        {"a sigma", [](auto &g, double &, double &, double &, int &) { g[1].Sigma += 0.1; }},
        {"a kind", [](auto &g, double &, double &, double &, int &) { g[9].Kind = gkGaussNoise; }},
        {"a phase", [](auto &g, double &, double &, double &, int &) { g[0].RandomPhase ^= true; }},
        {"T", [](auto &g, double &, double &, double &, int &) { g[3].SamplingPeriod = 0.01; }},
    };
    for (const auto &row : changes) {
        SCOPED_TRACE(row.name);
        std::array<TGenerator, 10> generators = bench.Generators;
        double gain = 2.0, level = 0.5, window = 0.2;
        int n = 10000;
        row.change(generators, gain, level, window, n);
        EXPECT_FALSE(s.Matches(generators, gain, level, window, n));
    }
}
