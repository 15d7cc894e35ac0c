// The points a picture draws for a series: the envelope of a sampled series over device columns
// keeps every column's lowest and highest sample (checked against a scan of every sample on
// random realizations), and the clipping of a polyline to the plotting band.
#include "SeriesPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

struct TRandom
{
    std::uint64_t s;
    double Next()
    {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return double(s >> 11) / double(1ull << 53);
    }
};

} // namespace

TEST(Envelope, KeepsEveryColumnsExtremes)
{
    struct Row
    {
        const char *name;
        int samples;
        double start; // the columns' first argument, in samples
        // Their width, in samples; no column boundary falls on a sample, where rounding could
        // put it on either side.
        double span;
        int columns;
    };
    const Row rows[] = {
        {"100000 samples on 1200 columns", 100000, -0.371, 100000.7, 1200},
        {"a part of them, off the grid", 100000, 1234.37, 20000.53, 1777},
        {"columns past the data", 5000, -300.2, 6000.13, 913},
        {"3 samples a column", 3000, 10.517, 2950.3, 1000},
    };
    TRandom random {7};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<double> y(static_cast<std::size_t>(row.samples));
        for (double &v : y)
            v = (random.Next() - 0.5) * 10.0 + (random.Next() < 0.001 ? 50.0 : 0.0);
        const double x0 = -3.0, step = 0.005;
        const TColumnGrid grid {x0 + row.start * step, row.span * step / row.columns, row.columns};
        const std::vector<int> picked = EnvelopeSamples(y.data(), row.samples, x0, step, grid);
        ASSERT_TRUE(std::is_sorted(picked.begin(), picked.end()));
        ASSERT_EQ(std::adjacent_find(picked.begin(), picked.end()), picked.end());
        // Every sample by itself: its column found by walking the boundaries.
        std::vector<double> low(std::size_t(row.columns), std::numeric_limits<double>::max());
        std::vector<double> high(std::size_t(row.columns), -std::numeric_limits<double>::max());
        int first = -1, last = -1;
        for (int i = 0; i < row.samples; ++i) {
            const double x = x0 + i * step;
            int j = 0;
            while (j < row.columns && x >= grid.start + (j + 1) * grid.width)
                ++j;
            if (x < grid.start || j == row.columns) {
                if (j == row.columns && x <= grid.start + row.columns * grid.width)
                    j = row.columns - 1;
                else
                    continue;
            }
            if (first < 0)
                first = i;
            last = i;
            low[std::size_t(j)] = std::min(low[std::size_t(j)], y[std::size_t(i)]);
            high[std::size_t(j)] = std::max(high[std::size_t(j)], y[std::size_t(i)]);
        }
        std::vector<double> pickedLow(low.size(), std::numeric_limits<double>::max());
        std::vector<double> pickedHigh(high.size(), -std::numeric_limits<double>::max());
        for (const int i : picked) {
            const double x = x0 + i * step;
            const int j = int(std::floor((x - grid.start) / grid.width));
            if (j < 0 || j >= row.columns)
                continue;
            pickedLow[std::size_t(j)] = std::min(pickedLow[std::size_t(j)], y[std::size_t(i)]);
            pickedHigh[std::size_t(j)] = std::max(pickedHigh[std::size_t(j)], y[std::size_t(i)]);
        }
        for (int j = 0; j < row.columns; ++j) {
            if (low[std::size_t(j)] > high[std::size_t(j)])
                continue;
            ASSERT_EQ(pickedLow[std::size_t(j)], low[std::size_t(j)]) << "column " << j;
            ASSERT_EQ(pickedHigh[std::size_t(j)], high[std::size_t(j)]) << "column " << j;
        }
        // The curve runs on to the edges: the samples beside the columns come too.
        EXPECT_EQ(picked.front(), std::max(0, first - 1));
        EXPECT_EQ(picked.back(), std::min(row.samples - 1, last + 1));
        // At most four samples a column, and the two beside.
        EXPECT_LE(picked.size(), std::size_t(4 * row.columns + 2));
    }
}

TEST(Envelope, EverySampleWhenColumnsOutnumberThem)
{
    std::vector<double> y(50);
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = std::sin(double(i));
    const std::vector<int> picked
        = EnvelopeSamples(y.data(), 50, 0.0, 1.0, TColumnGrid {10.5, 0.1, 200});
    // 11 … 30 lie within 10.5 … 30.5, with 10 and 31 beside them.
    std::vector<int> expected;
    for (int i = 10; i <= 31; ++i)
        expected.push_back(i);
    EXPECT_EQ(picked, expected);
    EXPECT_TRUE(EnvelopeSamples(y.data(), 50, 0.0, 1.0, TColumnGrid {0.0, 1.0, 0}).empty());
}

TEST(Clip, PolylineToTheBand)
{
    const TPlotBox box {0.0, 0.0, 10.0, 10.0};
    struct Row
    {
        const char *name;
        std::vector<TPlotPoint> line;
        std::vector<std::vector<TPlotPoint>> parts;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {"inside", {{1, 1}, {2, 3}, {4, 2}}, {{{1, 1}, {2, 3}, {4, 2}}}},
        {"leaves over the top and comes back",
         {{1, 5}, {3, 15}, {5, 5}},
         {{{1, 5}, {2, 10}}, {{4, 10}, {5, 5}}}},
        {"outside", {{-5, -5}, {-1, -2}}, {}},
        {"a point that is not a number breaks it",
         {{1, 1}, {2, 2}, {nan, 3}, {4, 4}, {5, 5}},
         {{{1, 1}, {2, 2}}, {{4, 4}, {5, 5}}}},
        {"a vertical run along a column", {{3, -4}, {3, 12}}, {{{3, 0}, {3, 10}}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<std::vector<TPlotPoint>> parts = ClipPolyline(row.line, box);
        ASSERT_EQ(parts.size(), row.parts.size());
        for (std::size_t p = 0; p < parts.size(); ++p) {
            ASSERT_EQ(parts[p].size(), row.parts[p].size());
            for (std::size_t i = 0; i < parts[p].size(); ++i) {
                EXPECT_NEAR(parts[p][i].x, row.parts[p][i].x, 1e-12);
                EXPECT_NEAR(parts[p][i].y, row.parts[p][i].y, 1e-12);
            }
        }
    }
}
