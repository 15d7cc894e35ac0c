// The bench run: the realization as gain × sum in the generators' draw order, the СКО rule
// with its 3·N divisor, the ИПВ reading, and the reading text under any locale.
#include "Bench.h"
#include "Estimator.h"
#include "Random31.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

namespace {

void setHarmonic(TGenerator &g, double amplitude, double frequency)
{
    g.Kind = gkHarmonic;
    g.Amplitude = amplitude;
    g.Frequency = frequency;
}

} // namespace

TEST(Bench, StartsEmpty)
{
    const TBench bench;
    ASSERT_EQ(bench.Realization.size(), static_cast<std::size_t>(RealizationCapacity));
    for (const double x : bench.Realization)
        ASSERT_EQ(x, 0.0);
    EXPECT_EQ(bench.RealizationLength, 50000);
    EXPECT_EQ(bench.RmsValue, 0.0);
    EXPECT_EQ(bench.PdfAtLevel, 0.0);
    EXPECT_EQ(bench.LawSigma, 0.0);
    for (const TGenerator &g : bench.Generators)
        EXPECT_EQ(g.Kind, gkOff);
}

TEST(Bench, SilentRunsReadZeroAndTen)
{
    struct Row { const char *name; bool harmonic; double gain; };
    const Row rows[] = {{"all off", false, 1.0}, {"gain 0", true, 0.0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TBench bench;
        if (row.harmonic)
            setHarmonic(bench.Generators[4], 3.0, 1.0);
        bench.ComputeRealization(row.gain);
        for (int i = 0; i < bench.RealizationLength; ++i)
            ASSERT_EQ(bench.Realization[i], 0.0);
        EXPECT_EQ(FormatReading(2, bench.RmsValue), "0,00");
        EXPECT_EQ(bench.EstimateAtLevel(0.0, 0.1), 10.0);
        EXPECT_EQ(bench.PdfAtLevel, 10.0);
        EXPECT_EQ(FormatReading(2, bench.PdfAtLevel), "10,00");
    }
}

TEST(Bench, HarmonicReadings)
{
    TBench single;
    setHarmonic(single.Generators[0], 1.0, 1.0);
    single.ComputeRealization(1.0);
    EXPECT_NEAR(single.RmsValue, 0.70703, 5e-6);
    EXPECT_EQ(FormatReading(2, single.RmsValue), "0,71");

    TBench doubled;
    setHarmonic(doubled.Generators[0], 1.0, 1.0);
    doubled.ComputeRealization(2.0);
    for (int i = 0; i < doubled.RealizationLength; ++i)
        ASSERT_EQ(doubled.Realization[i], 2.0 * single.Realization[i]);
    EXPECT_EQ(doubled.RmsValue, 2.0 * single.RmsValue);

    // Harmonics without a random phase repeat exactly from run to run.
    const std::vector<double> first = single.Realization;
    const double rms = single.RmsValue;
    single.ComputeRealization(1.0);
    EXPECT_EQ(single.Realization, first);
    EXPECT_EQ(single.RmsValue, rms);
}

TEST(Bench, RealizationAndRmsRule)
{
    TBench bench;
    bench.RealizationLength = 10000;
    bench.Generators[0].Kind = gkGaussNoise;
    bench.Generators[0].Sigma = 2.0;
    bench.Generators[1].RandomPhase = true;
    setHarmonic(bench.Generators[1], 1.5, 3.0);
    bench.Generators[2].Kind = gkUniformNoise;
    bench.Generators[2].Sigma = 0.7;
    bench.Generators[9].RandomPhase = true; // off, yet draws its phase
    const double gain = 1.7;
    SeedRandom31(42);
    bench.ComputeRealization(gain);

    // The same draws in the order of the run: the phase draws of Г1…Г10, then per
    // instant 50 draws for each noise generator, Г1 before Г3.
    std::array<TGenerator, 10> generators = bench.Generators;
    SeedRandom31(42);
    for (TGenerator &g : generators)
        g.Prepare();
    double expectedRms = 0.0;
    for (int i = 0; i < bench.RealizationLength; ++i) {
        double x = 0.0;
        for (TGenerator &g : generators)
            x = g.NextSample() + x;
        x = x * gain;
        ASSERT_EQ(bench.Realization[i], x) << i;
        if (i > 0) {
            const double a = bench.Realization[i - 1];
            expectedRms += a * a + a * x + x * x;
        }
    }
    EXPECT_EQ(bench.RmsValue, std::sqrt(expectedRms / (3.0 * 10000)));
    EXPECT_EQ(bench.Realization[10000], 0.0); // beyond N nothing is written

    // A second run of noise draws anew.
    const double first = bench.Realization[0];
    bench.ComputeRealization(gain);
    EXPECT_NE(bench.Realization[0], first);
}

TEST(Bench, RmsReadingOfOneNoiseGeneratorIsNearSigma)
{
    for (const TGeneratorKind kind : {gkGaussNoise, gkUniformNoise}) {
        SCOPED_TRACE(kind);
        TBench bench;
        bench.RealizationLength = 100000;
        bench.Generators[3].Kind = kind;
        bench.Generators[3].Sigma = 5.0;
        SeedRandom31(77);
        bench.ComputeRealization(1.0);
        EXPECT_NEAR(bench.RmsValue / 5.0, 1.0, 0.012);
    }
}

TEST(Bench, EstimateAtLevelUsesTheValidSamples)
{
    TBench bench;
    bench.RealizationLength = 10000;
    setHarmonic(bench.Generators[0], 1.0, 1.0);
    bench.ComputeRealization(1.0);
    const double expected = EstimatePdf(bench.Realization.data(), 10000, 0.2, 0.5);
    EXPECT_EQ(bench.EstimateAtLevel(0.5, 0.2), expected);
    EXPECT_EQ(bench.PdfAtLevel, expected);
}

TEST(Bench, LengthBeyondTheBufferIsKeptInside)
{
    TBench bench;
    bench.RealizationLength = 2 * RealizationCapacity;
    setHarmonic(bench.Generators[0], 1.0, 1.0);
    bench.ComputeRealization(1.0);
    EXPECT_EQ(bench.ValidLength(), RealizationCapacity);
    EXPECT_EQ(bench.Realization.size(), static_cast<std::size_t>(RealizationCapacity));
    EXPECT_GT(bench.EstimateAtLevel(0.0, 0.1), 0.0);
}

TEST(Bench, SetSamplingPeriodReachesAllTen)
{
    TBench bench;
    bench.SetSamplingPeriod(0.0005);
    for (const TGenerator &g : bench.Generators)
        EXPECT_EQ(g.SamplingPeriod, 0.0005);
}

namespace {

struct ReadingRow { int decimals; double value; const char *text; };

const ReadingRow ReadingRows[] = {
    {0, 0.9, "1"}, {0, 12.0, "12"}, {1, 0.25, "0,2"}, {2, 0.70703, "0,71"},
    {2, 10.0, "10,00"}, {3, -2.5, "-2,500"}, {4, 0.00005, "0,0001"},
    {5, 1.0 / 3.0, "0,33333"}, {5, 1234.5, "1234,50000"}, {7, 1e-7, "0,0000001"},
    {8, 12345.678, "1,234568e+04"}, {-1, 0.5, "5,000000e-01"},
};

void checkReadings()
{
    for (const ReadingRow &row : ReadingRows) {
        SCOPED_TRACE(testing::Message() << row.decimals << " " << row.value);
        EXPECT_EQ(FormatReading(row.decimals, row.value), row.text);
    }
}

} // namespace

TEST(FormatReading, DecimalsAndComma)
{
    checkReadings();
}

TEST(FormatReading, SameUnderACommaLocale)
{
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "ru_RU.UTF-8") == nullptr)
        GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.2f", 0.5);
    const std::string printedText = printed;
    checkReadings();
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(printedText, "0,50"); // the locale really does change printf
}
