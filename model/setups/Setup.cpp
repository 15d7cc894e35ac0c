/*
 * Validates a lab setup and converts its values to and from text. FindSetupFault walks the setup
 * and returns the first fault, worded by RangeFault, WholeRangeFault or ListFault, which print
 * their numbers through ShortestNumberText. FieldValue instead adjusts a number to what a field
 * would hold, and the name functions map enumerators to the words of the file by table position.
 */
#include "Setup.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A name's position is the numeric value of its TGeneratorKind, in both directions, so reordering
// either one changes what the names mean.
constexpr std::array<std::string_view, 4> KindNames = {"off", "harmonic", "uniform", "gauss"};
// In the order of HISTOGRAM_LAW.
constexpr std::array<std::string_view, 3> LawNames = {"none", "normal", "uniform"};

bool within(double value, TFieldLimits limits)
{
    // Both comparisons are false for NaN, so NaN is reported as out of range.
    return value >= limits.Min && value <= limits.Max;
}

std::string indexedPath(std::string_view array, std::size_t index, std::string_view field)
{
    return std::string(array) + "[" + std::to_string(index) + "]." + std::string(field);
}

template<class TList> bool listed(double value, const TList &items)
{
    // Equality is exact: a period must be the very double of the list item, not merely close to
    // it.
    return std::any_of(items.begin(), items.end(),
                       [value](auto item) { return static_cast<double>(item) == value; });
}

} // namespace

std::string_view GeneratorKindName(TGeneratorKind kind)
{
    // A negative value becomes a huge index here, so the one upper check covers both sides and
    // falls back to the first name.
    const auto index = static_cast<std::size_t>(kind);
    return index < KindNames.size() ? KindNames[index] : KindNames[0];
}

std::optional<TGeneratorKind> GeneratorKindFromName(std::string_view name)
{
    for (std::size_t i = 0; i < KindNames.size(); ++i) {
        if (KindNames[i] == name)
            return static_cast<TGeneratorKind>(i);
    }
    return std::nullopt;
}

std::string_view HistogramLawName(HISTOGRAM_LAW law)
{
    const auto index = static_cast<std::size_t>(law);
    return index < LawNames.size() ? LawNames[index] : LawNames[0];
}

std::optional<HISTOGRAM_LAW> HistogramLawFromName(std::string_view name)
{
    for (std::size_t i = 0; i < LawNames.size(); ++i) {
        if (LawNames[i] == name)
            return static_cast<HISTOGRAM_LAW>(i);
    }
    return std::nullopt;
}

double FieldValue(double value, TFieldLimits limits)
{
    // clamp would let NaN through, since no comparison with it is true.
    if (std::isnan(value))
        return limits.Min;
    double v = std::clamp(value, limits.Min, limits.Max);
    // With limits 0 and 10, 0.12345678 is written as 0.123457 and that number is returned; 12 is
    // clamped to 10 first.
    char buffer[64];
    const auto written
        = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 6);
    double shown = v;
    if (written.ec == std::errc()) {
        const auto parsed = std::from_chars(buffer, written.ptr, shown);
        // A subnormal text reads as the nearest double through long double, as the field
        // reads it.
        long double wide = 0.0L;
        if (parsed.ec == std::errc::result_out_of_range
            && std::from_chars(buffer, written.ptr, wide).ec == std::errc())
            shown = static_cast<double>(wide);
    }
    // The display rounds, and a number close to a limit may read back beyond it; the field
    // then holds the limit.
    return std::clamp(shown, limits.Min, limits.Max);
}

std::string ShortestNumberText(double value)
{
    // Plain notation while it stays short (100000, 0.0001), otherwise the shortest form.
    char buffer[400];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // 1e-30 takes 32 characters in plain notation, so it is written again as 1e-30. The same path
    // serves numbers whose plain form overflows the buffer.
    if (written.ec != std::errc() || written.ptr - buffer > 24)
        written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string();
}

std::string RangeFault(std::string_view path, double value, TFieldLimits limits)
{
    // A gain of 12 reads "gain: 12 — допустимо от 0 до 10".
    return std::string(path) + ": " + ShortestNumberText(value) + " — допустимо от "
        + ShortestNumberText(limits.Min) + " до " + ShortestNumberText(limits.Max);
}

std::string WholeRangeFault(std::string_view path, double value, double min, double max)
{
    return RangeFault(path, value, {min, max}) + ", целое число";
}

std::optional<std::string> FindSetupFault(const TSetup &setup)
{
    for (std::size_t i = 0; i < setup.Generators.size(); ++i) {
        const TGeneratorSetup &g = setup.Generators[i];
        // Pairs each value with its file name and limits, so one loop checks all four. They are
        // checked whatever the kind, even for a generator that is off.
        const struct
        {
            std::string_view field;
            double value;
            TFieldLimits limits;
        } fields[] = {{"amplitude_mV", g.Amplitude, AmplitudeLimits},
                      {"frequency_kHz", g.Frequency, FrequencyLimits},
                      {"initial_phase_deg", g.InitialPhase, InitialPhaseLimits},
                      {"sigma_mV", g.Sigma, SigmaLimits}};
        // The kind is tested before the numbers, so its fault is the one reported when both are
        // wrong. The test relies on gkOff and gkGaussNoise being the ends of the enumeration.
        if (g.Kind < gkOff || g.Kind > gkGaussNoise)
            return indexedPath("generators", i, "kind") + ": недопустимый вид сигнала";
        for (const auto &field : fields) {
            if (!within(field.value, field.limits))
                return RangeFault(indexedPath("generators", i, field.field), field.value,
                                  field.limits);
        }
    }
    if (!within(setup.Gain, GainLimits))
        return RangeFault("gain", setup.Gain, GainLimits);
    if (!within(setup.Level, LevelLimits))
        return RangeFault("ipv.level_mV", setup.Level, LevelLimits);
    if (!within(setup.Interval, IntervalLimits))
        return RangeFault("ipv.interval_mV", setup.Interval, IntervalLimits);
    if (setup.RmsDecimals < 0 || setup.RmsDecimals > MaxReadingDecimals)
        return WholeRangeFault("indicators.rms_decimals", setup.RmsDecimals, 0, MaxReadingDecimals);
    if (setup.IpvDecimals < 0 || setup.IpvDecimals > MaxReadingDecimals)
        return WholeRangeFault("indicators.ipv_decimals", setup.IpvDecimals, 0, MaxReadingDecimals);
    // Length and period must be list items; a value between two items is a fault even though it
    // lies within their range.
    if (!listed(setup.RealizationLength, SetupRealizationLengths))
        return ListFault("model.samples", setup.RealizationLength, SetupRealizationLengths);
    if (!listed(setup.SamplingPeriod, SetupSamplingPeriods))
        return ListFault("model.period_ms", setup.SamplingPeriod, SetupSamplingPeriods);
    if (!within(setup.Histogram.Width, BinWidthLimits))
        return RangeFault("histogram.width_mV", setup.Histogram.Width, BinWidthLimits);
    if (setup.Histogram.Law < hlHistogramOnly || setup.Histogram.Law > hlUniform)
        return std::string("histogram.law: недопустимый закон");
    return std::nullopt;
}
