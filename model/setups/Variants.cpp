/*
 * Expands vary rules into distinct setups. VaryValues lists what each rule allows, VariantCapacity
 * multiplies the list sizes, and MakeVariants picks one combination per variant and writes it into
 * a copy of the template through the setup field table. A single pcg32 engine supplies first the
 * picks and then the variants' seeds, so adding, dropping or reordering draws changes the results
 * for a given seed. Rules must have passed CheckVaryRule, because the later functions unpack
 * values without checking them.
 */
#include "Variants.h"

#include <pcg_random.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

// The range's values from, from + step, … not beyond to (a hair of rounding allowed), as the
// field holds each; equal neighbours after that are one value.
std::vector<TFieldValue> rangeValues(const TSetupField &field, const TVaryRange &range)
{
    std::vector<TFieldValue> values;
    const double span = (range.To - range.From) / range.Step;
    // From 0 to 0.3 by 0.1 the division gives 2.9999999999999996; without the small addition floor
    // would yield 2 and lose the end value 0.3.
    const auto steps = static_cast<long long>(std::floor(span + 1e-9));
    for (long long i = 0; i <= steps; ++i) {
        // Multiplying from the start keeps rounding errors from piling up as repeated addition
        // would. For a whole field from 0 to 2 by 0.5, rounding gives 0, 1, 1, 2, 2, and the test
        // below leaves 0, 1, 2.
        double v = range.From + static_cast<double>(i) * range.Step;
        v = field.Type == TFieldType::ftWhole ? std::round(v) : FieldValue(v, field.Limits);
        if (values.empty() || std::get<double>(values.back()) != v)
            values.emplace_back(v);
    }
    return values;
}

// Bounds the span divided by the step in CheckVaryRule, which keeps the loop and the vector of
// rangeValues within reasonable size.
constexpr long long MaxRangeValues = 1000000;

// A uniform index below n from the generator, without the bias of a plain modulo.
std::uint64_t uniformIndex(pcg32 &engine, std::uint64_t n)
{
    // A list with one value takes no draw from the engine.
    if (n <= 1)
        return 0;
    // The largest multiple of n that fits. In 8 bits with n = 10 it would be 250: draws from 250
    // to 255 are rejected, and each remainder keeps exactly 25 sources.
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max()
        - std::numeric_limits<std::uint64_t>::max() % n;
    for (;;) {
        const std::uint64_t r = (std::uint64_t(engine()) << 32) | engine();
        if (r < limit)
            return r % n;
    }
}

std::string variantTitle(const std::string &title, int number)
{
    return title.empty() ? "Вариант " + std::to_string(number)
                         : title + ", вариант " + std::to_string(number);
}

} // namespace

std::optional<std::string> CheckVaryRule(const TVaryRule &rule)
{
    const std::string path = "vary." + rule.Path;
    const TSetupField *field = FindSetupField(rule.Path);
    if (!field)
        return path + ": такого поля в установке нет";
    // A range takes precedence: when one is present, Choices is neither checked here nor used by
    // VaryValues.
    if (rule.Range) {
        if (field->Type != TFieldType::ftNumber && field->Type != TFieldType::ftWhole)
            return path + ": поле не числовое, задайте список choices";
        const TVaryRange &r = *rule.Range;
        for (const auto &[name, value] : {std::pair {"from", r.From}, std::pair {"to", r.To}}) {
            if (const std::optional<std::string> fault
                = CheckFieldValue(*field, value, path + "." + name))
                return fault;
        }
        // The negated comparison also catches NaN. This test has to stand before the division by
        // Step below.
        if (!(r.Step > 0.0) || !std::isfinite(r.Step))
            return path + ".step: " + ShortestNumberText(r.Step) + " — шаг должен быть больше 0";
        if (r.From > r.To)
            return path + ": from больше, чем to";
        if ((r.To - r.From) / r.Step > double(MaxRangeValues))
            return path + ": больше " + std::to_string(MaxRangeValues) + " значений";
        return std::nullopt;
    }
    if (rule.Choices.empty())
        return path + ": задайте from, to и step или непустой список choices";
    for (const TFieldValue &value : rule.Choices) {
        if (const std::optional<std::string> fault = CheckFieldValue(*field, value, path))
            return fault;
    }
    return std::nullopt;
}

std::vector<TFieldValue> VaryValues(const TVaryRule &rule)
{
    const TSetupField *field = FindSetupField(rule.Path);
    if (!field)
        return {};
    if (rule.Range)
        return rangeValues(*field, *rule.Range);
    std::vector<TFieldValue> values;
    for (TFieldValue value : rule.Choices) {
        // Converted before the duplicate test, since two different choices may become the same
        // number once the field holds them. The loop works on a copy, so the rule itself is
        // unchanged.
        if (field->Type == TFieldType::ftNumber)
            value = FieldValue(std::get<double>(value), field->Limits);
        if (std::find(values.begin(), values.end(), value) == values.end())
            values.push_back(value);
    }
    return values;
}

std::uint64_t VariantCapacity(const std::vector<TVaryRule> &rules)
{
    // Starting from 1 means that no rules give one variant, the template's own bench. Lists of 3,
    // 4 and 5 values give 60.
    std::uint64_t total = 1;
    for (const TVaryRule &rule : rules) {
        const auto n = static_cast<std::uint64_t>(VaryValues(rule).size());
        if (n == 0)
            return 0;
        // Tested by division beforehand, because the product itself would wrap around unnoticed.
        if (total > std::numeric_limits<std::uint64_t>::max() / n)
            return std::numeric_limits<std::uint64_t>::max();
        total *= n;
    }
    return total;
}

TVariantsResult MakeVariants(const TSetup &setup, const std::vector<TVaryRule> &rules, int count,
                             std::uint64_t seed)
{
    TVariantsResult result;
    if (count < 1)
        return result;
    std::vector<std::vector<TFieldValue>> values;
    for (const TVaryRule &rule : rules)
        values.push_back(VaryValues(rule));
    const std::uint64_t capacity = VariantCapacity(rules);
    if (capacity < static_cast<std::uint64_t>(count)) {
        result.Fault = "диапазоны дают " + std::to_string(capacity)
            + " различных вариантов, а нужно " + std::to_string(count);
        return result;
    }

    pcg32 engine(seed);
    std::vector<std::vector<TFieldValue>> picks;
    // Few combinations for the variants asked: all of them, shuffled, so the draw always ends;
    // many: drawn one by one, a combination already taken drawn again.
    const std::uint64_t enumerable = 64 * static_cast<std::uint64_t>(count);
    // Above this threshold fewer than one in 64 combinations can already be taken, so redraws are
    // rare. For 30 variants the switch comes at 1920 combinations.
    if (capacity <= enumerable) {
        std::vector<std::vector<TFieldValue>> all(static_cast<std::size_t>(capacity));
        for (std::uint64_t c = 0; c < capacity; ++c) {
            // Reads c as a number whose digits index the lists. With lists of 3 and 2 values, c =
            // 4 gives 4 % 3 = 1, then 4 / 3 = 1 and 1 % 2 = 1: the second value of both.
            std::uint64_t rest = c;
            for (const std::vector<TFieldValue> &list : values) {
                all[c].push_back(list[rest % list.size()]);
                rest /= list.size();
            }
        }
        // A partial shuffle: place i receives a random element from i onward, and places past
        // count are dropped, so they need no draws. Capacity is at least count here, so the
        // remaining size stays positive.
        for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i)
            std::swap(all[i], all[i + uniformIndex(engine, all.size() - i)]);
        all.resize(static_cast<std::size_t>(count));
        picks = std::move(all);
    } else {
        std::set<std::vector<TFieldValue>> taken;
        while (picks.size() < static_cast<std::size_t>(count)) {
            std::vector<TFieldValue> picked;
            for (const std::vector<TFieldValue> &list : values)
                picked.push_back(list[uniformIndex(engine, list.size())]);
            // The set receives a copy, which leaves picked intact for the move below.
            if (taken.insert(picked).second)
                picks.push_back(std::move(picked));
        }
    }

    TSetup base = setup;
    base.Results.reset();
    for (int number = 1; number <= count; ++number) {
        TVariant variant;
        variant.Number = number;
        variant.Setup = base;
        std::vector<TFieldValue> &picked = picks[static_cast<std::size_t>(number - 1)];
        for (std::size_t i = 0; i < rules.size(); ++i)
            SetFieldValue(variant.Setup, *FindSetupField(rules[i].Path), picked[i]);
        variant.Setup.Title = variantTitle(setup.Title, number);
        if (setup.Seed)
            variant.Setup.Seed = static_cast<std::uint32_t>(engine());
        // Moved out only after the loop above has written the values into the setup.
        variant.Values = std::move(picked);
        result.Variants.push_back(std::move(variant));
    }
    return result;
}
