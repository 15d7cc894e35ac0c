/*
 * Tests the arithmetic that places the net, the ticks and the labels of a diagram, without a
 * window or real fonts. TFixedMeasure supplies predictable text sizes, workedExample supplies a
 * full input, and PlanDiagram turns the two into a layout and a plan for each axis. The other
 * tests call single steps of that calculation with tables of numbers, including sizes and ranges
 * at which a careless loop or division would fail.
 */
#include "DiagramLayout.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>
#include <vector>

namespace {

// Every character of a font is as wide as its entry; every text is `height` high.
class TFixedMeasure : public TTextMeasure
{
public:
    int widths[4] = {10, 10, 10, 9}; // dfNameX, dfNameY, dfName, dfNet
    int height = 19;
    double points[4] = {12, 12, 12, 12};

    int TextWidth(TDiagramFontRole f, const std::string &text) const override
    {
        // The role is used as the array index, so the entries must keep the order of the
        // enumeration. In the net font a label of five characters is 5 * 9 = 45 wide.
        return widths[f] * int(text.size());
    }
    int TextHeight(TDiagramFontRole, const std::string &) const override { return height; }
    double PointSize(TDiagramFontRole f) const override { return points[f]; }
};

TLayoutInput workedExample()
{
    TLayoutInput in;
    in.width = 788;
    in.height = 501;
    in.xmin = 0;
    in.xmax = 100;
    in.precisionX = 0;
    in.ymin = -1;
    in.ymax = 1;
    in.precisionY = 1;
    in.nameX = "x";
    return in;
}

TEST(DiagramLayout, WorkedExampleNumberForNumber)
{
    const TDiagramPlan plan = PlanDiagram(workedExample(), TFixedMeasure());
    // The numbers hang together: wX = 5 * 9 and wY = 4 * 9 come from the label lengths. The data
    // area lies inside the net, with 43 + 9 = 52 and 711 - 2 * 9 = 693 across, and 19 + 19 = 38
    // and 456 - 2 * 19 = 418 down.
    TDiagramLayout expected;
    expected.hT = 19;
    expected.half = 9;
    expected.availW = 778;
    expected.availH = 492;
    expected.z = 9;
    expected.nX = 5;
    expected.nY = 4;
    expected.wX = 45;
    expected.wY = 36;
    expected.labelsShown = 1;
    expected.xb_net = 43;
    expected.yb_net = 19;
    expected.w_net = 711;
    expected.h_net = 456;
    expected.x0_out = 52;
    expected.y0_out = 38;
    expected.w_out = 693;
    expected.h_out = 418;
    EXPECT_EQ(plan.layout, expected);

    EXPECT_EQ(plan.x.step, 10.0);
    EXPECT_EQ(plan.x.precision, 0);
    const std::vector<std::string> xLabels = {"0",  "10", "20", "30", "40", "50",
                                              "60", "70", "80", "90", "100"};
    EXPECT_EQ(plan.x.labels, xLabels);
    ASSERT_EQ(plan.x.ticks.size(), 11u);
    EXPECT_EQ(plan.x.ticks.front(), 0.0);
    EXPECT_TRUE(plan.x.solid.front()) << "the zero line is solid";
    EXPECT_FALSE(plan.x.solid[1]);

    EXPECT_DOUBLE_EQ(plan.y.step, 0.2);
    EXPECT_EQ(plan.y.precision, 1);
    const std::vector<std::string> yLabels = {"-1.0", "-0.8", "-0.6", "-0.4", "-0.2", "0.0",
                                              "0.2",  "0.4",  "0.6",  "0.8",  "1.0"};
    EXPECT_EQ(plan.y.labels, yLabels);
    ASSERT_EQ(plan.y.solid.size(), 11u);
    // Adding 0.2 to -1 five times does not give exactly 0, so the zero line and its label "0.0"
    // have to be found with a tolerance, not by equality.
    EXPECT_TRUE(plan.y.solid[5]) << "the tick near zero is drawn solid";
    EXPECT_NE(plan.y.ticks[5], 0.0) << "it accumulated to a value beside zero";

    // Minor ticks are a fifth of the step apart, here 10 / 5 = 2. On the horizontal axis they
    // begin one minor step before the minimum 0, on the vertical one at the minimum -1 itself.
    ASSERT_FALSE(plan.x.minorTicks.empty());
    EXPECT_EQ(plan.x.minorTicks.front(), -2.0);
    EXPECT_EQ(plan.x.minorTicks.size(), 52u) << "-2, 0, 2, ..., 100";
    EXPECT_NEAR(plan.x.minorTicks.back(), 100.0, 1e-9);
    EXPECT_EQ(plan.y.minorTicks.front(), -1.0);
}

// The font is chosen by point size, not by measured height. With 14 against 12 points the vertical
// name wins and gives 30. With equal sizes the title's 19 is used, although the other text is
// taller.
TEST(DiagramLayout, TitleLineFontIsTheLargerOfTitleAndVerticalName)
{
    TFixedMeasure m;
    struct Heights : TFixedMeasure
    {
        int TextHeight(TDiagramFontRole f, const std::string &) const override
        {
            return f == dfNameY ? 30 : 19;
        }
    } h;
    h.points[dfNameY] = 14;
    EXPECT_EQ(ComputeLayout(workedExample(), h).hT, 30);
    h.points[dfNameY] = 12;
    EXPECT_EQ(ComputeLayout(workedExample(), h).hT, 19) << "equal sizes keep the title font";
}

TEST(DiagramLayout, ASmallControlShowsNoLabels)
{
    struct Row
    {
        int width, height;
    };
    // Too little width alone or too little height alone is enough to drop the labels on both axes.
    // The last two rows are sizes with practically no room to draw.
    for (const Row r : {Row{180, 501}, Row{788, 80}, Row{0, 0}, Row{3, 2}}) {
        SCOPED_TRACE(testing::Message() << r.width << "x" << r.height);
        TLayoutInput in = workedExample();
        in.width = r.width;
        in.height = r.height;
        const TDiagramPlan plan = PlanDiagram(in, TFixedMeasure());
        const TDiagramLayout &l = plan.layout;
        EXPECT_EQ(l.labelsShown, 0);
        EXPECT_EQ(l.xb_net, 2);
        // Half the title height, 19 / 2 = 9, plus one pixel.
        EXPECT_EQ(l.yb_net, 9 + 1);
        // Without labels there is no inner margin either, so the data area and the net coincide.
        EXPECT_EQ(l.x0_out, l.xb_net);
        EXPECT_EQ(l.y0_out, l.yb_net);
        EXPECT_EQ(l.w_out, l.w_net);
        EXPECT_EQ(l.h_out, l.h_net);
        EXPECT_TRUE(plan.x.labels.empty());
        EXPECT_TRUE(plan.x.minorTicks.empty());
        EXPECT_EQ(plan.x.precision, 0) << "precision stays";
        EXPECT_EQ(plan.y.precision, 1);
        EXPECT_LE(plan.x.ticks.size(), 20u);
        EXPECT_LE(plan.y.ticks.size(), 20u);
    }
}

TEST(DiagramLayout, CoincidingLabelsRefineThePrecision)
{
    // A data area 1800 pixels wide with z = 9: w_out = w_net - 18.
    TLayoutInput in;
    in.xmin = -1;
    in.xmax = 1;
    in.precisionX = 1;
    in.nameX = "x";
    in.height = 501;
    TFixedMeasure m;
    // 1800 = w_net - 18, w_net = availW - xb_net - wX/2 - 1 with xb_net = 43, wX = 36.
    in.width = 1800 + 18 + 43 + 18 + 1 + 10;
    // The width of 1890 gives a net of 1818 and a data area of 1800, with room for 40 intervals of
    // 0.05. One decimal offers only 21 different values from -1.0 to 1.0 for the 41 labels, so the
    // precision rises to 2.
    TDiagramPlan plan = PlanDiagram(in, m);
    ASSERT_EQ(plan.layout.w_out, 1800);
    EXPECT_EQ(plan.layout.nX, 4);
    EXPECT_DOUBLE_EQ(plan.x.step, 0.05);
    EXPECT_EQ(plan.x.precision, 2);
    ASSERT_EQ(plan.x.labels.size(), 41u);
    EXPECT_EQ(plan.x.labels[0], "-1.00");
    EXPECT_EQ(plan.x.labels[1], "-0.95");
    EXPECT_EQ(plan.x.labels[19], "-0.05");
    // Zero is written "0.0" whatever the precision, while its neighbours show two decimals.
    EXPECT_EQ(plan.x.labels[20], "0.0");
    EXPECT_EQ(plan.x.labels[21], "0.05");
    EXPECT_EQ(plan.x.labels[40], "1.00");

    // The next redraw estimates wider labels from the refined precision.
    in.precisionX = plan.x.precision;
    plan = PlanDiagram(in, m);
    // Five characters instead of four make each label 45 wide, so only the coarser step 0.1 fits.
    // The precision stays at 2 although one decimal would now do: refinement raises it but does
    // not lower it.
    EXPECT_EQ(plan.layout.nX, 5);
    EXPECT_DOUBLE_EQ(plan.x.step, 0.1);
    EXPECT_EQ(plan.x.precision, 2);
    ASSERT_EQ(plan.x.labels.size(), 21u);
    EXPECT_EQ(plan.x.labels[1], "-0.90");
    EXPECT_EQ(plan.x.labels[10], "0.0");
    EXPECT_EQ(plan.x.labels[11], "0.10");
}

TEST(DiagramLayout, RefinementStopsAtEight)
{
    // Labels that coincide at every fixed precision end in the exponent form.
    EXPECT_EQ(RefinePrecision(1.0, 1e-10, 1.0 + 5e-10, 1e-13, 0), 8);
    EXPECT_EQ(RefinePrecision(0.0, 1.0, 5.0, 0.005, 0), 0);
    // With no decimals 0.5 would be written "0", the same as the tick before it, so one decimal is
    // added. Step 1 in the line above needs none.
    EXPECT_EQ(RefinePrecision(0.0, 0.5, 5.0, 0.005, 0), 1);
    EXPECT_EQ(LabelText(1.0, 8, 1e-13), "1.000000e+00");
}

// A candidate fits when span / step does not exceed the limit: for span 100 and limit 12.83, step
// 5 would need 20 intervals, step 10 needs 10. The candidates also end at the fine side: a span of
// 20 gets 0.5 even with room for 1000.
TEST(DiagramLayout, TickStepTakesTheFinestCandidateThatFits)
{
    struct Row
    {
        double span, limit, step;
    };
    const Row rows[] = {
        {100, 12.83, 10},  {2, 16.9, 0.2},    {2, 41.7, 0.05}, {2, 33.3, 0.1},
        {20, 1000, 0.5},   {0.5, 100, 0.05},  {7, 2, 5},       {1e-5, 3, 5e-6},
        {2, 0.0, 5},       {2, -3, 5}, // nothing fits: the largest candidate
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.span << " " << r.limit);
        EXPECT_NEAR(TickStep(r.span, r.limit), r.step, r.step * 1e-12);
    }
    // No comparison with NaN is true, so nothing fits and the largest candidate is returned, as
    // for a limit of zero.
    EXPECT_DOUBLE_EQ(TickStep(2, std::numeric_limits<double>::quiet_NaN()), 5.0);
}

// The first tick is a multiple of the step: 3.2 with step 1 starts at 4. A minimum of 0 or -1 is
// itself the first tick, but 10 with step 5 starts at 15.
TEST(DiagramLayout, FirstTicks)
{
    struct Row
    {
        double min, step, first;
    };
    const Row rows[] = {
        {10, 5, 15}, {0, 10, 0}, {-1, 0.2, -1.0}, {-0.9, 0.2, -0.8}, {-1.0005, 0.5, -1.0},
        {-1.01, 0.5, -1.0}, {3.2, 1, 4},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.min << " step " << r.step);
        EXPECT_NEAR(FirstTick(r.min, r.step, 0.001 * 2), r.first, 1e-12);
    }
    // Step 0.5 means minor ticks 0.1 apart. From -1 the horizontal axis starts one of them earlier
    // than the vertical one; from 0.3 both start at 0.4.
    EXPECT_NEAR(FirstMinorTickY(-1, 0.5), -1.0, 1e-12);
    EXPECT_NEAR(FirstMinorTickX(-1, 0.5), -1.1, 1e-12);
    EXPECT_NEAR(FirstMinorTickX(0.3, 0.5), 0.4, 1e-12);
    EXPECT_NEAR(FirstMinorTickY(0.3, 0.5), 0.4, 1e-12);
}

TEST(DiagramLayout, LabelTexts)
{
    struct Row
    {
        double v;
        int precision;
        double eps;
        const char *text;
    };
    // Values within eps of zero lose their sign and their extra decimals. Exact halves go to the
    // even digit, so 0.5 gives "0" and -0.25 gives "-0.2", while 12.345 is stored slightly above
    // the half and rounds up. Seven decimals are still fixed notation; 8 switches to the exponent
    // form.
    const Row rows[] = {
        {-1.1e-16, 0, 0.002, "0"},  {-1.1e-16, 3, 0.002, "0.0"}, {0.5, 0, 1e-3, "0"},
        {12.345, 2, 1e-3, "12.35"}, {-0.25, 1, 1e-3, "-0.2"},    {3, 7, 1e-3, "3.0000000"},
        {1e-5, 8, 1e-9, "1.000000e-05"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(LabelText(r.v, r.precision, r.eps), r.text) << r.v << " p " << r.precision;
    EXPECT_EQ(FormatTickValue(-2.5, -1), "-2.500000e+00");
}

TEST(DiagramLayout, LabelsKeepTheDecimalPointInAnyLocale)
{
    // Kept as a string because the next setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "ru_RU.UTF-8"))
        GTEST_SKIP() << "ru_RU.UTF-8 is not installed";
    EXPECT_EQ(LabelText(0.75, 2, 1e-3), "0.75");
    EXPECT_EQ(LabelText(1.5e-5, 8, 1e-9), "1.500000e-05");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(DiagramLayout, PrecisionForSpan)
{
    struct Row
    {
        double span;
        int precision;
    };
    // Below 10 each decade adds one decimal, and an exact power of ten belongs to the decade above
    // it: 10 gives 0, 9.99 gives 1, 0.1 gives 2 and 0.01 gives 3.
    const Row rows[] = {{0.5, 2},     {10, 0},     {9.99, 1},   {0.00001, 6}, {0.000009, 7},
                        {0.0001, 5},  {0.001, 4},  {0.01, 3},   {0.1, 2},     {1, 1},
                        {1000, 0},    {1e-6, 7}};
    for (const Row &r : rows)
        EXPECT_EQ(PrecisionForSpan(r.span), r.precision) << r.span;
}

TEST(DiagramLayout, StepperSteps)
{
    struct Row
    {
        double span;
        int precision;
        double step;
    };
    // Spans of exactly 1000, 10000 or 100000 step by one unit of the last decimal, so 1000 gives
    // 1, although 999 gives 10 and 1000.5 gives 100.
    const Row rows[] = {{5, 1, 0.1},          {50, 0, 1},          {500, 0, 10},
                        {1000, 0, 1},         {1000.5, 0, 100},    {999, 0, 10},
                        {10000, 2, 0.01},     {50000, 0, 1000},    {100000, 0, 1},
                        {200000, 0, 10000},   {100, 0, 1},         {0.05, 3, 0.001},
                        {0.05, 8, 1e-8}};
    for (const Row &r : rows)
        EXPECT_DOUBLE_EQ(AutoStep(r.span, r.precision), r.step) << r.span << " p " << r.precision;
}

TEST(DiagramLayout, GridLoopsEndForAnyRange)
{
    // A span that no longer moves the accumulated value, and extreme magnitudes.
    const TAxisPlan a = PlanAxis(akHorizontal, 1e15, 1e15 + 0.5, 1e9, 1, true);
    EXPECT_LE(a.ticks.size(), size_t(MaxGridValues));
    EXPECT_LE(a.minorTicks.size(), size_t(MaxGridValues));
    const TAxisPlan b = PlanAxis(akVertical, -1e-300, 1e-300, 10, 7, true);
    EXPECT_LE(b.ticks.size(), size_t(MaxGridValues));
    // Even a span of 2e-300 has to yield at least one tick.
    EXPECT_GE(b.ticks.size(), 1u);
    TLayoutInput in;
    // Negative sizes are handled like a control that is too small: no labels and only a few ticks.
    in.width = -5;
    in.height = -7;
    const TDiagramPlan p = PlanDiagram(in, TFixedMeasure());
    EXPECT_EQ(p.layout.labelsShown, 0);
    EXPECT_LE(p.x.ticks.size(), 10u);
}

} // namespace
