// Small numeric helpers shared by the data series and the plot: ordering two values, clamping
// to a bound, and the extremes of an array or of a function sampled on a grid.
#pragma once

#include <functional>

using KeeperFunction = std::function<double(double)>;

void Swap(double &a, double &b);
// Puts a and b in ascending order; false when they are equal (or not comparable).
bool Order(double &a, double &b);
// Raises v to bound when it lies below; true when v changed.
bool RaiseTo(double bound, double &v);
bool RaiseTo(int bound, int &v);
// Lowers v to bound when it lies above; true when v changed.
bool LowerTo(double bound, double &v);
bool LowerTo(int bound, int &v);
// Extremes of the |n| elements of a; a[0] is read in any case, so n must be at least 1.
void MinMax(const double *a, int n, double &min, double &max);
// Extremes of f on |n| points from a to b (100 points when n is 0), the grid accumulated by
// repeated addition of the step.
void FunctionMinMax(const KeeperFunction &f, double a, double b, int n, double &min,
                    double &max);
