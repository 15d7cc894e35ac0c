// With p the cells' masses, a pair j < k (both orders, 2·p_j·p_k) puts 1/(k - j) of its mass in
// each cell strictly between them and half that in cells j and k. Cell c then holds
//   p_c² + 2·G_c + p_c·(R_c + L_c),
// R_c = Σ_{k>c} p_k/(k - c) and L_c = Σ_{j<c} p_j/(c - j) the pairs ending at c, and
// G_c = Σ_{j<c<k} p_j·p_k/(k - j) the pairs passing over it. G rises by p_c·R_c - p_{c+1}·L_{c+1}
// from one cell to the next; R and L are one correlation and one convolution with 1/d, taken
// through the FFT: n log n instead of n². G is 0 beyond both ends, and is summed from the
// nearer one, so that each tail keeps its digits instead of being a difference of the bulk.
#include "ChordLaw.h"

#include "Fft.h"

#include <algorithm>
#include <complex>

std::vector<double> ChordLawCells(const std::vector<double> &cells)
{
    const int n = static_cast<int>(cells.size());
    int first = 0;
    while (first < n && cells[first] == 0.0)
        ++first;
    int last = n - 1;
    while (last > first && cells[last] == 0.0)
        --last;
    std::vector<double> result(n, 0.0);
    if (first == n)
        return result;
    const int span = last - first + 1;
    int length = 2;
    while (length < 2 * span)
        length *= 2;
    // Zero-padded to twice the support, the circular transforms are linear.
    TRealFft fft(length);
    const int spectrumLength = fft.SpectrumLength();
    std::fill(fft.Samples(), fft.Samples() + length, 0.0);
    for (int d = 1; d < span; ++d)
        fft.Samples()[d] = 1.0 / d;
    fft.Forward();
    const std::vector<std::complex<double>> kernel(fft.Spectrum(), fft.Spectrum() + spectrumLength);
    // Normalized first: masses of any scale give the same law.
    double sum = 0.0;
    for (int i = first; i <= last; ++i)
        sum += cells[i];
    std::vector<double> p(span);
    for (int c = 0; c < span; ++c)
        p[c] = cells[first + c] / sum;
    std::fill(fft.Samples(), fft.Samples() + length, 0.0);
    std::copy(p.begin(), p.end(), fft.Samples());
    fft.Forward();
    const std::vector<std::complex<double>> masses(fft.Spectrum(), fft.Spectrum() + spectrumLength);
    const auto transformed = [&](bool correlation) {
        for (int k = 0; k < spectrumLength; ++k)
            fft.Spectrum()[k] = masses[k] * (correlation ? std::conj(kernel[k]) : kernel[k]);
        fft.Inverse();
        std::vector<double> out(span);
        for (int c = 0; c < span; ++c)
            out[c] = std::max(0.0, fft.Samples()[c] / length);
        return out;
    };
    const std::vector<double> right = transformed(true);
    const std::vector<double> left = transformed(false);
    // The median cell: G is summed up to it from the left and down to it from the right.
    int median = 0;
    for (double below = p[0]; median + 1 < span && below < 0.5; below += p[++median]) { }
    std::vector<double> passing(span, 0.0);
    for (int c = 1; c <= median; ++c)
        passing[c] = std::max(0.0, passing[c - 1] + p[c - 1] * right[c - 1] - p[c] * left[c]);
    for (int c = span - 1; c > median + 1; --c)
        passing[c - 1] = std::max(0.0, passing[c] - p[c - 1] * right[c - 1] + p[c] * left[c]);
    double total = 0.0;
    for (int c = 0; c < span; ++c) {
        const double mass = p[c] * p[c] + 2.0 * passing[c] + p[c] * (right[c] + left[c]);
        result[first + c] = mass;
        total += mass;
    }
    for (double &m : result)
        m /= total;
    return result;
}
