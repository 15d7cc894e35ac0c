/*
 * Checks how a TKeeper series is loaded, looked up, reported on and cleared. The usual path is a
 * load through InitSamples or InitFunction, then an optional change of type, symmetry, period,
 * gain or kernel through the access struct, then lookups by coordinate or by sample index. The
 * change of type has to follow the load, because a load puts the type back to analog. Error texts
 * travel through a replaceable message sink, which the fixture redirects into a vector so that
 * tests can count and compare them.
 */
#include "Keeper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The fields that no operation of the program changes after construction, set directly so the
// lookups can be checked with every type, symmetry and kernel they honour.
struct TKeeperTestAccess
{
    static void SetType(TKeeper &k, KEEPER_TYPE t) { k.FType = t; }
    static void SetPeriod(TKeeper &k, double p) { k.FPeriod = p; }
    static void SetSymmetry(TKeeper &k, KEEPER_SYMMETRY s) { k.FSymmetry = s; }
    static void SetInterp(TKeeper &k, INTERP_KIND i) { k.FInterp = i; }
    static void SetGain(TKeeper &k, double g) { k.FGain = g; }
    static void SetConstant(TKeeper &k, double c) { k.FConstant = c; }
    // Both flags are set together because the result of GetMarkers depends on the pair and on
    // whether the last discrete lookup was out of range.
    static void SetMarkers(TKeeper &k, bool markers, bool hideOut)
    {
        k.FMarkers = markers;
        k.FHideOutMarkers = hideOut;
    }
};

namespace {

using A = TKeeperTestAccess;

// The tests compare these four texts for full equality, so spacing, punctuation and the embedded
// line break all count.
const std::string ZeroCount = "Keeper: Hулевое значение числа отсчётов при инициализации графика."
                              " Инициализация не выполнена.";
const std::string EqualBounds = "DiagramKeeper: Неверно заданы минимальное и максимальное \n "
                                "значения аргумента при инициализации графика.";
const std::string DiscreteAsAnalog = "Keeper:Попытка считать дискретный график как непрерывный";
const std::string AnalogAsDiscrete = "Keeper:Попытка считать непрерывный график как дискретный";

class KeeperTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda captures the fixture, so the sink must not outlive it. The sink that was
        // installed before is kept for TearDown.
        m_previous = SetKeeperMessageSink([this](const std::string &t) { messages.push_back(t); });
    }
    // Putting the old sink back here stops later messages from reaching a vector that is about to
    // be destroyed.
    void TearDown() override { SetKeeperMessageSink(std::move(m_previous)); }

    std::vector<std::string> messages;

private:
    TKeeperMessageSink m_previous;
};

TEST_F(KeeperTest, ConstructionGivesAnEmptyVisibleSeries)
{
    TKeeper k;
    EXPECT_EQ(k.GetSource(), ksConstant);
    EXPECT_EQ(k.GetCount(), 0);
    EXPECT_EQ(k.GetXmin(), -1.0);
    EXPECT_EQ(k.GetXmax(), 1.0);
    EXPECT_EQ(k.GetYmin(), -1.0);
    EXPECT_EQ(k.GetYmax(), 1.0);
    EXPECT_EQ(k.GetStep(), 0.1);
    EXPECT_EQ(k.GetType(), kpAnalog);
    EXPECT_TRUE(k.GetShow());
    EXPECT_EQ(k.GetColor(), clBlack);
    EXPECT_EQ(k.GetPenWidth(), 2);
    EXPECT_EQ(k.GetNumber(), 0);
    EXPECT_EQ(k.GetNext(), nullptr);
    EXPECT_FALSE(k.GetMarkers());
    for (double x : {-5.0, -1.0, 0.0, 0.3, 1.0})
        EXPECT_EQ(k.GetAnalogValue(x), 0.0) << x;
    EXPECT_TRUE(messages.empty());
}

TEST_F(KeeperTest, InitRejectsAnEmptyOrZeroWideGridAndKeepsThePreviousData)
{
    const double s[] = {1, 2, 4};
    TKeeper k;
    k.InitSamples(s, 3, 0, 2);
    // A type other than analog makes a rejected load visible: had it gone through, the type would
    // have been reset.
    k.SetHistogram();
    struct Row
    {
        int count;
        double xmin, xmax;
        std::string message;
    };
    // The first two rows fail on the count, the third on equal bounds despite a usable count of 5.
    const Row rows[] = {{0, 0, 1, ZeroCount}, {-3, 0, 1, ZeroCount}, {5, 2, 2, EqualBounds}};
    for (const Row &r : rows) {
        SCOPED_TRACE(r.count);
        messages.clear();
        // Five elements cover the largest count in the rows, and the value 9 would show up in the
        // maximum or in sample 2 if a rejected load replaced the data.
        const double other[] = {9, 9, 9, 9, 9};
        k.InitSamples(other, r.count, r.xmin, r.xmax);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], r.message);
        EXPECT_EQ(k.GetType(), kpHistogram);
        EXPECT_EQ(k.GetCount(), 3);
        EXPECT_EQ(k.GetYmax(), 4.0);
        EXPECT_EQ(k.GetSample(2), 4.0);
    }
    messages.clear();
    EXPECT_FALSE(k.Init(0, 0, 1));
    EXPECT_TRUE(k.Init(4, 1, 1.5));
    EXPECT_EQ(k.GetSource(), ksConstant) << "Init alone loads no data";
    // The single message comes from the call with a count of 0; the successful Init adds none.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(KeeperTest, ReversedBoundsAreExchanged)
{
    TKeeper k;
    ASSERT_TRUE(k.Init(11, 5, -5));
    EXPECT_EQ(k.GetXmin(), -5);
    EXPECT_EQ(k.GetXmax(), 5);
    // Eleven samples span ten steps, so the range from -5 to 5 gives 10 / 10 = 1.0.
    EXPECT_EQ(k.GetStep(), 1.0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(KeeperTest, LoadsMakeAnAnalogSeriesWithAValueRange)
{
    const double constant[] = {2, 2, 2, 2};
    TKeeper k;
    k.InitSamples(constant, 4, 0, 3);
    EXPECT_EQ(k.GetYmin(), 2.0);
    // Flat data has its maximum raised by 1e-5, so the value range never has zero height here.
    EXPECT_EQ(k.GetYmax(), 2.0 + 1e-5);
    k.SetHistogram();
    const double ramp[] = {0, 10, 20};
    k.InitSamples(ramp, 3, 0, 2);
    EXPECT_EQ(k.GetType(), kpAnalog) << "every load resets the type";
    EXPECT_EQ(k.GetYmin(), 0.0);
    EXPECT_EQ(k.GetYmax(), 20.0);

    k.InitFunction([](double) { return 0.0; }, 50, -1, 1);
    EXPECT_EQ(k.GetSource(), ksFunction);
    EXPECT_EQ(k.GetYmin(), 0.0);
    EXPECT_EQ(k.GetYmax(), 1e-5);
    const double sigma = 2.0;
    k.InitFunction([sigma](double x) { return x * sigma; }, 101, -1, 1);
    EXPECT_EQ(k.GetYmin(), -2.0);
    // The minimum is compared exactly because it falls on the first grid point, while the last one
    // gets a tolerance for rounding.
    EXPECT_NEAR(k.GetYmax(), 2.0, 1e-12);
    EXPECT_NEAR(k.GetAnalogValue(0.5), 1.0, 1e-15);
}

TEST_F(KeeperTest, AnalogLookupInterpolatesInsideTheGridOnly)
{
    const double s[] = {0, 10, 20};
    TKeeper k;
    k.InitSamples(s, 3, 0, 2);
    struct Row
    {
        double x, value;
    };
    // The step is 1, so 1.75 gives 10 + 0.75 * 10 = 17.5. Both end points belong to the grid, and
    // anything beyond them reads 0. The value 1e300 is far too large to convert to an integer
    // index.
    const Row rows[] = {{0.5, 5.0}, {0.0, 0.0}, {1.0, 10.0}, {1.75, 17.5},
                        {2.0, 20.0}, {2.0000001, 0.0}, {-1e-9, 0.0}, {1e300, 0.0}};
    for (const Row &r : rows)
        EXPECT_DOUBLE_EQ(k.GetAnalogValue(r.x), r.value) << r.x;
    EXPECT_EQ(k.GetSample(-1), 0.0);
    EXPECT_EQ(k.GetSample(3), 0.0);
    EXPECT_EQ(k.GetSample(1), 10.0);
    A::SetGain(k, -2.0);
    // The gain multiplies the interpolated value: 5 * -2 = -10.
    EXPECT_DOUBLE_EQ(k.GetAnalogValue(0.5), -10.0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(KeeperTest, ValuesFollowTheArrayButTheRangeDescribesTheLoad)
{
    double s[] = {1, 2, 3};
    TKeeper k;
    k.InitSamples(s, 3, 0, 2);
    // Samples are read from the caller's array at lookup time, so the array must stay alive as
    // long as the series is read. The value range is fixed at load and stays at 3.
    s[1] = 100;
    EXPECT_EQ(k.GetAnalogValue(1.0), 100.0);
    EXPECT_EQ(k.GetYmax(), 3.0);
}

TEST_F(KeeperTest, LookupsOfTheWrongKindReportEveryTime)
{
    const double s[] = {1, 2, 3};
    TKeeper k;
    k.InitSamples(s, 3, 0, 2);
    EXPECT_EQ(k.GetDiscretValue(1), 0.0);
    EXPECT_EQ(k.GetDiscretValue(1), 0.0);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], AnalogAsDiscrete);
    // A lookup of the wrong kind returns 0 without setting the out-of-range flag.
    EXPECT_FALSE(k.GetOutOfRange());

    messages.clear();
    for (const KEEPER_TYPE t : {kpDiscret, kpDiscretPeriodic}) {
        A::SetType(k, t);
        EXPECT_EQ(k.GetAnalogValue(1.0), 0.0);
    }
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], DiscreteAsAnalog);

    messages.clear();
    k.SetHistogram();
    EXPECT_EQ(k.GetDiscretValue(2), 3.0);
    EXPECT_DOUBLE_EQ(k.GetAnalogValue(1.5), 2.5) << "a histogram reads both ways";
    EXPECT_TRUE(messages.empty());
}

TEST_F(KeeperTest, DiscreteLookupFlagsSamplesOutsideTheSeries)
{
    const double s[] = {4, 5, 6};
    TKeeper k;
    k.InitSamples(s, 3, 0, 2);
    k.SetHistogram();
    EXPECT_EQ(k.GetDiscretValue(-1), 0.0);
    EXPECT_TRUE(k.GetOutOfRange());
    // The flag describes the latest lookup only, so a valid read clears it.
    EXPECT_EQ(k.GetDiscretValue(0), 4.0);
    EXPECT_FALSE(k.GetOutOfRange());
    EXPECT_EQ(k.GetDiscretValue(3), 0.0);
    EXPECT_TRUE(k.GetOutOfRange());

    // This relies on the lookup of sample 3 just above, which left the out-of-range flag set.
    A::SetMarkers(k, true, true);
    EXPECT_FALSE(k.GetMarkers()) << "no marker for a sample out of range";
    k.GetDiscretValue(1);
    EXPECT_TRUE(k.GetMarkers());
    A::SetMarkers(k, true, false);
    k.GetDiscretValue(7);
    EXPECT_TRUE(k.GetMarkers());
}

TEST_F(KeeperTest, SymmetricExtensionsMirrorLeftOfTheFirstSample)
{
    const double s[] = {1, 2, 3};
    TKeeper k;
    k.InitSamples(s, 3, 0, 2);
    A::SetSymmetry(k, smEven);
    // -1.5 is mirrored to 1.5, halfway between 2 and 3, which gives 2.5; odd symmetry also flips
    // the sign.
    EXPECT_DOUBLE_EQ(k.GetAnalogValue(-1.5), 2.5);
    A::SetSymmetry(k, smOdd);
    EXPECT_DOUBLE_EQ(k.GetAnalogValue(-1.5), -2.5);
    EXPECT_DOUBLE_EQ(k.GetAnalogValue(0.0), -1.0) << "the mirror includes the first sample";
    k.SetHistogram();
    EXPECT_EQ(k.GetDiscretValue(-2), -3.0);
    A::SetSymmetry(k, smEven);
    EXPECT_EQ(k.GetDiscretValue(-2), 3.0);
    // The smallest 32-bit int has no positive counterpart, so plain negation would overflow. The
    // lookup must answer 0 and set the flag.
    EXPECT_EQ(k.GetDiscretValue(-2147483647 - 1), 0.0);
    EXPECT_TRUE(k.GetOutOfRange());
}

TEST_F(KeeperTest, PeriodicTypesRepeatTheSeries)
{
    const double s[] = {0, 10, 20, 30, 40};
    TKeeper k;
    k.InitSamples(s, 5, 0, 4);
    A::SetType(k, kpAnalogPeriodic);
    A::SetPeriod(k, 2.0);
    // With a period of 2, 2.5 folds to 0.5 and reads 5, and 7.5 folds to 1.5 and reads 15.
    EXPECT_NEAR(k.GetAnalogValue(2.5), 5.0, 1e-9);
    EXPECT_NEAR(k.GetAnalogValue(7.5), 15.0, 1e-9);
    A::SetType(k, kpRadioPeriodic);
    EXPECT_NEAR(k.GetAnalogValue(-0.5), 15.0, 1e-9);

    A::SetType(k, kpDiscretPeriodic);
    A::SetPeriod(k, 3.0);
    struct Row
    {
        int n;
        double value;
    };
    // With a period of 3 samples, 8 folds to 2 and -1 also folds to 2, both reading 20. 2000000000
    // leaves a remainder of 2 as well.
    for (const Row r : {Row{4, 10}, Row{3, 0}, Row{8, 20}, Row{-1, 20}, Row{-3, 0},
                        Row{2000000000, 20}}) {
        EXPECT_EQ(k.GetDiscretValue(r.n), r.value) << r.n;
        EXPECT_FALSE(k.GetOutOfRange());
    }
    // A period of 2.5 samples is subtracted in whole samples while n is at least 2.5.
    A::SetPeriod(k, 2.5);
    // 4 - 2 = 2 is below 2.5, so folding stops at sample 2; likewise 3 becomes 1, and 2 is left
    // alone.
    EXPECT_EQ(k.GetDiscretValue(4), 20.0);
    EXPECT_EQ(k.GetDiscretValue(3), 10.0);
    EXPECT_EQ(k.GetDiscretValue(2), 20.0);
}

TEST_F(KeeperTest, PeriodicTypesWithoutAPeriodReadPlainly)
{
    const double s[] = {0, 10, 20};
    TKeeper k;
    k.InitSamples(s, 3, 0, 2);
    A::SetType(k, kpAnalogPeriodic);
    EXPECT_DOUBLE_EQ(k.GetAnalogValue(0.5), 5.0);
    EXPECT_EQ(k.GetAnalogValue(2.5), 0.0);
    A::SetType(k, kpDiscretPeriodic);
    // Half a sample is too short to fold by, so index 5 is not wrapped and counts as out of range.
    A::SetPeriod(k, 0.5);
    EXPECT_EQ(k.GetDiscretValue(1), 10.0);
    EXPECT_EQ(k.GetDiscretValue(5), 0.0);
    EXPECT_TRUE(k.GetOutOfRange());
}

TEST_F(KeeperTest, AGridOfOneSampleHasNoStep)
{
    const double s[] = {7};
    TKeeper k;
    k.InitSamples(s, 1, 3, 4);
    EXPECT_EQ(k.GetStep(), 0.0);
    EXPECT_EQ(k.GetAnalogValue(3.0), 7.0);
    // With a step of 0 there is nothing to interpolate towards, so the one sample holds inside the
    // bounds too.
    EXPECT_EQ(k.GetAnalogValue(3.5), 7.0);
    k.InitFunction([](double x) { return x; }, 1, 3, 4);
    EXPECT_EQ(k.GetYmin(), 3.0);
    EXPECT_EQ(k.GetYmax(), 3.0 + 1e-5);
}

TEST_F(KeeperTest, ConstantSourceAndKernels)
{
    TKeeper k;
    ASSERT_TRUE(k.Init(3, 0, 2));
    A::SetConstant(k, 1.5);
    A::SetGain(k, 2.0);
    // The constant is scaled by the gain, 1.5 * 2 = 3, and reads 0 outside the grid like other
    // sources.
    EXPECT_EQ(k.GetAnalogValue(1.0), 3.0);
    EXPECT_EQ(k.GetAnalogValue(2.5), 0.0);

    const double s[] = {0, 10, 20};
    k.InitSamples(s, 3, 0, 2);
    A::SetGain(k, 1.0);
    A::SetInterp(k, ipNearest);
    EXPECT_EQ(k.GetAnalogValue(1.4), 10.0);
    A::SetInterp(k, ipBox);
    // The box kernel holds the sample on the left, so 1.9 still reads sample 1, where the nearest
    // one would be sample 2.
    EXPECT_EQ(k.GetAnalogValue(1.9), 10.0);
    A::SetInterp(k, ipPulse);
    EXPECT_EQ(k.GetAnalogValue(1.4), 10.0);
    EXPECT_EQ(k.GetAnalogValue(0.499), 0.0) << "1 % of a step left between samples";
    EXPECT_EQ(k.GetAnalogValue(1.2), 10.0);
}

TEST_F(KeeperTest, ClearKeepsAppearanceAndLinks)
{
    const double s[] = {1, 2};
    TKeeper k, next;
    k.InitSamples(s, 2, 0, 1);
    // Colour, visibility, link and number are all moved off their initial values, so a Clear that
    // reset them would be noticed.
    k.SetColor(clRed);
    k.Hide();
    k.SetNext(&next);
    k.SetNumber(4);
    k.Clear();
    EXPECT_EQ(k.GetSource(), ksConstant);
    EXPECT_EQ(k.GetCount(), 0);
    EXPECT_EQ(k.GetYmax(), 1.0);
    EXPECT_EQ(k.GetColor(), clRed);
    EXPECT_FALSE(k.GetShow());
    EXPECT_EQ(k.GetNext(), &next);
    EXPECT_EQ(k.GetNumber(), 4);
    EXPECT_EQ(k.GetAnalogValue(0.5), 0.0);
}

} // namespace
