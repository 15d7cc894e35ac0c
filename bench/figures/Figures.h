// The figures of a run: the oscilloscope's realization, the histogram with its law and the
// correlation and spectral density with their theory, loaded into a plot from the model's
// plans, each series with its look, legend and data columns, and the plot with its source (the
// run, the comment line of its data file, its caption as a figure). The plot windows and the
// batch mode's report load their plots here, so both draw the same figures.
#pragma once

#include "SecondOrderPlans.h"
#include "ViewPlans.h"

#include <QString>

#include <cstdint>
#include <string>

class TDiagram;

// The run a figure comes from, as a data file and a report name it.
struct TFigureRun
{
    int Number = 0; // the run's number (0: none)
    std::string Title; // of the setup, UTF-8
    std::uint64_t StartSeed = 0; // --seed and --skip of the batch mode repeat the run
    std::uint64_t DrawsBefore = 0;
    int Samples = 0;
    double Period = 0.0; // ms
    bool operator==(const TFigureRun &other) const = default;
};

// The comment line of a data file, without its "# ":
//   title "Вариант 3"; seed 5; skip 0; N 50000; T_ms 0.005; run 1
std::string FigureDataComment(const TFigureRun &run);

// A number as the captions write it: six significant digits at most, a decimal comma.
QString FigureNumber(double v, int digits = 6);

// The oscilloscope of the first plan.Count samples: the realization series, names, limits, the
// opening view with the vertical range fitted; the series shown, drawn once.
void LoadOscilloscopeFigure(TDiagram &diagram, const double *samples,
                            const TOscilloscopePlan &plan);
QString OscilloscopeCaption(const TOscilloscopePlan &plan, double period);

// The histogram in two steps around the caller's own (the plot window keeps the view it had
// before as the initial one): the bars over bins (plan.Grid.BinCount values the caller keeps),
// with names and limits, the series hidden and not drawn...
void LoadHistogramBars(TDiagram &diagram, const double *bins, const THistogramPlan &plan);
// ...then the law curve (series 1, made when missing: false when it cannot be made, with the
// bars drawable again), the range of the grid and the fitted vertical range. The caller shows
// the bars and draws.
bool LoadHistogramLaw(TDiagram &diagram, const THistogramPlan &plan);
QString HistogramCaption(const THistogramPlan &plan);
// "нормальный закон, σ = 1,23 мВ", "равномерный закон, …", or nothing without a law.
QString LawLegend(const THistogramPlan &plan);

// The correlation function or the spectral density: the estimate (series 0) and its theory
// (series 1, shown when asked), names, limits, the whole estimate in view; drawn once.
void LoadSecondOrderFigure(TDiagram &diagram, const TSecondOrderPlan &plan, bool theoryShown);
QString CorrelationCaption(const TSecondOrderPlan &plan, const TCorrelationSettings &settings,
                           double period);
QString SpectrumCaption(const TSecondOrderPlan &plan, const TSpectrumSettings &settings);
