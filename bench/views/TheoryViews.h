// The theory in the window: "Статистика..." after "Настройки...", the two theory curves of the
// histogram window ("Теоретическая плотность", "Ожидаемая оценка", off at first), and the
// theoretical value in the indicator dialogs' tool tips.
#pragma once

#include "TheoryReport.h"

#include <QString>

#include <functional>

class QAction;
class QWidget;
class TBenchController;
class TCommandRegistry;
class TDiagramIncrease;
class TFormInd;
class TFormStatistics;
struct THistogramPlan;

// Colours of the two curves (0x00BBGGRR): green and dark green.
constexpr unsigned DensityCurveColor = 0x00B000;
constexpr unsigned ExpectedCurveColor = 0x007000;

// "Статистика..." after "Настройки...", the theory items of the histogram window and the
// theoretical values of the indicator dialogs, once the main window has created them.
void RegisterTheoryViews(TCommandRegistry &commands);
// Adds the two check items to the window's "Диаграмма" menu; the window then shows the
// curves that are checked with every histogram built in it.
void AddHistogramTheoryItems(TDiagramIncrease &window);
// The two items of a window, or nullptr where it has none.
QAction *DensityCurveItem(const TDiagramIncrease &window);
QAction *ExpectedCurveItem(const TDiagramIncrease &window);

// After a histogram build has loaded its bars and law: keeps the plan for the statistics
// window and loads the checked curves, created once as series after the law curve.
void LoadHistogramTheory(TBenchController &bench, TDiagramIncrease &window,
                         const THistogramPlan &plan);

// The theory of the bench as configured (kept while nothing it depends on changes).
const TBenchTheory &CurrentTheory(const TBenchController &bench);
// The report of the statistics window: the realization of the last run, the ИПВ dialog's
// level and window, and the fit of the last histogram with a law on this very realization.
TTheoryReport CurrentTheoryReport(const TBenchController &bench);

// "теория: 0,71" with the dialog's decimals, as the reading field's tool tip.
void SetIndicatorTheory(TFormInd &dialog, double theory);
void SetRmsIndicatorTheory(const TBenchController &bench);
void SetIpvIndicatorTheory(const TBenchController &bench);

// The statistics window, run first when the bench is stale; modal unless a hook takes it.
using TStatisticsHook = std::function<void(TFormStatistics &window)>;
TStatisticsHook SetStatisticsHook(TStatisticsHook hook);
void ShowStatistics(TBenchController &bench, QWidget *owner);
