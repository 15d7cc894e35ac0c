// What theory expects of the correlation and spectrum estimates for the bench's generators:
// the harmonics as spectral lines of known power, the constant part, and white noise of a given
// variance. Gives R(τ) and the mean of the Welch estimate at its bins, both in the estimates'
// units (mV², mV²/kHz).
#pragma once

#include "Generator.h"

class TBench;

#include <array>
#include <vector>

// One harmonic line of the amplified signal: frequency in kHz (above 0), power in mV².
struct TSpectralLine
{
    double Frequency = 0.0;
    double Power = 0.0;

    bool operator==(const TSpectralLine &) const = default;
};

struct TSecondOrderTheory
{
    std::vector<TSpectralLine> Lines; // by rising frequency
    double DcPower = 0.0; // mV², the square of the constant part
    double NoiseVariance = 0.0; // mV², white noise

    bool operator==(const TSecondOrderTheory &) const = default;
};

// The lines of the harmonic generators, amplitudes times gain: each harmonic of frequency F
// holds A²/2. Harmonics of one frequency with fixed phases add as phasors (they are one
// harmonic); one with a random phase adds its A²/2 on average. At F = 0 a harmonic is the
// constant A·cos φ, whose power (A·cos φ)², or A²/2 with a random phase, is the DC part.
TSecondOrderTheory SecondOrderTheory(const std::array<TGenerator, 10> &generators, double gain,
                                     double noiseVariance);

// The theory of the bench's generators at the given gain: their lines, and the variance of
// gain × the sum of the noise generators.
TSecondOrderTheory BenchSecondOrderTheory(const TBench &bench, double gain);

// DC part plus the power of every line.
double HarmonicPower(const TSecondOrderTheory &theory);

// The noise variance the realization itself shows: its mean square less the harmonic power,
// never below 0.
double RealizationNoiseVariance(const double *x, int n, const TSecondOrderTheory &theory);

// R(m·T) for m = 0 … maxLag: DC + Σ P·cos(2πF·mT), plus the noise variance at m = 0.
std::vector<double> TheoreticalCorrelation(const TSecondOrderTheory &theory, int maxLag,
                                           double samplingPeriod);

// The mean of the Welch estimate (Hann window, segments of segmentLength) at its L/2 + 1
// bins: c·T·σ² of the noise plus c·T/U·|W|² of each line at its distance in bins, and of the
// line's image at -F, with c = 2 inside and 1 at 0 and 1/(2T), as the estimate is scaled.
std::vector<double> TheoreticalSpectrum(const TSecondOrderTheory &theory, int segmentLength,
                                        double samplingPeriod);
