/*
 * Describes a setup as one flat table: a descriptor holds a path, a value type, its limits or
 * allowed list, and two closures that read and write the TSetup member behind it. SetupFields
 * builds the table on first use, and lookup by path, reading, writing, checking and comparing all
 * work through its descriptors. The setters unpack the variant and convert names without testing
 * them, so a value has to pass CheckFieldValue before it goes to SetFieldValue. A new setup field
 * becomes visible to these functions once makeFields adds it.
 */
#include "SetupFields.h"

#include <algorithm>
#include <cmath>

namespace {

// The member pointer is captured by value and the setup arrives as an argument at each call, so
// the closures depend on no particular TSetup and may live as long as the table.
TSetupField numberField(std::string path, TFieldLimits limits, double TSetup::*member)
{
    TSetupField f {std::move(path), TFieldType::ftNumber, limits, {}, {}, {}, {}};
    f.Get = [member](const TSetup &s) { return TFieldValue(s.*member); };
    f.Set = [member](TSetup &s, const TFieldValue &v) { s.*member = std::get<double>(v); };
    return f;
}

// Does the same for a member inside a generator, with the index captured too. For i = 2 and name
// "sigma_mV" the path is "generators[2].sigma_mV" and the closures touch Generators[2].Sigma.
TSetupField generatorNumber(std::size_t i, const char *name, TFieldLimits limits,
                            double TGeneratorSetup::*member)
{
    TSetupField f {"generators[" + std::to_string(i) + "]." + name, TFieldType::ftNumber,
                   limits, {}, {}, {}, {}};
    f.Get = [i, member](const TSetup &s) { return TFieldValue(s.Generators[i].*member); };
    f.Set = [i, member](TSetup &s, const TFieldValue &v) {
        s.Generators[i].*member = std::get<double>(v);
    };
    return f;
}

// The push order is the order of the table, and FirstDifferentField reports by it, so moving a
// block changes which field gets named. Ten generators give 6 fields each and the rest of the
// setup 10 more, 70 in total; generators[3].kind therefore stands at index 18.
std::vector<TSetupField> makeFields()
{
    std::vector<TSetupField> fields;
    // This count has to agree with the size of TSetup::Generators, by which ApplySetup loops: a
    // smaller one leaves generators out of the table, a larger one makes the closures index past
    // the end.
    for (std::size_t i = 0; i < 10; ++i) {
        const std::string prefix = "generators[" + std::to_string(i) + "].";
        TSetupField kind {prefix + "kind", TFieldType::ftName, {}, {}, {}, {}, {}};
        // Walks the enumeration by value, so the kinds must stay consecutive from gkOff to
        // gkGaussNoise. A kind placed after gkGaussNoise would be missing from Names, and
        // CheckFieldValue would refuse it.
        for (int k = gkOff; k <= gkGaussNoise; ++k)
            kind.Names.emplace_back(GeneratorKindName(static_cast<TGeneratorKind>(k)));
        kind.Get = [i](const TSetup &s) {
            return TFieldValue(std::string(GeneratorKindName(s.Generators[i].Kind)));
        };
        // The lookup result is dereferenced without a test. That holds for a name taken from
        // kind.Names, which is what CheckFieldValue requires.
        kind.Set = [i](TSetup &s, const TFieldValue &v) {
            s.Generators[i].Kind = *GeneratorKindFromName(std::get<std::string>(v));
        };
        fields.push_back(std::move(kind));
        fields.push_back(
            generatorNumber(i, "amplitude_mV", AmplitudeLimits, &TGeneratorSetup::Amplitude));
        fields.push_back(
            generatorNumber(i, "frequency_kHz", FrequencyLimits, &TGeneratorSetup::Frequency));
        fields.push_back(generatorNumber(i, "initial_phase_deg", InitialPhaseLimits,
                                         &TGeneratorSetup::InitialPhase));
        TSetupField phase {prefix + "random_phase", TFieldType::ftFlag, {}, {}, {}, {}, {}};
        phase.Get = [i](const TSetup &s) { return TFieldValue(s.Generators[i].RandomPhase); };
        phase.Set = [i](TSetup &s, const TFieldValue &v) {
            s.Generators[i].RandomPhase = std::get<bool>(v);
        };
        fields.push_back(std::move(phase));
        fields.push_back(generatorNumber(i, "sigma_mV", SigmaLimits, &TGeneratorSetup::Sigma));
    }
    fields.push_back(numberField("gain", GainLimits, &TSetup::Gain));
    fields.push_back(numberField("ipv.level_mV", LevelLimits, &TSetup::Level));
    fields.push_back(numberField("ipv.interval_mV", IntervalLimits, &TSetup::Interval));
    // The pairs exist only while this loop runs, but the closures stay in the table, so they must
    // copy the member pointer and not refer to it.
    for (const auto &[path, member] :
         {std::pair {"indicators.rms_decimals", &TSetup::RmsDecimals},
          std::pair {"indicators.ipv_decimals", &TSetup::IpvDecimals}}) {
        TSetupField f {path, TFieldType::ftWhole, {0.0, double(MaxReadingDecimals)},
                       {}, {}, {}, {}};
        // TFieldValue has no integer alternative, so a whole number travels as a double: 2 is read
        // as 2.0 and cast back to 2. The cast would cut a fraction off silently, which is why
        // CheckFieldValue refuses one beforehand.
        f.Get = [member](const TSetup &s) { return TFieldValue(double(s.*member)); };
        f.Set = [member](TSetup &s, const TFieldValue &v) {
            s.*member = static_cast<int>(std::get<double>(v));
        };
        fields.push_back(std::move(f));
    }
    TSetupField samples {"model.samples", TFieldType::ftListed, {}, {}, {}, {}, {}};
    // The lengths are widened to double here so that CheckFieldValue can compare them directly
    // with the number in a TFieldValue.
    samples.Numbers.assign(SetupRealizationLengths.begin(), SetupRealizationLengths.end());
    samples.Get = [](const TSetup &s) { return TFieldValue(double(s.RealizationLength)); };
    samples.Set = [](TSetup &s, const TFieldValue &v) {
        s.RealizationLength = static_cast<int>(std::get<double>(v));
    };
    fields.push_back(std::move(samples));
    TSetupField period {"model.period_ms", TFieldType::ftListed, {}, {}, {}, {}, {}};
    // A period has to equal one of these doubles exactly. The setter stores it as given, without
    // passing it through FieldValue, so it stays equal to its list entry.
    period.Numbers.assign(SetupSamplingPeriods.begin(), SetupSamplingPeriods.end());
    period.Get = [](const TSetup &s) { return TFieldValue(s.SamplingPeriod); };
    period.Set = [](TSetup &s, const TFieldValue &v) { s.SamplingPeriod = std::get<double>(v); };
    fields.push_back(std::move(period));
    TSetupField automatic {"histogram.auto", TFieldType::ftFlag, {}, {}, {}, {}, {}};
    automatic.Get = [](const TSetup &s) { return TFieldValue(s.Histogram.Auto); };
    automatic.Set = [](TSetup &s, const TFieldValue &v) { s.Histogram.Auto = std::get<bool>(v); };
    fields.push_back(std::move(automatic));
    TSetupField width {"histogram.width_mV", TFieldType::ftNumber, BinWidthLimits,
                       {}, {}, {}, {}};
    width.Get = [](const TSetup &s) { return TFieldValue(s.Histogram.Width); };
    width.Set = [](TSetup &s, const TFieldValue &v) { s.Histogram.Width = std::get<double>(v); };
    fields.push_back(std::move(width));
    TSetupField law {"histogram.law", TFieldType::ftName, {}, {}, {}, {}, {}};
    // Like the generator kinds, the laws must be consecutive from hlHistogramOnly to hlUniform for
    // each to get its name into the list.
    for (int l = hlHistogramOnly; l <= hlUniform; ++l)
        law.Names.emplace_back(HistogramLawName(static_cast<HISTOGRAM_LAW>(l)));
    law.Get = [](const TSetup &s) {
        return TFieldValue(std::string(HistogramLawName(s.Histogram.Law)));
    };
    law.Set = [](TSetup &s, const TFieldValue &v) {
        s.Histogram.Law = *HistogramLawFromName(std::get<std::string>(v));
    };
    fields.push_back(std::move(law));
    return fields;
}

// Joins names for a fault message: gauss and uniform become "gauss", "uniform". An empty text
// marks the first name, which works even for an empty name because its quotes are added anyway.
std::string quoted(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "\"" : ", \"") + name + "\"";
    return text;
}

} // namespace

const std::vector<TSetupField> &SetupFields()
{
    // Initialized once, on the first call, and the language makes that initialization thread-safe.
    // The vector is const afterwards, so references and pointers to its elements stay valid until
    // the program's static objects are destroyed.
    static const std::vector<TSetupField> fields = makeFields();
    return fields;
}

const TSetupField *FindSetupField(std::string_view path)
{
    const std::vector<TSetupField> &fields = SetupFields();
    // A linear search for the exact path, with no trimming or case folding. The pointer returned
    // refers into the static table, so callers neither own nor free it.
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [path](const TSetupField &f) { return f.Path == path; });
    return found == fields.end() ? nullptr : &*found;
}

TFieldValue GetFieldValue(const TSetup &setup, const TSetupField &field)
{
    return field.Get(setup);
}

// A ftNumber goes through FieldValue first, so reading the field back may give a slightly
// different number from the one passed in. Other types are stored as given. A value of the wrong
// alternative makes std::get throw std::bad_variant_access.
void SetFieldValue(TSetup &setup, const TSetupField &field, const TFieldValue &value)
{
    if (field.Type == TFieldType::ftNumber)
        field.Set(setup, FieldValue(std::get<double>(value), field.Limits));
    else
        field.Set(setup, value);
}

// The alternative is tested before the value is unpacked, so a wrong type becomes a message and
// not an exception. A caller's path replaces the field's own in the message: CheckVaryRule passes
// "vary.gain.from" to point at one end of a range.
std::optional<std::string> CheckFieldValue(const TSetupField &field, const TFieldValue &value,
                                           const std::string &path)
{
    const std::string &name = path.empty() ? field.Path : path;
    switch (field.Type) {
    case TFieldType::ftNumber:
    case TFieldType::ftWhole: {
        if (!std::holds_alternative<double>(value))
            return name + ": " + FieldValueText(value) + " — ожидается число";
        const double v = std::get<double>(value);
        // The range test is written as a negation so that NaN, which fails both comparisons,
        // counts as a fault. The floor comparison refuses fractions: 2.5 differs from floor(2.5) =
        // 2.
        if (field.Type == TFieldType::ftWhole
            && (!(v >= field.Limits.Min && v <= field.Limits.Max) || v != std::floor(v)))
            return WholeRangeFault(name, v, field.Limits.Min, field.Limits.Max);
        if (!(v >= field.Limits.Min && v <= field.Limits.Max))
            return RangeFault(name, v, field.Limits);
        return std::nullopt;
    }
    case TFieldType::ftListed: {
        if (!std::holds_alternative<double>(value))
            return name + ": " + FieldValueText(value) + " — ожидается число";
        const double v = std::get<double>(value);
        // Exact equality, with no tolerance: a number merely close to a listed one is a fault, and
        // so is NaN, which equals nothing.
        if (std::find(field.Numbers.begin(), field.Numbers.end(), v) == field.Numbers.end())
            return ListFault(name, v, field.Numbers);
        return std::nullopt;
    }
    case TFieldType::ftFlag:
        if (!std::holds_alternative<bool>(value))
            return name + ": " + FieldValueText(value) + " — ожидается true или false";
        return std::nullopt;
    case TFieldType::ftName:
        // The order matters: std::get is reached only when the value does hold a string.
        if (!std::holds_alternative<std::string>(value)
            || std::find(field.Names.begin(), field.Names.end(), std::get<std::string>(value))
                == field.Names.end())
            return name + ": " + FieldValueText(value) + " — допустимо "
                + quoted(field.Names);
        return std::nullopt;
    }
    // Each enumerator returns inside the switch, so this is reached only by a Type outside the
    // enumeration.
    return std::nullopt;
}

std::string FieldValueText(const TFieldValue &value)
{
    if (const double *number = std::get_if<double>(&value))
        return ShortestNumberText(*number);
    if (const bool *flag = std::get_if<bool>(&value))
        return *flag ? "true" : "false";
    // With number and flag ruled out, the string alternative is left. The quotes are added without
    // escaping anything inside the name.
    return "\"" + std::get<std::string>(value) + "\"";
}

std::optional<std::string> FirstDifferentField(const TSetup &a, const TSetup &b)
{
    for (const TSetupField &field : SetupFields()) {
        // Variants compare by alternative and then by exact value, with no tolerance for numbers.
        // If two setups differ in both gain and generators[0].kind, the kind is returned, since it
        // comes earlier in the table.
        if (GetFieldValue(a, field) != GetFieldValue(b, field))
            return field.Path;
    }
    return std::nullopt;
}
