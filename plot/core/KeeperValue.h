// The value a series shows at an argument, as the plot draws it: the interpolated curve of an
// analog series, the height of the bar or stem whose cell holds the argument. Nothing where
// the series has no point: a hidden series, or an argument beyond its grid.
#pragma once

#include <optional>

class TKeeper;

std::optional<double> KeeperValueAt(TKeeper &keeper, double x);
