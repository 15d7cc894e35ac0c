// The bench's generators as the theory sees them, each already multiplied by the gain: the
// fixed-phase harmonics grouped by phase step into one phasor each (constants at step 0), the
// random-phase harmonics with the law of their drawn phase, the noise terms with the cumulants
// of their sum, and the deterministic waveform the fixed part writes over a record.
#pragma once

#include "Generator.h"

#include <array>
#include <complex>
#include <vector>

// Re(Phasor·e^{i·PhaseStep·k}) at sample k: the sum of the fixed-phase harmonics of one step.
struct TFixedLine
{
    std::complex<double> Phasor;
    double PhaseStep = 0.0; // radians per sample, 0 for a constant

    bool operator==(const TFixedLine &) const = default;
};

// Amplitude·cos(PhaseStep·k + Φ) with Φ drawn once per run.
struct TRandomHarmonic
{
    double Amplitude = 0.0; // mV, times the gain; may be negative
    double PhaseStep = 0.0;

    bool operator==(const TRandomHarmonic &) const = default;
};

struct TNoiseTerm
{
    TGeneratorKind Kind = gkGaussNoise; // gkUniformNoise or gkGaussNoise
    double Sigma = 0.0; // mV, times the gain

    bool operator==(const TNoiseTerm &) const = default;
};

struct TBenchTerms
{
    std::vector<TFixedLine> Lines; // at most one per step; cancelled sums left out
    std::vector<TRandomHarmonic> Random;
    std::vector<TNoiseTerm> Noises;
    // Of the noise part of one sample: its mean, variance and third to sixth cumulants.
    double NoiseMean = 0.0;
    double NoiseVariance = 0.0;
    double NoiseThirdCumulant = 0.0;
    double NoiseFourthCumulant = 0.0;
    double NoiseFifthCumulant = 0.0;
    double NoiseSixthCumulant = 0.0;

    // The constant lines plus the noise mean.
    double Constant() const;
    // Whether some fixed line has a step other than 0, so the record is not one value.
    bool HasWaveform() const;

    bool operator==(const TBenchTerms &) const = default;
};

TBenchTerms BenchTerms(const std::array<TGenerator, 10> &generators, double gain);

// The deterministic part of samples 0 … n-1: the fixed lines, and the noise mean if asked.
std::vector<double> DeterministicRecord(const TBenchTerms &terms, int n, bool withNoiseMean);

// The drawn phase: (Random31 mod 360 − 180) degrees; 2³¹ = 360·5965232 + 128, so the first
// 128 residues (−180° … −53°) come once more often. Probability of residue d (0 … 359), and
// E exp(i·n·Φ).
double RandomPhaseProbability(int residue);
double RandomPhaseRadians(int residue);
std::complex<double> RandomPhaseMoment(int n);
