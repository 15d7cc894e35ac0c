// The numbers of the series' plot views: the histogram of one kind of reading with its mean,
// and the standard deviation × √N of the readings against N, joined linearly between counts.
#pragma once

#include "Series.h"

#include <vector>

// Bars centred at Lo, Lo + BinWidth, …; their heights are densities (share per unit of the
// reading), so the bars' area is 1 as in the bench's histogram.
struct TReadingHistogram
{
    double Lo = 0.0;
    double BinWidth = 0.0;
    int BinCount = 0;
    std::vector<double> Bins;
    double Mean = 0.0;
    double Peak = 0.0; // the tallest bar

    bool operator==(const TReadingHistogram &) const = default;
};

// About √n bins (5 … 50) over the readings' range; readings that do not scatter fill the middle
// of three narrow bins around their value. No readings give no bins.
TReadingHistogram PlanReadingHistogram(const std::vector<double> &readings);

enum SERIES_READING { srRms, srPdf };

// The readings of one kind of the experiments at sample count samples.
std::vector<double> SeriesReadings(const TSeriesResult &result, int samples,
                                   SERIES_READING reading);

// Points (N, SD × √N) of the summaries with at least two runs, in the order of N.
struct TScatterCurve
{
    std::vector<double> Samples;
    std::vector<double> Values;

    // Linear between the points, the end values beyond them; 0 without points.
    double ValueAt(double samples) const;

    bool operator==(const TScatterCurve &) const = default;
};

TScatterCurve PlanScatterCurve(const std::vector<TSeriesSummary> &summaries,
                               SERIES_READING reading);
