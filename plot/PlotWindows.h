// The plot windows the student has looked at since the last run of the bench, so that a report
// can show the last picture of each: every TDiagramIncrease notes its showing here, whatever
// view it holds, and the run starts the list afresh.
#pragma once

#include <vector>

class TDiagramIncrease;

void NotePlotWindowShown(TDiagramIncrease *window);
// In the order of their first showing since the run; windows destroyed meanwhile are left out.
std::vector<TDiagramIncrease *> PlotWindowsShownSinceRun();
void ForgetShownPlotWindows();
