// The numbers a plot shows, as a table: one column pair (argument, value) per visible series
// with its points inside the visible horizontal range; and the table's text as CSV (for files)
// and as tab-separated text with a chosen decimal separator (for the clipboard).
#pragma once

#include <string>
#include <vector>

class TKeeper;

struct TSeriesColumns
{
    std::vector<double> x;
    std::vector<double> y;
    bool operator==(const TSeriesColumns &other) const = default;
};

struct TSeriesTable
{
    std::string nameX;
    std::string nameY;
    std::vector<TSeriesColumns> series;
    bool operator==(const TSeriesTable &other) const = default;
};

// The shown series of the list starting at `first`, in list order, each with the grid points
// n = 0, 1, … whose argument xmin_n + n × step lies within [xmin, xmax]: the stored samples of
// a sampled series, the function's values of a function series. Empty series are left out.
TSeriesTable VisibleSeriesTable(const TKeeper *first, double xmin, double xmax,
                                const std::string &nameX, const std::string &nameY);

// A number with 17 significant digits and a decimal point (it reads back to the same double).
std::string TableNumber(double v);

// Comma-separated, UTF-8: a header line with the axis names (quoted where they hold a comma,
// a quote or a line break), then one line per row with an argument and a value column per
// series (one pair of names when no series is visible); a series shorter than the longest
// leaves its two cells empty. Lines end in "\n".
std::string FormatSeriesCsv(const TSeriesTable &table);

// The same rows separated by tabs, each number with `decimalSeparator` in place of the point,
// so that a spreadsheet of that locale pastes them as numbers; names are written as they are.
std::string FormatSeriesTsv(const TSeriesTable &table, char32_t decimalSeparator);
