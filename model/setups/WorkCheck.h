// The check of a student's returned setup: whether its readings were really measured on its
// bench (the run made again from its seed and draws gives them bit for bit), whether they are
// what the bench should read (in standard deviations of each reading), and, against the
// teacher's variant, whether the bench is the one handed out.
#pragma once

#include "Setup.h"

#include <optional>
#include <string>

enum class TGenuineness {
    gnMatches, // the rerun gives the stored readings, numbers and texts
    gnDiffers, // a stored number or text is not what the run gives
    gnNoResults, // the file holds no readings
    gnNoSeed, // readings without any seed to start the run from
};

enum class TPlausibility {
    plWithin2, // within 2 standard deviations of the expected reading
    plWithin3, // between 2 and 3
    plBeyond3,
    plUnknown, // no readings, or no spread to measure against
};

struct TReadingCheck
{
    std::string Reading; // as stored
    double Value = 0.0; // the stored number
    double Expected = 0.0;
    double Sd = 0.0;
    double Deviation = 0.0; // (Value − Expected) / Sd
    TPlausibility Band = TPlausibility::plUnknown;

    bool operator==(const TReadingCheck &) const = default;
};

// What the theory expects of a setup's two readings, as the caller computes it.
struct TReadingExpectations
{
    double Rms = 0.0;
    double RmsSd = 0.0;
    double Ipv = 0.0;
    double IpvSd = 0.0;
    // A value estimated from runs of the bench, where the theory has no closed form for it.
    bool SdFromRuns = false;

    bool operator==(const TReadingExpectations &) const = default;
};

struct TWorkCheck
{
    TGenuineness Genuine = TGenuineness::gnNoResults;
    // The start of the run made again: the file's seed, or the start seed in its results;
    // without draws in the file, the first run after the seed.
    std::uint64_t StartSeed = 0;
    std::uint64_t DrawsBefore = 0;
    bool DrawsRecorded = false;
    TReadingCheck Rms;
    TReadingCheck Ipv;
    // With a variant: whether the bench is the variant's, and the first field that is not.
    std::optional<bool> VariantMatches;
    std::string DifferentField;
};

// The expected readings of a valid setup and their standard deviations from run to run, by the
// bench's theory (the ИПВ reading's spread is estimated from runs of the bench itself unless the
// bench is deterministic or only its constants are random).
TReadingExpectations ExpectedReadings(const TSetup &setup);

// The check of a valid setup with its stored results against expected; variant, when given, is
// the setup the teacher handed out under the same name.
TWorkCheck CheckReturnedWork(const TSetup &setup, const TReadingExpectations &expected,
                             const TSetup *variant = nullptr);

// The band of a reading d standard deviations from its expectation; with no spread (sd 0),
// within 2 when the reading is the expectation to rounding, beyond 3 otherwise.
TPlausibility PlausibilityOf(double value, double expected, double sd);
