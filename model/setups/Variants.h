// Variants of a lab task from a template: the fields a teacher varies (by their setup-file
// paths), each over a range with a step or over a list of choices, and the distinct variants a
// seed gives, the same on every machine: each with its own title, its own seed (or none when
// the template's runs are seeded from the clock) and the values picked for it.
#pragma once

#include "SetupFields.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TVaryRange
{
    double From = 0.0;
    double To = 0.0;
    double Step = 0.0;

    bool operator==(const TVaryRange &) const = default;
};

// How one field varies: Range for a number (from, from + step, … up to to), otherwise Choices.
struct TVaryRule
{
    std::string Path;
    std::optional<TVaryRange> Range;
    std::vector<TFieldValue> Choices;

    bool operator==(const TVaryRule &) const = default;
};

// The first fault of a rule, led by its path in the file ("vary.generators[0].amplitude_mV"):
// an unknown field, a range on a field that takes none, values outside the field's limits or
// list, an empty list, a step that is not positive; nothing when the rule is sound.
std::optional<std::string> CheckVaryRule(const TVaryRule &rule);

// The distinct values a sound rule gives, in order, each as its field holds it.
std::vector<TFieldValue> VaryValues(const TVaryRule &rule);

struct TVariant
{
    int Number = 0; // 1 … count
    TSetup Setup; // no rules, its own title and seed
    std::vector<TFieldValue> Values; // one per rule, in the rules' order
};

struct TVariantsResult
{
    std::vector<TVariant> Variants;
    std::string Fault; // when the rules allow fewer distinct benches than asked for
};

// count distinct variants of the template (its Vary rules sound): variant k is titled
// "<title>, вариант k" ("Вариант k" without a title) and keeps the template's task. The
// choices and the variants' seeds come from one generator started from seed.
TVariantsResult MakeVariants(const TSetup &setup, const std::vector<TVaryRule> &rules, int count,
                             std::uint64_t seed);

// The number of distinct benches the rules allow (saturating at the largest uint64).
std::uint64_t VariantCapacity(const std::vector<TVaryRule> &rules);
