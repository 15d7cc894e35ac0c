// The shared state of the bench model (ten generators, the realization and the last readings)
// and the numbers of a run: the realization, its СКО value and the ИПВ estimate.
#pragma once

#include "Generator.h"
#include "Reading.h"

#include <array>
#include <vector>

constexpr int RealizationCapacity = 100010;

class TBench
{
public:
    std::array<TGenerator, 10> Generators;   // Г1 … Г10
    std::vector<double> Realization;         // RealizationCapacity zeros at construction
    int RealizationLength = 50000;
    double RmsValue = 0.0;
    double PdfAtLevel = 0.0;
    double LawSigma = 0.0;

    TBench();

    // Prepares Г1…Г10, writes the samples of gain × sum into Realization and sets RmsValue
    // from the mean square of the signal joined linearly between samples.
    void ComputeRealization(double gain);
    // PdfAtLevel = the estimate at level with window interval; returns it.
    double EstimateAtLevel(double level, double interval);
    // Writes the sampling period into all ten generators.
    void SetSamplingPeriod(double period);

    // The number of valid samples: RealizationLength kept within the buffer.
    int ValidLength() const;
};
