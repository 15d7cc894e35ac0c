/*
 * Adds theoretical values to the bench's views: two curves over the histogram, tool tips in the
 * two indicator dialogs and a statistics window. All of them draw on CurrentTheory, which caches
 * one result and recomputes it when a generator, the gain or the valid length changes.
 * LoadHistogramTheory remembers the last histogram with a fingerprint of its samples, so the menu
 * items can redraw its curves and the report can tell whether it still matches the realization.
 * RegisterTheoryViews adds the statistics command at once and attaches the rest when the windows
 * have been created.
 */
#include "TheoryViews.h"

#include "BenchController.h"
#include "CommandRegistry.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Estimator.h"
#include "Forms.h"
#include "Reading.h"
#include "ScreenCursor.h"
#include "TheoryCurves.h"
#include "UnitInd.h"
#include "UnitStatistics.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

// These names are the only link between the menu items and the functions that look them up, so
// creation and search must share them.
const QString DensityItemName = QStringLiteral("MenuTheoryDensity");
const QString ExpectedItemName = QStringLiteral("MenuTheoryExpected");

QMenu *menuOf(const QAction *action)
{
    for (QObject *object : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(object))
            return menu;
    }
    return nullptr;
}

// Everything the theory depends on, as one list of numbers.
std::vector<double> theoryKey(const TBenchController &form)
{
    // Seven numbers per generator and two for the bench: two generators give 16. The lists are
    // compared exactly, so a parameter that starts to influence the theory must be added here, or
    // CurrentTheory would go on returning the old result.
    std::vector<double> key;
    for (const TGenerator &g : form.Bench().Generators) {
        key.insert(key.end(),
                   {static_cast<double>(g.Kind), g.Amplitude, g.Frequency, g.InitialPhase,
                    g.RandomPhase ? 1.0 : 0.0, g.Sigma, g.SamplingPeriod});
    }
    key.push_back(form.Gain());
    key.push_back(form.Bench().ValidLength());
    return key;
}

// A fingerprint of the valid samples, so a kept histogram is known to belong to them.
std::uint64_t realizationPrint(const TBench &bench)
{
    // Folds in the bit pattern of each sample in order, so swapped samples, or 0.0 in place of
    // -0.0, change the result. Equal data always gives an equal print, whereas differing data
    // could in principle collide.
    std::uint64_t hash = 1469598103934665603ull;
    const int n = bench.ValidLength();
    for (int i = 0; i < n; ++i) {
        std::uint64_t bits;
        std::memcpy(&bits, &bench.Realization[static_cast<std::size_t>(i)], sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    }
    return hash ^ static_cast<std::uint64_t>(n);
}

// The plan is held by value, so it stays usable after the caller's plan is gone.
struct TKeptHistogram
{
    THistogramPlan Plan;
    std::uint64_t Print = 0;
    // Null once the form or the window is gone.
    QPointer<const TBenchController> Form;
    QPointer<TDiagramIncrease> Window;
};

// One slot for the whole program, empty until the first histogram: loading a histogram in another
// window replaces it.
std::optional<TKeptHistogram> &keptHistogram()
{
    static std::optional<TKeptHistogram> kept;
    return kept;
}

// The arrays the curves refer to, kept from one build to the next.
struct TCurveBuffers
{
    std::vector<double> Density;
    std::vector<double> Expected;
};

// Creates empty buffers on a window's first use. Map entries do not move, so the returned
// reference survives the addition of other windows.
TCurveBuffers &curveBuffers(const TDiagramIncrease &window)
{
    static std::map<const TDiagramIncrease *, TCurveBuffers> buffers;
    return buffers[&window];
}

TStatisticsHook &statisticsHook()
{
    static TStatisticsHook hook;
    return hook;
}

// Series 1 is the law curve's place; a window that has none yet gets it now, hidden and red
// as the histogram would create it, so the curves come after it.
TKeeper *curveSeries(TDiagram *d, unsigned char number, unsigned color)
{
    if (!d->GetKeeper(1)) {
        TKeeper *law = d->PNewKeeper();
        law->SetColor(255);
        law->Hide();
    }
    // PNewKeeper takes no number, so a series gets its place from the order of creation: series 2
    // has to be requested before series 3.
    if (TKeeper *existing = d->GetKeeper(number))
        return existing;
    TKeeper *created = d->PNewKeeper();
    created->SetColor(color);
    created->Hide();
    return created;
}

// Computes both curves on the histogram's own grid, one value per bin, and loads them as series 2
// and 3. Series 0, the bars, must be loaded already, since the vertical range is taken from it.
void loadCurves(const TBenchController &form, TDiagramIncrease &window, const THistogramPlan &plan)
{
    const QAction *densityItem = DensityCurveItem(window);
    const QAction *expectedItem = ExpectedCurveItem(window);
    if (!densityItem || !expectedItem)
        return;
    TDiagram *d = window.Diagram1;
    const bool wanted = densityItem->isChecked() || expectedItem->isChecked();
    // While neither curve has ever been asked for, the theory is not computed at all. Once series
    // 2 exists the work goes on even with both items off, because the series must still be hidden
    // and must not keep data of an earlier histogram.
    if (!wanted && !d->GetKeeper(2))
        return;
    const TBenchTheory &theory = CurrentTheory(form);
    const THistogramGrid &grid = plan.Grid;
    TCurveBuffers &buffers = curveBuffers(window);
    TTheoryCurves curves = TheoryCurves(theory, grid.Lo, grid.BinWidth, grid.BinCount);
    // The move frees the arrays the series referred to until now, so both InitSamples calls must
    // follow before anything is drawn.
    buffers.Density = std::move(curves.Density);
    buffers.Expected = std::move(curves.Expected);
    TKeeper *density = curveSeries(d, 2, DensityCurveColor);
    TKeeper *expected = curveSeries(d, 3, ExpectedCurveColor);
    density->InitSamples(buffers.Density.data(), grid.BinCount, grid.Lo, grid.R);
    expected->InitSamples(buffers.Expected.data(), grid.BinCount, grid.Lo, grid.R);
    density->SetLook(klTheory);
    density->SetLegend(QObject::tr("теоретическая плотность").toStdString());
    density->SetColumnNames("x_mV", "density_per_mV");
    expected->SetLook(klExpected);
    expected->SetLegend(QObject::tr("ожидаемая оценка").toStdString());
    expected->SetColumnNames("x_mV", "expected_ipv_per_mV");
    densityItem->isChecked() ? density->Show() : density->Hide();
    expectedItem->isChecked() ? expected->Show() : expected->Hide();
    // The view follows the bars alone, as without the curves.
    const TKeeper *bars = d->GetKeeper(0);
    // If the bars report 0 to 0.02, that stays the range even when the theoretical density peaks
    // at 0.05.
    d->SetRangeY(bars->GetYmin(), bars->GetYmax());
}

QAction *addCurveItem(QMenu *menu, QAction *before, const QString &text, const QString &name)
{
    auto *item = new QAction(text, menu);
    item->setObjectName(name);
    item->setCheckable(true);
    item->setChecked(false);
    // A null before appends the item at the end of the menu. The item belongs to the menu and is
    // found from the window by a recursive search.
    menu->insertAction(before, item);
    return item;
}

} // namespace

void AddHistogramTheoryItems(TDiagramIncrease &window)
{
    QMenu *menu = menuOf(window.MenuRetLim);
    // The second test makes a repeated call harmless: items already present are not added again.
    if (!menu || DensityCurveItem(window))
        return;
    const QList<QAction *> actions = menu->actions();
    // After the last of the range commands, which stay together.
    const qsizetype at
        = std::max(actions.indexOf(window.MenuRetLim), actions.indexOf(window.MenuFit));
    // The list was taken before any insertion, so its indices hold. With the range commands at 3
    // and 4 of six actions, before is the action at 5; if they end the menu it is null and
    // everything is appended. The separator and both items go in front of the same action and so
    // keep the order of the calls.
    QAction *before = at + 1 < actions.size() ? actions[at + 1] : nullptr;
    menu->insertSeparator(before);
    QAction *density
        = addCurveItem(menu, before, QStringLiteral("Теоретическая плотность"), DensityItemName);
    QAction *expected
        = addCurveItem(menu, before, QStringLiteral("Ожидаемая оценка"), ExpectedItemName);
    // A change shows or hides the curve of the histogram on screen at once.
    const auto follow = [&window] {
        const std::optional<TKeptHistogram> &kept = keptHistogram();
        TDiagram *d = window.Diagram1;
        // Another window's histogram may be the remembered one, or its form may be gone. The
        // toggle then only changes the check state, which the next load reads.
        if (!kept || kept->Window != &window || !kept->Form)
            return;
        TCursorGuard cursor;
        d->EnableLine(false);
        loadCurves(*kept->Form, window, kept->Plan);
        d->EnableLine(true);
        d->ShowDiagram();
    };
    QObject::connect(density, &QAction::toggled, &window, follow);
    QObject::connect(expected, &QAction::toggled, &window, follow);
}

QAction *DensityCurveItem(const TDiagramIncrease &window)
{
    return window.findChild<QAction *>(DensityItemName);
}

QAction *ExpectedCurveItem(const TDiagramIncrease &window)
{
    return window.findChild<QAction *>(ExpectedItemName);
}

void LoadHistogramTheory(TBenchController &form, TDiagramIncrease &window,
                         const THistogramPlan &plan)
{
    // Remembered even when both items are off: a later toggle needs the plan to draw from, and
    // CurrentTheoryReport may use it. It is stored before the curves are loaded.
    keptHistogram() = TKeptHistogram {plan, realizationPrint(form.Bench()), &form, &window};
    loadCurves(form, window, plan);
}

// Returns a reference to the single cached result, so a later call with changed parameters
// overwrites what an earlier caller still refers to. Copy it if it must last.
const TBenchTheory &CurrentTheory(const TBenchController &form)
{
    static std::vector<double> key;
    static TBenchTheory theory;
    std::vector<double> now = theoryKey(form);
    if (now != key || key.empty()) {
        // Up to a few tenths of a second for ten generators of very different scales.
        TCursorGuard cursor;
        theory
            = ComputeBenchTheory(form.Bench().Generators, form.Gain(), form.Bench().ValidLength());
        // The key is stored only after the computation has succeeded; an exception leaves the old
        // key with the old result.
        key = std::move(now);
    }
    return theory;
}

TTheoryReport CurrentTheoryReport(const TBenchController &form)
{
    const TBench &bench = form.Bench();
    const std::optional<TKeptHistogram> &kept = keptHistogram();
    // The kept histogram is used only if it came from this form and the samples are unchanged;
    // after a run with new samples the report gets a null plan instead. The samples are hashed
    // last, only when the cheaper tests pass.
    const bool fits = kept && kept->Form.data() == &form && kept->Print == realizationPrint(bench);
    TTheoryReport report = ComputeTheoryReport(bench, form.Gain(), form.Level(), form.Interval(),
                                               fits ? &kept->Plan : nullptr);
    return report;
}

void SetIndicatorTheory(TFormInd &dialog, double theory)
{
    // The theory is captured by value and the decimals are read at each call, so the text can be
    // formatted anew without recomputing anything.
    const auto show = [&dialog, theory] {
        const QString text = QStringLiteral("теория: ")
            + QString::fromStdString(FormatReading(dialog.Decimals(), theory));
        dialog.Edit1->setToolTip(text);
        dialog.GroupBox2->setToolTip(text);
    };
    show();
    // The decimals chosen in the open dialog apply to the theory too.
    static std::map<const TFormInd *, QMetaObject::Connection> connections;
    // Each call connects a new handler that holds its own value. Without this disconnect the
    // earlier handlers would pile up and still write outdated values. On the first call the map
    // supplies an empty connection, and disconnecting that does nothing.
    QObject::disconnect(connections[&dialog]);
    connections[&dialog]
        = QObject::connect(dialog.ComboBox1, &QComboBox::currentIndexChanged, &dialog, show);
}

void SetRmsIndicatorTheory(const TBenchController &form)
{
    if (TFormInd *dialog = Forms().FormIndRMS)
        SetIndicatorTheory(*dialog, CurrentTheory(form).RmsReading);
}

void SetIpvIndicatorTheory(const TBenchController &form)
{
    // The expected value is taken at the level and interval now set in the form, so it must be set
    // again after either changes.
    if (TFormInd *dialog = Forms().FormIndIPV)
        SetIndicatorTheory(*dialog, CurrentTheory(form).ExpectedPdf(form.Level(), form.Interval()));
}

// Hands back the previous hook so that the caller can restore it. An empty hook brings back the
// modal window.
TStatisticsHook SetStatisticsHook(TStatisticsHook hook)
{
    TStatisticsHook previous = std::move(statisticsHook());
    statisticsHook() = std::move(hook);
    return previous;
}

void ShowStatistics(TBenchController &form, QWidget *owner)
{
    if (form.IsStale())
        form.RunBench();
    // The window lives on the stack, so a hook must not keep a reference to it after returning.
    TFormStatistics window(owner);
    {
        // The inner block ends the busy cursor before the window opens; otherwise it would stay
        // for as long as the modal window does.
        TCursorGuard cursor;
        const TBench &bench = form.Bench();
        const TTheoryReport report = CurrentTheoryReport(form);
        const double pdf = EstimatePdfAtLevel(bench.Realization.data(), bench.ValidLength(),
                                              form.Interval(), form.Level());
        window.Load(report, bench.RmsValue, pdf);
        const TRunRecord &run = form.LastRun();
        window.ShowRun(run.Number, run.StartSeed, run.DrawsBefore);
    }
    if (const TStatisticsHook &hook = statisticsHook())
        hook(window);
    else
        window.exec();
}

namespace {

// Sets an indicator dialog's theoretical value each time the dialog opens.
class TIndicatorTheory : public QObject
{
public:
    // The dialog owns this object, while the bench is held by reference and must outlive the
    // dialog.
    TIndicatorTheory(const TBenchController &bench, TFormInd *dialog, bool rms)
        : QObject(dialog)
        , m_bench(bench)
        , m_rms(rms)
    {
        dialog->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Acting on Show picks up parameters changed while the dialog was closed. If nothing
        // changed, CurrentTheory answers from its cache.
        if (event->type() == QEvent::Show) {
            if (m_rms)
                SetRmsIndicatorTheory(m_bench);
            else
                SetIpvIndicatorTheory(m_bench);
        }
        // The event is only observed: returning false lets the dialog handle its own showing as
        // usual.
        return false;
    }

private:
    const TBenchController &m_bench;
    bool m_rms;
};

} // namespace

void RegisterTheoryViews(TCommandRegistry &commands)
{
    TBenchController &bench = commands.Controller();
    QWidget *owner = commands.Window();
    TCommand statistics;
    statistics.Name = QStringLiteral("MenuStatistics");
    statistics.Text = QStringLiteral("Статистика...");
    statistics.Menu = QStringLiteral("Лабораторная установка");
    statistics.After = QStringLiteral("N24");
    statistics.Run = [&bench, owner] { ShowStatistics(bench, owner); };
    commands.Add(statistics);

    // The window pointers are read when the signal arrives, not at registration, and each is
    // tested because a window may be absent.
    QObject::connect(&commands, &TCommandRegistry::windowsCreated, &commands, [&bench] {
        TForms &forms = Forms();
        if (forms.DiagramHistogram)
            AddHistogramTheoryItems(*forms.DiagramHistogram);
        if (forms.FormIndIPV)
            new TIndicatorTheory(bench, forms.FormIndIPV, false);
        if (forms.FormIndRMS)
            new TIndicatorTheory(bench, forms.FormIndRMS, true);
    });
}
