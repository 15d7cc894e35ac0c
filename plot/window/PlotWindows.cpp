/*
 * Keeps one list of guarded pointers for the whole run: a window is added at its first showing
 * only, and reading gives plain pointers to those still alive.
 */
#include "PlotWindows.h"

#include "DiagramIncreaseUnit.h"

#include <QPointer>

#include <algorithm>

namespace {

std::vector<QPointer<TDiagramIncrease>> &shown()
{
    static std::vector<QPointer<TDiagramIncrease>> windows;
    return windows;
}

} // namespace

void NotePlotWindowShown(TDiagramIncrease *window)
{
    if (!window)
        return;
    auto &windows = shown();
    // Purged here, so the list cannot grow with dead entries.
    std::erase_if(windows, [](const QPointer<TDiagramIncrease> &w) { return w.isNull(); });
    if (std::find(windows.begin(), windows.end(), window) == windows.end())
        windows.emplace_back(window);
}

std::vector<TDiagramIncrease *> ShownPlotWindows()
{
    std::vector<TDiagramIncrease *> result;
    for (const QPointer<TDiagramIncrease> &w : shown())
        if (w)
            result.push_back(w.data());
    return result;
}
