// A lab setup: the values of every dialog of the bench, the seed of the runs, a title and a
// task text, as plain data with the fresh-start defaults, and its validation against the
// limits and lists of the fields and lists that edit each value.
#pragma once

#include "Generator.h"
#include "ViewPlans.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One generator as its dialog holds it (the sampling period belongs to the model settings).
struct TGeneratorSetup
{
    TGeneratorKind Kind = gkOff;
    double Amplitude = 0.0; // mV
    double Frequency = 0.0; // kHz
    double InitialPhase = 0.0; // degrees
    bool RandomPhase = false;
    double Sigma = 0.0; // mV

    bool operator==(const TGeneratorSetup &) const = default;
};

// The readings a student hands in with the setup: the values and the indicators' texts, and
// where their run began: the seed the random source was started from and the draws it had made
// since before the run, which make the same run again in batch mode (--seed, --skip); absent in
// files saved before they were recorded.
struct TSetupResults
{
    double RmsValue = 0.0; // mV
    std::string RmsReading;
    double PdfAtLevel = 0.0; // 1/mV
    std::string IpvReading;
    std::optional<std::uint64_t> StartSeed;
    std::optional<std::uint64_t> DrawsBefore;

    bool operator==(const TSetupResults &) const = default;
};

// Every member starts at the value a fresh start of the program has.
struct TSetup
{
    std::string Title;
    std::string Task;
    std::array<TGeneratorSetup, 10> Generators {}; // Г1 … Г10
    double Gain = 1.0;
    double Level = 0.0; // mV
    double Interval = 0.1; // mV
    int RmsDecimals = 2;
    int IpvDecimals = 2;
    int RealizationLength = 50000;
    double SamplingPeriod = 0.005; // ms
    THistogramSettings Histogram;
    std::optional<std::uint32_t> Seed; // none: the runs are seeded from the clock
    std::optional<TSetupResults> Results;

    bool operator==(const TSetup &) const = default;
};

// The limits of a numeric field, both included.
struct TFieldLimits
{
    double Min = 0.0;
    double Max = 0.0;

    bool operator==(const TFieldLimits &) const = default;
};

// The limits of the dialogs' fields.
constexpr TFieldLimits AmplitudeLimits {0.0, 10.0};
constexpr TFieldLimits FrequencyLimits {0.0, 10.0};
constexpr TFieldLimits InitialPhaseLimits {-180.0, 180.0};
constexpr TFieldLimits SigmaLimits {0.0, 10.0};
constexpr TFieldLimits GainLimits {0.0, 10.0};
constexpr TFieldLimits LevelLimits {-100000.0, 100000.0};
constexpr TFieldLimits IntervalLimits {0.001, 10000.0};
constexpr TFieldLimits BinWidthLimits {0.01, 100.0};
constexpr int MaxReadingDecimals = 5; // the indicators list 0 … 5
constexpr std::uint32_t MaxSeed = 4294967295u;

// The items of the model settings' lists, in list order.
constexpr std::array<double, 4> SetupSamplingPeriods = {0.0005, 0.001, 0.005, 0.01};
constexpr std::array<int, 5> SetupRealizationLengths = {10000, 25000, 50000, 75000, 100000};

// The names a setup file gives the generator kinds and the histogram laws.
std::string_view GeneratorKindName(TGeneratorKind kind);
std::optional<TGeneratorKind> GeneratorKindFromName(std::string_view name);
std::string_view HistogramLawName(HISTOGRAM_LAW law);
std::optional<HISTOGRAM_LAW> HistogramLawFromName(std::string_view name);

// The number a numeric field holds after the value is written into it: the field shows six
// significant digits ("%g") and holds the number read back from that text, kept within its
// limits. Applying a setup through this gives the bench the same numbers as the dialogs.
double FieldValue(double value, TFieldLimits limits);

// The shortest text that reads back as the same double, with a decimal point; plain notation
// unless that is long.
std::string ShortestNumberText(double value);

// Fault texts of one value, led by its path in the file ("generators[3].sigma_mV").
std::string RangeFault(std::string_view path, double value, TFieldLimits limits);
std::string WholeRangeFault(std::string_view path, double value, double min, double max);
template<class TList>
std::string ListFault(std::string_view path, double value, const TList &items);

// The first value of the setup outside its limits or list, in the order of the file; none
// when every value is one its dialog can hold.
std::optional<std::string> FindSetupFault(const TSetup &setup);

template<class TList> std::string ListFault(std::string_view path, double value, const TList &items)
{
    std::string text = std::string(path) + ": " + ShortestNumberText(value) + " — допустимо ";
    bool first = true;
    for (const auto item : items) {
        if (!first)
            text += ", ";
        text += ShortestNumberText(static_cast<double>(item));
        first = false;
    }
    return text;
}
