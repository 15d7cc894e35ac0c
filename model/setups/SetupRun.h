// A lab setup put on the bench model and run once: the one path the batch mode takes, and the
// numbers the window's dialogs give the bench when the same setup is applied through them.
#pragma once

#include "Setup.h"

#include <cstdint>
#include <optional>
#include <string>

class TBench;

// What the dialogs outside the generators hold, as the run and the views read them.
struct TBenchInputs
{
    double Gain = 1.0;
    double Level = 0.0;
    double Interval = 0.1;
    int RmsDecimals = 2;
    int IpvDecimals = 2;
    THistogramSettings Histogram;

    bool operator==(const TBenchInputs &) const = default;
};

// Writes the generators, N and T of a valid setup into the bench, every number as its field
// would hold it (FieldValue), and returns the other dialogs' values the same way.
TBenchInputs ApplySetup(const TSetup &setup, TBench &bench);

// The readings of one run with their indicators' texts.
struct TRunReadings
{
    double RmsValue = 0.0;
    std::string RmsReading;
    double PdfAtLevel = 0.0;
    std::string IpvReading;

    bool operator==(const TRunReadings &) const = default;
};

// With a seed, restarts Random31 from it, as the start-up does from the clock value; without
// one the sequence goes on. Every run of a bench with a chosen seed starts with this.
void SeedRandom31ForRun(std::optional<std::uint32_t> seed);

// The seed the clock gives now, as the start-up takes it (seconds of the calendar time).
std::uint32_t ClockSeed();

// The run of the bench's "Пуск" on the interactive Random31: the realization, the СКО value
// and the ИПВ estimate, formatted as the indicators show them. With skip, the sequence is first
// moved on by that many draws from the seed: the run a window made after earlier runs of the
// same seed had drawn that many numbers.
TRunReadings RunBenchOnce(TBench &bench, const TBenchInputs &inputs,
                          std::optional<std::uint32_t> seed, std::uint64_t skip = 0);
