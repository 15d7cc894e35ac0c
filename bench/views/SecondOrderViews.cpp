/*
 * Shows the correlation function and the spectral density of the bench's realization, each in its
 * own plot window with an optional theoretical curve. A menu command opens a settings dialog;
 * accepted settings go to the overload that runs a stale bench, computes the theory, builds a plan
 * and loads it into the plot. Plans live in a static map keyed by window, because the plot's
 * series go on referring to them after the call returns. The theory item and the caption tip are
 * children of the plot window, created on demand and found again by object name.
 */
#include "SecondOrderViews.h"

#include "BenchController.h"
#include "CommandRegistry.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Figures.h"
#include "Glyphs.h"
#include "ScreenCursor.h"
#include "UnitCorrelation.h"
#include "UnitSpectrum.h"
#include "ViewWindows.h"
#include "Views.h"

#include <QAction>
#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>
#include <map>

namespace {

// The plans the plot windows' series refer to, one per window, dropped with the window.
std::map<const TDiagramIncrease *, TSecondOrderPlan> &plans()
{
    // A std::map keeps the address of a stored plan while entries for other windows come and go,
    // so a reference from planOf stays good until its own window is destroyed.
    static std::map<const TDiagramIncrease *, TSecondOrderPlan> stored;
    return stored;
}

// Finds the window's plan or creates an empty one. The destroyed handler is connected only
// together with a new entry, so repeated loads do not pile up connections, and a later window at
// the same address starts afresh.
TSecondOrderPlan &planOf(TDiagramIncrease &window)
{
    auto found = plans().find(&window);
    if (found == plans().end()) {
        // The address serves only as a map key here: when destroyed is emitted the derived parts
        // of the window are already gone, so the handler must not dereference it.
        QObject::connect(&window, &QObject::destroyed, [key = &window] { plans().erase(key); });
        found = plans().emplace(&window, TSecondOrderPlan()).first;
    }
    return found->second;
}

// Shows a text while the pointer rests on the plot's caption, and nothing elsewhere on the
// plot, whose own tool tips stay off.
class TCaptionTip : public QObject
{
public:
    TCaptionTip(TDiagram *diagram, QObject *parent)
        : QObject(parent)
        , m_diagram(diagram)
    {
        setObjectName(QStringLiteral("CaptionTip"));
        diagram->installEventFilter(this);
    }

    QString Text;

    // Rebuilds the caption's rectangle from its font and text, centred on the plot's outer width
    // and starting at the top edge. With x0 10, outer width 400 and a text 100 wide, left is 10 +
    // 200 - 50 = 160, so x from 160 to 259 counts as the caption. An empty caption gives a zero
    // width and contains no point.
    bool overCaption(const QPoint &at) const
    {
        const QFontMetrics metrics(m_diagram->GetFontName().Font);
        const int width = metrics.horizontalAdvance(m_diagram->GetNameDiagram());
        const int left = m_diagram->Get_x0_out() + m_diagram->Get_w_out() / 2 - width / 2;
        return QRect(left, 0, width, metrics.height()).contains(at);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_diagram || event->type() != QEvent::ToolTip)
            return false;
        const auto *help = static_cast<QHelpEvent *>(event);
        if (!Text.isEmpty() && overCaption(help->pos()))
            QToolTip::showText(help->globalPos(), Text, m_diagram);
        else
            QToolTip::hideText();
        // Consumes the tool tip event whether or not a text was shown; returning false would let
        // the diagram answer it with a tip of its own.
        return true;
    }

private:
    TDiagram *m_diagram;
};

// Gives the window's single caption tip, creating it with an empty text on first use. The window
// owns it, so it needs no deletion.
TCaptionTip *captionTip(TDiagramIncrease &window)
{
    // TCaptionTip has no Q_OBJECT, so its type does not narrow this search: the object name alone
    // decides, and no other child of the window may carry it.
    if (auto *tip = window.findChild<TCaptionTip *>(QStringLiteral("CaptionTip")))
        return tip;
    return new TCaptionTip(window.Diagram1, &window);
}

// The plan loaded as a figure of the last run; the theory is shown when its item is checked.
// The view opens on the whole estimate and is what "Исходные пределы" returns to.
void loadPlan(TBenchController &form, TDiagramIncrease &window, const TSecondOrderPlan &plan,
              const QString &tip, const QString &figure)
{
    TDiagram *d = window.Diagram1;
    // The figure is loaded first because the limits read below are those the load has just set.
    // The check state is passed in so that a reload keeps the user's choice of theory.
    LoadSecondOrderFigure(*d, plan, TheoryItem(window)->isChecked());
    SetFigureSource(*d, form, figure);
    window.InitialXmin = d->GetXmin();
    window.InitialXmax = d->GetXmax();
    window.InitialYmin = d->GetYmin();
    window.InitialYmax = d->GetYmax();
    captionTip(window)->Text = tip;
}

// The noise variance the theory curve uses beside the one the realization shows.
QString noiseLine(const TBench &bench, const TSecondOrderTheory &theory)
{
    const double shown
        = RealizationNoiseVariance(bench.Realization.data(), bench.ValidLength(), theory);
    const QLocale locale;
    // Both values go into one arg call, which replaces the two markers in a single pass. Each has
    // four significant digits in the user's locale, so 0.123456 appears as 0.1235 with the
    // locale's decimal separator.
    return QStringLiteral("\nДисперсия шума: по теории %1\u00a0мВ², в реализации %2\u00a0мВ²")
        .arg(locale.toString(theory.NoiseVariance, 'g', 4), locale.toString(shown, 'g', 4));
}

// MaxLag is the last lag index, inclusive: a value of 100 reads as m = 0…100, which is 101 lags.
QString correlationTip(const TSecondOrderPlan &plan, bool normalized)
{
    QString tip = QStringLiteral("Смещённая оценка R(τ) = (1/N)·Σ x(k)·x(k+m), m = 0…%1; "
                                 "среднее значение не вычитается")
                      .arg(plan.MaxLag);
    if (normalized)
        tip += QStringLiteral(".\nНормированная: R(τ)/R(0)");
    return tip;
}

// The segment count and length come from the computed plan and not from the settings, so the text
// states what the estimate really used.
QString spectrumTip(const TSecondOrderPlan &plan)
{
    return QStringLiteral(
               "Оценка Уэлча, односторонняя: окно Ханна, %1\u00a0сегм. по %2\u00a0отсчётов "
               "с перекрытием 50\u00a0%; среднее значение не вычитается")
        .arg(plan.Segments)
        .arg(plan.SegmentLength);
}

TDiagramIncrease *makeWindow(QWidget *owner, const QString &caption, const char *name)
{
    auto *window = new TDiagramIncrease(owner);
    window->setObjectName(QString::fromLatin1(name));
    window->setWindowTitle(caption);
    // Called for its side effect: the theory item has to be in the menu before the first figure is
    // loaded, and loadPlan then reads its state.
    TheoryItem(*window);
    return window;
}

// Finds the menu through the action itself, so the plot window need not expose its menus. Returns
// nullptr when the action sits in no menu.
QMenu *menuHolding(QAction *action)
{
    for (QObject *object : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(object))
            return menu;
    }
    return nullptr;
}

} // namespace

// Being a direct child of the main window under this object name is what lets SecondOrderViews
// find the object later, and it ties its lifetime to that window.
TSecondOrderViews::TSecondOrderViews(TCommandRegistry &commands)
    : QObject(commands.Window())
    , m_bench(commands.Controller())
    , m_owner(commands.Window())
{
    setObjectName(QStringLiteral("SecondOrderViews"));
}

// Creates the dialog on the first call and returns the same one afterwards, so one dialog object
// serves the whole session. The other three accessors work alike.
TFormCorrelation *TSecondOrderViews::FormCorrelation()
{
    if (!m_formCorrelation)
        m_formCorrelation = new TFormCorrelation(m_owner);
    return m_formCorrelation;
}

TFormSpectrum *TSecondOrderViews::FormSpectrum()
{
    if (!m_formSpectrum)
        m_formSpectrum = new TFormSpectrum(m_owner);
    return m_formSpectrum;
}

TDiagramIncrease *TSecondOrderViews::DiagramCorrelation()
{
    if (!m_diagramCorrelation)
        m_diagramCorrelation
            = makeWindow(m_owner, QStringLiteral("Корреляционная функция"), "DiagramCorrelation");
    return m_diagramCorrelation;
}

TDiagramIncrease *TSecondOrderViews::DiagramSpectrum()
{
    if (!m_diagramSpectrum)
        m_diagramSpectrum
            = makeWindow(m_owner, QStringLiteral("Спектральная плотность"), "DiagramSpectrum");
    return m_diagramSpectrum;
}

TSecondOrderViews *RegisterSecondOrderViews(TCommandRegistry &commands)
{
    auto *views = new TSecondOrderViews(commands);

    TCommand correlation;
    correlation.Name = QStringLiteral("MenuCorrelation");
    correlation.Text = QStringLiteral("Корреляционная функция...");
    correlation.Menu = QStringLiteral("Лабораторная установка");
    correlation.After = QStringLiteral("MenuOscilloscope");
    correlation.Icon = CorrelationGlyph();
    correlation.ToolButton = QStringLiteral("SpeedButtonCorrelation");
    correlation.ToolTip = QStringLiteral("Корреляционная функция");
    correlation.ToolButtonAfter = QStringLiteral("SpeedButton5");
    // The accessors are called inside the command, so neither the dialog nor the plot window is
    // built until the command is first used.
    correlation.Run = [views] {
        ShowCorrelation(views->Controller(), *views->FormCorrelation(),
                        *views->DiagramCorrelation());
    };
    views->MenuCorrelation = commands.Add(correlation);

    TCommand spectrum;
    spectrum.Name = QStringLiteral("MenuSpectrum");
    spectrum.Text = QStringLiteral("Спектральная плотность...");
    spectrum.Menu = correlation.Menu;
    // The spectrum item and button are placed relative to the correlation ones by name, so the
    // correlation command has to be added first.
    spectrum.After = correlation.Name;
    spectrum.Icon = SpectrumGlyph();
    spectrum.ToolButton = QStringLiteral("SpeedButtonSpectrum");
    spectrum.ToolTip = QStringLiteral("Спектральная плотность");
    spectrum.ToolButtonAfter = correlation.ToolButton;
    spectrum.Run = [views] {
        ShowSpectrum(views->Controller(), *views->FormSpectrum(), *views->DiagramSpectrum());
    };
    views->MenuSpectrum = commands.Add(spectrum);

    const QWidget *window = commands.Window();
    // The buttons can be looked up only after both Add calls; a pointer stays null if no button of
    // that name is found.
    views->SpeedButtonCorrelation = window->findChild<QToolButton *>(correlation.ToolButton);
    views->SpeedButtonSpectrum = window->findChild<QToolButton *>(spectrum.ToolButton);
    return views;
}

TSecondOrderViews *SecondOrderViews(const QWidget &window)
{
    return window.findChild<TSecondOrderViews *>(QStringLiteral("SecondOrderViews"),
                                                 Qt::FindDirectChildrenOnly);
}

// Safe to call repeatedly: an existing item is returned as it is, so the separator and the toggled
// handler are added once. If MenuMeasure is in no menu, the item still exists and works but is not
// placed in one.
QAction *TheoryItem(TDiagramIncrease &window)
{
    if (auto *item = window.findChild<QAction *>(QStringLiteral("MenuTheory")))
        return item;
    auto *item = new QAction(QStringLiteral("Теоретическая кривая"), &window);
    item->setObjectName(QStringLiteral("MenuTheory"));
    item->setCheckable(true);
    item->setChecked(false);
    if (QMenu *diagram = menuHolding(window.MenuMeasure)) {
        diagram->addSeparator();
        diagram->addAction(item);
    }
    QObject::connect(item, &QAction::toggled, &window, [&window](bool on) {
        // Before the first load there is no series 1, and the toggle only changes the check state,
        // which loadPlan applies later.
        if (TKeeper *theory = window.Diagram1->GetKeeper(1)) {
            if (on)
                theory->Show();
            else
                theory->Hide();
            window.Diagram1->ShowDiagram();
        }
    });
    return item;
}

// Takes a non-const window because asking for the text may create the tip object.
QString CaptionTip(TDiagramIncrease &window)
{
    return captionTip(window)->Text;
}

// Looks the plan up without creating an entry, unlike planOf. The pointer lasts as long as the
// window, but the next load replaces the contents behind it.
const TSecondOrderPlan *LoadedPlan(const TDiagramIncrease &window)
{
    auto found = plans().find(&window);
    return found == plans().end() ? nullptr : &found->second;
}

void ShowCorrelation(TBenchController &form, TFormCorrelation &dialog, TDiagramIncrease &window)
{
    const TBench &bench = form.Bench();
    // The dialog gets the present length and sampling period before it opens. The stale check
    // comes in the overload called below, so cancelling never starts a run.
    dialog.SetRealization(bench.ValidLength(), bench.Generators[0].SamplingPeriod);
    dialog.exec();
    if (!dialog.Accepted)
        return;
    ShowCorrelation(form, dialog.Settings(), window);
}

void ShowSpectrum(TBenchController &form, TFormSpectrum &dialog, TDiagramIncrease &window)
{
    dialog.exec();
    if (!dialog.Accepted)
        return;
    ShowSpectrum(form, dialog.Settings(), window);
}

void ShowCorrelation(TBenchController &form, const TCorrelationSettings &settings,
                     TDiagramIncrease &window)
{
    if (form.IsStale())
        form.RunBench();
    TCursorGuard cursor;
    const TBench &bench = form.Bench();
    const TSecondOrderTheory theory = BenchSecondOrderTheory(bench, form.Gain());
    // Held by reference: the plan must be stored in the map, since series referring to a local one
    // would dangle after the return.
    TSecondOrderPlan &plan = planOf(window);
    plan = PlanCorrelation(bench.Realization.data(), bench.ValidLength(),
                           bench.Generators[0].SamplingPeriod, settings, theory);
    // Under two samples there is no lag to plot.
    if (plan.Count() < 2)
        return;
    loadPlan(form, window, plan,
             correlationTip(plan, settings.Normalized) + noiseLine(bench, theory),
             CorrelationCaption(plan, settings, bench.Generators[0].SamplingPeriod));
    // The busy cursor ends before the window is shown, not at the end of the scope.
    cursor.Restore();
    // The callback repeats this whole function, stale check included. Settings are copied because
    // the caller's object may be gone by then; the form and the window are held by reference and
    // must outlive the callback.
    ShowBenchView(form, window,
                  [&form, settings, &window] { ShowCorrelation(form, settings, window); });
}

// Follows the same steps as the correlation view, but the window has a plan entry of its own, so
// loading one view leaves the other's data alone.
void ShowSpectrum(TBenchController &form, const TSpectrumSettings &settings,
                  TDiagramIncrease &window)
{
    if (form.IsStale())
        form.RunBench();
    TCursorGuard cursor;
    const TBench &bench = form.Bench();
    const TSecondOrderTheory theory = BenchSecondOrderTheory(bench, form.Gain());
    TSecondOrderPlan &plan = planOf(window);
    plan = PlanSpectrum(bench.Realization.data(), bench.ValidLength(),
                        bench.Generators[0].SamplingPeriod, settings, theory);
    // Under two samples there is no segment: nothing to show.
    if (plan.Count() < 2)
        return;
    loadPlan(form, window, plan, spectrumTip(plan) + noiseLine(bench, theory),
             SpectrumCaption(plan, settings));
    cursor.Restore();
    ShowBenchView(form, window,
                  [&form, settings, &window] { ShowSpectrum(form, settings, window); });
}
