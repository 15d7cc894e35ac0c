/*
 * Compares and adjusts values in place through references, reporting by the return value whether
 * the call had an effect or an order was found. The extremes are found by a plain scan seeded with
 * the first value.
 */
#include "Mathlib.h"

#include <cstdlib>

void Swap(double &a, double &b)
{
    const double t = a;
    a = b;
    b = t;
}

bool Order(double &a, double &b)
{
    // A NaN fails both comparisons and so ends in false, like equal values.
    if (a < b)
        return true;
    if (a > b) {
        Swap(a, b);
        return true;
    }
    return false;
}

bool RaiseTo(double bound, double &v)
{
    if (v < bound) {
        v = bound;
        return true;
    }
    return false;
}

bool RaiseTo(int bound, int &v)
{
    if (v < bound) {
        v = bound;
        return true;
    }
    return false;
}

bool LowerTo(double bound, double &v)
{
    if (v > bound) {
        v = bound;
        return true;
    }
    return false;
}

bool LowerTo(int bound, int &v)
{
    if (v > bound) {
        v = bound;
        return true;
    }
    return false;
}

void MinMax(const double *a, int n, double &min, double &max)
{
    // Widening before taking the absolute value keeps the most negative int from overflowing.
    const long long count = std::llabs((long long)n);
    min = max = a[0];
    for (long long i = 0; i < count; ++i) {
        if (a[i] < min)
            min = a[i];
        if (a[i] > max)
            max = a[i];
    }
}

void FunctionMinMax(const KeeperFunction &f, double a, double b, int n, double &min,
                    double &max)
{
    // The bounds are copies, so swapping them here does not reach the caller.
    if (!Order(a, b)) {
        min = max = f(a);
        return;
    }
    long long count = std::llabs((long long)n);
    if (count == 0)
        count = 100;
    // A single point has no step; it is sampled at a alone.
    const double step = count > 1 ? (b - a) / double(count - 1) : 0.0;
    // Seeding with f(a) means f is called count + 1 times.
    min = max = f(a);
    double x = a;
    for (long long i = 0; i < count; ++i) {
        const double y = f(x);
        if (y < min)
            min = y;
        if (y > max)
            max = y;
        x += step;
    }
}
