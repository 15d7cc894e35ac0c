// The oscilloscope and histogram views: the plans the model computes for the realization of the
// last run, loaded into the plot windows, which are then shown modally. The histogram's bin
// buffer lives here and its bars refer to it.
#pragma once

// The model's unit of the same name holds the plans; it is named by its folder here.
#include "UnitGist.h"
#include "ViewPlans.h"

#include <functional>

class QString;
class TBenchController;
class TCommandRegistry;
class TDiagram;
class TDiagramIncrease;
struct TFigureRun;

// The last run of the bench as a figure names it.
TFigureRun FigureRunOf(const TBenchController &bench);
// Ties a plot just loaded to the last run: its number, its data file's comment line and the
// caption of the figure.
void SetFigureSource(TDiagram &diagram, const TBenchController &bench, const QString &figure);

// Shows a loaded plot window modally. Tests and benchmarks replace it to run a whole command
// without the modal loop; returns the previous hook, an empty hook restores ShowModal.
using TViewModalHook = std::function<void(TDiagramIncrease &window)>;
TViewModalHook SetViewModalHook(TViewModalHook hook);
// Shows a loaded plot window modally, through the hook when one is set.
void ShowViewModal(TDiagramIncrease &window);

// The buffer series 0 of the histogram refers to: 10010 doubles, at most 10000 used, kept
// from one build to the next.
constexpr int HistogramBinBufferSize = 10010;
const double *HistogramBinBuffer();

// The realization of the bench on the oscilloscope window, run first when stale.
void ShowOscilloscope(TBenchController &bench, TDiagramIncrease &window);
// The histogram dialog, then, after "Готово", the build with its settings.
void BuildHistogram(TBenchController &bench, TFormGist &gist, TDiagramIncrease &window);
// The build of the accepted settings: from the stale check to the window shown.
void BuildHistogram(TBenchController &bench, const THistogramSettings &settings,
                    TDiagramIncrease &window);

// The commands of the main window's bench, on the windows of Forms(); nothing happens while a
// window they need does not exist yet, or before RegisterViewCommands.
void ShowOscilloscope();
void BuildHistogram();

// Binds "Осциллограф..." (and its hot spot) and "Построить гистограмму" to the commands above.
void RegisterViewCommands(TCommandRegistry &commands);
