// Generators set up in one expression, for the model's tests.
#pragma once

#include "Generator.h"

inline TGenerator harmonic(double amplitude, double frequency, double phase = 0.0,
                           bool random = false)
{
    TGenerator g;
    g.Kind = gkHarmonic;
    g.Amplitude = amplitude;
    g.Frequency = frequency;
    g.InitialPhase = phase;
    g.RandomPhase = random;
    return g;
}

inline TGenerator noise(TGeneratorKind kind, double sigma)
{
    TGenerator g;
    g.Kind = kind;
    g.Sigma = sigma;
    return g;
}
