/*
 * Runs small numeric helpers and the interpolation kernels on literal arguments and compares the
 * results, exactly where the arithmetic allows it. The helpers return their answers through
 * reference arguments, so the tests reuse the same variables from call to call and the order of
 * calls matters. The function sampler is watched through a callback that records each argument it
 * receives. The kernels are checked first at whole sample steps, then at points between them.
 */
#include "Interp.h"
#include "Mathlib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(Mathlib, OrderPutsPairsAscendingAndRefusesEqualOnes)
{
    struct Row
    {
        double a, b;
        bool result;
        double lo, hi;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The last row pairs two zeros that compare equal, so they are refused like 3 and 3. EXPECT_EQ
    // cannot tell their signs apart.
    const Row rows[] = {
        {1, 2, true, 1, 2},
        {5, -5, true, -5, 5},
        {3, 3, false, 3, 3},
        {-0.0, 0.0, false, -0.0, 0.0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.a << ", " << r.b);
        double a = r.a, b = r.b;
        EXPECT_EQ(Order(a, b), r.result);
        EXPECT_EQ(a, r.lo);
        EXPECT_EQ(b, r.hi);
    }
    // Only b is compared, because NaN is unequal even to itself.
    double a = nan, b = 1;
    EXPECT_FALSE(Order(a, b));
    EXPECT_EQ(b, 1);
}

TEST(Mathlib, ClampsReportWhetherTheyChangedTheValue)
{
    double v = 5;
    EXPECT_FALSE(RaiseTo(3.0, v));
    EXPECT_EQ(v, 5);
    EXPECT_TRUE(RaiseTo(7.0, v));
    EXPECT_EQ(v, 7);
    EXPECT_TRUE(LowerTo(2.0, v));
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(LowerTo(2.0, v));
    int i = -4;
    EXPECT_TRUE(RaiseTo(0, i));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(RaiseTo(0, i));
    EXPECT_TRUE(LowerTo(-1, i));
    EXPECT_EQ(i, -1);
    EXPECT_FALSE(LowerTo(3, i));
}

TEST(Mathlib, MinMaxOfArrayTakesTheCountWithoutSign)
{
    const double a[] = {3, -2, 8, 1};
    double mn = 0, mx = 0;
    MinMax(a, 4, mn, mx);
    EXPECT_EQ(mn, -2);
    EXPECT_EQ(mx, 8);
    // A count of -2 reads the first two elements, 3 and -2, so the maximum is 3 and the 8 is not
    // reached.
    MinMax(a, -2, mn, mx);
    EXPECT_EQ(mn, -2);
    EXPECT_EQ(mx, 3);
    // With no elements counted, both results are still a[0].
    MinMax(a, 0, mn, mx);
    EXPECT_EQ(mn, 3);
    EXPECT_EQ(mx, 3);
}

TEST(Mathlib, FunctionMinMaxSamplesTheGridByRepeatedAddition)
{
    std::vector<double> args;
    const KeeperFunction f = [&args](double x) {
        args.push_back(x);
        return x * x;
    };
    double mn = 0, mx = 0;
    FunctionMinMax(f, -1, 2, 4, mn, mx);
    // f(a) first for the start values, then the four grid points.
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0], -1);
    EXPECT_EQ(args[1], -1);
    // Four points from -1 to 2 have a step of 3 / 3 = 1, and the sum is written the way the grid
    // accumulates it.
    EXPECT_EQ(args[4], -1.0 + 1.0 + 1.0 + 1.0);
    EXPECT_EQ(mn, 0);
    EXPECT_EQ(mx, 4);

    args.clear();
    FunctionMinMax(f, 0, 1, 0, mn, mx);
    EXPECT_EQ(args.size(), 101u) << "n = 0 samples 100 points";

    args.clear();
    FunctionMinMax(f, 2, 2, 10, mn, mx);
    EXPECT_EQ(args.size(), 1u);
    EXPECT_EQ(mn, 4);
    EXPECT_EQ(mx, 4);

    args.clear();
    FunctionMinMax(f, 3, -3, 1, mn, mx);
    EXPECT_TRUE(std::isfinite(mn) && std::isfinite(mx)) << "one point has no step";
}

TEST(Interp, KernelsWeighOnlyTheSampleAtZeroOffset)
{
    const INTERP_KIND kinds[] = {ipLinear, ipQuartic, ipQuintic, ipSinc, ipNearest, ipPulse};
    for (const INTERP_KIND k : kinds) {
        SCOPED_TRACE(int(k));
        EXPECT_DOUBLE_EQ(InterpKernel(0.0, 0.5, k), 1.0);
        for (int m : {-2, -1, 1, 2})
            EXPECT_NEAR(InterpKernel(m * 0.5, 0.5, k), 0.0, 1e-12) << m;
        EXPECT_EQ(InterpKernel(0.0, 0.0, k), 0.0) << "h = 0";
    }
    EXPECT_EQ(InterpKernel(0.0, 1.0, INTERP_KIND(7)), 0.0);
}

TEST(Interp, KernelValuesBetweenSamples)
{
    struct Row
    {
        INTERP_KIND kind;
        double t, h, value;
    };
    // The quartic row at 1.0 sums to 0, the neighbouring sample. A negative t with a negative h
    // gives the same ratio as two positive ones. The box takes in 0 but not -0.01.
    const Row rows[] = {
        {ipLinear, 0.25, 1.0, 0.75},
        {ipLinear, -0.25, -1.0, 0.75},
        {ipQuartic, 0.5, 1.0, 1 - 3 * 0.25 + 4 * 0.0625},
        {ipQuartic, 1.0, 1.0, 4.5 - 10.5 + 8 - 2},
        {ipQuartic, 1.6, 1.0, 0.0},
        {ipQuintic, 1.5, 1.0, -4 + 27 - 29 * 2.25 + 21.5 * 3.375 - 7.5 * 5.0625 + 7.59375},
        {ipSinc, 0.5, 1.0, std::sin(3.141592653589793 / 2) / (3.141592653589793 / 2)},
        {ipNearest, 0.49, 1.0, 1.0},
        {ipNearest, 0.5, 1.0, 0.0},
        {ipPulse, 0.495, 1.0, 1.0},
        {ipPulse, 0.496, 1.0, 0.0},
        {ipBox, 0.0, 1.0, 1.0},
        {ipBox, 0.99, 1.0, 1.0},
        {ipBox, -0.01, 1.0, 0.0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.kind) << " t=" << r.t);
        EXPECT_NEAR(InterpKernel(r.t, r.h, r.kind), r.value, 1e-12);
    }
    EXPECT_DOUBLE_EQ(InterpWeight(2, 2.3, 1.0, ipLinear), InterpKernel(0.3, 1.0, ipLinear));
}

} // namespace
