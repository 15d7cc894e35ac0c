// The theory of the bench as configured: the exact law of one sample of gain × the sum of the
// ten generators, the law of the joined waveform that the ИПВ estimator averages over, and the
// expected СКО and ИПВ readings and moments to set beside what a run measured.
#pragma once

#include "Generator.h"
#include "LawGrid.h"

#include <array>

// The variance (mV²) of one sample of gain × the sum of the noise generators (uniform and
// Gaussian kinds; harmonics and generators that are off add nothing).
double TheoreticalNoiseVariance(const std::array<TGenerator, 10> &generators, double gain);

// Moments of one sample's law.
struct TTheoryMoments
{
    double Mean = 0.0;
    double Sd = 0.0;
    double Skewness = 0.0;
    double ExcessKurtosis = 0.0;

    bool operator==(const TTheoryMoments &) const = default;
};

struct TBenchTheory
{
    // One sample: harmonics by the arcsine law (the law over time when the phase is fixed),
    // the noise kinds by their exact laws, all convolved.
    TLawGrid SampleLaw;
    // The joined waveform at a uniformly random point of a segment between two samples: its
    // probability of a window, divided by the width, is the expected ИПВ reading.
    TLawGrid SegmentLaw;
    TTheoryMoments Moments;
    double SampleRms = 0.0; // √ of the expected mean square of the N samples
    double RmsReading = 0.0; // the expected СКО reading
    double RmsReadingSd = 0.0; // its standard deviation from one run to the next
    double ExpectedMin = 0.0; // expected extremes of N independent samples of SampleLaw
    double ExpectedMax = 0.0;

    // The expected ИПВ reading at level with the given window width (1/mV).
    double ExpectedPdf(double level, double window) const;

    bool operator==(const TBenchTheory &) const = default;
};

// The theory of gain × the sum of the generators over runs of realizationLength samples; the
// generators' SamplingPeriod sets the harmonics' phase step.
TBenchTheory ComputeBenchTheory(const std::array<TGenerator, 10> &generators, double gain,
                                int realizationLength);

// The two laws alone (the heavy part of ComputeBenchTheory).
TLawGrid ComputeSampleLaw(const std::array<TGenerator, 10> &generators, double gain);
TLawGrid ComputeSegmentLaw(const std::array<TGenerator, 10> &generators, double gain);
