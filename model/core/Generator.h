// One signal generator of the bench: its kind and parameters, and the synthesis of its
// samples (harmonic, noise of the uniform kind, Gaussian noise) from a Random31 engine: the
// interactive one by default, or one the caller owns (a series gives each experiment its own).
#pragma once

#include <pcg_random.hpp>

// In the order of the generator dialog's kind list.
enum TGeneratorKind { gkOff, gkHarmonic, gkUniformNoise, gkGaussNoise };

class TGenerator
{
public:
    // Parameters, written by the dialogs (which keep them in range).
    TGeneratorKind Kind = gkOff;
    double Amplitude = 0.0;      // mV
    double Frequency = 0.0;      // kHz
    double InitialPhase = 0.0;   // degrees
    bool RandomPhase = false;
    double Sigma = 0.0;          // mV, noise level
    double SamplingPeriod = 0.005; // ms

    // Synthesis state, reset by Prepare and advanced by NextSample.
    double PhaseStep = 0.0;      // radians per sample
    double SampleIndex = 0.0;    // harmonic samples since Prepare; a double on purpose
    double StartPhase = 0.0;     // radians

    // Starts a run; draws one random number when RandomPhase is set, whatever the kind.
    void Prepare();
    void Prepare(pcg32 &engine);
    // The next sample in mV; the noise kinds draw 50 random numbers each time.
    double NextSample();
    double NextSample(pcg32 &engine);

    // The draws NextSample makes: 50 for the noise kinds, none for the others.
    int DrawsPerSample() const;
    // NextSample with the noise kinds' CentredUniformSum already drawn (the others ignore it).
    double NextSampleOfSum(double noiseSum);
    // x[i] = NextSampleOfSum(noiseSums[i · stride]) + x[i] for i < count, in that order; the
    // x[i] are partial sums of the run, which start at +0.
    void AddNextSamples(const double *noiseSums, int stride, double *x, int count);
    // Moves on by count samples without drawing, as count NextSample calls would.
    void SkipSamples(long long count);
};

// The piecewise approximation of the normal distribution function used by the uniform kind;
// its two branches do not meet at 0.
double ApproxNormalCdf(double x);

// Sum of 50 draws, each mapped to [-0.5, 0.5), accumulated in draw order.
double CentredUniformSum();
double CentredUniformSum(pcg32 &engine);
