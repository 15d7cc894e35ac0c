/*
 * Restarts, counts and advances the shared engine, remembering the seed that the count starts
 * from.
 */
#include "Random31.h"

#include <ctime>

namespace {

std::uint64_t lastSeed = 0;

} // namespace

void SeedRandom31(std::uint64_t seed)
{
    lastSeed = seed;
    Random31Engine.seed(seed);
}

std::uint64_t Random31Seed()
{
    return lastSeed;
}

void SeedRandom31FromClock()
{
    SeedRandom31(static_cast<std::uint64_t>(std::time(nullptr)));
}

std::uint64_t Random31DrawsSinceSeed()
{
    // The distance is worked out from the two states, without replaying the draws.
    return static_cast<std::uint64_t>(Random31Engine - pcg32(lastSeed));
}

void AdvanceRandom31(std::uint64_t draws)
{
    Random31Engine.advance(draws);
}
