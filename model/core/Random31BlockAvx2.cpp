// The AVX2 kernels: four 64-bit lanes per register, three registers in flight. The 64-bit
// multiply is built from 32-bit ones, the rotation from one variable shift, and the integer-to-
// double conversion from the exponent trick; each gives exactly the scalar value.
#include "Random31Block.h"

#include "Random31Lanes.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

#define SB_AVX2 __attribute__((target("avx2")))

namespace random31lanes {

namespace {

constexpr int Registers = 3;
constexpr int Lanes = 4 * Registers;

// A 64-bit constant split for _mm256_mul_epu32: its low and high halves in every lane.
struct TWideConstant
{
    __m256i Low;
    __m256i High;
};

SB_AVX2 TWideConstant wide(std::uint64_t value)
{
    return {_mm256_set1_epi64x(static_cast<long long>(value & 0xFFFFFFFFu)),
            _mm256_set1_epi64x(static_cast<long long>(value >> 32))};
}

SB_AVX2 __m256i mulAdd(__m256i x, const TWideConstant &a, __m256i c)
{
    const __m256i low = _mm256_mul_epu32(x, a.Low);
    const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(x, 32), a.Low),
                                           _mm256_mul_epu32(x, a.High));
    return _mm256_add_epi64(_mm256_add_epi64(low, _mm256_slli_epi64(cross, 32)), c);
}

// Random31 of each lane's state in the low half of the lane; the high half is left over.
// The rotation is a shift of the 32-bit value doubled into both halves.
SB_AVX2 __m256i random31(__m256i state)
{
    const __m256i rot = _mm256_srli_epi64(state, 59);
    const __m256i mixed = _mm256_xor_si256(_mm256_srli_epi64(state, 18), state);
    const __m256i xs = _mm256_srli_epi64(mixed, 27);
    const __m256i doubled = _mm256_shuffle_epi32(xs, _MM_SHUFFLE(2, 2, 0, 0));
    return _mm256_srli_epi32(_mm256_srlv_epi64(doubled, rot), 1);
}

// Term() of the Random31 value in the low half of each lane.
SB_AVX2 __m256d term(__m256i r)
{
    const __m256i q = _mm256_srli_epi64(_mm256_mul_epu32(r, _mm256_set1_epi64x(1125899907)), 50);
    const __m256i m = _mm256_sub_epi32(r, _mm256_mul_epu32(q, _mm256_set1_epi64x(1000000)));
    // m < 10^6 in the low half under the high half of 2^52 reads 2^52 + m: less 2^52, m exactly.
    const __m256i twoTo52Bits = _mm256_set1_epi64x(0x4330000000000000ll);
    const __m256d d = _mm256_sub_pd(_mm256_castsi256_pd(_mm256_blend_epi32(m, twoTo52Bits, 0xAA)),
                                    _mm256_set1_pd(4503599627370496.0));
    return _mm256_sub_pd(_mm256_mul_pd(d, _mm256_set1_pd(1e-6)), _mm256_set1_pd(0.5));
}

// Lane j of register v starts at the state first·(jump of j·spacing), j = 4v + lane.
SB_AVX2 void placeLanes(std::uint64_t first, const TLcgJump &spacing, __m256i *lanes)
{
    alignas(32) std::uint64_t states[Lanes];
    std::uint64_t s = first;
    for (std::uint64_t &state : states) {
        state = s;
        s = s * spacing.Multiplier + spacing.Increment;
    }
    for (int v = 0; v < Registers; ++v)
        lanes[v] = _mm256_load_si256(reinterpret_cast<const __m256i *>(states + 4 * v));
}

SB_AVX2 std::uint64_t firstLane(__m256i lanes)
{
    return static_cast<std::uint64_t>(_mm256_extract_epi64(lanes, 0));
}

} // namespace

SB_AVX2 void FillAvx2(std::uint64_t &state, std::uint64_t increment, std::uint32_t *out,
                      std::size_t count)
{
    const std::size_t blocks = count / Lanes;
    if (blocks > 0) {
        const TLcgJump jump = LcgJump(Lanes, Multiplier, increment);
        const TWideConstant a = wide(jump.Multiplier);
        const __m256i c = _mm256_set1_epi64x(static_cast<long long>(jump.Increment));
        const __m256i pack = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
        __m256i lanes[Registers];
        placeLanes(state, {Multiplier, increment}, lanes);
        for (std::size_t b = 0; b < blocks; ++b) {
            for (int v = 0; v < Registers; ++v) {
                const __m256i r = _mm256_permutevar8x32_epi32(random31(lanes[v]), pack);
                _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 4 * v),
                                 _mm256_castsi256_si128(r));
                lanes[v] = mulAdd(lanes[v], a, c);
            }
            out += Lanes;
        }
        state = firstLane(lanes[0]);
    }
    FillScalar(state, increment, out, count - blocks * Lanes);
}

SB_AVX2 void SumsAvx2(std::uint64_t &state, std::uint64_t increment, double *sums,
                      std::size_t count)
{
    const std::size_t groups = count / Lanes;
    if (groups > 0) {
        const TWideConstant a = wide(Multiplier);
        const __m256i c = _mm256_set1_epi64x(static_cast<long long>(increment));
        const TLcgJump next
            = LcgJump(std::uint64_t(TermsPerSum) * (Lanes - 1), Multiplier, increment);
        const TWideConstant nextA = wide(next.Multiplier);
        const __m256i nextC = _mm256_set1_epi64x(static_cast<long long>(next.Increment));
        __m256i lanes[Registers];
        placeLanes(state, LcgJump(TermsPerSum, Multiplier, increment), lanes);
        for (std::size_t g = 0; g < groups; ++g) {
            __m256d acc[Registers];
            for (__m256d &sum : acc)
                sum = _mm256_setzero_pd();
            for (int k = 0; k < TermsPerSum; ++k) {
                for (int v = 0; v < Registers; ++v) {
                    acc[v] = _mm256_add_pd(acc[v], term(random31(lanes[v])));
                    lanes[v] = mulAdd(lanes[v], a, c);
                }
            }
            for (int v = 0; v < Registers; ++v) {
                _mm256_storeu_pd(sums + 4 * v, acc[v]);
                lanes[v] = mulAdd(lanes[v], nextA, nextC);
            }
            sums += Lanes;
        }
        state = firstLane(lanes[0]);
    }
    SumsScalar(state, increment, sums, count - groups * Lanes);
}

} // namespace random31lanes

#else

namespace random31lanes {

// Without x86-64 the dispatcher never chooses these; they fall back to the scalar kernels.
void FillAvx2(std::uint64_t &state, std::uint64_t increment, std::uint32_t *out,
              std::size_t count)
{
    FillScalar(state, increment, out, count);
}

void SumsAvx2(std::uint64_t &state, std::uint64_t increment, double *sums, std::size_t count)
{
    SumsScalar(state, increment, sums, count);
}

} // namespace random31lanes

#endif
