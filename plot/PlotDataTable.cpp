/*
 * Turns a linked list of series into a table and the table into text. Collection narrows each
 * series to the grid indices near the visible range, tests the points exactly, and appends
 * argument and value together, so the two columns stay equally long. One template then lays out
 * the header and rows for both formats, which differ in separator, number conversion and treatment
 * of names.
 */
#include "PlotDataTable.h"

#include "Keeper.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// Inner quotes are doubled and the whole field is wrapped in quotes, so a"b,c becomes "a""b,c".
// Other text passes unchanged.
std::string csvField(const std::string &text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Encodes one code point in one to four bytes. For example, U+066B takes the two-byte branch and
// gives D9 AB.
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

// Measures the argument column alone, relying on y being as long as x. Without series the result
// is 0 and just the header is written.
std::size_t rowCount(const TSeriesTable &table)
{
    std::size_t rows = 0;
    for (const TSeriesColumns &s : table.series)
        rows = std::max(rows, s.x.size());
    return rows;
}

// The rows with the given separator between cells; numbers pass through `number`.
template<typename Number, typename Name>
std::string formatTable(const TSeriesTable &table, char separator, Number number, Name name)
{
    std::string text;
    // Without a visible series the header still names the axes.
    for (std::size_t i = 0; i < std::max<std::size_t>(table.series.size(), 1); ++i) {
        if (i > 0)
            text += separator;
        text += name(table.nameX) + separator + name(table.nameY);
    }
    text += '\n';
    const std::size_t rows = rowCount(table);
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t i = 0; i < table.series.size(); ++i) {
            if (i > 0)
                text += separator;
            const TSeriesColumns &s = table.series[i];
            // A series that has run out still yields its two empty cells, so later columns stay
            // aligned. With series of 2 and 1 points the second CSV row is x,y,, with four cells.
            if (row < s.x.size())
                text += number(s.x[row]) + separator + number(s.y[row]);
            else
                text += separator;
        }
        text += '\n';
    }
    return text;
}

} // namespace

TSeriesTable VisibleSeriesTable(const TKeeper *first, double xmin, double xmax,
                                const std::string &nameX, const std::string &nameY)
{
    TSeriesTable table {nameX, nameY, {}};
    for (const TKeeper *k = first; k; k = k->GetNext()) {
        if (!k->GetShow() || k->GetCount() <= 0 || k->GetSource() == ksConstant)
            continue;
        TSeriesColumns columns;
        const double step = k->GetStep();
        // The first and last grid points inside the range, found without walking the whole
        // grid (a realization holds up to 100000 samples, the view often a thousand).
        int from = 0, to = k->GetCount() - 1;
        if (step > 0.0 && std::isfinite(step)) {
            // One index is added on each side against rounding in the division, and the exact test
            // below decides. For a grid from 0 with step 0.5 and a range of 1.2 to 3.1, lo is 3
            // and hi is 6; indices 2 to 7 are tried and 3 to 6 kept.
            const double lo = std::ceil((xmin - k->GetXmin()) / step);
            const double hi = std::floor((xmax - k->GetXmin()) / step);
            // Clamping comes before the conversion, as a far-off range could overflow int. A range
            // left of the grid can make to equal -1, which leaves the loop empty.
            from = int(std::clamp(lo - 1.0, 0.0, double(to)));
            to = int(std::clamp(hi + 1.0, -1.0, double(to)));
        } else {
            // Without a usable step all indices would share one argument or have none, so just the
            // first is tried.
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
    // The longest result, such as -1.7976931348623157e+308, has 24 characters, so the buffer
    // always suffices. The shortest form is not sought: 0.1 is written as 0.10000000000000001.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 17);
    return std::string(buffer, r.ptr);
}

std::string FormatSeriesCsv(const TSeriesTable &table)
{
    return formatTable(table, ',', TableNumber, csvField);
}

std::string FormatSeriesTsv(const TSeriesTable &table, char32_t decimalSeparator)
{
    const std::string separator = utf8(decimalSeparator);
    // The separator may take several bytes, hence a string replacement. Numbers without a point,
    // such as 2 or 1e+20, stay as they are.
    const auto number = [&separator](double v) {
        std::string s = TableNumber(v);
        const std::size_t point = s.find('.');
        if (point != std::string::npos)
            s.replace(point, 1, separator);
        return s;
    };
    const auto name = [](const std::string &text) { return text; };
    return formatTable(table, '\t', number, name);
}
