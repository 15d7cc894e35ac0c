/*
 * The three Printf functions differ only in the notation they hand to toChars. WithLocaleSeparator
 * is a separate step on finished text, so "3.14" becomes "3,14" where the locale uses a comma.
 */
#include "NumberText.h"

#include <QLocale>

#include <charconv>

namespace {

// std::to_chars is specified to write what printf writes in the "C" locale.
std::string toChars(double value, std::chars_format format, int precision)
{
    // The largest double in fixed notation has 309 digits before the point, which with a sign and
    // the point leaves room for 201 decimals. Text that does not fit comes back empty, not cut.
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}

} // namespace

std::string PrintfFixed(double value, int decimals)
{
    return toChars(value, std::chars_format::fixed, decimals);
}

std::string PrintfExp(double value, int decimals)
{
    return toChars(value, std::chars_format::scientific, decimals);
}

std::string PrintfG(double value, int precision)
{
    return toChars(value, std::chars_format::general, precision);
}

QChar LocaleDecimalPoint()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

QString WithLocaleSeparator(const std::string &text)
{
    QString result = QString::fromStdString(text);
    const qsizetype dot = result.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        result[dot] = LocaleDecimalPoint();
    return result;
}
