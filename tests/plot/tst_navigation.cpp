// The arithmetic behind the mouse's moves through a plot, and the value a series shows at an
// argument.
#include "Keeper.h"
#include "KeeperValue.h"
#include "Navigation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Halving the range 0 to 1e-6 would give 5e-7, below this span, so that row expects no change.
constexpr double MinSpan = 1e-6;
// Far wider than the ranges tested, so rows using it show the plain arithmetic without clamping.
const TRange WideLimits {-100000.0, 100000.0};

TEST(Navigation, WheelFactor)
{
    // The factor is 1.25 to the power -angle / 120: one notch is 120 units, and 60 counts as half
    // a notch.
    EXPECT_DOUBLE_EQ(WheelFactor(120.0), 1.0 / 1.25);
    EXPECT_DOUBLE_EQ(WheelFactor(-120.0), 1.25);
    EXPECT_DOUBLE_EQ(WheelFactor(360.0), std::pow(1.25, -3.0));
    EXPECT_DOUBLE_EQ(WheelFactor(60.0), std::pow(1.25, -0.5));
    EXPECT_EQ(WheelFactor(0.0), 1.0);
}

TEST(Navigation, Zoom)
{
    struct Row
    {
        const char *name;
        TRange range;
        double anchor, factor;
        TRange limits, expected;
    };
    // Each bound moves to anchor + (bound - anchor) * factor, then is cut at the limits. For 0 to
    // 8 around 2 with 0.5 this gives 2 - 1 = 1 and 2 + 3 = 5. For -1 to 9 around 4 with 2 it gives
    // -6 and 14, cut to -3 and 10.
    const Row rows[] = {
        {"in around the middle", {0, 10}, 5, 0.8, WideLimits, {1, 9}},
        {"in around a quarter", {0, 8}, 2, 0.5, WideLimits, {1, 5}},
        {"out around the lower bound", {0, 10}, 0, 1.25, WideLimits, {0, 12.5}},
        {"out cut at the limits", {-1, 9}, 4, 2.0, {-3, 10}, {-3, 10}},
        {"narrower than the least span stays", {0, 1e-6}, 0, 0.5, WideLimits, {0, 1e-6}},
        {"not a number stays", {0, 10}, NAN, 0.5, WideLimits, {0, 10}},
        {"infinite factor stays", {0, 10}, 5, INFINITY, WideLimits, {0, 10}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TRange r = ZoomRange(row.range, row.anchor, row.factor, row.limits, MinSpan);
        EXPECT_DOUBLE_EQ(r.lo, row.expected.lo);
        EXPECT_DOUBLE_EQ(r.hi, row.expected.hi);
    }
}

TEST(Navigation, Shift)
{
    struct Row
    {
        const char *name;
        TRange range;
        double d;
        TRange limits, expected;
    };
    // A shift is shortened, not cut bound by bound: moving 0 to 10 by 5 under an upper limit of 12
    // leaves room for 2, giving 2 to 12.
    const Row rows[] = {
        {"right", {0, 10}, 1, WideLimits, {1, 11}},
        {"left", {0, 10}, -2.5, WideLimits, {-2.5, 7.5}},
        {"stops at the upper limit", {0, 10}, 5, {-20, 12}, {2, 12}},
        {"stops at the lower limit", {0, 10}, -5, {-1, 20}, {-1, 9}},
        {"at a limit already", {2, 12}, 1, {-20, 12}, {2, 12}},
        {"not a number", {0, 10}, NAN, WideLimits, {0, 10}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TRange r = ShiftRange(row.range, row.d, row.limits);
        EXPECT_DOUBLE_EQ(r.lo, row.expected.lo);
        EXPECT_DOUBLE_EQ(r.hi, row.expected.hi);
        // The span must survive a stop at a limit, or scrolling would also zoom.
        EXPECT_DOUBLE_EQ(r.Span(), row.range.Span());
    }
}

TEST(KeeperValue, CurveIsInterpolatedAsDrawn)
{
    const std::vector<double> samples {0.0, 10.0, -10.0, 4.0};
    TKeeper k;
    k.InitSamples(samples.data(), 4, 0.0, 3.0);
    EXPECT_EQ(KeeperValueAt(k, 0.0), 0.0);
    EXPECT_EQ(KeeperValueAt(k, 0.5), 5.0);
    // A quarter of the way from 10 to -10 is 10 - 0.25 * 20 = 5.
    EXPECT_EQ(KeeperValueAt(k, 1.25), 5.0);
    EXPECT_EQ(KeeperValueAt(k, 3.0), 4.0);
    EXPECT_EQ(KeeperValueAt(k, 3.01), std::nullopt);
    EXPECT_EQ(KeeperValueAt(k, -0.01), std::nullopt);
    k.Hide();
    EXPECT_EQ(KeeperValueAt(k, 1.0), std::nullopt);
}

TEST(KeeperValue, BarHeightOverItsWholeCell)
{
    const std::vector<double> bins {1.0, 2.0, 3.0};
    TKeeper k;
    k.InitSamples(bins.data(), 3, -0.2, 0.2); // bars at -0.2, 0, 0.2, 0.2 wide
    k.SetHistogram();
    struct Row
    {
        const char *name;
        double x;
        std::optional<double> expected;
    };
    // Half a bar width beyond the outer centres puts the cells between -0.3 and 0.3. The rows at
    // -0.1001 and -0.0999 straddle the border between the first two bars.
    const Row rows[] = {
        {"left edge of the first bar", -0.3, 1.0},
        {"first bar", -0.2, 1.0},
        {"just left of the middle bar", -0.1001, 1.0},
        {"middle bar", -0.0999, 2.0},
        {"last bar", 0.29, 3.0},
        {"beyond the last bar", 0.31, std::nullopt},
        {"before the first bar", -0.31, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(KeeperValueAt(k, row.x), row.expected);
    }
}

TEST(KeeperValue, FunctionSeries)
{
    TKeeper k;
    // At 0.5 the law gives 2 * 0.5 = 1, and 1.5 lies past the end of its range.
    k.InitFunction([](double x) { return 2.0 * x; }, 100, -1.0, 1.0);
    const std::optional<double> v = KeeperValueAt(k, 0.5);
    ASSERT_TRUE(v.has_value());
    EXPECT_NEAR(*v, 1.0, 1e-12);
    EXPECT_EQ(KeeperValueAt(k, 1.5), std::nullopt);
}

} // namespace
