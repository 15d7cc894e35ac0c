// Text of an indicator reading: printf-style fixed decimals with a decimal comma, the same
// whatever the process locale.
#pragma once

#include <string>

// Decimals 0 to 7 give "%.<d>f", any other number "%e"; then the first '.' becomes ','.
std::string FormatReading(int decimals, double value);
