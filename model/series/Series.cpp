/*
 * Runs a grid of independent experiments, sample counts by repetitions, in parallel and reduces
 * the readings to statistics. RunSeries flattens the grid into slots, each worker fills its slots
 * through RunExperiment on its own bench copy, and the finished slots are then packed in slot
 * order and handed to SummarizeSeries. Workers share the result arrays, where each slot has one
 * writer, and the caller's TSeriesControl. SeriesSpreads later turns the summaries into records
 * that TSeriesSpread::Matches can compare with another set-up.
 */
#include "Series.h"

#include "Estimator.h"

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/info.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>

#include <cmath>
#include <cstddef>

TSampleStats SampleStats(const std::vector<double> &values)
{
    TSampleStats stats;
    const std::size_t n = values.size();
    if (n == 0)
        return stats;
    // Summed as offsets from the first reading and then about the mean, so equal readings (a
    // harmonic without random phase) give exactly that reading and a deviation of 0.
    const double shift = values.front();
    double offsets = 0.0;
    for (double v : values)
        offsets += v - shift;
    // For readings 2 and 4 the shift is 2 and the offsets sum to 2, so the mean is 2 + 2/2 = 3;
    // the squares about it sum to 2, giving Sd = √2 and Se = 1.
    stats.Mean = shift + offsets / static_cast<double>(n);
    if (n < 2)
        return stats;
    double squares = 0.0;
    for (double v : values) {
        const double d = v - stats.Mean;
        squares += d * d;
    }
    stats.Sd = std::sqrt(squares / static_cast<double>(n - 1));
    stats.Se = stats.Sd / std::sqrt(static_cast<double>(n));
    return stats;
}

int SeriesTotal(const TSeriesRequest &request)
{
    // A zero total also keeps RunSeries from reaching its division by Runs.
    if (request.Runs <= 0)
        return 0;
    return request.Runs * static_cast<int>(request.Lengths.size());
}

std::uint64_t SeriesStream(const TSeriesRequest &request, int lengthIndex, int index)
{
    // Both factors are widened before multiplying, so the product is formed in 64 bits. With index
    // below Runs no two experiments of a request share a stream.
    return static_cast<std::uint64_t>(lengthIndex) * static_cast<std::uint64_t>(request.Runs)
        + static_cast<std::uint64_t>(index);
}

int SeriesThreads(const TSeriesRequest &request)
{
    return request.Threads > 0 ? request.Threads : tbb::info::default_concurrency();
}

TExperiment RunExperiment(TBench &bench, const TSeriesRequest &request, int lengthIndex, int index)
{
    TExperiment experiment;
    experiment.Index = index;
    experiment.Samples = request.Lengths[static_cast<std::size_t>(lengthIndex)];
    experiment.Start = request.Start;
    experiment.Stream = SeriesStream(request, lengthIndex, index);
    // A fresh engine for each experiment ties its random numbers to Start and Stream alone, not to
    // the worker or to the order in which tasks happen to run.
    pcg32 engine(experiment.Start, experiment.Stream);
    bench.RealizationLength = experiment.Samples;
    // The experiment is itself one task of the pool: its run stays on this thread.
    bench.ComputeRealization(request.Gain, engine, TRunThreads::Single);
    experiment.RmsValue = bench.RmsValue;
    experiment.PdfAtLevel = bench.EstimateAtLevel(request.Level, request.Interval);
    return experiment;
}

std::vector<TSeriesSummary> SummarizeSeries(const std::vector<TExperiment> &experiments)
{
    std::vector<TSeriesSummary> summaries;
    std::size_t first = 0;
    while (first < experiments.size()) {
        const int samples = experiments[first].Samples;
        std::vector<double> rms;
        std::vector<double> pdf;
        std::size_t last = first;
        // Only neighbouring experiments are grouped, so the input must already be ordered by
        // sample count. The loop accepts at least the experiment at first, which guarantees that
        // the outer loop advances.
        for (; last < experiments.size() && experiments[last].Samples == samples; ++last) {
            rms.push_back(experiments[last].RmsValue);
            pdf.push_back(experiments[last].PdfAtLevel);
        }
        summaries.push_back(
            {samples, static_cast<int>(last - first), SampleStats(rms), SampleStats(pdf)});
        first = last;
    }
    return summaries;
}

TSeriesResult RunSeries(const TBench &bench, const TSeriesRequest &request, TSeriesControl *control)
{
    TSeriesResult result;
    const int total = SeriesTotal(request);
    if (total == 0)
        return result;
    const int threads = SeriesThreads(request);
    // Everything the workers write is allocated here, before the first experiment.
    std::vector<TExperiment> slots(static_cast<std::size_t>(total));
    // One char per slot, not vector<bool>: packed bits would make workers on neighbouring slots
    // write the same memory.
    std::vector<char> finished(static_cast<std::size_t>(total), 0);
    std::vector<TBench> benches(static_cast<std::size_t>(threads), bench);

    tbb::task_arena arena(threads);
    arena.execute([&] {
        // One experiment per task: the cancel flag is seen before every experiment.
        tbb::parallel_for(
            tbb::blocked_range<int>(0, total, 1),
            [&](const tbb::blocked_range<int> &range) {
                // Within the arena the index lies in 0 … threads - 1 and differs between threads
                // running at the same time, so it picks a bench that no other worker is using.
                const int worker = tbb::this_task_arena::current_thread_index();
                TBench &own = benches[static_cast<std::size_t>(worker)];
                for (int slot = range.begin(); slot != range.end(); ++slot) {
                    // Relaxed order is enough because neither the flag nor the counter publishes
                    // data; the slots are read only after parallel_for has returned. Experiments
                    // already running are completed.
                    if (control && control->Cancel.load(std::memory_order_relaxed))
                        return;
                    const auto at = static_cast<std::size_t>(slot);
                    // With Runs = 100, slot 250 is experiment 50 at length index 2, and
                    // SeriesStream gives 2·100 + 50 = 250, the slot number again.
                    slots[at]
                        = RunExperiment(own, request, slot / request.Runs, slot % request.Runs);
                    // Set only after the result is stored, so a slot skipped by cancelling stays 0
                    // and is left out below.
                    finished[at] = 1;
                    if (control)
                        control->Done.fetch_add(1, std::memory_order_relaxed);
                }
            },
            tbb::simple_partitioner());
    });

    result.Experiments.reserve(static_cast<std::size_t>(total));
    for (std::size_t at = 0; at < slots.size(); ++at) {
        if (finished[at])
            result.Experiments.push_back(slots[at]);
    }
    // Judged by what is missing, not by the flag: a cancel raised after the last experiment has
    // begun still leaves a complete series.
    result.Cancelled = static_cast<int>(result.Experiments.size()) < total;
    result.Summaries = SummarizeSeries(result.Experiments);
    return result;
}

namespace {

bool sameGenerator(const TGenerator &a, const TGenerator &b)
{
    // Exact comparison of the doubles: a set-up that differs in the last digit counts as another
    // one.
    return a.Kind == b.Kind && a.Amplitude == b.Amplitude && a.Frequency == b.Frequency
        && a.InitialPhase == b.InitialPhase && a.RandomPhase == b.RandomPhase
        && a.Sigma == b.Sigma && a.SamplingPeriod == b.SamplingPeriod;
}

} // namespace

bool TSeriesSpread::Matches(const std::array<TGenerator, 10> &generators, double gain,
                            double level, double interval, int samples) const
{
    for (std::size_t i = 0; i < generators.size(); ++i)
        if (!sameGenerator(Generators[i], generators[i]))
            return false;
    return Gain == gain && Level == level && Interval == interval && Samples == samples;
}

std::vector<TSeriesSpread> SeriesSpreads(const TBench &bench, const TSeriesRequest &request,
                                         const TSeriesResult &result)
{
    std::vector<TSeriesSpread> spreads;
    for (const TSeriesSummary &summary : result.Summaries) {
        // A single experiment has Sd = 0, which would read as no scatter at all.
        if (summary.Runs < 2)
            continue;
        // Initialized by position, so the order here must follow the member order of
        // TSeriesSpread.
        spreads.push_back({bench.Generators, request.Gain, request.Level, request.Interval,
                           summary.Samples, summary.Runs, summary.Rms.Sd, summary.Pdf.Sd});
    }
    return spreads;
}
