#include "Fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

// The forward transform against the DFT sum, and the inverse bringing the samples back n-fold,
// for even, odd and length-one transforms.
TEST(RealFft, MatchesTheDftAndInvertsForSeveralLengths)
{
    for (int n : {1, 2, 7, 16, 100, 4096}) {
        SCOPED_TRACE(n);
        TRealFft fft(n);
        std::vector<double> x(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k)
            x[static_cast<size_t>(k)] = std::sin(0.37 * k) + 0.25 * (k % 5) - 0.4;
        std::copy(x.begin(), x.end(), fft.Samples());
        fft.Forward();
        for (int f = 0; f < fft.SpectrumLength(); f += (n > 64 ? 37 : 1)) {
            std::complex<double> sum = 0.0;
            for (int k = 0; k < n; ++k)
                sum += x[static_cast<size_t>(k)] * std::polar(1.0, -2.0 * Pi * f * k / n);
            EXPECT_NEAR(fft.Spectrum()[f].real(), sum.real(), 1e-9 * n);
            EXPECT_NEAR(fft.Spectrum()[f].imag(), sum.imag(), 1e-9 * n);
        }
        fft.Inverse();
        for (int k = 0; k < n; ++k)
            EXPECT_NEAR(fft.Samples()[k], n * x[static_cast<size_t>(k)], 1e-9 * n);
    }
}

// Objects of one length share a plan but not buffers: transforms on several threads at once
// give what one thread gives.
TEST(RealFft, ObjectsOnSeveralThreadsAgree)
{
    constexpr int n = 1024;
    auto transformOnce = [] {
        TRealFft fft(n);
        for (int k = 0; k < n; ++k)
            fft.Samples()[k] = std::cos(0.01 * k * k);
        fft.Forward();
        return std::vector<std::complex<double>>(fft.Spectrum(),
                                                 fft.Spectrum() + fft.SpectrumLength());
    };
    const auto expected = transformOnce();
    std::vector<std::vector<std::complex<double>>> results(8);
    std::vector<std::thread> threads;
    for (auto &result : results)
        threads.emplace_back([&result, &transformOnce] { result = transformOnce(); });
    for (auto &thread : threads)
        thread.join();
    for (const auto &result : results)
        EXPECT_EQ(result, expected);
}

TEST(RealFft, RefusesAnEmptyLength)
{
    EXPECT_THROW(TRealFft(0), std::invalid_argument);
}

} // namespace
