// Descriptive statistics of a realization's samples: count, mean, standard deviation (with the
// divisor N - 1), extremes, skewness and excess kurtosis (from the central moments with the
// divisor N), in two passes so a large mean costs no digits.
#pragma once

struct TSampleStatistics
{
    int Count = 0;
    double Mean = 0.0;
    double Sd = 0.0;
    double Min = 0.0;
    double Max = 0.0;
    double Skewness = 0.0; // 0 when every sample is the same
    double ExcessKurtosis = 0.0; // likewise

    bool operator==(const TSampleStatistics &) const = default;
};

TSampleStatistics ComputeSampleStatistics(const double *x, int n);
