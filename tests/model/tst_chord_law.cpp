// The chords' law against every pair of cells summed directly: laws with gaps, a single cell,
// neighbours, mass at the grid's ends, leading and trailing empty cells, and tails far below
// the bulk, each to its own relative digits.
#include "ChordLaw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

std::vector<double> chordsByPairs(const std::vector<double> &p)
{
    const int n = static_cast<int>(p.size());
    std::vector<double> cells(n, 0.0);
    for (int j = 0; j < n; ++j) {
        for (int k = 0; k < n; ++k) {
            const double w = p[j] * p[k];
            if (j == k) {
                cells[j] += w;
                continue;
            }
            const int lo = std::min(j, k);
            const int hi = std::max(j, k);
            const double d = hi - lo;
            cells[lo] += 0.5 * w / d;
            cells[hi] += 0.5 * w / d;
            for (int c = lo + 1; c < hi; ++c)
                cells[c] += w / d;
        }
    }
    return cells;
}

std::vector<double> normalized(std::vector<double> p)
{
    double total = 0.0;
    for (const double x : p)
        total += x;
    for (double &x : p)
        x /= total;
    return p;
}

TEST(ChordLaw, EveryPairOfCellsByDirectSum)
{
    struct Row
    {
        const char *name;
        std::vector<double> cells;
    };
    std::vector<double> wide(300, 0.0);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // An uneven law with a spike and a long empty stretch.
        wide[i] = i > 120 && i < 200 ? 0.0 : 1.0 + std::sin(0.37 * i) * std::sin(0.37 * i);
    }
    wide[7] = 40.0;
    // Tails far below the bulk on both sides: each must keep its digits.
    std::vector<double> steep(301);
    for (std::size_t i = 0; i < steep.size(); ++i) {
        const double z = (static_cast<double>(i) - 150.0) / 16.0;
        steep[i] = std::exp(-0.5 * z * z);
    }
    std::vector<double> tiny = {1e-12, 1.0, 0.0, 1e-9, 0.0, 0.0, 2e-15};
    std::vector<double> mirrored(tiny.rbegin(), tiny.rend());
    const Row rows[] = {
        {"one cell", {0.0, 0.0, 1.0, 0.0}},
        {"two neighbours", {0.25, 0.75}},
        {"two far apart", {0.0, 0.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5, 0.0}},
        {"mass at both ends of the grid", normalized({3.0, 0.0, 1.0, 0.0, 0.0, 2.0, 0.5, 4.0})},
        {"tiny tail beside a large mass", normalized(tiny)},
        {"the same mirrored", normalized(mirrored)},
        {"uneven, with a gap", normalized(wide)},
        {"steep tails", normalized(steep)},
        {"masses not normalized, far below 1", std::vector<double>(steep.size(), 1e-170)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<double> expected = chordsByPairs(normalized(row.cells));
        const std::vector<double> chords = ChordLawCells(row.cells);
        ASSERT_EQ(chords.size(), expected.size());
        double total = 0.0;
        for (std::size_t c = 0; c < chords.size(); ++c) {
            EXPECT_NEAR(chords[c], expected[c], 1e-11 * expected[c]) << c;
            total += chords[c];
        }
        EXPECT_NEAR(total, 1.0, 1e-13);
    }
    EXPECT_EQ(ChordLawCells(std::vector<double>(5, 0.0)), std::vector<double>(5, 0.0));
}

} // namespace
