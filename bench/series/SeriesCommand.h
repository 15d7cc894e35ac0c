// The command "Серия опытов...": the series dialog, the experiments on every core off the user
// interface thread behind a progress dialog with "Отмена", then the results window. The menu
// item is registered here.
#pragma once

#include "Series.h"
#include "SeriesTheory.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QWidget;
class TBenchController;
class TCommandRegistry;
class TFormSeries;
class TFormSeriesResults;

// The series as the worker runs it; tests replace it (an empty hook restores RunSeries).
using TSeriesRunHook = std::function<TSeriesResult(
    const TBench &bench, const TSeriesRequest &request, TSeriesControl *control)>;
TSeriesRunHook SetSeriesRunHook(TSeriesRunHook hook);

// The progress dialog's text for done of total experiments after elapsedMs milliseconds:
// "Опыт k из M", then the remaining time once an experiment has finished.
QString SeriesProgressText(int done, int total, long long elapsedMs);

// A series and the theory beside its rows.
struct TSeriesOutcome
{
    TSeriesResult Result;
    std::vector<TSeriesExpectation> Expectations;
};

// Runs the series of request on a copy of bench through the thread pool while a progress
// dialog owned by owner is shown, then its theory; "Отмена" keeps the experiments finished so
// far. Nothing when the buffers cannot be allocated ("Недостаточно памяти." is shown).
std::optional<TSeriesOutcome> RunSeriesWithProgress(QWidget *owner, const TBench &bench,
                                                    const TSeriesRequest &request);

// The request of the dialog's choices for the bench, its gain and its ИПВ meter; clockStart
// stands for "от часов".
TSeriesRequest SeriesRequestFor(const TBenchController &bench, const TFormSeries &dialog,
                                std::uint64_t clockStart);

// The windows of the command, created the first time they are needed, children of owner.
TFormSeries &SeriesDialog(QWidget &owner);
TFormSeriesResults &SeriesResultsWindow(QWidget &owner);

// The whole command: the dialog, the series and, unless nothing came of it, the results.
void RunSeriesCommand(TBenchController &bench, QWidget &owner);
// Shows the results window modally, or beside the bench with independent plot windows.
void ShowSeriesResults(TFormSeriesResults &window);

// "Серия опытов..." after "Статистика...", bound to the command.
void RegisterSeriesCommands(TCommandRegistry &commands);
