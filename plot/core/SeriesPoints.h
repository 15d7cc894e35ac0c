// The points a picture draws for a series so that nothing of it is lost: for a sampled series
// the samples that keep every sample's extreme in every device column (an envelope), and the
// clipping of a polyline to the plotting band. Free of any toolkit.
#pragma once

#include <vector>

struct TPlotPoint
{
    double x = 0.0;
    double y = 0.0;
    bool operator==(const TPlotPoint &other) const = default;
};

struct TPlotBox
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    bool operator==(const TPlotBox &other) const = default;
};

// Device columns in the argument's terms: column j holds the arguments from start + j × width
// up to start + (j + 1) × width (the last column also its right end).
struct TColumnGrid
{
    double start = 0.0;
    double width = 1.0;
    int count = 0;
    bool operator==(const TColumnGrid &other) const = default;
};

// The numbers of the samples (argument x0 + i × step) to join by a polyline so that it covers
// in every column what the polyline through all samples covers there: where the samples inside
// the columns outnumber the columns, the first, the lowest, the highest and the last sample of
// each column; otherwise every sample inside. The sample just before and the one just after the
// columns come too, so the curve runs on to their edges. Ascending, each number once.
std::vector<int> EnvelopeSamples(const double *samples, int count, double x0, double step,
                                 const TColumnGrid &columns);

// The parts of the polyline inside the box (its edges included), each a polyline of two points
// or more; points that are not finite break the line.
std::vector<std::vector<TPlotPoint>> ClipPolyline(const std::vector<TPlotPoint> &line,
                                                  const TPlotBox &box);
