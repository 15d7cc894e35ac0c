// Variants of a task from a template: every rule checked against the fields' limits and lists
// with the path of its fault, the values of ranges as the fields hold them, and variants that
// are valid, distinct, repeatable from their seed and titled in order.
#include "Variants.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The path is taken by value and moved into the rule, and the choices stay empty, so the rule has
// a range and nothing else.
TVaryRule range(std::string path, double from, double to, double step)
{
    return TVaryRule {std::move(path), TVaryRange {from, to, step}, {}};
}

// The counterpart of range(): no range is set, so an empty list gives a rule with neither a range
// nor values, which the "empty list" row needs.
TVaryRule choices(std::string path, std::vector<TFieldValue> values)
{
    return TVaryRule {std::move(path), std::nullopt, std::move(values)};
}

// Each call builds a fresh setup, so a test may clear the title or seed without touching the
// others. Sigma 0.5 and frequency 1.0 are named by no rule in everyKindOfRule() and serve later as
// the values that must stay unchanged.
TSetup templateSetup()
{
    TSetup setup;
    setup.Title = "Лабораторная работа 2";
    setup.Task = "Измерьте СКО и ИПВ.";
    setup.Generators[0].Kind = gkHarmonic;
    setup.Generators[0].Amplitude = 1.0;
    setup.Generators[0].Frequency = 1.0;
    setup.Generators[1].Kind = gkGaussNoise;
    setup.Generators[1].Sigma = 0.5;
    setup.Seed = 20240901;
    return setup;
}

// One rule for each way a field is varied: a real range, names, a listed length, a flag, a
// whole-number range and a law. The order matters to callers, since a variant's Values[i] belongs
// to rules[i].
std::vector<TVaryRule> everyKindOfRule()
{
    // The names are wrapped in std::string because a bare literal is a pointer, which can also
    // convert to bool.
    return {range("generators[0].amplitude_mV", 0.5, 2.0, 0.1),
            choices("generators[1].kind", {std::string("uniform"), std::string("gauss")}),
            choices("model.samples", {25000.0, 50000.0}),
            choices("generators[0].random_phase", {true, false}),
            range("indicators.rms_decimals", 1, 3, 1),
            choices("histogram.law", {std::string("normal"), std::string("none")})};
}

} // namespace

TEST(VaryRules, FaultsNameThePath)
{
    // The whole message is compared, so a row fixes the path, the end at fault (.from, .to or
    // .step), the rejected value and what is allowed. The model.samples row shows that a field
    // limited to a list of numbers takes no range either.
    const struct
    {
        const char *name;
        TVaryRule rule;
        std::string fault;
    } rows[] = {
        {"unknown field", range("generators[10].sigma_mV", 0, 1, 0.1),
         "vary.generators[10].sigma_mV: такого поля в установке нет"},
        {"range on a name", range("generators[0].kind", 0, 1, 1),
         "vary.generators[0].kind: поле не числовое, задайте список choices"},
        {"range on a list", range("model.samples", 10000, 100000, 1),
         "vary.model.samples: поле не числовое, задайте список choices"},
        {"from beyond the limits", range("gain", -1, 2, 0.5),
         "vary.gain.from: -1 — допустимо от 0 до 10"},
        {"to beyond the limits", range("generators[2].sigma_mV", 1, 12, 1),
         "vary.generators[2].sigma_mV.to: 12 — допустимо от 0 до 10"},
        {"zero step", range("gain", 1, 2, 0),
         "vary.gain.step: 0 — шаг должен быть больше 0"},
        {"from above to", range("gain", 2, 1, 0.1), "vary.gain: from больше, чем to"},
        {"whole field, fraction", range("indicators.ipv_decimals", 0.5, 3, 1),
         "vary.indicators.ipv_decimals.from: 0.5 — допустимо от 0 до 5, целое число"},
        {"empty list", choices("gain", {}),
         "vary.gain: задайте from, to и step или непустой список choices"},
        {"kind not known", choices("generators[3].kind", {std::string("square")}),
         "vary.generators[3].kind: \"square\" — допустимо \"off\", \"harmonic\", "
         "\"uniform\", \"gauss\""},
        {"length not in the list", choices("model.samples", {20000.0}),
         "vary.model.samples: 20000 — допустимо 10000, 25000, 50000, 75000, 100000"},
        {"flag given a number", choices("histogram.auto", {1.0}),
         "vary.histogram.auto: 1 — ожидается true или false"},
        {"number given a name", choices("gain", {std::string("two")}),
         "vary.gain: \"two\" — ожидается число"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // A rule wrongly accepted shows up as "no fault" against the expected text, with no empty
        // optional to dereference.
        EXPECT_EQ(CheckVaryRule(row.rule).value_or("no fault"), row.fault);
    }
    // The variants below are made from these same rules, so each must pass the check by itself
    // first.
    for (const TVaryRule &rule : everyKindOfRule())
        EXPECT_FALSE(CheckVaryRule(rule)) << rule.Path;
}

TEST(VaryRules, RangeValuesAsTheFieldsHoldThem)
{
    // 0.5 + 15 × 0.1 is 2.0000000000000004 in doubles: the field holds 2, and 2 is the last.
    const std::vector<TFieldValue> values = VaryValues(range("gain", 0.5, 2.0, 0.1));
    // (2.0 − 0.5) / 0.1 is 15 steps, and the start makes 16 values. The assertion stops the test
    // before front(), [2] and back() read a list that is too short.
    ASSERT_EQ(values.size(), 16u);
    EXPECT_EQ(std::get<double>(values.front()), 0.5);
    EXPECT_EQ(std::get<double>(values[2]), 0.7);
    EXPECT_EQ(std::get<double>(values.back()), 2.0);
    // A field shows six digits: steps finer than that give the same value once.
    EXPECT_EQ(VaryValues(range("generators[0].amplitude_mV", 1.0, 1.0000001, 1e-8)).size(), 1u);
    // Lists are thinned like ranges: 1.0000001 is 1 in six digits, so only 1 and 2 remain.
    EXPECT_EQ(VaryValues(choices("gain", {1.0, 1.0000001, 2.0})).size(), 2u);
    // The capacity is the product of the distinct values of each rule, here 768.
    EXPECT_EQ(VariantCapacity(everyKindOfRule()), 16u * 2 * 2 * 2 * 3 * 2);
}

TEST(Variants, ValidDistinctRepeatableAndTitled)
{
    const TSetup setup = templateSetup();
    const std::vector<TVaryRule> rules = everyKindOfRule();
    // The last two arguments are the number of variants and the seed: 30 variants out of 768
    // combinations, so equal draws are possible and must be kept out.
    const TVariantsResult made = MakeVariants(setup, rules, 30, 7);
    ASSERT_TRUE(made.Fault.empty()) << made.Fault;
    ASSERT_EQ(made.Variants.size(), 30u);
    std::set<std::vector<TFieldValue>> seen;
    std::set<std::uint32_t> seeds;
    for (const TVariant &v : made.Variants) {
        SCOPED_TRACE(v.Number);
        // Values allowed one by one must also make a valid setup together.
        EXPECT_FALSE(FindSetupFault(v.Setup));
        EXPECT_EQ(v.Setup.Title, "Лабораторная работа 2, вариант " + std::to_string(v.Number));
        EXPECT_EQ(v.Setup.Task, setup.Task);
        ASSERT_TRUE(v.Setup.Seed);
        seeds.insert(*v.Setup.Seed);
        // insert() reports false when the same list of values is already in the set, so a repeated
        // combination fails at the variant that repeats it.
        EXPECT_TRUE(seen.insert(v.Values).second);
        for (std::size_t i = 0; i < rules.size(); ++i) {
            const TSetupField &field = *FindSetupField(rules[i].Path);
            // The value is read back from the setup, so the Values list cannot drift from what was
            // applied.
            EXPECT_EQ(GetFieldValue(v.Setup, field), v.Values[i]) << rules[i].Path;
            const std::vector<TFieldValue> allowed = VaryValues(rules[i]);
            // The search compares doubles exactly: a value must be rounded just as VaryValues()
            // rounds it.
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), v.Values[i]), allowed.end());
        }
        // What no rule names stays as in the template.
        EXPECT_EQ(v.Setup.Generators[1].Sigma, 0.5);
        EXPECT_EQ(v.Setup.Generators[0].Frequency, 1.0);
    }
    // Only the combinations must be distinct; a few equal seeds among the 30 are tolerated.
    EXPECT_GT(seeds.size(), 25u);

    const TVariantsResult again = MakeVariants(setup, rules, 30, 7);
    ASSERT_EQ(again.Variants.size(), 30u);
    for (std::size_t i = 0; i < 30; ++i)
        EXPECT_EQ(again.Variants[i].Setup, made.Variants[i].Setup);
    // Another seed must lead to other values, already in the first variant.
    const TVariantsResult other = MakeVariants(setup, rules, 30, 8);
    EXPECT_NE(other.Variants[0].Values, made.Variants[0].Values);
}

// Two kinds times three sigmas (1, 2, 3) give 6 combinations, so a request for 6 has to find every
// one, including the last one left.
TEST(Variants, EveryCombinationOnceWhenThereAreJustEnough)
{
    TSetup setup = templateSetup();
    // With no title in the template the variant's title is the bare "Вариант N", and with no seed
    // the variants get none.
    setup.Title.clear();
    setup.Seed.reset();
    const std::vector<TVaryRule> rules
        = {choices("generators[1].kind", {std::string("uniform"), std::string("gauss")}),
           range("generators[1].sigma_mV", 1, 3, 1)};
    const TVariantsResult made = MakeVariants(setup, rules, 6, 1);
    ASSERT_EQ(made.Variants.size(), 6u);
    std::set<std::vector<TFieldValue>> seen;
    for (const TVariant &v : made.Variants) {
        seen.insert(v.Values);
        EXPECT_EQ(v.Setup.Title, "Вариант " + std::to_string(v.Number));
        EXPECT_FALSE(v.Setup.Seed);
    }
    EXPECT_EQ(seen.size(), 6u);

    // One more than the capacity is refused as a whole: no partial list comes back, and the fault
    // gives both numbers.
    const TVariantsResult tooMany = MakeVariants(setup, rules, 7, 1);
    EXPECT_TRUE(tooMany.Variants.empty());
    EXPECT_EQ(tooMany.Fault, "диапазоны дают 6 различных вариантов, а нужно 7");
}
