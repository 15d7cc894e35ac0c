// The fields of a lab setup by the paths a setup file gives them ("generators[0].amplitude_mV",
// "model.samples", "histogram.law"): what kind of value each holds, its limits or list, and
// reading and writing it on a TSetup. Templates of variants vary fields by these paths, and
// a check of returned work names a changed field by its path.
#pragma once

#include "Setup.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A field's value: a number, a true/false switch, or a name (a generator kind, a law).
using TFieldValue = std::variant<double, bool, std::string>;

enum class TFieldType {
    ftNumber, // any number within limits, held as its dialog's field holds it (FieldValue)
    ftWhole, // a whole number within limits
    ftListed, // one number of a fixed list
    ftFlag, // true or false
    ftName, // one name of a fixed list
};

struct TSetupField
{
    std::string Path;
    TFieldType Type = TFieldType::ftNumber;
    TFieldLimits Limits; // ftNumber, ftWhole
    std::vector<double> Numbers; // ftListed
    std::vector<std::string> Names; // ftName
    std::function<TFieldValue(const TSetup &)> Get;
    std::function<void(TSetup &, const TFieldValue &)> Set;
};

// Every field of a setup in the order of the file; title, task, seed and results are not
// fields of the bench.
const std::vector<TSetupField> &SetupFields();
// The field of a path, or nothing for a path no setup has.
const TSetupField *FindSetupField(std::string_view path);

TFieldValue GetFieldValue(const TSetup &setup, const TSetupField &field);
// Writes a value the field accepts (CheckFieldValue gives no fault) into the setup.
void SetFieldValue(TSetup &setup, const TSetupField &field, const TFieldValue &value);
// A fault led by path (the field's own path when empty) when the value is not one the field
// holds; nothing otherwise.
std::optional<std::string> CheckFieldValue(const TSetupField &field, const TFieldValue &value,
                                           const std::string &path = std::string());

// The value as a setup file writes it: 0.5, true, "gauss".
std::string FieldValueText(const TFieldValue &value);

// The first field, in the order of the file, whose values differ in the two setups.
std::optional<std::string> FirstDifferentField(const TSetup &a, const TSetup &b);
