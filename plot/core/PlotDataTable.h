// The numbers a plot shows, as a table: one column pair (argument, value) per visible series
// with its points inside the visible horizontal range; and the table's text as CSV (for files
// and programs), as CSV for a spreadsheet (semicolons, decimal comma) and as tab-separated text
// with a chosen decimal separator (for the clipboard).
#pragma once

#include <string>
#include <vector>

class TKeeper;

struct TSeriesColumns
{
    std::string nameX; // the header of the argument column
    std::string nameY; // the header of the value column
    std::vector<double> x;
    std::vector<double> y;
    bool operator==(const TSeriesColumns &other) const = default;
};

struct TSeriesTable
{
    std::string nameX;
    std::string nameY;
    std::vector<TSeriesColumns> series;
    // Where the numbers come from, written as a first line "# …" of a CSV file; none if empty.
    std::string comment;
    bool operator==(const TSeriesTable &other) const = default;
};

// The shown series of the list starting at `first`, in list order, each with the grid points
// n = 0, 1, … whose argument xmin_n + n × step lies within [xmin, xmax]: the stored samples of
// a sampled series, the function's values of a function series. Empty series are left out. A
// series names its columns by its column names, or else by the axis names given.
TSeriesTable VisibleSeriesTable(const TKeeper *first, double xmin, double xmax,
                                const std::string &nameX, const std::string &nameY);

// The shortest text with a decimal point that reads back as the same double (0.005, 1e-07).
std::string TableNumber(double v);

// Comma-separated, UTF-8: the comment line, if any, then a header line naming the columns
// (quoted where a name holds a comma, a quote or a line break), then one line per row. The
// argument column comes once for the series whose arguments are those of the first series, and
// before its value column for any other; one pair of axis names when no series is visible. A
// column shorter than the longest leaves its cells empty. Lines end in "\n".
std::string FormatSeriesCsv(const TSeriesTable &table);

// The same table for a spreadsheet of a locale with a decimal comma: a UTF-8 byte order mark,
// semicolons between cells, a comma in each number; the comment as one cell.
std::string FormatSpreadsheetCsv(const TSeriesTable &table);

// The header and rows separated by tabs, each number with `decimalSeparator` in place of the
// point, so that a spreadsheet of that locale pastes them as numbers; names written as they
// are, no comment line.
std::string FormatSeriesTsv(const TSeriesTable &table, char32_t decimalSeparator);
