// The theory of the bench as configured, from nothing but the bench's own definitions: the
// fixed-phase harmonics as the waveform they write over the record of N samples (harmonics of
// one step add as phasors), a random phase by its drawn law (whole degrees, two frequencies),
// each noise kind by the true law of its 50 draws. It gives the law of one sample, the law of
// the joined waveform the ИПВ estimator averages over, the moments, and the expected СКО and
// ИПВ readings with their spread from run to run.
#pragma once

#include "DrawnRuns.h"
#include "Generator.h"
#include "LawGrid.h"
#include "TheoryComponents.h"
#include "TheoryLaws.h"

#include <array>
#include <vector>

// The variance (mV²) of one sample of gain × the sum of the noise generators (uniform and
// Gaussian kinds; harmonics and generators that are off add nothing).
double TheoreticalNoiseVariance(const std::array<TGenerator, 10> &generators, double gain);

// Moments of one sample's law: of the N samples of a run, pooled over runs.
struct TTheoryMoments
{
    double Mean = 0.0;
    double Sd = 0.0;
    double Skewness = 0.0;
    double ExcessKurtosis = 0.0;

    bool operator==(const TTheoryMoments &) const = default;
};

// Accuracy, on every bench the dialogs allow:
// - Moments, SampleRms: closed form (1e-12 relative, 1e-15 of the scale near 0).
// - RmsReading, E[R] over runs: the quadratic form of the readings' segment rule with its 3·N
//   divisor, averaged over the noise to second order (the terms left are of order 1/N², under
//   1e-7 relative for N ≥ 10000) and summed over the drawn phases of the random-phase
//   harmonics whose phase moves the reading, all 360 degrees each for up to two of them
//   (1e-10); with three or more such harmonics on a sub-grid of the degrees, and then
//   RmsReadingIsEstimate is set. RmsReadingSd: the noise's part to first order in 1/N
//   (relative error about 1/N) and the phases' part as exactly as the mean.
// - SampleLaw, SegmentLaw: with a Gaussian-kind generator, the characteristic functions
//   inverted on a grid of 48 cells per standard deviation of the Gaussian-kind part, to
//   1e-7 of the peak (checked against direct inversion; coarser when the grid's 65536 cells
//   cannot cover the law at that step); without one, or when even then a cell would be wider
//   than half that deviation or a uniform kind is too wide for it, exact cell masses
//   convolved, each kept at its mean within the cell: the sample's distribution function
//   away from the kinks to 1e-9 (two random phases) … 5e-8 (two uniform kinds of very
//   different widths), 5e-6 within a cell of where a fixed-phase waveform's or a 0 kHz
//   harmonic's value meets the uniform kind's end, and to 4e-6 within a few cells of a
//   kink; the density away from the kinks to about 3e-6 of the peak. With noise alone
//   SegmentLaw is the chords' law of two independent samples, to 3e-9 (2e-7 within 1 % of
//   the uniform kind's ends); ExpectedPdf with a fixed-phase waveform and the uniform kind
//   to 1e-6 relative up to the estimator's first stop and 2e-6 past it at N = 50000 (less
//   close over longer records with noise much narrower than the waveform: about 6e-5 at
//   N = 100000), with the uniform kind and a random phase to 4e-7, with two random phases to
//   3e-7 (those two measured). One term alone keeps its closed form exactly.
//   Random phases of harmonics that step take their drawn degrees at each fraction of a
//   degree their steps leave, when they are one, or two with only a fixed-phase waveform
//   beside them, and the samples fall into few groups of fractions and the fixed-phase
//   waveform's values (DrawnPhaseLaw.h): without noise their laws are those points and
//   chords exactly (the sample's law alone when only its values are few enough), one with
//   noise goes the fixed-phase waveform's way; otherwise they are
//   taken as uniform on the circle (many groups: 1e-5 … 6e-5 of the sample's law in a
//   0.001 mV window; two with noise narrower than a hundredth of their amplitudes: up to
//   4e-3 of the sample's law in such a window, measured). With no noise and no random phase
//   the sample law is the record's own samples.
// - ExpectedPdf: with neither noise nor random phases exactly the reading of the one record
//   every run computes; with only constants (random-phase harmonics at 0 kHz) the sum over
//   the drawn constants, exactly; with one or two random phases and no noise, where the drawn
//   laws are not exact or past the first stop, the mean of their runs' readings, each with
//   its own stop (DrawnRuns), exactly; otherwise from SegmentLaw's pieces as accurate as the law, with the estimator's
//   stop at each checkpoint taken when the expected running means there and at the one
//   before agree within its 1 % (exact when every run stops at the same checkpoint).
struct TBenchTheory
{
    // One sample.
    TLawGrid SampleLaw;
    // The joined waveform at a uniformly random point of one of its N - 1 segments.
    TLawGrid SegmentLaw;
    // When the record changes along it and N - 1 > 45000: the segment law of segments
    // 1 … 40000, then of each 5000 up to the last checkpoint, then of the rest, for the
    // estimator's stop.
    std::vector<TSegmentPiece> SegmentPieces;
    TTheoryMoments Moments;
    double SampleRms = 0.0; // √ of the expected mean square of the N samples
    double RmsReading = 0.0; // the expected СКО reading, E[R]
    double RmsReadingSd = 0.0; // its standard deviation from one run to the next
    bool RmsReadingIsEstimate = false;
    double ExpectedMin = 0.0; // expected extremes of N independent samples of SampleLaw
    double ExpectedMax = 0.0;

    // What the readings need beyond the laws.
    TBenchTerms Terms;
    int Length = 0;
    std::vector<double> Record; // no noise and no random phase: the samples of every run
    std::vector<double> ConstantValues; // only constants: their values and probabilities
    std::vector<double> ConstantWeights;
    // One or two random phases and no noise: their runs, read where the laws (not DrawnLaws:
    // too many groups of the drawn phases) or their pieces' expected means (past the first
    // stop) would not be exact, and for the reading's spread.
    TDrawnRuns DrawnRuns;
    bool DrawnLaws = false;

    // The expected ИПВ reading at level with the given window width (1/mV).
    double ExpectedPdf(double level, double window) const;
    // Its standard deviation from one run to the next (1/mV). Exactly 0 with neither noise
    // nor random phases, exact with only constants or with DrawnRuns; otherwise an estimate
    // from runs of the bench itself (each run as a run computes it, from a fixed seed, 4·10⁶
    // samples in all and at least 32 runs: about 1/√(2·runs) relative), marked by
    // ExpectedPdfSdIsEstimate.
    double ExpectedPdfSd(double level, double window) const;
    bool ExpectedPdfSdIsEstimate() const;

    bool operator==(const TBenchTheory &) const = default;
};

// The theory of gain × the sum of the generators over runs of realizationLength samples; the
// generators' SamplingPeriod sets the harmonics' phase step.
TBenchTheory ComputeBenchTheory(const std::array<TGenerator, 10> &generators, double gain,
                                int realizationLength);

// The two laws alone, over a record of realizationLength samples.
TLawGrid ComputeSampleLaw(const std::array<TGenerator, 10> &generators, double gain,
                          int realizationLength = 50000);
TLawGrid ComputeSegmentLaw(const std::array<TGenerator, 10> &generators, double gain,
                           int realizationLength = 50000);
