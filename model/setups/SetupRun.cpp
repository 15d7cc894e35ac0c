/*
 * Puts a setup on a bench and takes one measurement. ApplySetup comes first: it fills the bench
 * and hands back the values the bench does not store, which RunBenchOnce then needs together with
 * that same bench. The run draws from the shared Random31 sequence, so its readings depend on the
 * seed and on the draws made before it.
 */
#include "SetupRun.h"

#include "Bench.h"
#include "Random31.h"
#include "Reading.h"

#include <ctime>

TBenchInputs ApplySetup(const TSetup &setup, TBench &bench)
{
    for (std::size_t i = 0; i < setup.Generators.size(); ++i) {
        const TGeneratorSetup &from = setup.Generators[i];
        TGenerator &to = bench.Generators[i];
        to.Kind = from.Kind;
        to.Amplitude = FieldValue(from.Amplitude, AmplitudeLimits);
        to.Sigma = FieldValue(from.Sigma, SigmaLimits);
        to.InitialPhase = FieldValue(from.InitialPhase, InitialPhaseLimits);
        to.Frequency = FieldValue(from.Frequency, FrequencyLimits);
        to.RandomPhase = from.RandomPhase;
    }
    bench.RealizationLength = setup.RealizationLength;
    bench.SetSamplingPeriod(setup.SamplingPeriod);

    TBenchInputs inputs;
    inputs.Gain = FieldValue(setup.Gain, GainLimits);
    inputs.Level = FieldValue(setup.Level, LevelLimits);
    inputs.Interval = FieldValue(setup.Interval, IntervalLimits);
    inputs.RmsDecimals = setup.RmsDecimals;
    inputs.IpvDecimals = setup.IpvDecimals;
    inputs.Histogram = setup.Histogram;
    inputs.Histogram.Width = FieldValue(setup.Histogram.Width, BinWidthLimits);
    return inputs;
}

void SeedRandom31ForRun(std::optional<std::uint32_t> seed)
{
    if (seed)
        SeedRandom31(*seed);
}

std::uint32_t ClockSeed()
{
    // Two calls within the same second give the same seed.
    return static_cast<std::uint32_t>(std::time(nullptr));
}

TRunReadings RunBenchOnce(TBench &bench, const TBenchInputs &inputs,
                          std::optional<std::uint32_t> seed, std::uint64_t skip)
{
    // Seeding must precede skipping: seed 5 with skip 100 starts the realization at the 101st draw
    // of that seed. Without a seed, the skip counts from wherever the sequence stands.
    SeedRandom31ForRun(seed);
    AdvanceRandom31(skip);
    bench.ComputeRealization(inputs.Gain);
    bench.EstimateAtLevel(inputs.Level, inputs.Interval);
    TRunReadings readings;
    readings.RmsValue = bench.RmsValue;
    readings.RmsReading = FormatReading(inputs.RmsDecimals, bench.RmsValue);
    readings.PdfAtLevel = bench.PdfAtLevel;
    readings.IpvReading = FormatReading(inputs.IpvDecimals, bench.PdfAtLevel);
    return readings;
}
