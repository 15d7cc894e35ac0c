// The table of the visible series and its CSV and tab-separated text.
#include "Keeper.h"
#include "PlotDataTable.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

TEST(SeriesTable, NumbersReadBackExactly)
{
    const double values[] = {0.1,    1.0 / 3.0,     -2.5e17,
                             1e-300, 123456789.125, -0.0,
                             0.0,    5e-324,        std::numeric_limits<double>::max()};
    for (const double v : values) {
        SCOPED_TRACE(v);
        const std::string text = TableNumber(v);
        double back = 1.0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(r.ptr, text.data() + text.size());
        EXPECT_EQ(back, v);
        EXPECT_EQ(text.find(','), std::string::npos);
    }
    EXPECT_EQ(TableNumber(0.1), "0.10000000000000001");
    EXPECT_EQ(TableNumber(2.0), "2");
}

// Samples at -1, -0.5, 0, 0.5, 1; the range picks what lies within it, ends included.
TEST(SeriesTable, VisibleRangeAndShownSeries)
{
    const std::vector<double> samples = {10, 20, 30, 40, 50};
    TKeeper a;
    a.InitSamples(samples.data(), 5, -1.0, 1.0);
    TKeeper hidden;
    hidden.InitSamples(samples.data(), 5, -1.0, 1.0);
    hidden.Hide();
    TKeeper law;
    law.InitFunction([](double x) { return 2.0 * x; }, 3, 0.0, 1.0);
    a.SetNext(&hidden);
    hidden.SetNext(&law);

    struct Row
    {
        const char *name;
        double xmin, xmax;
        std::vector<double> x, y, lawX, lawY;
    };
    const Row rows[] = {
        {"everything",
         -1.0,
         1.0,
         {-1, -0.5, 0, 0.5, 1},
         {10, 20, 30, 40, 50},
         {0, 0.5, 1},
         {0, 1, 2}},
        {"inner part", -0.6, 0.5, {-0.5, 0, 0.5}, {20, 30, 40}, {0, 0.5}, {0, 1}},
        {"left of the law", -1.0, -0.2, {-1, -0.5}, {10, 20}, {}, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TSeriesTable t = VisibleSeriesTable(&a, row.xmin, row.xmax, "x", "y");
        ASSERT_EQ(t.series.size(), row.lawX.empty() ? 1u : 2u);
        EXPECT_EQ(t.series[0].x, row.x);
        EXPECT_EQ(t.series[0].y, row.y);
        if (!row.lawX.empty()) {
            EXPECT_EQ(t.series[1].x, row.lawX);
            EXPECT_EQ(t.series[1].y, row.lawY);
        }
    }
}

TEST(SeriesTable, CsvAndTabSeparatedText)
{
    TSeriesTable t {"x,мВ", "w(x),1/мВ", {{{-0.5, 0.25}, {1.5, 2.0}}, {{0.0}, {0.125}}}};
    EXPECT_EQ(FormatSeriesCsv(t),
              "\"x,мВ\",\"w(x),1/мВ\",\"x,мВ\",\"w(x),1/мВ\"\n"
              "-0.5,1.5,0,0.125\n"
              "0.25,2,,\n");
    EXPECT_EQ(FormatSeriesTsv(t, U','),
              "x,мВ\tw(x),1/мВ\tx,мВ\tw(x),1/мВ\n"
              "-0,5\t1,5\t0\t0,125\n"
              "0,25\t2\t\t\n");
    TSeriesTable quoted {"a \"b\"", "c", {{{1.0}, {2.0}}}};
    EXPECT_EQ(FormatSeriesCsv(quoted), "\"a \"\"b\"\"\",c\n1,2\n");
    EXPECT_EQ(FormatSeriesCsv(TSeriesTable {"x", "y", {}}), "x,y\n");
}
