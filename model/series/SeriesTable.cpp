/*
 * Writes the finished experiments of a series as CSV, passing both readings through
 * SeriesNumberText.
 */
#include "SeriesTable.h"

#include <charconv>

std::string SeriesNumberText(double value)
{
    char buffer[64];
    // to_chars ignores the locale, so a decimal comma can't collide with the column separator. 64
    // characters are ample for 17 digits with sign, point and exponent.
    const auto written
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    return std::string(buffer, written.ptr);
}

std::string SeriesCsvText(const TSeriesResult &result)
{
    std::string text = SeriesCsvHeader;
    text += '\n';
    for (const TExperiment &e : result.Experiments) {
        text += std::to_string(e.Index) + ',' + std::to_string(e.Samples) + ','
            + std::to_string(e.Start) + ',' + std::to_string(e.Stream) + ','
            + SeriesNumberText(e.RmsValue) + ',' + SeriesNumberText(e.PdfAtLevel) + '\n';
    }
    return text;
}
