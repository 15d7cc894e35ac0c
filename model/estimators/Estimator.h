// The level-window estimate of a signal's probability density: the share of the time a
// piecewise-linear signal spends in a window of width delta around a level, divided by delta.
#pragma once

// Fraction (0 … 1) of the segment from a to b lying in [level - delta/2, level + delta/2].
double SegmentFraction(double delta, double level, double a, double b);

// The estimate over the n samples x[0] … x[n-1] (1/mV), with the convergence stop checked
// after 40000 segments and then every 5000. Gives 0 for n < 2 or delta <= 0.
double EstimatePdf(const double *x, double n, double delta, double level);

// The ИПВ meter's reading: the estimate with the meter's window width and level.
double EstimatePdfAtLevel(const double *x, double n, double interval, double level);
