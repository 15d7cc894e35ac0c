// The kernels behind TRandom31Block on a bare PCG32 state: the scalar ones and the AVX2 ones,
// which give the same values. Each advances the state exactly by the draws it makes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace random31lanes {

constexpr std::uint64_t Multiplier = 6364136223846793005ULL;
constexpr int TermsPerSum = 50;

// PCG32's output permutation (xorshift high, random rotation) of the state before a step.
inline std::uint32_t Output(std::uint64_t state)
{
    const unsigned rot = static_cast<unsigned>(state >> 59);
    const auto xs = static_cast<std::uint32_t>(((state >> 18) ^ state) >> 27);
    return (xs >> rot) | (xs << ((32u - rot) & 31u));
}

// One term of CentredUniformSum from a Random31 value r < 2^31. The quotient by 10^6 is a
// multiply-shift: 1125899907 = ceil(2^50 / 10^6) overshoots 2^50 by 157376, and
// r · 157376 / 2^50 < 3·10^-7 < 10^-6 for every r < 2^31, so the floor is exact.
inline double Term(std::uint32_t r)
{
    const std::uint64_t q = (static_cast<std::uint64_t>(r) * 1125899907ULL) >> 50;
    const auto m = static_cast<std::int32_t>(r - static_cast<std::uint32_t>(q) * 1000000u);
    return static_cast<double>(m) * 1e-6 - 0.5;
}

void FillScalar(std::uint64_t &state, std::uint64_t increment, std::uint32_t *out,
                std::size_t count);
void SumsScalar(std::uint64_t &state, std::uint64_t increment, double *sums, std::size_t count);
void FillAvx2(std::uint64_t &state, std::uint64_t increment, std::uint32_t *out,
              std::size_t count);
void SumsAvx2(std::uint64_t &state, std::uint64_t increment, double *sums, std::size_t count);

} // namespace random31lanes
