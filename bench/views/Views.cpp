/*
 * Carries the two views from command to window: run the bench if it is stale, compute a plan, load
 * it into the diagram, tie the figure to the run and show the window. The dialog and menu versions
 * of BuildHistogram end in the one that takes settings. The modal hook, the bin buffer and the
 * command bench are static and shared by all calls.
 */
#include "Views.h"

#include "BenchController.h"
#include "CommandRegistry.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "EditFloatUnit.h"
#include "Figures.h"
#include "Forms.h"
#include "Messages.h"
#include "ScreenCursor.h"
#include "TheoryViews.h"
#include "Trace.h"
#include "ViewWindows.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <optional>

namespace {

TViewModalHook &modalHook()
{
    static TViewModalHook hook;
    return hook;
}

std::array<double, HistogramBinBufferSize> &binBuffer()
{
    static std::array<double, HistogramBinBufferSize> bins {};
    return bins;
}

void storeInitialView(TDiagramIncrease &window)
{
    const TDiagram *d = window.Diagram1;
    window.InitialXmin = d->GetXmin();
    window.InitialXmax = d->GetXmax();
    window.InitialYmin = d->GetYmin();
    window.InitialYmax = d->GetYmax();
}

// The bench of the main window's commands.
QPointer<TBenchController> &commandBench()
{
    // Becomes null when the bench is destroyed, and is null before registration, so the menu
    // commands can test it.
    static QPointer<TBenchController> bench;
    return bench;
}

} // namespace

TFigureRun FigureRunOf(const TBenchController &controller)
{
    const TRunRecord &run = controller.LastRun();
    const TBench &bench = controller.Bench();
    return {run.Number,      controller.SetupTitle(), run.StartSeed,
            run.DrawsBefore, bench.ValidLength(),     bench.Generators[0].SamplingPeriod};
}

void SetFigureSource(TDiagram &diagram, const TBenchController &controller, const QString &figure)
{
    const TFigureRun run = FigureRunOf(controller);
    diagram.SetSource({run.Number, FigureDataComment(run), figure});
}

TViewModalHook SetViewModalHook(TViewModalHook hook)
{
    TViewModalHook previous = std::move(modalHook());
    modalHook() = std::move(hook);
    return previous;
}

void ShowViewModal(TDiagramIncrease &window)
{
    // An empty std::function tests false, which leads to the real modal loop.
    if (const TViewModalHook &hook = modalHook())
        hook(window);
    else
        window.ShowModal();
}

const double *HistogramBinBuffer()
{
    return binBuffer().data();
}

void ShowOscilloscope(TBenchController &controller, TDiagramIncrease &window)
{
    if (controller.IsStale()) {
        const TTraceTimer trace("run");
        controller.RunBench();
    }
    TBench &bench = controller.Bench();
    const TOscilloscopePlan plan
        = PlanOscilloscope(bench.ValidLength(), bench.Generators[0].SamplingPeriod);

    TDiagram *d = window.Diagram1;
    LoadOscilloscopeFigure(
        *d, ViewSamples(controller, window, bench.Realization.data(), plan.Count), plan);
    SetFigureSource(*d, controller, OscilloscopeCaption(plan, bench.Generators[0].SamplingPeriod));
    storeInitialView(window);
    // "Обновить" runs this whole function again, stale check included. The lambda holds
    // references, so the bench and the window must outlive it.
    ShowBenchView(controller, window,
                  [&controller, &window] { ShowOscilloscope(controller, window); });
}

void BuildHistogram(TBenchController &controller, TFormGist &gist, TDiagramIncrease &window)
{
    gist.exec();
    // The flag decides, not the result of exec(); a cancel leaves the histogram window as it was.
    if (!gist.Accepted)
        return;
    BuildHistogram(controller, GistSettings(gist), window);
}

void BuildHistogram(TBenchController &controller, const THistogramSettings &settings,
                    TDiagramIncrease &window)
{
    if (controller.IsStale()) {
        const TTraceTimer trace("run");
        controller.RunBench();
    }
    TCursorGuard cursor;
    TBench &bench = controller.Bench();
    // Held in an optional so that reset() ends the timing right after the plan is made, while the
    // plan itself stays in scope.
    std::optional<TTraceTimer> binsTrace(std::in_place, "bins");
    const THistogramPlan plan = PlanHistogram(bench.Realization.data(), bench.ValidLength(),
                                              bench.RmsValue, settings, bench.LawSigma);
    binsTrace.reset();
    // Handed back to the bench, because the next PlanHistogram takes it as input.
    bench.LawSigma = plan.LawSigma;
    std::array<double, HistogramBinBufferSize> &bins = binBuffer();
    // Overwrites only as many places as the plan has bins; older values stay behind them. The plan
    // must not bring more than HistogramBinBufferSize values, since std::copy does not check.
    std::copy(plan.Bins.begin(), plan.Bins.end(), bins.begin());

    TDiagram *d = window.Diagram1;
    LoadHistogramBars(*d, bins.data(), plan);
    // Stored before the range is set: "Исходные пределы" returns to the view the window had
    // before this build, pulled inside the new limits.
    storeInitialView(window);
    // Without a law to load the build ends here: the bars are already in the diagram, but no
    // window is shown.
    if (!LoadHistogramLaw(*d, plan))
        return;
    SetFigureSource(*d, controller, HistogramCaption(plan));
    // Must follow LoadHistogramLaw, as the theory curves are series placed after the law curve.
    LoadHistogramTheory(controller, window, plan);
    d->GetKeeper(0)->Show();
    d->EnableLine(true);
    d->ShowDiagram();
    // Restored before the window is shown; a modal window would otherwise keep this function, and
    // the guard with it, waiting until it closes.
    cursor.Restore();
    // The settings are captured by value: they may be the temporary made from the dialog, gone by
    // the time of a refresh. The rebuild therefore repeats them without asking again.
    ShowBenchView(controller, window, [&controller, settings, &window] {
        BuildHistogram(controller, settings, window);
    });
}

void ShowOscilloscope()
{
    TForms &forms = Forms();
    if (TBenchController *bench = commandBench(); bench && forms.DiagramIncrease)
        ShowOscilloscope(*bench, *forms.DiagramIncrease);
}

void BuildHistogram()
{
    TForms &forms = Forms();
    if (TBenchController *bench = commandBench(); bench && forms.FormGist && forms.DiagramHistogram)
        BuildHistogram(*bench, *forms.FormGist, *forms.DiagramHistogram);
}

void RegisterViewCommands(TCommandRegistry &commands)
{
    commandBench() = &commands.Controller();
    // The lambdas pick the overloads without arguments, which look up the windows when the command
    // runs, not when it is bound.
    commands.Bind(QStringLiteral("MenuOscilloscope"), [] { ShowOscilloscope(); });
    commands.Bind(QStringLiteral("MenuHistogram"), [] { BuildHistogram(); });
}
