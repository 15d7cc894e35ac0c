// The block engine against the step-by-step one: the jump constants, every draw over millions
// in blocks of awkward sizes, after reseeding, the noise sums bit for bit, the engine's end
// state, and the scalar and AVX2 kernels against each other.
#include "Bench.h"
#include "Generator.h"
#include "Random31.h"
#include "Random31Block.h"
#include "Random31Lanes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fills count draws from engine in blocks of the given sizes, cycling through them.
std::vector<std::uint32_t> blockDraws(const pcg32 &engine, std::size_t count,
                                      const std::vector<std::size_t> &sizes, pcg32 &end)
{
    std::vector<std::uint32_t> out(count);
    // The engine parameter is const, so the advanced state is handed back through end instead.
    TRandom31Block block(engine);
    std::size_t done = 0;
    // Cycling needs a non-empty sizes list with at least one non-zero entry; with only zeros done
    // would never grow and the loop would not finish.
    for (std::size_t s = 0; done < count; ++s) {
        // The last block is cut to what remains. For 5000 draws in blocks of 0, 33, 0, 1, each
        // cycle gives 34 draws, 147 cycles give 4998, and the next 33 is cut to 2.
        const std::size_t size = std::min(sizes[s % sizes.size()], count - done);
        block.Fill(out.data() + done, size);
        done += size;
    }
    end = block.Engine();
    return out;
}

} // namespace

// A jump folds k steps of state * a + c into one multiplication and one addition, modulo 2^64
// through unsigned wrap-around. For k = 2 the pair is a * a and a * c + c.
TEST(LcgJump, EqualsThatManySteps)
{
    const std::uint64_t a = random31lanes::Multiplier;
    const std::uint64_t c = 1442695040888963407ULL;
    for (const std::uint64_t k : {0ULL, 1ULL, 2ULL, 3ULL, 16ULL, 50ULL, 750ULL, 12345ULL}) {
        SCOPED_TRACE(k);
        std::uint64_t stepped = 0x853c49e6748fea9bULL;
        for (std::uint64_t i = 0; i < k; ++i)
            stepped = stepped * a + c;
        const TLcgJump jump = LcgJump(k, a, c);
        EXPECT_EQ(0x853c49e6748fea9bULL * jump.Multiplier + jump.Increment, stepped);
    }
    // Zero steps must give the default TLcgJump, and one step the generator's own pair. Comparing
    // the pairs directly is stronger than the check above, which tries a single starting state.
    EXPECT_EQ(LcgJump(0, a, c), TLcgJump {});
    EXPECT_EQ(LcgJump(1, a, c), (TLcgJump {a, c}));
}

TEST(Random31Block, SameDrawsAsOneByOne)
{
    struct Row
    {
        const char *name;
        std::uint64_t seed;
        std::size_t count;
        std::vector<std::size_t> sizes;
    };
    // The sizes fall below, on and above 16, mix very short with very long blocks, and include
    // empty ones, which must not consume a draw.
    const Row rows[] = {
        {"one block of millions", 1, 3'000'000, {3'000'000}},
        {"odd blocks", 20240601, 2'000'003, {4096, 1, 15, 16, 17, 7, 100003}},
        {"single draws", 5, 1000, {1}},
        {"lane-sized blocks", 0, 200'000, {8, 16, 32, 24}},
        {"empty blocks between", 77, 5000, {0, 33, 0, 1}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SeedRandom31(row.seed);
        // Copied after seeding and before any Random31() call, so both sides start from one state.
        // The comparison loop then advances Random31Engine itself by exactly row.count draws,
        // which is what makes the end states comparable.
        const pcg32 start = Random31Engine;
        pcg32 end;
        const std::vector<std::uint32_t> blocks = blockDraws(start, row.count, row.sizes, end);
        for (std::size_t k = 0; k < row.count; ++k)
            ASSERT_EQ(blocks[k], Random31()) << "draw " << k;
        EXPECT_TRUE(end == Random31Engine);
    }
}

TEST(Random31Block, FollowsAReseed)
{
    // A block engine taken after each reseed starts where the reseeded sequence does.
    for (const std::uint64_t seed : {3ULL, 3ULL, 99ULL, 0ULL}) {
        SCOPED_TRACE(seed);
        // Moves the shared engine away from its seeded state, so the reseed has something to undo.
        for (int k = 0; k < 1234; ++k)
            Random31();
        SeedRandom31(seed);
        TRandom31Block block(Random31Engine);
        std::vector<std::uint32_t> draws(70000);
        block.Fill(draws.data(), draws.size());
        for (std::size_t k = 0; k < draws.size(); ++k)
            ASSERT_EQ(draws[k], Random31()) << "draw " << k;
        EXPECT_TRUE(block.Engine() == Random31Engine);
    }
}

TEST(CentredUniformSums, BitIdenticalToOneSumAtATime)
{
    // The small counts sit on and beside multiples of 8 and 16, where work done in groups leaves a
    // remainder or none.
    for (const std::size_t count : {0u, 1u, 7u, 8u, 9u, 15u, 16u, 17u, 33u, 20000u}) {
        SCOPED_TRACE(count);
        pcg32 blocks(count * 31 + 1);
        // The copy must be taken before CentredUniformSums advances blocks. Both engines then make
        // the same draws, and equal end states show that the block version consumed neither more
        // nor fewer.
        pcg32 oneByOne = blocks;
        // The extra last element is a sentinel; 12.5 is exact in binary, so it can be compared
        // with equality afterwards.
        std::vector<double> sums(count + 1, 12.5);
        CentredUniformSums(blocks, sums.data(), count);
        for (std::size_t c = 0; c < count; ++c) {
            const double expected = CentredUniformSum(oneByOne);
            ASSERT_EQ(std::memcmp(&sums[c], &expected, sizeof expected), 0) << "sum " << c;
        }
        EXPECT_EQ(sums[count], 12.5); // nothing written beyond
        EXPECT_TRUE(blocks == oneByOne);
    }
}

TEST(Random31Lanes, TermIsExactNearEveryMultipleOfAMillion)
{
    const auto expected
        = [](std::uint32_t r) { return static_cast<double>(r % 1000000u) * 1e-6 - 0.5; };
    // 2147 is the last whole million below 2^31 - 1 = 2147483647. Around each multiple the
    // remainder jumps from 999999 to 0, so a quotient off by one would shift the term by a whole
    // unit.
    for (std::uint32_t k = 0; k <= 2147; ++k) {
        for (const std::int64_t offset : {-1LL, 0LL, 1LL, 999999LL}) {
            // Computed in 64 signed bits so that -1 at k = 0 and 2147999999 at k = 2147 are seen
            // as out of range and skipped, not wrapped into valid values.
            const std::int64_t r = std::int64_t(k) * 1000000 + offset;
            if (r < 0 || r > 0x7FFFFFFF)
                continue;
            const auto value = static_cast<std::uint32_t>(r);
            ASSERT_EQ(random31lanes::Term(value), expected(value)) << value;
        }
    }
    // The largest input lies next to no multiple, so the loop misses it. Its remainder is 483647
    // and its term about -0.016353.
    EXPECT_EQ(random31lanes::Term(0x7FFFFFFFu), expected(0x7FFFFFFFu));
}

TEST(Random31Lanes, ScalarAndAvx2KernelsAgree)
{
#if defined(__x86_64__) && defined(__GNUC__)
    // Running AVX2 instructions on a processor without them would kill the whole test program.
    // GTEST_SKIP returns from the test, so nothing below runs.
    if (!__builtin_cpu_supports("avx2"))
        GTEST_SKIP() << "no AVX2 on this processor";
#else
    GTEST_SKIP() << "AVX2 kernels are for x86-64";
#endif
    const std::uint64_t increment = 1442695040888963407ULL;
    for (const std::size_t count : {0u, 5u, 16u, 31u, 64u, 100001u}) {
        SCOPED_TRACE(count);
        std::uint64_t scalarState = 0x4d595df4d0f33173ULL + count;
        std::uint64_t avx2State = scalarState;
        std::vector<std::uint32_t> scalarDraws(count), avx2Draws(count);
        // The kernels advance the state passed to them, so the sums further down continue from
        // where these draws ended, not from the initial state.
        random31lanes::FillScalar(scalarState, increment, scalarDraws.data(), count);
        random31lanes::FillAvx2(avx2State, increment, avx2Draws.data(), count);
        EXPECT_EQ(scalarDraws, avx2Draws);
        EXPECT_EQ(scalarState, avx2State);

        // The extra element gives memcmp a real pointer even at count 0, when the vectors would
        // otherwise be empty.
        std::vector<double> scalarSums(count + 1), avx2Sums(count + 1);
        random31lanes::SumsScalar(scalarState, increment, scalarSums.data(), count);
        random31lanes::SumsAvx2(avx2State, increment, avx2Sums.data(), count);
        EXPECT_EQ(std::memcmp(scalarSums.data(), avx2Sums.data(), count * sizeof(double)), 0);
        EXPECT_EQ(scalarState, avx2State);
    }
}

TEST(DrawPath, FollowsTheProcessorAndTheEnvironment)
{
    // The scalar run of the model tests relies on this switch really taking the scalar path.
    const char *forced = std::getenv("SIGNALBENCH_DRAWS");
    bool avx2 = false;
#if defined(__x86_64__) && defined(__GNUC__)
    avx2 = __builtin_cpu_supports("avx2");
#endif
    // The null check must come first, since std::string cannot be built from a null pointer. Any
    // value other than "scalar" leaves the choice to the processor, so the variable cannot force
    // AVX2 where it is absent.
    const bool scalar = (forced != nullptr && std::string(forced) == "scalar") || !avx2;
    EXPECT_EQ(ActiveDrawPath(), scalar ? TDrawPath::Scalar : TDrawPath::Avx2);
}

// The interactive source counts its draws since the last seed, through runs on the thread pool
// as through single draws; advancing a fresh seed by that count lands on the same state.
TEST(Random31Draws, CountedSinceTheSeedAndSkippedAgain)
{
    SeedRandom31(77);
    EXPECT_EQ(Random31DrawsSinceSeed(), 0u);
    for (int i = 0; i < 1234; ++i)
        Random31();
    EXPECT_EQ(Random31DrawsSinceSeed(), 1234u);
    TBench bench;
    bench.Generators[0].Kind = gkGaussNoise;
    bench.Generators[0].Sigma = 1.0;
    bench.Generators[3].Kind = gkHarmonic;
    bench.Generators[3].Amplitude = 1.0;
    bench.Generators[3].RandomPhase = true;
    bench.RealizationLength = 25000;
    bench.ComputeRealization(1.0);
    // 1234 single draws, 50 for each of the 25000 noise samples, and one for the random phase:
    // 1251235 in total. The harmonic draws nothing per sample.
    const std::uint64_t drawn = 1234u + 25000u * 50u + 1u;
    EXPECT_EQ(Random31DrawsSinceSeed(), drawn);
    // Saved before the reseed below overwrites the shared engine.
    const pcg32 after = Random31Engine;

    SeedRandom31(77);
    // Skipping must move the counter as well as the state, so that a count read later still
    // describes the whole distance from the seed.
    AdvanceRandom31(drawn);
    EXPECT_TRUE(Random31Engine == after);
    EXPECT_EQ(Random31DrawsSinceSeed(), drawn);
    // Reseeding starts the count again.
    SeedRandom31(78);
    EXPECT_EQ(Random31DrawsSinceSeed(), 0u);
}
