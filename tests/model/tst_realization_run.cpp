// The run against a straightforward one-by-one run on many benches (every kind, random phases,
// off generators, lengths from 0 to the buffer's end, on one thread and on the pool): the
// realization, the СКО value, the generators and the engine end bit for bit the same.
#include "Bench.h"
#include "Random31.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The run as the bench defines it: Prepare of Г1…Г10, then per instant Г1…Г10 in order.
struct TReference
{
    // Starts as a copy of the bench's whole buffer, so elements past the valid length keep their
    // old values and a run that writes there is caught.
    std::vector<double> Realization;
    double RmsValue = 0.0;
    std::array<TGenerator, 10> Generators;
};

// Works on copies of the generators and leaves the bench untouched; only the engine passed in is
// advanced. It has to be called before the bench's own run, which changes the generators it
// copies.
TReference referenceRun(const TBench &bench, double gain, pcg32 &engine)
{
    TReference r {bench.Realization, 0.0, bench.Generators};
    // All generators are prepared before the first sample, because random phases are drawn from
    // the same engine as the noise. Mixing the two steps would hand the draws out in another
    // order.
    for (TGenerator &g : r.Generators)
        g.Prepare(engine);
    const int n = bench.ValidLength();
    double previous = 0.0;
    for (int i = 0; i < n; ++i) {
        double x = 0.0;
        for (TGenerator &g : r.Generators)
            x = g.NextSample(engine) + x;
        x = x * gain;
        r.Realization[i] = x;
        // Three times the integral of the squared straight line from previous to x over a unit
        // segment. From 1 to 2 it adds 1 + 2 + 4 = 7, and the integral is 7/3. The first sample
        // has no segment before it.
        if (i > 0)
            r.RmsValue += previous * previous + previous * x + x * x;
        previous = x;
    }
    // The 3 undoes the factor left in the sum: samples 1 and 2 give sqrt(7 / 6), about 1.08. One
    // sample gives 0, and length 0 is kept away from 0 / 0.
    r.RmsValue = n > 0 ? std::sqrt(r.RmsValue / (3.0 * n)) : 0.0;
    return r;
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Compares the state that a later run or sample would continue from. The settings, such as Kind
// and Sigma, are not compared.
void expectSameGenerators(const std::array<TGenerator, 10> &a, const std::array<TGenerator, 10> &b)
{
    for (std::size_t k = 0; k < a.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(sameBits(a[k].SampleIndex, b[k].SampleIndex));
        EXPECT_TRUE(sameBits(a[k].StartPhase, b[k].StartPhase));
        EXPECT_TRUE(sameBits(a[k].PhaseStep, b[k].PhaseStep));
    }
}

// A bench of ten generators of random kinds and parameters, some with a random phase.
void randomBench(TBench &bench, std::mt19937_64 &random, int n)
{
    // The cast below relies on the generator kinds having the values 0 to 3; a new kind would need
    // a wider range here to be tried.
    std::uniform_int_distribution<int> kind(0, 3);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (TGenerator &g : bench.Generators) {
        g.Kind = static_cast<TGeneratorKind>(kind(random));
        g.Amplitude = 100.0 * unit(random);
        g.Frequency = 50.0 * unit(random);
        g.InitialPhase = 360.0 * unit(random) - 180.0;
        g.RandomPhase = unit(random) < 0.3;
        g.Sigma = 20.0 * unit(random);
        // Between 0.0005 and 0.0105, so the period cannot be zero.
        g.SamplingPeriod = 0.0005 + 0.01 * unit(random);
    }
    bench.RealizationLength = n;
}

void expectRunMatchesReference(TBench &bench, double gain, pcg32 &engine, TRunThreads threads)
{
    // The reference gets its own copy of the engine and runs first, while the bench still holds
    // its initial generators and buffer. Both runs therefore start from equal state, and the
    // caller's engine is moved only by the run under test.
    pcg32 referenceEngine = engine;
    const TReference expected = referenceRun(bench, gain, referenceEngine);
    bench.ComputeRealization(gain, engine, threads);
    ASSERT_EQ(bench.Realization.size(), expected.Realization.size());
    // Covers the whole buffer and not just the valid length, so the tail must be unchanged too.
    EXPECT_EQ(std::memcmp(bench.Realization.data(), expected.Realization.data(),
                          expected.Realization.size() * sizeof(double)),
              0);
    EXPECT_TRUE(sameBits(bench.RmsValue, expected.RmsValue))
        << bench.RmsValue << " vs " << expected.RmsValue;
    EXPECT_TRUE(engine == referenceEngine);
    expectSameGenerators(bench.Generators, expected.Generators);
}

} // namespace

TEST(RealizationRun, RandomBenchesMatchTheOneByOneRun)
{
    // Besides the tiny lengths, these sit on or next to 256, 4096, 8192 and 12288, where work
    // split into power-of-two blocks would start a new or partial block.
    const int lengths[] = {0, 1, 2, 3, 255, 256, 257, 4095, 8191, 8192, 8193, 12289, 30000};
    std::mt19937_64 random(2026);
    for (const int n : lengths) {
        for (int trial = 0; trial < 4; ++trial) {
            for (const TRunThreads threads : {TRunThreads::Single, TRunThreads::Pool}) {
                SCOPED_TRACE(testing::Message()
                             << "N " << n << ", bench " << trial
                             << (threads == TRunThreads::Pool ? ", pool" : ", single"));
                TBench bench;
                // Called inside the thread loop, so the single and pool runs get different
                // benches. Each is held to its own reference, not to the other.
                randomBench(bench, random, n);
                pcg32 engine(random());
                // Trial 0 has unit gain; the others draw from -4 to 4, so inverted signals are
                // covered. The gain is drawn only when needed, so trial 0 takes nothing from
                // random for it.
                const double gain
                    = trial == 0 ? 1.0 : 4.0 * std::uniform_real_distribution<>(-1.0, 1.0)(random);
                expectRunMatchesReference(bench, gain, engine, threads);
            }
        }
    }
}

TEST(RealizationRun, FullLengthBenchesMatchTheOneByOneRun)
{
    struct Row
    {
        const char *name;
        int n;
        // One kind per generator, indexed alongside bench.Generators below, so a row must list
        // ten.
        std::vector<TGeneratorKind> kinds;
    };
    const Row rows[] = {
        {"ten Gaussian", 100000, std::vector<TGeneratorKind>(10, gkGaussNoise)},
        {"mixed, to the buffer's end",
         RealizationCapacity,
         {gkHarmonic, gkUniformNoise, gkOff, gkGaussNoise, gkHarmonic, gkOff, gkGaussNoise,
          gkUniformNoise, gkHarmonic, gkOff}},
        {"harmonics only", 100000, std::vector<TGeneratorKind>(10, gkHarmonic)},
        {"one noise among off ones",
         100000,
         {gkOff, gkOff, gkOff, gkOff, gkOff, gkOff, gkOff, gkOff, gkOff, gkUniformNoise}},
    };
    for (const Row &row : rows) {
        for (const TRunThreads threads : {TRunThreads::Single, TRunThreads::Pool}) {
            SCOPED_TRACE(testing::Message()
                         << row.name << (threads == TRunThreads::Pool ? ", pool" : ", single"));
            TBench bench;
            for (std::size_t k = 0; k < bench.Generators.size(); ++k) {
                TGenerator &g = bench.Generators[k];
                g.Kind = row.kinds[k];
                // Parameters grow with the index so that no two generators match and a swapped
                // pair shows.
                g.Amplitude = 10.0 + k;
                g.Frequency = 0.7 * k + 0.1;
                g.Sigma = 3.0 + k;
                // Selects generators 1, 4 and 7. In the mixed row only number 4 of these is a
                // harmonic.
                g.RandomPhase = k % 3 == 1;
            }
            bench.RealizationLength = row.n;
            pcg32 engine(static_cast<std::uint64_t>(row.n) + 17);
            expectRunMatchesReference(bench, 1.3, engine, threads);
        }
    }
}

TEST(RealizationRun, InteractiveRunDrawsFromTheOneEngine)
{
    // The interactive run spreads over the pool and leaves Random31 where the one-by-one run
    // would, so the next run goes on from there.
    TBench bench;
    std::mt19937_64 random(8);
    randomBench(bench, random, 50000);
    // The random kinds might include no noise at all; forcing one makes each run draw from the
    // engine.
    bench.Generators[2].Kind = gkGaussNoise;
    SeedRandom31(31);
    // Taken right after seeding. It is not refreshed between the two runs, so the second passes
    // only if the first left Random31Engine in the right place.
    pcg32 reference = Random31Engine;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        // Computed before the bench's run in each pass, because the second pass starts from the
        // generator state and buffer left by the first.
        const TReference expected = referenceRun(bench, 2.0, reference);
        bench.ComputeRealization(2.0);
        EXPECT_EQ(bench.Realization, expected.Realization);
        EXPECT_TRUE(sameBits(bench.RmsValue, expected.RmsValue));
        EXPECT_TRUE(Random31Engine == reference);
    }
}

TEST(Generator, SkipSamplesIsThatManyNextSamples)
{
    struct Row
    {
        const char *name;
        TGeneratorKind kind;
        double startIndex;
        long long count;
    };
    // Starting from 9999990, the counts 10 and 11 stop on either side of the wrap and 25 goes well
    // past it. The noise and off rows expect an index that does not move.
    const Row rows[] = {
        {"harmonic from 0", gkHarmonic, 0.0, 300},
        {"harmonic across the wrap", gkHarmonic, 9999990.0, 25},
        {"harmonic onto the wrap", gkHarmonic, 9999990.0, 10},
        {"harmonic right after the wrap", gkHarmonic, 9999990.0, 11},
        {"harmonic, nothing to skip", gkHarmonic, 5.0, 0},
        {"noise keeps its index", gkGaussNoise, 0.0, 40},
        {"off keeps its index", gkOff, 0.0, 40},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        TGenerator stepped;
        stepped.Kind = row.kind;
        stepped.Amplitude = 1.0;
        stepped.Frequency = 1.0;
        pcg32 engine(4);
        stepped.Prepare(engine);
        // Set after Prepare, so the row's start index stands whatever Prepare left there.
        stepped.SampleIndex = row.startIndex;
        // Copied once the start index is in place, so both generators count from the same point.
        TGenerator skipped = stepped;
        for (long long k = 0; k < row.count; ++k)
            stepped.NextSample(engine);
        skipped.SkipSamples(row.count);
        EXPECT_EQ(skipped.SampleIndex, stepped.SampleIndex);
    }
    TGenerator g;
    g.Kind = gkHarmonic;
    g.SampleIndex = 123.0;
    g.SkipSamples(10000001);
    EXPECT_EQ(g.SampleIndex, 123.0); // the index comes round after 10^7 + 1 samples
}
