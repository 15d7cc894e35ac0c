/*
 * Carries a series of experiments from the menu item to the results window. RunSeriesCommand shows
 * the dialog, turns its choices into a request, hands the request to RunSeriesWithProgress and
 * passes what comes back to the bench and the results window. The computation runs on a thread
 * pool worker while a local event loop keeps the window alive. The two threads meet in one
 * TSeriesControl: a timer reads its Done count and "Отмена" sets its Cancel flag. The dialog and
 * the results window are kept as children of the owner and reused by the next series.
 */
#include "SeriesCommand.h"

#include "BenchController.h"
#include "CommandRegistry.h"
#include "Forms.h"
#include "Messages.h"
#include "SeriesResults.h"
#include "UnitSeries.h"
#include "UnitTurn.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <ctime>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

namespace {

// The function-local static is built on first use, so a hook may be set before other globals are
// ready.
TSeriesRunHook &runHook()
{
    static TSeriesRunHook hook;
    return hook;
}

const QString OutOfMemory = QStringLiteral("Недостаточно памяти.");
constexpr int ProgressPollMs = 50;

struct TOutcome
{
    TSeriesOutcome Series;
    bool OutOfMemory = false;
};

} // namespace

// Returns the hook that was in force, so that a caller can put it back afterwards.
TSeriesRunHook SetSeriesRunHook(TSeriesRunHook hook)
{
    return std::exchange(runHook(), std::move(hook));
}

// The estimate takes the average wall time per finished experiment, which already allows for
// experiments running side by side. With 3 of 100 done after 6000 ms the text reads "Опыт 4 из
// 100", and 2000 ms × 97 gives 194 s. At done = 0 there is nothing to divide by and at done =
// total nothing remains, so both leave the second line out; the min keeps the number from reaching
// total + 1.
QString SeriesProgressText(int done, int total, long long elapsedMs)
{
    const int current = std::min(done + 1, total);
    QString text = QStringLiteral("Опыт %1 из %2").arg(current).arg(total);
    if (done > 0 && done < total) {
        const double perExperiment = static_cast<double>(elapsedMs) / done;
        const auto seconds
            = static_cast<long long>(std::ceil(perExperiment * (total - done) / 1000.0));
        text += QStringLiteral("\nОсталось около %1 с").arg(seconds);
    }
    return text;
}

// Blocks its caller until the worker has ended, yet keeps handling events through the local loop.
// Running out of memory, here or in the worker, gives nullopt after the message; a cancelled
// series still returns an outcome.
std::optional<TSeriesOutcome> RunSeriesWithProgress(QWidget *owner, const TBench &bench,
                                                    const TSeriesRequest &request)
{
    const int total = SeriesTotal(request);
    // Shared with the worker, which may outlive this frame only if the wait below is cut short.
    std::shared_ptr<TSeriesControl> control;
    QFuture<TOutcome> future;
    try {
        control = std::make_shared<TSeriesControl>();
        // The worker gets its own copy: the bench may change once the window is used again.
        auto prototype = std::make_shared<const TBench>(bench);
        // The hook is copied on this thread before the worker starts, so replacing it later does
        // not touch a running series.
        TSeriesRunHook run = runHook();
        if (!run)
            run = [](const TBench &b, const TSeriesRequest &r, TSeriesControl *c) {
                return RunSeries(b, r, c);
            };
        // Everything is captured by value, so the worker refers to no local of this frame.
        future = QtConcurrent::run([prototype, request, run, control] {
            TOutcome outcome;
            try {
                outcome.Series.Result = run(*prototype, request, control.get());
                // The theory too is computed off the user interface thread.
                outcome.Series.Expectations
                    = SeriesExpectations(*prototype, request, outcome.Series.Result.Summaries);
            } catch (const std::bad_alloc &) {
                // A flag carries the failure back, because the message has to be shown from the
                // user interface thread.
                outcome.OutOfMemory = true;
            }
            return outcome;
        });
    } catch (const std::bad_alloc &) {
        ShowMessage(OutOfMemory);
        return std::nullopt;
    }

    QProgressDialog progress(SeriesProgressText(0, total, 0), QStringLiteral("Отмена"), 0, total,
                             owner);
    progress.setObjectName(QStringLiteral("SeriesProgress"));
    progress.setWindowTitle(QStringLiteral("Серия опытов"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // Without these two the dialog would reset and hide itself on reaching the maximum, while the
    // theory may still be computing.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    QObject::connect(&progress, &QProgressDialog::canceled, &progress,
                     [control] { control->Cancel = true; });

    QElapsedTimer clock;
    clock.start();
    QTimer poll;
    poll.setInterval(ProgressPollMs);
    // The worker touches no widget: the count is fetched here, on the user interface thread, every
    // ProgressPollMs. The lambda refers to locals of this frame, so the timer must not outlive it.
    QObject::connect(&poll, &QTimer::timeout, &progress, [&] {
        const int done = control->Done.load();
        progress.setValue(done);
        progress.setLabelText(SeriesProgressText(done, total, clock.elapsed()));
    });

    QEventLoop loop;
    QFutureWatcher<TOutcome> watcher;
    // Connected before setFuture, so the end of even a very short series reaches the loop.
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    poll.start();
    progress.show();
    if (!watcher.isFinished())
        loop.exec();
    // The loop also ends when the application quits: the workers are stopped and awaited.
    if (!future.isFinished()) {
        // Cancel is set before the wait; otherwise the wait would last for the whole remaining
        // series.
        control->Cancel = true;
        future.waitForFinished();
    }
    poll.stop();
    progress.hide();

    TOutcome outcome = future.result();
    if (outcome.OutOfMemory) {
        ShowMessage(OutOfMemory);
        return std::nullopt;
    }
    return std::move(outcome.Series);
}

// The clock reading comes in as an argument, so the same form, dialog and clockStart give the same
// request.
TSeriesRequest SeriesRequestFor(const TBenchController &form, const TFormSeries &dialog,
                                std::uint64_t clockStart)
{
    TSeriesRequest request;
    request.Runs = dialog.Runs();
    if (dialog.AllLengths())
        request.Lengths.assign(std::begin(SeriesLengths), std::end(SeriesLengths));
    else
        request.Lengths = {form.Bench().RealizationLength};
    request.Start = dialog.StartFromClock() ? clockStart : dialog.StartValue();
    request.Gain = form.Gain();
    request.Level = form.Level();
    request.Interval = form.Interval();
    return request;
}

// The name is left empty, so the search goes by type among the direct children. A new dialog
// belongs to owner, which deletes it, and it keeps its fields from one series to the next.
TFormSeries &SeriesDialog(QWidget &owner)
{
    auto *dialog = owner.findChild<TFormSeries *>(QString(), Qt::FindDirectChildrenOnly);
    return dialog ? *dialog : *new TFormSeries(&owner);
}

TFormSeriesResults &SeriesResultsWindow(QWidget &owner)
{
    auto *window = owner.findChild<TFormSeriesResults *>(QString(), Qt::FindDirectChildrenOnly);
    return window ? *window : *new TFormSeriesResults(&owner);
}

// Each stage can end the command: a dialog closed without "Пуск" or a series without an outcome
// leaves the bench and the earlier results untouched.
void RunSeriesCommand(TBenchController &form, QWidget &owner)
{
    TFormSeries &dialog = SeriesDialog(owner);
    // With the bench's repeatable seed set, the series starts from it unless the student
    // chooses otherwise.
    if (const TFormTurn *settings = Forms().FormTurn; settings && settings->Seed)
        dialog.SetStart(false, *settings->Seed);
    dialog.exec();
    if (!dialog.Accepted)
        return;
    const TSeriesRequest request
        = SeriesRequestFor(form, dialog, static_cast<std::uint64_t>(std::time(nullptr)));
    const std::optional<TSeriesOutcome> outcome
        = RunSeriesWithProgress(&owner, form.Bench(), request);
    if (!outcome)
        return;
    // The spreads reach the bench before the results open, since a modal results window holds this
    // function until it is closed.
    form.SetSeriesSpreads(SeriesSpreads(form.Bench(), request, outcome->Result));
    TFormSeriesResults &window = SeriesResultsWindow(owner);
    window.SetResult(outcome->Result, request, outcome->Expectations);
    ShowSeriesResults(window);
}

// With independent plot windows the results stay open beside the bench too.
void ShowSeriesResults(TFormSeriesResults &window)
{
    const bool independent = PlotWindowsIndependent();
    if (window.isVisible() && window.isModal() == independent)
        window.hide();
    // Qt applies a change of modality only when the window is next shown, which is why a visible
    // window in the wrong mode was hidden above. One already in the right mode stays on screen.
    window.setModal(!independent);
    if (!independent) {
        window.exec();
        return;
    }
    window.show();
    // show() does nothing for a window that is already visible, so it is brought to the front
    // explicitly.
    window.raise();
    window.activateWindow();
}

void RegisterSeriesCommands(TCommandRegistry &commands)
{
    TCommand series;
    series.Name = QStringLiteral("MenuSeries");
    series.Text = QStringLiteral("Серия опытов...");
    series.Menu = QStringLiteral("Лабораторная установка");
    series.After = QStringLiteral("MenuStatistics");
    // The command keeps a reference to the controller and a pointer to the window, so both must
    // outlive the registry's entry.
    series.Run = [&bench = commands.Controller(), owner = commands.Window()] {
        RunSeriesCommand(bench, *owner);
    };
    commands.Add(series);
}
