// printf-style number text with a decimal point whatever the process locale (Qt sets the
// user's locale at start, which would change what printf writes), plus the locale's separator.
#pragma once

#include <QString>

#include <string>

std::string PrintfFixed(double value, int decimals); // "%.<decimals>f"
std::string PrintfExp(double value, int decimals = 6); // "%.<decimals>e"
std::string PrintfG(double value, int precision = 6); // "%.<precision>g"

// The decimal separator of the current QLocale(), as one character.
QChar LocaleDecimalPoint();

// The text with its first '.' replaced by the locale's separator.
QString WithLocaleSeparator(const std::string &text);
