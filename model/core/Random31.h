// The one random source of the model: uniformly distributed integers 0 … 2147483647.
// PCG32 is used because it passes the usual statistical batteries while costing one 64-bit
// multiply-add per draw; a run of ten noise generators draws 50 million numbers.
#pragma once

#include <pcg_random.hpp>

#include <cstdint>

// The engine lives here so that Random31 inlines into the generators' inner loops.
inline pcg32 Random31Engine;

// PCG's output bits are all of good quality; the high 31 of the 32 are kept.
inline std::uint32_t Random31(pcg32 &engine)
{
    return engine() >> 1;
}

// The interactive source: the one engine that the bench's own runs draw from.
inline std::uint32_t Random31()
{
    return Random31(Random31Engine);
}

// Restarts the sequence; the same seed gives the same draws (tests rely on this).
void SeedRandom31(std::uint64_t seed);
// The seed the interactive sequence was last restarted with (the lab report names it).
std::uint64_t Random31Seed();

// Seeds from the calendar time in seconds, as the program does once at start.
void SeedRandom31FromClock();

// The draws the interactive sequence has made since it was last restarted; a run restarted
// from Random31Seed() and advanced by this many draws continues exactly where it is now.
std::uint64_t Random31DrawsSinceSeed();
// Moves the interactive sequence on by draws, as if they had been drawn (in O(log draws)).
void AdvanceRandom31(std::uint64_t draws);
