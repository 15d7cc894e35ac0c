// Lab setups: the fresh-start defaults, the validation of every value against its field or
// list, the numbers a numeric field holds, and one run of a setup repeated from its seed.
#include "Bench.h"
#include "Random31.h"
#include "Reading.h"
#include "Setup.h"
#include "SetupRun.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

// Compares a default setup with a default bench field by field, so a default changed in one of the
// two and not in the other fails here.
TEST(Setup, DefaultsAreTheFreshStart)
{
    const TSetup setup;
    const TBench bench;
    for (std::size_t i = 0; i < setup.Generators.size(); ++i) {
        SCOPED_TRACE(i);
        const TGenerator &g = bench.Generators[i];
        const TGeneratorSetup &s = setup.Generators[i];
        EXPECT_EQ(s.Kind, g.Kind);
        EXPECT_EQ(s.Amplitude, g.Amplitude);
        EXPECT_EQ(s.Frequency, g.Frequency);
        EXPECT_EQ(s.InitialPhase, g.InitialPhase);
        EXPECT_EQ(s.RandomPhase, g.RandomPhase);
        EXPECT_EQ(s.Sigma, g.Sigma);
        // The setup holds one sampling period, while the bench keeps one in each generator, hence
        // the comparison inside the loop.
        EXPECT_EQ(setup.SamplingPeriod, g.SamplingPeriod);
    }
    EXPECT_EQ(setup.RealizationLength, bench.RealizationLength);
    EXPECT_EQ(setup.Gain, 1.0);
    EXPECT_EQ(setup.Level, 0.0);
    EXPECT_EQ(setup.Interval, 0.1);
    EXPECT_EQ(setup.RmsDecimals, 2);
    EXPECT_EQ(setup.IpvDecimals, 2);
    EXPECT_EQ(setup.Histogram, THistogramSettings());
    EXPECT_FALSE(setup.Seed.has_value());
    EXPECT_FALSE(setup.Results.has_value());
    // The defaults must pass the validation themselves: the fault test below starts from them and
    // counts on the changed value being the sole fault.
    EXPECT_EQ(FindSetupFault(setup), std::nullopt);
}

// Each row breaks one value of a default setup and expects the complete text: the path with a
// zero-based index, the value, then the allowed range or list. Most values have a range; samples
// and period have a list, so 20000 is refused although it lies between two allowed lengths.
TEST(Setup, FaultsNameThePathAndTheAllowedValues)
{
    struct Row
    {
        const char *name;
        std::function<void(TSetup &)> change;
        const char *fault;
    };
    const Row rows[] = {
        {"sigma above", [](TSetup &s) { s.Generators[3].Sigma = 12; },
         "generators[3].sigma_mV: 12 — допустимо от 0 до 10"},
        {"phase below", [](TSetup &s) { s.Generators[0].InitialPhase = -180.5; },
         "generators[0].initial_phase_deg: -180.5 — допустимо от -180 до 180"},
        {"amplitude negative", [](TSetup &s) { s.Generators[9].Amplitude = -1; },
         "generators[9].amplitude_mV: -1 — допустимо от 0 до 10"},
        {"frequency above", [](TSetup &s) { s.Generators[1].Frequency = 10.001; },
         "generators[1].frequency_kHz: 10.001 — допустимо от 0 до 10"},
        {"gain", [](TSetup &s) { s.Gain = 11; }, "gain: 11 — допустимо от 0 до 10"},
        {"level", [](TSetup &s) { s.Level = -100001; },
         "ipv.level_mV: -100001 — допустимо от -100000 до 100000"},
        {"interval", [](TSetup &s) { s.Interval = 0.0001; },
         "ipv.interval_mV: 0.0001 — допустимо от 0.001 до 10000"},
        {"decimals", [](TSetup &s) { s.IpvDecimals = 6; },
         "indicators.ipv_decimals: 6 — допустимо от 0 до 5, целое число"},
        {"samples", [](TSetup &s) { s.RealizationLength = 20000; },
         "model.samples: 20000 — допустимо 10000, 25000, 50000, 75000, 100000"},
        {"period", [](TSetup &s) { s.SamplingPeriod = 0.002; },
         "model.period_ms: 0.002 — допустимо 0.0005, 0.001, 0.005, 0.01"},
        {"bin width", [](TSetup &s) { s.Histogram.Width = 0.005; },
         "histogram.width_mV: 0.005 — допустимо от 0.01 до 100"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A new setup for each row keeps the previous row's wrong value from being reported again.
        TSetup setup;
        row.change(setup);
        EXPECT_EQ(FindSetupFault(setup), std::optional<std::string>(row.fault));
    }
}

// The ranges include their ends. Interval 0.001 passes here, while 0.0001 is refused in the test
// above.
TEST(Setup, LimitsThemselvesAreAllowed)
{
    TSetup setup;
    for (TGeneratorSetup &g : setup.Generators) {
        g.Amplitude = 10;
        g.Frequency = 10;
        g.InitialPhase = -180;
        g.Sigma = 10;
    }
    setup.Gain = 0;
    setup.Level = 100000;
    setup.Interval = 0.001;
    setup.RmsDecimals = 0;
    setup.IpvDecimals = 5;
    setup.RealizationLength = 100000;
    setup.SamplingPeriod = 0.0005;
    setup.Histogram.Width = 100;
    setup.Seed = MaxSeed;
    // One check covers all the limits set above; if it fails, the returned text names the path
    // that was refused.
    EXPECT_EQ(FindSetupFault(setup), std::nullopt);
}

// Names are checked in both directions, because a setup is both written and read by them. Matching
// is case-sensitive, and an unknown name gives nullopt instead of falling back to some kind.
TEST(Setup, NamesOfKindsAndLaws)
{
    const TGeneratorKind kinds[] = {gkOff, gkHarmonic, gkUniformNoise, gkGaussNoise};
    const char *kindNames[] = {"off", "harmonic", "uniform", "gauss"};
    // The count is written by hand here and in the loop over the laws: a new entry in the arrays
    // is not checked until the count is raised too.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(GeneratorKindName(kinds[i]), kindNames[i]);
        EXPECT_EQ(GeneratorKindFromName(kindNames[i]), kinds[i]);
    }
    EXPECT_EQ(GeneratorKindFromName("Harmonic"), std::nullopt);
    const HISTOGRAM_LAW laws[] = {hlHistogramOnly, hlNormal, hlUniform};
    const char *lawNames[] = {"none", "normal", "uniform"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(HistogramLawName(laws[i]), lawNames[i]);
        EXPECT_EQ(HistogramLawFromName(lawNames[i]), laws[i]);
    }
    EXPECT_EQ(HistogramLawFromName(""), std::nullopt);
}

TEST(Setup, FieldValueIsWhatTheFieldShowsAndHolds)
{
    struct Row
    {
        const char *name;
        double value;
        TFieldLimits limits;
        double held;
    };
    // Rounding can land exactly on a limit: -179.99999 has eight digits and becomes -180. In the
    // last row the double nearest to 1e-320 is about 9.99989e-321, as subnormals are coarse, so
    // six digits show that number and not 1e-320.
    const Row rows[] = {
        {"exact", 1.5, {0, 10}, 1.5},
        {"six digits", 3.14159265, {0, 10}, 3.14159},
        {"rounds up to the limit", 9.9999996, {0, 10}, 10},
        {"below the limit", -1, {0, 10}, 0},
        {"large level", 12345.678, {-100000, 100000}, 12345.7},
        {"small width", 0.0123456789, {0.001, 10000}, 0.0123457},
        {"negative phase", -179.99999, {-180, 180}, -180},
        {"subnormal", 1e-320, {0, 10}, static_cast<double>(9.99989e-321L)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The comparison is exact: the result must be the very double that the short decimal reads
        // as, not one a rounding step away.
        EXPECT_EQ(FieldValue(row.value, row.limits), row.held);
    }
}

// Unlike a field's value, this text loses nothing: reading it back must give the same double, even
// for 1/3, which six digits could not hold.
TEST(Setup, NumberTextsReadBack)
{
    for (const double v : {0.1, 1.0 / 3.0, 0.7070344899141531, 1e-300, 12.0, -180.5}) {
        const std::string text = ShortestNumberText(v);
        EXPECT_EQ(std::strtod(text.c_str(), nullptr), v) << text;
    }
    // Reading back alone would also accept 12.000, so the short form is pinned separately.
    EXPECT_EQ(ShortestNumberText(12.0), "12");
}

// Values from a setup go through the same six-digit rounding as typed ones, so 1.23456789 arrives
// as 1.23457 and a gain of 2.0000004 as 2.
TEST(SetupRun, AppliesEveryValueAsTheFieldsHoldIt)
{
    TSetup setup;
    // The braces follow the order of the fields: kind, amplitude, frequency, initial phase, random
    // phase, sigma. Swapping two of the doubles in the type would still compile and change the
    // meaning of these rows.
    setup.Generators[2] = {gkHarmonic, 1.23456789, 2.5, -45.000001, true, 0};
    setup.Generators[7] = {gkGaussNoise, 0, 0, 0, false, 0.3333333};
    setup.Gain = 2.0000004;
    setup.Level = 0.25;
    setup.Interval = 0.05;
    setup.RmsDecimals = 4;
    setup.IpvDecimals = 1;
    setup.RealizationLength = 25000;
    setup.SamplingPeriod = 0.001;
    setup.Histogram = {0.123456789, false, hlUniform};
    TBench bench;
    // The setup is split in two: generators, sampling period and length go into the bench, while
    // gain, level, interval, decimals and histogram settings come back as the inputs of a run.
    const TBenchInputs inputs = ApplySetup(setup, bench);
    const TGenerator &h = bench.Generators[2];
    EXPECT_EQ(h.Kind, gkHarmonic);
    EXPECT_EQ(h.Amplitude, 1.23457);
    EXPECT_EQ(h.Frequency, 2.5);
    EXPECT_EQ(h.InitialPhase, -45.0);
    EXPECT_TRUE(h.RandomPhase);
    EXPECT_EQ(bench.Generators[7].Sigma, 0.333333);
    // The period must reach the generators this setup leaves alone as well, so that all of them
    // share one time step.
    for (const TGenerator &g : bench.Generators)
        EXPECT_EQ(g.SamplingPeriod, 0.001);
    EXPECT_EQ(bench.RealizationLength, 25000);
    const TBenchInputs expected {2.0, 0.25, 0.05, 4, 1, {0.123457, false, hlUniform}};
    EXPECT_EQ(inputs, expected);
}

TEST(SetupRun, SameSeedSameRunOtherSeedOtherRun)
{
    TSetup setup;
    // A random phase and a noise are both used, so that both kinds of draw have to follow the
    // seed.
    setup.Generators[0] = {gkHarmonic, 1, 1, 0, true, 0};
    setup.Generators[1] = {gkUniformNoise, 0, 0, 0, false, 0.5};
    setup.RealizationLength = 10000;
    // Each run leaves its realization in its bench, so three benches are needed to compare the
    // three realizations afterwards.
    TBench first;
    TBench second;
    TBench other;
    const TBenchInputs inputs = ApplySetup(setup, first);
    ApplySetup(setup, second);
    ApplySetup(setup, other);
    const TRunReadings a = RunBenchOnce(first, inputs, 77u);
    // Draws in between do not matter: the run restarts the source from its seed.
    Random31();
    const TRunReadings b = RunBenchOnce(second, inputs, 77u);
    const TRunReadings c = RunBenchOnce(other, inputs, 78u);
    EXPECT_EQ(a, b);
    // Equality is exact, sample by sample; a tolerance would hide a draw taken in a different
    // order.
    EXPECT_EQ(first.Realization, second.Realization);
    EXPECT_NE(first.Realization, other.Realization);
    // The unrounded values are compared, since two different runs may well show the same text at
    // two decimals.
    EXPECT_NE(a.RmsValue, c.RmsValue);
    // The 2 is the default RmsDecimals, which this setup leaves unchanged.
    EXPECT_EQ(a.RmsReading, FormatReading(2, a.RmsValue));
}
