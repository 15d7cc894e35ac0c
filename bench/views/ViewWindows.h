// How the views show their plot windows: modally, the bench waiting (the default), or beside
// the bench and each other when the model settings choose independent windows. A window of
// the bench's run then knows the run it shows: "— устарело" once the bench has moved on, and
// "Обновить" (F5) loads the view again.
#pragma once

#include <functional>

class TBenchController;
class TDiagramIncrease;

// Shows a loaded window as the setting chooses; modally through ShowViewModal and its hook.
void ShowViewWindow(TDiagramIncrease &window);
// The same for a view of the bench's last run; reload loads the view again with the settings
// it was made with (running the bench first when it is stale).
void ShowBenchView(TBenchController &bench, TDiagramIncrease &window, std::function<void()> reload);

// The samples a plot of the window draws. A window shown beside the bench keeps a copy of its
// own, so that a later run neither redraws it nor reads it out with another run's data; a
// modal one draws the caller's array itself.
const double *ViewSamples(TBenchController &bench, TDiagramIncrease &window, const double *samples,
                          int count);
