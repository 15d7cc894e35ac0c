// The shared state of the bench model (ten generators, the realization and the last readings)
// and the numbers of a run: the realization, its СКО value and the ИПВ estimate.
#pragma once

#include "Generator.h"
#include "Reading.h"
#include "RealizationRun.h"

#include <pcg_random.hpp>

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
    // from the mean square of the signal joined linearly between samples. The first form draws
    // from the interactive Random31 engine, the second from the caller's, which it leaves where
    // the run's last draw left it. Either way the values are those of drawing one by one.
    void ComputeRealization(double gain);
    void ComputeRealization(double gain, pcg32 &engine,
                            TRunThreads threads = TRunThreads::Pool);
    // PdfAtLevel = the estimate at level with window interval; returns it.
    double EstimateAtLevel(double level, double interval);
    // Writes the sampling period into all ten generators.
    void SetSamplingPeriod(double period);

    // The number of valid samples: RealizationLength kept within the buffer.
    int ValidLength() const;
};
