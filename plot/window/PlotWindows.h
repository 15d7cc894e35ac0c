// The plot windows the student has looked at, so that a report can show the last picture of
// each that was drawn from the run it reports: every TDiagramIncrease notes its showing here,
// whatever view it holds; the plot itself says which run made it (TDiagram::GetSource).
#pragma once

#include <vector>

class TDiagramIncrease;

void NotePlotWindowShown(TDiagramIncrease *window);
// In the order of their first showing; windows destroyed meanwhile are left out.
std::vector<TDiagramIncrease *> ShownPlotWindows();
