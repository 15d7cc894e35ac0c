// The mean of readings over runs with its standard error, for the tests that hold the theory
// against seeded runs of the bench.
#pragma once

#include <algorithm>
#include <cmath>

struct TMean
{
    double Sum = 0.0;
    double Squares = 0.0;
    int Count = 0;

    void Add(double x)
    {
        Sum += x;
        Squares += x * x;
        ++Count;
    }
    double Mean() const { return Sum / Count; }
    double Sd() const
    {
        return std::sqrt(std::max(0.0, (Squares - Sum * Sum / Count) / (Count - 1)));
    }
    double StandardError() const { return Sd() / std::sqrt(static_cast<double>(Count)); }
};
