/*
 * Restarts the shared engine's sequence from a given number or the clock.
 */
#include "Random31.h"

#include <ctime>

void SeedRandom31(std::uint64_t seed)
{
    Random31Engine.seed(seed);
}

void SeedRandom31FromClock()
{
    SeedRandom31(static_cast<std::uint64_t>(std::time(nullptr)));
}
