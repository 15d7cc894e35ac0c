// The table of every experiment of a series as CSV text: a header line, then one line per
// experiment in the series' order, numbers with a decimal point and 17 significant digits.
#pragma once

#include "Series.h"

#include <string>

inline constexpr const char *SeriesCsvHeader = "index,samples,start,stream,rms_mV,ipv_per_mV";

// A double as printf's "%.17g" writes it in the C locale: it reads back to the same double.
std::string SeriesNumberText(double value);

std::string SeriesCsvText(const TSeriesResult &result);
