/*
 * Produces runs of draws, or of 50-term sums, by stepping several copies of one LCG state that
 * stand at staggered places in the same sequence. LcgJump gives the maps that place and move these
 * lanes. Fill and CentredUniformSums take the bare state out of a pcg32, hand it to the scalar or
 * AVX2 kernel that ActiveDrawPath picks, and put the advanced state back. A kernel must leave the
 * state just past its last draw, because the next call goes on from there.
 */
#include "Random31Block.h"

#include "Random31Lanes.h"

#include <cstdlib>
#include <cstring>

namespace random31lanes {

namespace {

// Scalar lanes: enough independent multiply-adds to fill the pipeline of a plain x86-64.
constexpr int ScalarLanes = 8;

std::uint32_t step(std::uint64_t &state, std::uint64_t increment)
{
    // The output comes from the state before the step, as in pcg32; taking the new state would
    // shift the sequence by one draw.
    const std::uint64_t old = state;
    state = old * Multiplier + increment;
    return Output(old) >> 1;
}

} // namespace

void FillScalar(std::uint64_t &state, std::uint64_t increment, std::uint32_t *out,
                std::size_t count)
{
    const std::size_t blocks = count / ScalarLanes;
    if (blocks > 0) {
        // Lane j gives draws j, j + L, j + 2L, …
        const TLcgJump jump = LcgJump(ScalarLanes, Multiplier, increment);
        std::uint64_t lanes[ScalarLanes];
        std::uint64_t s = state;
        for (std::uint64_t &lane : lanes) {
            lane = s;
            s = s * Multiplier + increment;
        }
        for (std::size_t b = 0; b < blocks; ++b) {
            for (int j = 0; j < ScalarLanes; ++j) {
                out[j] = Output(lanes[j]) >> 1;
                lanes[j] = lanes[j] * jump.Multiplier + jump.Increment;
            }
            out += ScalarLanes;
        }
        // Lane 0 has jumped past the whole blocks and stands at the first unused draw: for count =
        // 20, two blocks leave it at draw 16 and the tail makes draws 16 to 19.
        state = lanes[0];
    }
    for (std::size_t k = blocks * ScalarLanes; k < count; ++k)
        *out++ = step(state, increment);
}

void SumsScalar(std::uint64_t &state, std::uint64_t increment, double *sums, std::size_t count)
{
    const std::size_t groups = count / ScalarLanes;
    if (groups > 0) {
        // Lane j adds the terms of sum j of the group; after its 50 steps it jumps over the
        // other lanes' sums to its sum in the next group.
        const TLcgJump sumJump = LcgJump(TermsPerSum, Multiplier, increment);
        // This is 50 · 7 = 350 steps: lane 0 finishes sum 0 at draw 50 and lands on draw 400,
        // where sum 8 begins.
        const TLcgJump nextGroup
            = LcgJump(std::uint64_t(TermsPerSum) * (ScalarLanes - 1), Multiplier, increment);
        std::uint64_t lanes[ScalarLanes];
        std::uint64_t s = state;
        for (std::uint64_t &lane : lanes) {
            lane = s;
            s = s * sumJump.Multiplier + sumJump.Increment;
        }
        for (std::size_t g = 0; g < groups; ++g) {
            double acc[ScalarLanes] = {};
            for (int k = 0; k < TermsPerSum; ++k) {
                for (int j = 0; j < ScalarLanes; ++j) {
                    const std::uint64_t old = lanes[j];
                    lanes[j] = old * Multiplier + increment;
                    // Each lane adds its own terms in draw order; floating-point addition depends
                    // on order, so regrouping them could change the last bits of a sum.
                    acc[j] += Term(Output(old) >> 1);
                }
            }
            for (int j = 0; j < ScalarLanes; ++j) {
                sums[j] = acc[j];
                lanes[j] = lanes[j] * nextGroup.Multiplier + nextGroup.Increment;
            }
            sums += ScalarLanes;
        }
        state = lanes[0];
    }
    for (std::size_t c = groups * ScalarLanes; c < count; ++c) {
        double acc = 0.0;
        for (int k = 0; k < TermsPerSum; ++k)
            acc += Term(step(state, increment));
        *sums++ = acc;
    }
}

} // namespace random31lanes

namespace {

// pcg32 keeps its state and stream protected; a derived copy reads and writes them.
class TPcg32Access : public pcg32
{
public:
    explicit TPcg32Access(const pcg32 &engine)
        : pcg32(engine)
    {
    }

    std::uint64_t State() const { return state_; }
    std::uint64_t Increment() const { return increment(); }
    void SetState(std::uint64_t state) { state_ = state; }

    // The kernels step with their own constant, so a library with another multiplier must fail to
    // compile here.
    static_assert(random31lanes::Multiplier == multiplier());
};

TDrawPath detectDrawPath()
{
    const char *forced = std::getenv("SIGNALBENCH_DRAWS");
    if (forced != nullptr && std::strcmp(forced, "scalar") == 0)
        return TDrawPath::Scalar;
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("avx2"))
        return TDrawPath::Avx2;
#endif
    return TDrawPath::Scalar;
}

} // namespace

TLcgJump LcgJump(std::uint64_t k, std::uint64_t a, std::uint64_t c)
{
    // Square-and-multiply on the affine map: the jump of 2^i steps composed where k has a 1.
    TLcgJump result;
    TLcgJump power {a, c};
    while (k > 0) {
        if (k & 1u) {
            result.Multiplier *= power.Multiplier;
            // Applies power after the steps already gathered, so this line needs power as it was
            // before the squaring below. For k = 5 (binary 101) the jumps of 1 and 4 steps are
            // taken.
            result.Increment = result.Increment * power.Multiplier + power.Increment;
        }
        // The map applied twice is a·(a·x + c) + c = a²·x + (a + 1)·c, so the increment must be
        // updated while the multiplier is still the old one.
        power.Increment = (power.Multiplier + 1) * power.Increment;
        power.Multiplier *= power.Multiplier;
        k >>= 1;
    }
    return result;
}

TDrawPath ActiveDrawPath()
{
    // Decided at the first call and then kept, so a later change of the environment variable has
    // no effect.
    static const TDrawPath path = detectDrawPath();
    return path;
}

TRandom31Block::TRandom31Block(const pcg32 &engine)
    : m_engine(engine)
{
}

void TRandom31Block::Fill(std::uint32_t *out, std::size_t count)
{
    TPcg32Access access(m_engine);
    std::uint64_t state = access.State();
    if (ActiveDrawPath() == TDrawPath::Avx2)
        random31lanes::FillAvx2(state, access.Increment(), out, count);
    else
        random31lanes::FillScalar(state, access.Increment(), out, count);
    access.SetState(state);
    // Copies the advanced state back into the member; without it the next Fill would repeat the
    // same draws.
    m_engine = access;
}

pcg32 TRandom31Block::Engine() const
{
    return m_engine;
}

void CentredUniformSums(pcg32 &engine, double *sums, std::size_t count)
{
    TPcg32Access access(engine);
    std::uint64_t state = access.State();
    if (ActiveDrawPath() == TDrawPath::Avx2)
        random31lanes::SumsAvx2(state, access.Increment(), sums, count);
    else
        random31lanes::SumsScalar(state, access.Increment(), sums, count);
    access.SetState(state);
    engine = access;
}
