// The Random31 sequence in blocks: several PCG32 states (lanes) stepped at once, each placed
// by the jump-ahead of the underlying LCG, so the lanes are independent chains of multiply-adds.
// Every draw is the one the step-by-step engine gives, in the same order, on every path.
#pragma once

#include <pcg_random.hpp>

#include <cstddef>
#include <cstdint>

// x -> Multiplier·x + Increment (mod 2^64): several steps of an LCG in one.
struct TLcgJump
{
    std::uint64_t Multiplier = 1;
    std::uint64_t Increment = 0;

    bool operator==(const TLcgJump &) const = default;
};

// The jump of k steps of x -> a·x + c: a^k and c·(a^(k-1) + … + a + 1).
TLcgJump LcgJump(std::uint64_t k, std::uint64_t a, std::uint64_t c);

// The instruction sets the block kernels run on; Scalar is plain C++ and runs anywhere.
enum class TDrawPath { Scalar, Avx2 };

// Avx2 when the processor has it, unless the environment sets SIGNALBENCH_DRAWS=scalar (the
// model tests run once on each path).
TDrawPath ActiveDrawPath();

// Draws from a copy of an engine in blocks; Engine() is where the same draws one by one
// would have left it.
class TRandom31Block
{
public:
    explicit TRandom31Block(const pcg32 &engine);

    // Writes the next count values of Random31, in order.
    void Fill(std::uint32_t *out, std::size_t count);
    pcg32 Engine() const;

private:
    pcg32 m_engine;
};

// sums[c] = CentredUniformSum(engine) for c = 0 … count - 1, bit for bit: each sum adds its
// 50 terms in draw order. The engine ends 50·count draws on.
void CentredUniformSums(pcg32 &engine, double *sums, std::size_t count);
