// A series of independent experiments on one bench set-up: experiment k of sample count j is one
// run with its own engine pcg32(start, j·runs + k), computed on a oneTBB arena; the results per
// experiment and, per sample count, the mean, standard deviation and standard error of both.
#pragma once

#include "Bench.h"

#include <pcg_random.hpp>

#include <atomic>
#include <cstdint>
#include <vector>

// The five realization lengths of the model settings.
inline constexpr int SeriesLengths[] = {10000, 25000, 50000, 75000, 100000};
constexpr int SeriesMinRuns = 10;
constexpr int SeriesMaxRuns = 10000;

struct TSeriesRequest
{
    int Runs = 100; // M experiments per sample count
    std::vector<int> Lengths; // sample counts, each between 2 and RealizationCapacity
    std::uint64_t Start = 0; // the engines' start value
    int Threads = 0; // 0: every core
    double Gain = 1.0;
    double Level = 0.0; // mV
    double Interval = 0.1; // mV

    bool operator==(const TSeriesRequest &) const = default;
};

struct TExperiment
{
    int Index = 0; // k, 0 … runs − 1
    int Samples = 0; // N
    std::uint64_t Start = 0;
    std::uint64_t Stream = 0;
    double RmsValue = 0.0; // mV
    double PdfAtLevel = 0.0; // 1/mV

    bool operator==(const TExperiment &) const = default;
};

// Mean, standard deviation (divisor n − 1) and standard error of the mean of n readings; the
// deviation and the error are 0 for fewer than two readings.
struct TSampleStats
{
    double Mean = 0.0;
    double Sd = 0.0;
    double Se = 0.0;

    bool operator==(const TSampleStats &) const = default;
};

TSampleStats SampleStats(const std::vector<double> &values);

struct TSeriesSummary
{
    int Samples = 0; // N
    int Runs = 0; // experiments finished at this N
    TSampleStats Rms; // mV
    TSampleStats Pdf; // 1/mV

    bool operator==(const TSeriesSummary &) const = default;
};

struct TSeriesResult
{
    // The finished experiments, ordered by sample count (as requested) and then by index.
    std::vector<TExperiment> Experiments;
    // One row per requested sample count with at least one finished experiment.
    std::vector<TSeriesSummary> Summaries;
    bool Cancelled = false;

    bool operator==(const TSeriesResult &) const = default;
};

// Shared with the caller's thread while a series runs: the caller raises Cancel, the workers
// count finished experiments in Done and look at Cancel before each experiment.
struct TSeriesControl
{
    std::atomic<bool> Cancel {false};
    std::atomic<int> Done {0};
};

// Experiments of the request (runs × sample counts), 0 when it asks for none.
int SeriesTotal(const TSeriesRequest &request);
// The stream of experiment k at the j-th sample count.
std::uint64_t SeriesStream(const TSeriesRequest &request, int lengthIndex, int index);
// The engine count: Threads, or every core for 0.
int SeriesThreads(const TSeriesRequest &request);

// One experiment on bench: the run with the experiment's engine, then the ИПВ estimate. The
// bench's generators, length and readings are left as that run leaves them.
TExperiment RunExperiment(TBench &bench, const TSeriesRequest &request, int lengthIndex, int index);

// The series on copies of bench (one per worker, made before any experiment starts, so a
// failing allocation throws std::bad_alloc before anything is computed); bench itself and the
// interactive engine are not touched. The result is the same whatever the number of threads.
TSeriesResult RunSeries(const TBench &bench, const TSeriesRequest &request,
                        TSeriesControl *control = nullptr);

// What a series found of the scatter of the readings at one sample count of one bench set-up:
// kept so that a report of a run on the same set-up can quote it as the expected scatter.
struct TSeriesSpread
{
    std::array<TGenerator, 10> Generators;
    double Gain = 1.0;
    double Level = 0.0;
    double Interval = 0.1;
    int Samples = 0; // N
    int Runs = 0;
    double RmsSd = 0.0; // mV
    double PdfSd = 0.0; // 1/mV

    // Whether a run of these generators with this gain, ИПВ meter and N is of this set-up.
    bool Matches(const std::array<TGenerator, 10> &generators, double gain, double level,
                 double interval, int samples) const;
};

// The spreads of a series' summaries with at least two experiments, on bench as the request
// ran it.
std::vector<TSeriesSpread> SeriesSpreads(const TBench &bench, const TSeriesRequest &request,
                                         const TSeriesResult &result);

// The summaries of experiments ordered as RunSeries orders them.
std::vector<TSeriesSummary> SummarizeSeries(const std::vector<TExperiment> &experiments);
