/*
 * Picks the reader that suits the type of a series, and returns an empty result where there is no
 * point, so that absence can be told from a value of 0.
 */
#include "KeeperValue.h"

#include "Keeper.h"

#include <cmath>

std::optional<double> KeeperValueAt(TKeeper &keeper, double x)
{
    if (!keeper.GetShow() || !std::isfinite(x) || keeper.GetCount() <= 0)
        return std::nullopt;
    const double xmin = keeper.GetXmin();
    const double xmax = keeper.GetXmax();
    switch (keeper.GetType()) {
    case kpHistogram:
    case kpDiscret:
    case kpDiscretPeriodic: {
        // Bar n stands on [xmin + (n - 1/2) h, xmin + (n + 1/2) h), as the bars are drawn.
        const double h = keeper.GetStep();
        if (!(h > 0.0) || !std::isfinite(h))
            return x == xmin ? std::optional<double>(keeper.GetDiscretValue(0)) : std::nullopt;
        // Adding a half centres each cell on its sample: with xmin = 0 and h = 1, x = 0.5 already
        // belongs to bar 1. The range is tested before the cast to int, which would be undefined
        // for a huge cell.
        const double cell = std::floor((x - xmin) / h + 0.5);
        if (!(cell >= 0.0 && cell < double(keeper.GetCount())))
            return std::nullopt;
        return keeper.GetDiscretValue(int(cell));
    }
    default:
        if (!(x >= xmin && x <= xmax))
            return std::nullopt;
        return keeper.GetAnalogValue(x);
    }
}
