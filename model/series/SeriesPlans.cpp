/*
 * Turns the results of a series into plottable numbers. SeriesReadings picks one kind of reading
 * at one sample count, in the form PlanReadingHistogram bins; PlanScatterCurve works from the
 * summaries instead, and its sorted points are what ValueAt interpolates.
 */
#include "SeriesPlans.h"

#include <algorithm>
#include <cmath>

TReadingHistogram PlanReadingHistogram(const std::vector<double> &readings)
{
    TReadingHistogram plan;
    if (readings.empty())
        return plan;
    plan.Mean = SampleStats(readings).Mean;
    const auto [lowest, highest] = std::minmax_element(readings.begin(), readings.end());
    const double low = *lowest;
    const double span = *highest - low;
    const double n = static_cast<double>(readings.size());
    double edge = low;
    // The tolerance keeps mere rounding noise from being spread over five or more bins. For
    // readings all equal to 2 the width is 0.002 and the edge 1.997, so they fall in the middle
    // bin, centred at 2.
    if (!(span > 1e-12 * std::max(1.0, std::fabs(plan.Mean)))) {
        plan.BinCount = 3;
        plan.BinWidth = std::max(1e-3 * std::fabs(plan.Mean), 1e-5);
        edge = plan.Mean - 1.5 * plan.BinWidth;
    } else {
        // 10 readings give ceil(3.16) = 4, raised to 5 bins; 100 give 10; 10000 give 100, cut to
        // 50.
        plan.BinCount = std::clamp(static_cast<int>(std::ceil(std::sqrt(n))), 5, 50);
        plan.BinWidth = span / plan.BinCount;
    }
    plan.Lo = edge + 0.5 * plan.BinWidth;
    plan.Bins.assign(static_cast<std::size_t>(plan.BinCount), 0.0);
    // Each reading adds this height, so n readings times the bin width make an area of 1.
    const double share = 1.0 / (n * plan.BinWidth);
    for (double v : readings) {
        const double at = std::floor((v - edge) / plan.BinWidth);
        // The highest reading lies on the last bin's right edge and belongs to that bin.
        const int bin = std::clamp(static_cast<int>(at), 0, plan.BinCount - 1);
        plan.Bins[static_cast<std::size_t>(bin)] += share;
    }
    plan.Peak = *std::max_element(plan.Bins.begin(), plan.Bins.end());
    return plan;
}

std::vector<double> SeriesReadings(const TSeriesResult &result, int samples, SERIES_READING reading)
{
    std::vector<double> values;
    for (const TExperiment &e : result.Experiments) {
        if (e.Samples == samples)
            values.push_back(reading == srRms ? e.RmsValue : e.PdfAtLevel);
    }
    return values;
}

double TScatterCurve::ValueAt(double samples) const
{
    if (Samples.empty())
        return 0.0;
    if (samples <= Samples.front())
        return Values.front();
    for (std::size_t i = 1; i < Samples.size(); ++i) {
        if (samples <= Samples[i]) {
            // Earlier passes have ruled out samples ≤ Samples[i - 1], so the divisor is positive
            // even if a count is repeated. Between 10000 and 25000, samples = 17500 gives t = 0.5.
            const double t = (samples - Samples[i - 1]) / (Samples[i] - Samples[i - 1]);
            return Values[i - 1] + t * (Values[i] - Values[i - 1]);
        }
    }
    return Values.back();
}

TScatterCurve PlanScatterCurve(const std::vector<TSeriesSummary> &summaries, SERIES_READING reading)
{
    std::vector<TSeriesSummary> rows;
    for (const TSeriesSummary &s : summaries) {
        if (s.Runs >= 2)
            rows.push_back(s);
    }
    std::sort(rows.begin(), rows.end(), [](const TSeriesSummary &a, const TSeriesSummary &b) {
        return a.Samples < b.Samples;
    });
    TScatterCurve curve;
    for (const TSeriesSummary &s : rows) {
        const double sd = reading == srRms ? s.Rms.Sd : s.Pdf.Sd;
        curve.Samples.push_back(s.Samples);
        // Scatter that falls as 1/√N becomes a level line after this scaling, so departures from
        // that law show as a slope.
        curve.Values.push_back(sd * std::sqrt(static_cast<double>(s.Samples)));
    }
    return curve;
}
