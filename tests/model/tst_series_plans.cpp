// The numbers of the series' views and its CSV table: the histogram of the readings (area 1,
// the highest reading in the last bar, readings that do not scatter), the SD × √N curve and
// the text of the table, and the theory beside the means.
#include "SeriesPlans.h"
#include "SeriesTable.h"
#include "SeriesTheory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numeric>
#include <string>

namespace {

double area(const TReadingHistogram &plan)
{
    return std::accumulate(plan.Bins.begin(), plan.Bins.end(), 0.0) * plan.BinWidth;
}

} // namespace

TEST(SeriesPlans, ReadingHistogram)
{
    std::vector<double> hundred;
    for (int i = 0; i < 100; ++i)
        hundred.push_back(0.5 + 0.01 * i);
    struct Row
    {
        const char *name;
        std::vector<double> readings;
        int bins;
    };
    const Row rows[] = {
        {"a hundred readings", hundred, 10},
        {"few readings: five bars at least", {1.0, 2.0, 4.0}, 5},
        {"no scatter: three narrow bars", {0.70703, 0.70703, 0.70703}, 3},
        {"all zero", {0.0, 0.0}, 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TReadingHistogram plan = PlanReadingHistogram(row.readings);
        ASSERT_EQ(plan.BinCount, row.bins);
        ASSERT_EQ(plan.Bins.size(), static_cast<std::size_t>(row.bins));
        EXPECT_NEAR(area(plan), 1.0, 1e-12);
        EXPECT_EQ(plan.Mean, SampleStats(row.readings).Mean);
        EXPECT_EQ(plan.Peak, *std::max_element(plan.Bins.begin(), plan.Bins.end()));
        EXPECT_GT(plan.BinWidth, 0.0);
        // Every reading lies within the bars.
        const double left = plan.Lo - 0.5 * plan.BinWidth;
        const double right = left + plan.BinCount * plan.BinWidth;
        for (double v : row.readings) {
            EXPECT_GE(v, left);
            EXPECT_LE(v, right * (1 + 1e-15) + 1e-15);
        }
    }
    const TReadingHistogram flat = PlanReadingHistogram({0.70703, 0.70703, 0.70703});
    EXPECT_EQ(flat.Bins[0], 0.0);
    EXPECT_EQ(flat.Bins[2], 0.0);
    EXPECT_NEAR(flat.Lo + flat.BinWidth, 0.70703, 1e-15);
    // The highest reading belongs to the last bar.
    const TReadingHistogram few = PlanReadingHistogram({1.0, 2.0, 4.0});
    EXPECT_GT(few.Bins[4], 0.0);
    EXPECT_EQ(PlanReadingHistogram({}), TReadingHistogram());
}

TEST(SeriesPlans, ScatterCurve)
{
    const std::vector<TSeriesSummary> summaries = {
        {25000, 10, {1.0, 0.02, 0.0}, {0.4, 0.004, 0.0}},
        {10000, 10, {1.0, 0.03, 0.0}, {0.4, 0.006, 0.0}},
        {50000, 1, {1.0, 0.0, 0.0}, {0.4, 0.0, 0.0}},
    };
    const TScatterCurve rms = PlanScatterCurve(summaries, srRms);
    // Ordered by N; a count with a single run has no deviation and is left out.
    EXPECT_EQ(rms.Samples, (std::vector<double> {10000, 25000}));
    EXPECT_EQ(rms.Values, (std::vector<double> {0.03 * 100.0, 0.02 * std::sqrt(25000.0)}));
    const TScatterCurve pdf = PlanScatterCurve(summaries, srPdf);
    EXPECT_EQ(pdf.Values[0], 0.006 * 100.0);

    struct Row
    {
        const char *name;
        double n;
        double value;
    };
    const Row rows[] = {
        {"before the first point", 5000, rms.Values[0]},
        {"first point", 10000, rms.Values[0]},
        {"half way", 17500, 0.5 * (rms.Values[0] + rms.Values[1])},
        {"last point", 25000, rms.Values[1]},
        {"beyond the last", 100000, rms.Values[1]},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(rms.ValueAt(row.n), row.value, 1e-15);
    }
    EXPECT_EQ(TScatterCurve().ValueAt(1.0), 0.0);
}

TEST(SeriesTable, CsvText)
{
    TSeriesResult result;
    result.Experiments = {
        {0, 10000, 18446744073709551615u, 0, 0.1, 10.0},
        {1, 10000, 18446744073709551615u, 1, 1.0 / 3.0, 1e-300},
    };
    EXPECT_EQ(SeriesCsvText(result),
              "index,samples,start,stream,rms_mV,ipv_per_mV\n"
              "0,10000,18446744073709551615,0,0.10000000000000001,10\n"
              "1,10000,18446744073709551615,1,0.33333333333333331,1e-300\n");
    EXPECT_EQ(SeriesCsvText(TSeriesResult()), std::string(SeriesCsvHeader) + "\n");
    for (double v : {0.1, 2.0 / 3.0, 123456789.125, 5e-324})
        EXPECT_EQ(std::strtod(SeriesNumberText(v).c_str(), nullptr), v);
}

TEST(SeriesTheory, BiasInStandardErrors)
{
    struct Row
    {
        const char *name;
        double mean, expected, se, bias;
    };
    const Row rows[] = {
        {"above", 1.02, 1.0, 0.01, 2.0},
        {"below", 0.99, 1.0, 0.005, -2.0},
        {"no scatter, same mean", 0.7, 0.7, 0.0, 0.0},
        {"no scatter, higher mean", 0.8, 0.7, 0.0, std::numeric_limits<double>::infinity()},
        {"no scatter, lower mean", 0.6, 0.7, 0.0, -std::numeric_limits<double>::infinity()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const double bias = BiasInStandardErrors(row.mean, row.expected, row.se);
        if (std::isinf(row.bias))
            EXPECT_EQ(bias, row.bias);
        else
            EXPECT_NEAR(bias, row.bias, 1e-12);
    }
}

// Gaussian noise: the means of both readings lie within a few standard errors of the theory.
TEST(SeriesTheory, GaussianMeansAgreeWithTheTheory)
{
    TBench bench;
    bench.Generators[2].Kind = gkGaussNoise;
    bench.Generators[2].Sigma = 2.0;
    TSeriesRequest request;
    request.Runs = 40;
    request.Lengths = {10000, 50000};
    request.Start = 5;
    request.Level = 1.0;
    const TSeriesResult series = RunSeries(bench, request);
    const std::vector<TSeriesExpectation> rows
        = SeriesExpectations(bench, request, series.Summaries);
    ASSERT_EQ(rows.size(), 2u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TSeriesExpectation &row = rows[i];
        SCOPED_TRACE(row.Samples);
        EXPECT_GT(row.Rms, 0.0);
        EXPECT_GT(row.Pdf, 0.0);
        EXPECT_LT(std::fabs(row.RmsBias), 4.0);
        EXPECT_LT(std::fabs(row.PdfBias), 4.0);
        // The spread of 40 readings against the expected one, within the uncertainty of 40
        // runs (and of the runs the ИПВ one is estimated from).
        EXPECT_NEAR(series.Summaries[i].Rms.Sd / row.RmsSd, 1.0, 0.45);
        EXPECT_NEAR(series.Summaries[i].Pdf.Sd / row.PdfSd, 1.0, 0.6);
        EXPECT_TRUE(row.PdfSdIsEstimate);
    }
    EXPECT_EQ(rows[1].Samples, 50000);
}
