// The check of returned work: a file whose readings came from its own run matches bit for bit
// (the first run of a seed, and a run after others continued the source), one edited by a
// digit does not, the variant's bench is compared field by field, and the readings' bands.
#include "Bench.h"
#include "Random31.h"
#include "SetupRun.h"
#include "WorkCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

TSetup studentSetup()
{
    TSetup setup;
    setup.Title = "Работа, вариант 4";
    setup.Generators[0].Kind = gkHarmonic;
    setup.Generators[0].Amplitude = 1.5;
    setup.Generators[0].Frequency = 2.0;
    setup.Generators[0].RandomPhase = true;
    setup.Generators[1].Kind = gkUniformNoise;
    setup.Generators[1].Sigma = 0.7;
    setup.RealizationLength = 25000;
    return setup;
}

// What the window saves after its run: the readings of the run from seed, draws skipped.
TSetupResults measured(const TSetup &setup, std::uint32_t seed, std::uint64_t draws)
{
    auto bench = std::make_unique<TBench>();
    const TBenchInputs inputs = ApplySetup(setup, *bench);
    const TRunReadings r = RunBenchOnce(*bench, inputs, seed, draws);
    return TSetupResults {r.RmsValue, r.RmsReading, r.PdfAtLevel, r.IpvReading, seed, draws};
}

const TReadingExpectations Anything {1.0, 0.1, 0.3, 0.01};

} // namespace

TEST(WorkCheck, GenuineReadingsMatchAndEditedOnesDoNot)
{
    TSetup setup = studentSetup();
    setup.Seed = 31;
    // A file of the first run of its seed, saved without the draws: checked as that run.
    TSetupResults first = measured(setup, 31, 0);
    first.StartSeed.reset();
    first.DrawsBefore.reset();
    setup.Results = first;
    TWorkCheck check = CheckReturnedWork(setup, Anything);
    EXPECT_EQ(check.Genuine, TGenuineness::gnMatches);
    EXPECT_FALSE(check.DrawsRecorded);

    const struct
    {
        const char *name;
        void (*edit)(TSetupResults &);
    } edits[] = {
        {"text one digit up",
         [](TSetupResults &r) { r.RmsReading.back() = r.RmsReading.back() == '9' ? '8' : '9'; }},
        {"number one ulp up",
         [](TSetupResults &r) {
             r.PdfAtLevel = std::nextafter(r.PdfAtLevel, std::numeric_limits<double>::infinity());
         }},
        {"number and text of another run",
         [](TSetupResults &r) {
             r.RmsValue *= 1.01;
             r.RmsReading = "1,00";
         }},
    };
    for (const auto &row : edits) {
        SCOPED_TRACE(row.name);
        TSetup edited = setup;
        row.edit(*edited.Results);
        EXPECT_EQ(CheckReturnedWork(edited, Anything).Genuine, TGenuineness::gnDiffers);
    }
}

TEST(WorkCheck, RunAfterOthersIsMadeAgainFromItsDraws)
{
    // As in the window with the clock's seed: three runs continue one source.
    TSetup setup = studentSetup();
    auto bench = std::make_unique<TBench>();
    const TBenchInputs inputs = ApplySetup(setup, *bench);
    SeedRandom31(123456);
    RunBenchOnce(*bench, inputs, std::nullopt);
    RunBenchOnce(*bench, inputs, std::nullopt);
    const std::uint64_t draws = Random31DrawsSinceSeed();
    const TRunReadings third = RunBenchOnce(*bench, inputs, std::nullopt);
    setup.Results = TSetupResults {third.RmsValue, third.RmsReading, third.PdfAtLevel,
                                   third.IpvReading, 123456, draws};
    const TWorkCheck check = CheckReturnedWork(setup, Anything);
    EXPECT_EQ(check.Genuine, TGenuineness::gnMatches);
    EXPECT_EQ(check.DrawsBefore, draws);
    EXPECT_EQ(check.StartSeed, 123456u);

    // Without the draws it is taken for the first run, which it is not.
    setup.Results->DrawsBefore.reset();
    EXPECT_EQ(CheckReturnedWork(setup, Anything).Genuine, TGenuineness::gnDiffers);
}

TEST(WorkCheck, NothingToCheckIsSaid)
{
    TSetup setup = studentSetup();
    EXPECT_EQ(CheckReturnedWork(setup, Anything).Genuine, TGenuineness::gnNoResults);
    TSetupResults r = measured(setup, 5, 0);
    r.StartSeed.reset();
    setup.Results = r;
    EXPECT_EQ(CheckReturnedWork(setup, Anything).Genuine, TGenuineness::gnNoSeed);
}

TEST(WorkCheck, VariantComparedFieldByField)
{
    const TSetup variant = studentSetup();
    TSetup returned = variant;
    returned.Seed = 99; // the student's own seed, title and readings do not count
    returned.Results = measured(returned, 99, 0);
    EXPECT_EQ(CheckReturnedWork(returned, Anything, &variant).VariantMatches, true);
    returned.Generators[1].Sigma = 0.8;
    const TWorkCheck check = CheckReturnedWork(returned, Anything, &variant);
    EXPECT_EQ(check.VariantMatches, false);
    EXPECT_EQ(check.DifferentField, "generators[1].sigma_mV");
    EXPECT_EQ(check.Genuine, TGenuineness::gnDiffers);
}

TEST(WorkCheck, Bands)
{
    const struct
    {
        double value, expected, sd;
        TPlausibility band;
    } rows[] = {
        {1.0, 1.0, 0.1, TPlausibility::plWithin2},
        {1.2, 1.0, 0.1, TPlausibility::plWithin2},
        {0.75, 1.0, 0.1, TPlausibility::plWithin3},
        {1.31, 1.0, 0.1, TPlausibility::plBeyond3},
        {0.5, 0.5, 0.0, TPlausibility::plWithin2},
        {0.5000001, 0.5, 0.0, TPlausibility::plBeyond3},
        {std::nan(""), 0.5, 0.1, TPlausibility::plUnknown},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(PlausibilityOf(row.value, row.expected, row.sd), row.band);
    }
}

TEST(WorkCheck, ExpectationsComeFromTheTheory)
{
    // A harmonic alone with a random phase: its СКО reading has a narrow spread around the
    // amplitude over √2, the ИПВ reading at 0 one around 1/(π·A).
    TSetup setup;
    setup.Generators[0].Kind = gkHarmonic;
    setup.Generators[0].Amplitude = 2.0;
    setup.Generators[0].Frequency = 1.0;
    setup.Generators[0].RandomPhase = true;
    const TReadingExpectations e = ExpectedReadings(setup);
    EXPECT_NEAR(e.Rms, 2.0 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(e.Ipv, 1.0 / (M_PI * 2.0), 2e-3);
    EXPECT_GE(e.RmsSd, 0.0);
    EXPECT_GT(e.IpvSd, 0.0);
}
