#include "Views.h"

#include "BenchController.h"
#include "CommandRegistry.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "EditFloatUnit.h"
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
    static QPointer<TBenchController> bench;
    return bench;
}

constexpr TColor BarColor = 0xFF0000; // blue
constexpr TColor LawColor = 255; // red

} // namespace

TViewModalHook SetViewModalHook(TViewModalHook hook)
{
    TViewModalHook previous = std::move(modalHook());
    modalHook() = std::move(hook);
    return previous;
}

void ShowViewModal(TDiagramIncrease &window)
{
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
    TKeeper *trace = d->GetKeeper(0);
    trace->Hide();
    d->EnableLine(false);
    trace->InitSamples(ViewSamples(controller, window, bench.Realization.data(), plan.Count),
                       plan.Count, plan.Xmin, plan.Xmax);
    d->SetNameY(QStringLiteral("x(t),мВ"));
    d->SetNameX(QStringLiteral("t,мс"));
    d->SetNameDiagram(QStringLiteral("Осциллограф"));
    d->SetLimitXmin(plan.Xmin);
    d->SetLimitXmax(plan.Xmax);
    d->SetLimitYmin(plan.Ymin);
    d->SetLimitYmax(plan.Ymax);
    d->SetRangeX(plan.RangeXmin, plan.RangeXmax);
    d->AutoRangeY();
    storeInitialView(window);
    trace->Show();
    d->EnableLine(true);
    d->ShowDiagram();
    ShowBenchView(controller, window,
                  [&controller, &window] { ShowOscilloscope(controller, window); });
}

void BuildHistogram(TBenchController &controller, TFormGist &gist, TDiagramIncrease &window)
{
    gist.exec();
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
    std::optional<TTraceTimer> binsTrace(std::in_place, "bins");
    const THistogramPlan plan = PlanHistogram(bench.Realization.data(), bench.ValidLength(),
                                              bench.RmsValue, settings, bench.LawSigma);
    binsTrace.reset();
    bench.LawSigma = plan.LawSigma;
    const THistogramGrid &grid = plan.Grid;
    std::array<double, HistogramBinBufferSize> &bins = binBuffer();
    std::copy(plan.Bins.begin(), plan.Bins.end(), bins.begin());

    TDiagram *d = window.Diagram1;
    TKeeper *bars = d->GetKeeper(0);
    bars->Hide();
    d->EnableLine(false);
    bars->InitSamples(bins.data(), grid.BinCount, grid.Lo, grid.R);
    d->SetNameY(QStringLiteral("w(x),1/мВ"));
    d->SetNameX(QStringLiteral("x,мВ"));
    d->SetNameDiagram(QStringLiteral("Гистограмма"));
    d->SetLimitXmin(plan.LimitXmin);
    d->SetLimitXmax(plan.LimitXmax);
    d->SetLimitYmin(plan.LimitYmin);
    d->SetLimitYmax(plan.LimitYmax);
    // Stored before the range is set: "Исходные пределы" returns to the view the window had
    // before this build, pulled inside the new limits.
    storeInitialView(window);
    bars->SetHistogram();
    bars->SetColor(BarColor);

    TKeeper *law = d->GetKeeper(1);
    const bool lawLoaded = plan.Law != hlHistogramOnly;
    if (lawLoaded) {
        if (!law) {
            law = d->PNewKeeper();
            if (!law) {
                // The plot has said it could not make the series; the command stops as every
                // command does without memory, leaving the bars drawable for the next build.
                bars->Show();
                d->EnableLine(true);
                ShowErrorBox(QStringLiteral("Недостаточно памяти."));
                return;
            }
            law->SetColor(LawColor);
        }
        // The σ of this build; only a later build changes it, and that build reloads or hides
        // the curve.
        const double sigma = plan.LawSigma;
        KeeperFunction f;
        if (plan.Law == hlNormal)
            f = [sigma](double x) { return NormalLaw(x, sigma); };
        else
            f = [sigma](double x) { return UniformLaw(x, sigma); };
        law->InitFunction(f, HistogramLawPoints, grid.Lo, grid.R);
        law->Hide();
    }
    d->SetRangeX(grid.Lo, grid.R);
    // The law curve is the last series of the list, which the fit leaves out.
    d->AutoRangeY();
    if (law) {
        if (lawLoaded)
            law->Show();
        else
            law->Hide();
    }
    LoadHistogramTheory(controller, window, plan);
    bars->Show();
    d->EnableLine(true);
    d->ShowDiagram();
    cursor.Restore();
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
    commands.Bind(QStringLiteral("MenuOscilloscope"), [] { ShowOscilloscope(); });
    commands.Bind(QStringLiteral("MenuHistogram"), [] { BuildHistogram(); });
}
