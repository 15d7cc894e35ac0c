#include "Reading.h"

#include <charconv>

std::string FormatReading(int decimals, double value)
{
    // Room for the 309 integer digits of the largest double plus sign, point and decimals.
    char buffer[400];
    const std::to_chars_result result =
        decimals >= 0 && decimals <= 7
            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                            decimals)
            : std::to_chars(buffer, buffer + sizeof buffer, value,
                            std::chars_format::scientific, 6);
    std::string text(buffer, result.ptr);
    const std::string::size_type point = text.find('.');
    if (point != std::string::npos)
        text[point] = ',';
    return text;
}
