/*
 * Collects the visible points of a linked list of series into a table and writes that table as
 * text in three dialects. VisibleSeriesTable fills the columns; the three Format functions share
 * formatTable, to which each passes its separator, its way of writing numbers and its way of
 * writing names. Numbers start from the same TableNumber text, so the dialects differ in the
 * decimal mark but not in precision.
 */
#include "PlotDataTable.h"

#include "Keeper.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>

namespace {

// Quoted where the text holds the separator, a quote or a line break.
std::string quotedField(const std::string &text, char separator)
{
    if (text.find_first_of(std::string(1, separator) + "\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        // A quote inside a quoted field is doubled, as CSV readers expect.
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Encodes one code point in one to four bytes, the lead byte telling the length: U+066B becomes D9
// AB. The value is not checked for being a valid code point.
std::string utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

// One column of the text: its header and its numbers.
struct TColumn
{
    // Both pointers refer into the table, which must outlive the columns.
    const std::string *name;
    // Null for a column that has a header but no numbers, as when no series is visible.
    const std::vector<double> *values;
};

// The columns in their order: the first series' argument, then per series its argument
// (unless it is that of the first series) and its values.
std::vector<TColumn> columnsOf(const TSeriesTable &table)
{
    std::vector<TColumn> columns;
    if (table.series.empty()) {
        columns.push_back({&table.nameX, nullptr});
        columns.push_back({&table.nameY, nullptr});
        return columns;
    }
    const TSeriesColumns &first = table.series.front();
    columns.push_back({&first.nameX, &first.x});
    for (const TSeriesColumns &s : table.series) {
        // The arguments are compared by content, so two series on the same grid share one column
        // even though each holds its own copy.
        if (&s != &first && s.x != first.x)
            columns.push_back({&s.nameX, &s.x});
        columns.push_back({&s.nameY, &s.y});
    }
    return columns;
}

using TNumberText = std::function<std::string(double)>;
using TNameText = std::function<std::string(const std::string &)>;

std::string formatTable(const TSeriesTable &table, const std::string &separator,
                        const TNumberText &number, const TNameText &name)
{
    const std::vector<TColumn> columns = columnsOf(table);
    std::string text;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c > 0)
            text += separator;
        text += name(*columns[c].name);
    }
    text += '\n';
    // The longest column sets the number of rows; a shorter one still gets its separators, which
    // keeps later cells under their headers.
    std::size_t rows = 0;
    for (const TColumn &c : columns)
        if (c.values)
            rows = std::max(rows, c.values->size());
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (c > 0)
                text += separator;
            const std::vector<double> *values = columns[c].values;
            if (values && row < values->size())
                text += number((*values)[row]);
        }
        text += '\n';
    }
    return text;
}

// Text without a point, such as 5 or 1e-07, passes unchanged.
std::string withSeparator(std::string number, const std::string &separator)
{
    const std::size_t point = number.find('.');
    if (point != std::string::npos)
        number.replace(point, 1, separator);
    return number;
}

} // namespace

TSeriesTable VisibleSeriesTable(const TKeeper *first, double xmin, double xmax,
                                const std::string &nameX, const std::string &nameY)
{
    TSeriesTable table {nameX, nameY, {}, {}};
    for (const TKeeper *k = first; k; k = k->GetNext()) {
        // A constant source has no grid points of its own to list, so it is skipped along with
        // hidden and empty series.
        if (!k->GetShow() || k->GetCount() <= 0 || k->GetSource() == ksConstant)
            continue;
        TSeriesColumns columns;
        columns.nameX = k->GetColumnNameX().empty() ? nameX : k->GetColumnNameX();
        columns.nameY = k->GetColumnNameY().empty() ? nameY : k->GetColumnNameY();
        const double step = k->GetStep();
        // The first and last grid points inside the range, found without walking the whole
        // grid (a realization holds up to 100000 samples, the view often a thousand).
        int from = 0, to = k->GetCount() - 1;
        if (step > 0.0 && std::isfinite(step)) {
            // The index range is widened by one on each side against rounding, and the test in the
            // loop decides. For a grid from 0 with step 0.5 and a view of 1.2 to 3, lo is 3 and hi
            // is 6, so 2 to 7 are tried and 3 to 6 kept.
            const double lo = std::ceil((xmin - k->GetXmin()) / step);
            const double hi = std::floor((xmax - k->GetXmin()) / step);
            from = int(std::clamp(lo - 1.0, 0.0, double(to)));
            // Clamping happens before the cast to keep it within int. The lower limit of -1 makes
            // the loop empty when the view ends well left of the grid.
            to = int(std::clamp(hi + 1.0, -1.0, double(to)));
        } else {
            // Without a usable step only the first grid point has a definite argument.
            to = 0;
        }
        for (int n = from; n <= to; ++n) {
            const double x = k->GetXmin() + n * step;
            if (!(xmin <= x && x <= xmax))
                continue;
            columns.x.push_back(x);
            // The last point of a function series may lie an ulp beyond its grid.
            columns.y.push_back(k->GetSource() == ksSamples
                                    ? k->GetSample(n)
                                    : k->GetAnalogValue(std::min(x, k->GetXmax())));
        }
        if (!columns.x.empty())
            table.series.push_back(std::move(columns));
    }
    return table;
}

std::string TableNumber(double v)
{
    // The shortest form of a double takes at most 24 characters, so the buffer suffices. The
    // conversion ignores the locale and writes no terminating zero, hence the explicit end
    // pointer.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

std::string FormatSeriesCsv(const TSeriesTable &table)
{
    std::string text;
    if (!table.comment.empty())
        text += "# " + table.comment + '\n';
    return text + formatTable(table, ",", TableNumber, [](const std::string &n) {
               return quotedField(n, ',');
           });
}

std::string FormatSpreadsheetCsv(const TSeriesTable &table)
{
    // The byte order mark tells a spreadsheet that the text is UTF-8.
    std::string text = "\xEF\xBB\xBF";
    // Unquoted, a semicolon in the comment would split it over several cells.
    if (!table.comment.empty())
        text += quotedField("# " + table.comment, ';') + '\n';
    // With the comma taken by the decimals, cells have to be separated by something else.
    const auto number = [](double v) { return withSeparator(TableNumber(v), ","); };
    return text
        + formatTable(table, ";", number, [](const std::string &n) { return quotedField(n, ';'); });
}

std::string FormatSeriesTsv(const TSeriesTable &table, char32_t decimalSeparator)
{
    const std::string separator = utf8(decimalSeparator);
    // The separator is captured by reference, which holds because the function is used only during
    // this call.
    const auto number = [&separator](double v) { return withSeparator(TableNumber(v), separator); };
    return formatTable(table, "\t", number, [](const std::string &n) { return n; });
}
