// The table of the visible series and its CSV (plain and for a spreadsheet) and tab-separated
// text: the headers naming each series, the comment line, the shortest exact numbers.
#include "Keeper.h"
#include "PlotDataTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

TEST(SeriesTable, NumbersReadBackExactly)
{
    // The values include the smallest subnormal and the largest finite double, where a formatter
    // with too few digits or a narrow exponent would fail.
    const double values[] = {0.1,    1.0 / 3.0,     -2.5e17,
                             1e-300, 123456789.125, -0.0,
                             0.0,    5e-324,        std::numeric_limits<double>::max()};
    for (const double v : values) {
        SCOPED_TRACE(v);
        const std::string text = TableNumber(v);
        // Starts at 1.0, which is not among the values, because from_chars leaves its target alone
        // on failure and a failed parse must not pass.
        double back = 1.0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), back);
        // The number must use up the whole text, with no trailing characters.
        EXPECT_EQ(r.ptr, text.data() + text.size());
        EXPECT_EQ(back, v);
        // A comma would split the value into two CSV columns.
        EXPECT_EQ(text.find(','), std::string::npos);
    }
    // The shortest text that reads back, not 17 digits.
    EXPECT_EQ(TableNumber(0.1), "0.1");
    EXPECT_EQ(TableNumber(0.005), "0.005");
    EXPECT_EQ(TableNumber(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(TableNumber(2.0), "2");
    EXPECT_EQ(TableNumber(1e-7), "1e-07");
}

// Random doubles of every magnitude read back bit for bit, none longer than 17 digits make it.
TEST(SeriesTable, ShortestNumbersOfRandomDoubles)
{
    // A fixed start makes the sequence the same on each run; the unsigned multiplication wraps
    // modulo 2^64.
    std::uint64_t s = 12345;
    for (int i = 0; i < 20000; ++i) {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        double v;
        // Keeps the sign and fraction bits of s and replaces the 11 exponent bits with a value
        // from 1 to 2046. Exponent 0 (zero and subnormals) and 2047 (infinity and NaN) cannot
        // occur, so the comparison below is always between normal numbers.
        const std::uint64_t bits = (s & ~(0x7FFull << 52)) | (((s >> 7) % 2046 + 1) << 52);
        std::memcpy(&v, &bits, sizeof v);
        const std::string text = TableNumber(v);
        double back = 0.0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        // An ASSERT ends the test at the first mismatch instead of reporting up to 20000 of them.
        ASSERT_EQ(back, v) << text;
        // Never longer than the 17 significant digits that always read back.
        char longer[64];
        const auto r
            = std::to_chars(longer, longer + sizeof longer, v, std::chars_format::general, 17);
        ASSERT_LE(text.size(), std::size_t(r.ptr - longer)) << text;
    }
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
    // The hidden series sits in the middle of the chain, so the walk must skip it and still reach
    // the law behind it.
    a.SetNext(&hidden);
    hidden.SetNext(&law);

    struct Row
    {
        const char *name;
        double xmin, xmax;
        std::vector<double> x, y, lawX, lawY;
    };
    // The law has three points at 0, 0.5 and 1. In the last row none of them is within -1 to -0.2,
    // and the series is left out altogether rather than listed empty.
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
        // Must stop the test on a wrong count, because series[1] is indexed below.
        ASSERT_EQ(t.series.size(), row.lawX.empty() ? 1u : 2u);
        EXPECT_EQ(t.series[0].x, row.x);
        EXPECT_EQ(t.series[0].y, row.y);
        if (!row.lawX.empty()) {
            EXPECT_EQ(t.series[1].x, row.lawX);
            EXPECT_EQ(t.series[1].y, row.lawY);
        }
    }
}

// A series names its columns; without names it takes the axis names.
TEST(SeriesTable, ColumnNames)
{
    const std::vector<double> samples = {1, 2, 3};
    TKeeper bars;
    bars.InitSamples(samples.data(), 3, 0.0, 1.0);
    bars.SetColumnNames("x_mV", "bars_per_mV");
    TKeeper plain;
    plain.InitSamples(samples.data(), 3, 0.0, 1.0);
    bars.SetNext(&plain);
    // The axis names contain commas and come through unchanged here; quoting is left to the CSV
    // formatter.
    const TSeriesTable t = VisibleSeriesTable(&bars, 0.0, 1.0, "x,мВ", "w(x),1/мВ");
    ASSERT_EQ(t.series.size(), 2u);
    EXPECT_EQ(t.series[0].nameX, "x_mV");
    EXPECT_EQ(t.series[0].nameY, "bars_per_mV");
    EXPECT_EQ(t.series[1].nameX, "x,мВ");
    EXPECT_EQ(t.series[1].nameY, "w(x),1/мВ");
}

// Three series on two grids: the first and third have the same arguments, while the law between
// them has its own and is one row shorter. This exercises column sharing and empty cells together.
TSeriesTable histogramTable()
{
    TSeriesTable t;
    t.nameX = "x,мВ";
    t.nameY = "w(x),1/мВ";
    t.series = {{"x_mV", "bars_per_mV", {-0.5, 0.25}, {1.5, 2.0}},
                {"law_x_mV", "law_per_mV", {0.0}, {0.125}},
                {"x_mV", "density_per_mV", {-0.5, 0.25}, {0.005, 1e-07}}};
    t.comment = "title \"Вариант 3\"; seed 5; skip 0; N 50000; T_ms 0.005; run 1";
    return t;
}

// Series on the first one's grid share its argument column; another grid brings its own.
TEST(SeriesTable, CsvNamesEachSeries)
{
    // Three series give five columns, since the third reuses the first's arguments. The law runs
    // out after one row and leaves two empty cells before 1e-07.
    EXPECT_EQ(FormatSeriesCsv(histogramTable()),
              "# title \"Вариант 3\"; seed 5; skip 0; N 50000; T_ms 0.005; run 1\n"
              "x_mV,bars_per_mV,law_x_mV,law_per_mV,density_per_mV\n"
              "-0.5,1.5,0,0.125,0.005\n"
              "0.25,2,,,1e-07\n");
    // A field holding a quote or a comma is wrapped in quotes and its inner quotes are doubled.
    // With no comment set, the text starts at the header.
    TSeriesTable quoted;
    quoted.nameX = "a \"b\"";
    quoted.nameY = "c";
    quoted.series = {{"a \"b\"", "x,y", {1.0}, {2.0}}};
    EXPECT_EQ(FormatSeriesCsv(quoted), "\"a \"\"b\"\"\",\"x,y\"\n1,2\n");
    // Without any series the header falls back to the table's own axis names.
    TSeriesTable empty;
    empty.nameX = "x";
    empty.nameY = "y";
    EXPECT_EQ(FormatSeriesCsv(empty), "x,y\n");
}

TEST(SeriesTable, SpreadsheetCsv)
{
    // The text starts with the UTF-8 byte order mark. Semicolons separate the fields because the
    // comma is the decimal mark, and the comment line is quoted as one field, which keeps its own
    // semicolons from splitting it.
    EXPECT_EQ(FormatSpreadsheetCsv(histogramTable()),
              "\xEF\xBB\xBF\"# title \"\"Вариант 3\"\"; seed 5; skip 0; N 50000; T_ms 0.005; "
              "run 1\"\n"
              "x_mV;bars_per_mV;law_x_mV;law_per_mV;density_per_mV\n"
              "-0,5;1,5;0;0,125;0,005\n"
              "0,25;2;;;1e-07\n");
}

TEST(SeriesTable, TabSeparatedText)
{
    // The decimal mark is passed in by the caller, and the table's comment does not appear in this
    // form.
    EXPECT_EQ(FormatSeriesTsv(histogramTable(), U','),
              "x_mV\tbars_per_mV\tlaw_x_mV\tlaw_per_mV\tdensity_per_mV\n"
              "-0,5\t1,5\t0\t0,125\t0,005\n"
              "0,25\t2\t\t\t1e-07\n");
}
