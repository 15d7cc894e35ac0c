/*
 * Decides between modal and independent plot windows and keeps what an independent one needs to
 * outlast a later run. Each window shown for a bench gets one child mark with its run number and
 * its own samples. The mark listens to the bench and flags the window stale when the settings
 * change or a run with another number completes.
 */
#include "ViewWindows.h"

#include "BenchController.h"
#include "DiagramIncreaseUnit.h"
#include "UnitTurn.h"
#include "Views.h"

#include <QPointer>

#include <vector>

namespace {

// What a plot window shows of the bench: the number of the run, and its own samples.
class TBenchViewMark : public QObject
{
public:
    TBenchViewMark(TDiagramIncrease &window, TBenchController &bench)
        : QObject(&window)
        , m_window(window)
        , m_bench(&bench)
    {
        setObjectName(QStringLiteral("BenchViewMark"));
        connect(&bench, &TBenchController::resultsStale, this, [this] { m_window.SetStale(true); });
        connect(&bench, &TBenchController::runCompleted, this,
                [this] { m_window.SetStale(m_bench && m_bench->LastRun().Number != Run); });
    }

    int Run = 0;
    std::vector<double> Samples;

private:
    TDiagramIncrease &m_window;
    QPointer<TBenchController> m_bench;
};

TBenchViewMark &markOf(TDiagramIncrease &window, TBenchController &bench)
{
    // TBenchViewMark has no Q_OBJECT, so findChild cannot tell it by type; the object name does
    // that.
    auto *mark = window.findChild<TBenchViewMark *>(QStringLiteral("BenchViewMark"),
                                                    Qt::FindDirectChildrenOnly);
    return mark ? *mark : *new TBenchViewMark(window, bench);
}

} // namespace

void ShowViewWindow(TDiagramIncrease &window)
{
    if (PlotWindowsIndependent())
        window.ShowIndependent();
    else
        ShowViewModal(window);
}

void ShowBenchView(TBenchController &bench, TDiagramIncrease &window, std::function<void()> reload)
{
    markOf(window, bench).Run = bench.LastRun().Number;
    window.SetStale(bench.IsStale());
    window.SetRefresh(std::move(reload));
    // Comes last, because a modal window returns only once it is closed.
    ShowViewWindow(window);
}

const double *ViewSamples(TBenchController &bench, TDiagramIncrease &window, const double *samples,
                          int count)
{
    if (!PlotWindowsIndependent())
        return samples;
    std::vector<double> &kept = markOf(window, bench).Samples;
    kept.assign(samples, samples + count);
    // Valid until the next call for this window or until the window is destroyed.
    return kept.data();
}
