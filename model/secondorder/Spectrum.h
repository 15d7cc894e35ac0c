// The power spectral density of a realization by Welch's method: Hann-windowed segments with
// half-segment overlap, one-sided, in mV²/kHz over 0 … 1/(2T) kHz for T in ms, the mean kept.
// Also the window's response, for a line's expected shape, and the decibel scale.
#pragma once

#include <vector>

constexpr int SpectrumMinSegment = 256;
constexpr int SpectrumMaxSegment = 16384;
constexpr int SpectrumDefaultSegment = 4096;

bool IsPowerOfTwo(long long value);
// The power of two nearest to value within SpectrumMinSegment … SpectrumMaxSegment; between
// two powers the geometric middle decides, a tie goes up.
int NearestSegmentLength(double value);
// The segment a realization of n samples allows: the requested one, or the longest power of
// two that fits when the realization is shorter; 0 when not even two samples are there.
int EffectiveSegmentLength(int requested, int n);

// The periodic Hann window w_k = 0.5 - 0.5·cos(2πk/L), k = 0 … L - 1.
std::vector<double> HannWindow(int length);

struct TWelchSpectrum
{
    std::vector<double> Density; // L/2 + 1 values, mV²/kHz, at k·FrequencyStep
    double FrequencyStep = 0.0; // 1/(L·T), kHz
    int SegmentLength = 0; // L
    int Segments = 0; // averaged segments

    bool operator==(const TWelchSpectrum &) const = default;
};

// Segments of segmentLength samples start every segmentLength/2 samples; the density of each
// is c·T/U·|X_k|² with U = Σ w², c = 2 except at 0 and 1/(2T), where it is 1, so the sum of
// Density·FrequencyStep equals the windowed mean square. segmentLength must be a power of two
// of at least 2 and no more than n; otherwise the result is empty.
TWelchSpectrum EstimateSpectrum(const double *x, int n, int segmentLength, double samplingPeriod);

// |W(ν)|² of the Hann window of the given length at ν bins from a line, W(ν) = Σ w_k·e^{-2πiνk/L}:
// L²/4 at ν = 0, L²/16 at ν = ±1, 0 at the other whole bins.
double HannResponse(double offsetBins, int length);

// 10·log10(S), with S kept at least 1e-30 so that a silent bin gives -300 dB and not -∞.
double ToDecibels(double value);
std::vector<double> ToDecibels(const std::vector<double> &values);
