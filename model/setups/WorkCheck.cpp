/*
 * Judges a returned setup in three independent ways: its bench against the variant's, its readings
 * against the expected ones, and its readings against a rerun. ExpectedReadings supplies the
 * expectations that the caller passes to CheckReturnedWork. Each stage fills its part of
 * TWorkCheck, and an early return leaves the later parts at their defaults.
 */
#include "WorkCheck.h"

#include "Bench.h"
#include "SetupFields.h"
#include "SetupRun.h"
#include "Theory.h"

#include <pcg_random.hpp>

#include <cmath>
#include <limits>
#include <memory>

namespace {

TReadingCheck readingCheck(const std::string &reading, double value, double expected, double sd)
{
    TReadingCheck check;
    check.Reading = reading;
    check.Value = value;
    check.Expected = expected;
    check.Sd = sd;
    // Without a positive spread there is no unit to measure in, so the deviation is NaN, while the
    // band is still decided below.
    check.Deviation
        = sd > 0.0 ? (value - expected) / sd : std::numeric_limits<double>::quiet_NaN();
    check.Band = PlausibilityOf(value, expected, sd);
    return check;
}

// Everything a variant fixes: the bench, not the title, the seed or the readings.
TSetup benchOnly(TSetup setup)
{
    setup.Title.clear();
    setup.Task.clear();
    setup.Seed.reset();
    setup.Results.reset();
    return setup;
}

} // namespace

TPlausibility PlausibilityOf(double value, double expected, double sd)
{
    if (!std::isfinite(value) || !std::isfinite(expected))
        return TPlausibility::plUnknown;
    // Compares relatively here: an expectation of 200 allows a difference of 2e-7.
    if (!(sd > 0.0)) {
        const double scale = std::max(std::fabs(expected), 1e-300);
        return std::fabs(value - expected) <= 1e-9 * scale ? TPlausibility::plWithin2
                                                           : TPlausibility::plBeyond3;
    }
    // Both limits are inclusive. For value 105, expected 100 and sd 2, d is 2.5, which gives
    // plWithin3.
    const double d = std::fabs(value - expected) / sd;
    return d <= 2.0 ? TPlausibility::plWithin2
        : d <= 3.0  ? TPlausibility::plWithin3
                    : TPlausibility::plBeyond3;
}

TReadingExpectations ExpectedReadings(const TSetup &setup)
{
    auto bench = std::make_unique<TBench>();
    // Must precede the theory, which reads the generators and the valid length from the bench.
    const TBenchInputs inputs = ApplySetup(setup, *bench);
    const TBenchTheory theory
        = ComputeBenchTheory(bench->Generators, inputs.Gain, bench->ValidLength());
    TReadingExpectations expected;
    expected.Rms = theory.RmsReading;
    expected.RmsSd = theory.RmsReadingSd;
    expected.Ipv = theory.ExpectedPdf(inputs.Level, inputs.Interval);
    expected.IpvSd = theory.ExpectedPdfSd(inputs.Level, inputs.Interval);
    expected.SdFromRuns = theory.RmsReadingIsEstimate || theory.ExpectedPdfSdIsEstimate();
    return expected;
}

TWorkCheck CheckReturnedWork(const TSetup &setup, const TReadingExpectations &expected,
                             const TSetup *variant)
{
    TWorkCheck check;
    if (variant) {
        const std::optional<std::string> field
            = FirstDifferentField(benchOnly(setup), benchOnly(*variant));
        check.VariantMatches = !field;
        check.DifferentField = field.value_or(std::string());
    }
    // The variant comparison is already filled in at this point; Genuine stays gnNoResults and
    // both bands plUnknown.
    if (!setup.Results)
        return check;
    const TSetupResults &r = *setup.Results;
    check.Rms = readingCheck(r.RmsReading, r.RmsValue, expected.Rms, expected.RmsSd);
    check.Ipv = readingCheck(r.IpvReading, r.PdfAtLevel, expected.Ipv, expected.IpvSd);

    // The run to make again: where the results say it began, else the first run of the seed.
    if (r.StartSeed) {
        check.StartSeed = *r.StartSeed;
    } else if (setup.Seed) {
        check.StartSeed = *setup.Seed;
    } else {
        check.Genuine = TGenuineness::gnNoSeed;
        return check;
    }
    // Keeps a recorded count of 0 apart from a missing one, as both give DrawsBefore = 0.
    check.DrawsRecorded = r.DrawsBefore.has_value();
    check.DrawsBefore = r.DrawsBefore.value_or(0);

    auto bench = std::make_unique<TBench>();
    const TBenchInputs inputs = ApplySetup(setup, *bench);
    // A local engine leaves the shared Random31 sequence where it was.
    pcg32 engine(check.StartSeed);
    engine.advance(check.DrawsBefore);
    bench->ComputeRealization(inputs.Gain, engine);
    bench->EstimateAtLevel(inputs.Level, inputs.Interval);
    // Numbers must match exactly. The texts use the setup's present decimals, so changing those
    // after the measurement can also give gnDiffers.
    const bool same = bench->RmsValue == r.RmsValue && bench->PdfAtLevel == r.PdfAtLevel
        && FormatReading(inputs.RmsDecimals, bench->RmsValue) == r.RmsReading
        && FormatReading(inputs.IpvDecimals, bench->PdfAtLevel) == r.IpvReading;
    check.Genuine = same ? TGenuineness::gnMatches : TGenuineness::gnDiffers;
    return check;
}
