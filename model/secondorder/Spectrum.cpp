/*
 * Estimates a power density by averaging the transforms of windowed, half-overlapping segments.
 * The length helpers supply the power of two that the estimator insists on, and the window's
 * summed squares set its scale. The window's response to a line at a fractional bin is given in
 * closed form, so that theory can predict the leakage without a transform. Window and response
 * must change together.
 */
#include "Spectrum.h"

#include "Fft.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr double Pi = 3.141592653589793;
// Keeps log10 away from 0: an empty bin shows as -300 dB.
constexpr double DecibelFloor = 1e-30;

} // namespace

bool IsPowerOfTwo(long long value)
{
    // Clearing the lowest set bit leaves 0 only for a power of two: 12 & 11 is 8, 16 & 15 is 0.
    return value > 0 && (value & (value - 1)) == 0;
}

int NearestSegmentLength(double value)
{
    // Written as a negation so that NaN also gets the minimum.
    if (!(value > SpectrumMinSegment))
        return SpectrumMinSegment;
    int length = SpectrumMinSegment;
    // The switch to the next length lies at the geometric middle: between 512 and 1024 it is about
    // 724.1.
    while (length < SpectrumMaxSegment && value >= std::sqrt(2.0) * length)
        length *= 2;
    return length;
}

// Rounds down to a power of two that fits both arguments: requested 1000 with n = 600 gives 512.
// For n below 2 the answer is 0.
int EffectiveSegmentLength(int requested, int n)
{
    int length = 1;
    while (length * 2 <= n && length * 2 <= requested)
        length *= 2;
    return length >= 2 ? length : 0;
}

std::vector<double> HannWindow(int length)
{
    std::vector<double> w(static_cast<size_t>(std::max(length, 0)));
    // Dividing by length, not length - 1, gives the periodic window: 0, 0.5, 1, 0.5 for length 4.
    // HannResponse relies on this form.
    for (int k = 0; k < length; ++k)
        w[static_cast<size_t>(k)] = 0.5 - 0.5 * std::cos(2.0 * Pi * k / length);
    return w;
}

TWelchSpectrum EstimateSpectrum(const double *x, int n, int segmentLength, double samplingPeriod)
{
    TWelchSpectrum result;
    if (segmentLength < 2 || !IsPowerOfTwo(segmentLength) || segmentLength > n
        || !(samplingPeriod > 0.0))
        return result;
    const int hop = segmentLength / 2;
    // With n = 1024 and segments of 256 the hop is 128 and 768 / 128 + 1 = 7 segments fit.
    // Trailing samples that do not fill a hop are left out.
    const int segments = (n - segmentLength) / hop + 1;
    const std::vector<double> w = HannWindow(segmentLength);
    double power = 0.0;
    for (double value : w)
        power += value * value;

    TRealFft fft(segmentLength);
    const int bins = fft.SpectrumLength();
    std::vector<double> sum(static_cast<size_t>(bins), 0.0);
    double *samples = fft.Samples();
    const std::complex<double> *spectrum = fft.Spectrum();
    for (int s = 0; s < segments; ++s) {
        // The offset is formed in 64 bits before it is added to the pointer.
        const double *segment = x + static_cast<long long>(s) * hop;
        for (int k = 0; k < segmentLength; ++k)
            samples[k] = segment[k] * w[static_cast<size_t>(k)];
        fft.Forward();
        for (int k = 0; k < bins; ++k)
            sum[static_cast<size_t>(k)] += std::norm(spectrum[k]);
    }

    // Dividing by the window's power undoes its attenuation, so white noise keeps its level
    // whatever the segment length.
    const double scale = samplingPeriod / (power * segments);
    result.Density.resize(static_cast<size_t>(bins));
    for (int k = 0; k < bins; ++k) {
        const double sides = (k == 0 || k == bins - 1) ? 1.0 : 2.0;
        result.Density[static_cast<size_t>(k)] = sides * scale * sum[static_cast<size_t>(k)];
    }
    result.FrequencyStep = 1.0 / (segmentLength * samplingPeriod);
    result.SegmentLength = segmentLength;
    result.Segments = segments;
    return result;
}

double HannResponse(double offsetBins, int length)
{
    // W = 0.5·D(ν) - 0.25·D(ν - 1) - 0.25·D(ν + 1) with D the rectangle's transform,
    // D(ν) = e^{-iπν(L-1)/L}·d(ν), d(ν) = sin(πν)/sin(πν/L). The three phases differ by
    // e^{∓iπ(L-1)/L} = -e^{±iπ/L}, so |W| = |0.5·d(ν) + 0.25·e^{-iπ/L}·d(ν-1)
    // + 0.25·e^{iπ/L}·d(ν+1)|.
    const double n = length;
    // Near a multiple of the length both sines vanish, so the ratio is replaced by its limit, the
    // quotient of their derivatives; at 0 that is n.
    const auto d = [n](double nu) {
        const double denominator = std::sin(Pi * nu / n);
        if (std::fabs(denominator) < 1e-9)
            return n * std::cos(Pi * nu) / std::cos(Pi * nu / n);
        return std::sin(Pi * nu) / denominator;
    };
    const std::complex<double> turn = std::polar(1.0, Pi / n);
    const std::complex<double> w = 0.5 * d(offsetBins)
        + 0.25 * std::conj(turn) * d(offsetBins - 1.0) + 0.25 * turn * d(offsetBins + 1.0);
    // For length 8 an offset of 0 gives (0.5 · 8)² = 16 and an offset of 1 gives (0.25 · 8)² = 4.
    return std::norm(w);
}

double ToDecibels(double value)
{
    return 10.0 * std::log10(std::max(value, DecibelFloor));
}

std::vector<double> ToDecibels(const std::vector<double> &values)
{
    std::vector<double> db(values.size());
    // The lambda selects the scalar overload; the bare name would be ambiguous here.
    std::transform(values.begin(), values.end(), db.begin(),
                   [](double v) { return ToDecibels(v); });
    return db;
}
