// The bench's generators as the theory sees them: harmonic terms and noise terms, each already
// multiplied by the gain, with the generators that are off or silent left out.
#pragma once

#include "Generator.h"

#include <array>
#include <vector>

struct THarmonicTerm
{
    double Amplitude = 0.0; // mV, times the gain; may be negative with a negative gain
    double PhaseStep = 0.0; // radians per sample
    double StartPhase = 0.0; // radians, when the phase is fixed
    bool RandomPhase = false;

    // A fixed phase at frequency 0 gives the same value at every sample.
    bool IsConstant() const { return PhaseStep == 0.0 && !RandomPhase; }
    bool operator==(const THarmonicTerm &) const = default;
};

struct TNoiseTerm
{
    TGeneratorKind Kind = gkGaussNoise; // gkUniformNoise or gkGaussNoise
    double Sigma = 0.0; // mV, times the gain

    bool operator==(const TNoiseTerm &) const = default;
};

struct TBenchTerms
{
    std::vector<THarmonicTerm> Harmonics;
    std::vector<TNoiseTerm> Noises;
    double NoiseVariance = 0.0; // of one sample of the noise part, mV²
    double NoiseFourthCumulant = 0.0; // mV⁴

    bool operator==(const TBenchTerms &) const = default;
};

TBenchTerms BenchTerms(const std::array<TGenerator, 10> &generators, double gain);
