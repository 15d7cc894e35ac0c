/*
 * Correlates a realization with itself by way of its power spectrum. The samples are padded with
 * zeros, transformed, replaced bin by bin with squared magnitudes and transformed back. The result
 * can then be handed to the normalizing step.
 */
#include "Correlation.h"

#include "Fft.h"

#include <algorithm>
#include <complex>
#include <limits>
#include <stdexcept>

namespace {

// Needs a positive value: 0 divides by 2 without end. The caller starts from at least 1.
bool smooth(long long value)
{
    for (long long p : {2, 3, 5, 7}) {
        while (value % p == 0)
            value /= p;
    }
    return value == 1;
}

} // namespace

int CorrelationTransformLength(int n, int maxLag)
{
    // Summed in 64 bits so that two large ints cannot overflow. For n = 11 and maxLag = 2 the
    // search starts at 13 and stops at 14 = 2·7.
    long long length = std::max(1LL, static_cast<long long>(n) + std::max(maxLag, 0));
    while (!smooth(length))
        ++length;
    if (length > std::numeric_limits<int>::max())
        throw std::length_error("correlation transform too long");
    return static_cast<int>(length);
}

std::vector<double> EstimateCorrelation(const double *x, int n, int maxLag)
{
    if (n <= 0)
        return {};
    maxLag = std::clamp(maxLag, 0, n - 1);
    const int length = CorrelationTransformLength(n, maxLag);
    TRealFft fft(length);
    double *samples = fft.Samples();
    std::copy(x, x + n, samples);
    // Without these zeros the circular products would wrap the end of the realization onto its
    // start and spoil the lags that are read back.
    std::fill(samples + n, samples + length, 0.0);
    fft.Forward();
    std::complex<double> *spectrum = fft.Spectrum();
    for (int k = 0; k < fft.SpectrumLength(); ++k)
        spectrum[k] = std::norm(spectrum[k]);
    fft.Inverse();
    // The inverse is unnormalized: one factor of the length, then the biased 1/n.
    const double scale = 1.0 / (static_cast<double>(length) * n);
    std::vector<double> r(static_cast<size_t>(maxLag) + 1);
    for (int m = 0; m <= maxLag; ++m)
        r[static_cast<size_t>(m)] = samples[m] * scale;
    return r;
}

std::vector<double> NormalizeCorrelation(std::vector<double> r)
{
    if (r.empty())
        return r;
    // Copied out first, because the loop overwrites the front element with 1.
    const double r0 = r.front();
    for (double &value : r)
        value = r0 > 0.0 ? value / r0 : 0.0;
    return r;
}
