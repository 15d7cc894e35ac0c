// The Welch estimate: Parseval against the realization's mean square, a 1 mV harmonic's peak
// and power after the window's correction, the Hann window's response against its transform,
// segment lengths, and the decibel scale.
#include "Bench.h"
#include "SecondOrderPlans.h"
#include "Spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

// Puts the given generators into the first places of the bench and computes one realization; the
// other places keep their defaults. The list must not be longer than the bench's own set of
// generators.
TBench runBench(int n, double t, const std::vector<TGenerator> &generators)
{
    TBench bench;
    bench.RealizationLength = n;
    for (size_t i = 0; i < generators.size(); ++i)
        bench.Generators[i] = generators[i];
    // The period is set after the copying, because each copied generator brings its own
    // SamplingPeriod and would overwrite one set earlier.
    bench.SetSamplingPeriod(t);
    // The fixed seed gives the same noise on each run, so the tolerances below either hold or fail
    // repeatably.
    pcg32 engine(424242u);
    bench.ComputeRealization(1.0, engine);
    return bench;
}

// Callers pass 0 for the parameters a kind does not use; the phase settings stay at their
// defaults.
TGenerator generator(TGeneratorKind kind, double amplitude, double frequency, double sigma)
{
    TGenerator g;
    g.Kind = kind;
    g.Amplitude = amplitude;
    g.Frequency = frequency;
    g.Sigma = sigma;
    return g;
}

// The mean is not subtracted, so a constant part counts as power, as it must in the sum over the
// spectrum. n must be above zero.
double meanSquare(const double *x, int n)
{
    double sum = 0.0;
    for (int k = 0; k < n; ++k)
        sum += x[k] * x[k];
    return sum / n;
}

} // namespace

// The density summed over the bins and multiplied by the bin width must give the power of the
// signal. The match is within 1 % and not exact, because the window and the overlap weigh the
// samples near both ends less than the rest.
TEST(Spectrum, IntegralEqualsTheMeanSquare)
{
    struct Row
    {
        const char *name;
        int n;
        double t;
        int segment;
        std::vector<TGenerator> g;
    };
    // A harmonic of 0 kHz does not vary in time, so its power belongs to bin 0; an estimate that
    // removed the mean first would fall short in that row.
    const Row rows[] = {
        {"white noise", 100000, 0.005, 4096, {generator(gkGaussNoise, 0, 0, 1.0)}},
        {"harmonic and noise",
         50000,
         0.001,
         1024,
         {generator(gkHarmonic, 2.0, 3.3, 0), generator(gkUniformNoise, 0, 0, 0.5)}},
        {"constant part and noise",
         25000,
         0.01,
         256,
         {generator(gkHarmonic, 1.5, 0.0, 0), generator(gkGaussNoise, 0, 0, 0.3)}},
        {"longest segment",
         100000,
         0.0005,
         16384,
         {generator(gkHarmonic, 1.0, 7.0, 0), generator(gkGaussNoise, 0, 0, 2.0)}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TBench bench = runBench(row.n, row.t, row.g);
        const TWelchSpectrum s
            = EstimateSpectrum(bench.Realization.data(), row.n, row.segment, row.t);
        // The spectrum is one-sided and includes both zero and the highest frequency: 4096 samples
        // give 2049 bins.
        ASSERT_EQ(static_cast<int>(s.Density.size()), row.segment / 2 + 1);
        // Segments overlap by half. For 100000 samples and 4096 per segment, 95904 / 2048 is 46 in
        // whole numbers, so there are 47 segments; the last 1696 samples do not fill another one.
        EXPECT_EQ(s.Segments, (row.n - row.segment) / (row.segment / 2) + 1);
        EXPECT_DOUBLE_EQ(s.FrequencyStep, 1.0 / (row.segment * row.t));
        double integral = 0.0;
        for (double v : s.Density)
            integral += v * s.FrequencyStep;
        // The reference is the realization's own mean square and not the nominal sigma, so the
        // chance scatter of the noise affects both sides alike.
        const double expected = meanSquare(bench.Realization.data(), row.n);
        EXPECT_NEAR(integral, expected, 0.01 * expected);
    }
}

// A line of amplitude 1 mV has the power 1²/2 = 0.5 mV².
TEST(Spectrum, HarmonicPeakHoldsHalfTheSquaredAmplitude)
{
    struct Row
    {
        const char *name;
        double t;
        double f;
    };
    // 1/(4096·0.005) = 0.048828125 kHz per bin: 1.953125 kHz is bin 40, 1 kHz lies between.
    const Row rows[] = {{"on a bin", 0.005, 1.953125},
                        {"between bins", 0.005, 1.0},
                        {"half a bin off", 0.005, 40.5 * 0.048828125},
                        {"fast sampling", 0.0005, 9.7}};
    constexpr int n = 100000;
    constexpr int segment = 4096;
    constexpr double enbw = 1.5; // the Hann window's noise bandwidth, in bins
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TBench bench = runBench(n, row.t, {generator(gkHarmonic, 1.0, row.f, 0)});
        const TWelchSpectrum s = EstimateSpectrum(bench.Realization.data(), n, segment, row.t);
        int peak = 0;
        // Bin 0 is the starting candidate, so the search begins at bin 1.
        for (size_t k = 1; k < s.Density.size(); ++k) {
            if (s.Density[k] > s.Density[static_cast<size_t>(peak)])
                peak = static_cast<int>(k);
        }
        const double bin = row.f / s.FrequencyStep;
        // For 1 kHz at 0.005 ms the line lies at 20.48 bins, so the peak is not a whole number of
        // bins away from it, but it stays within one.
        EXPECT_LE(std::fabs(peak - bin), 1.0);
        // The main lobe spans two bins on either side; its power is the line's, wherever
        // the line falls between bins.
        double lobe = 0.0;
        // The sum needs two bins on either side of the peak. The lowest line here is 9.7 kHz at
        // 0.0005 ms, near bin 19.9, so the index stays well above zero.
        for (int k = peak - 2; k <= peak + 2; ++k)
            lobe += s.Density[static_cast<size_t>(k)] * s.FrequencyStep;
        EXPECT_NEAR(lobe, 0.5, 0.02 * 0.5);
        // The peak by itself gives the power only when the line falls on a bin; between bins it is
        // lower. The small tolerance absorbs the rounding of the division.
        if (std::fabs(bin - std::round(bin)) < 1e-9) {
            // On a bin, each neighbour holds a quarter of the peak's power, so the whole is 1 +
            // 2·0.25 = 1.5 times the peak: about 0.333 in the peak bin gives 0.5.
            const double corrected = s.Density[static_cast<size_t>(peak)] * enbw * s.FrequencyStep;
            EXPECT_NEAR(corrected, 0.5, 0.02 * 0.5);
        }
    }
}

TEST(Spectrum, WrongSegmentsGiveNothing)
{
    const std::vector<double> x(1000, 1.0);
    // 0 and 1 are too short, 3 and 1000 are not powers of two, and 2048 is one but exceeds the
    // 1000 samples. Each must give an empty result.
    for (int segment : {0, 1, 3, 1000, 2048}) {
        SCOPED_TRACE(segment);
        EXPECT_EQ(EstimateSpectrum(x.data(), 1000, segment, 0.005), TWelchSpectrum());
    }
    // A segment of 256 would be accepted, so the zero period alone causes the empty result.
    EXPECT_EQ(EstimateSpectrum(x.data(), 1000, 256, 0.0), TWelchSpectrum());
}

// HannResponse gives the squared magnitude of the window's transform at an offset in bins; the
// direct sum over the samples is the reference. A peak of 1 exactly at length / 2 means the
// periodic form of the window; a symmetric one of even length would peak between two samples.
TEST(HannWindow, ResponseMatchesItsTransform)
{
    for (int length : {8, 256, 4096}) {
        const std::vector<double> w = HannWindow(length);
        EXPECT_EQ(w[0], 0.0);
        EXPECT_NEAR(w[static_cast<size_t>(length / 2)], 1.0, 1e-15);
        // Offsets 0 and ±1 are where a closed formula can divide zero by zero. The transform
        // repeats after length bins, so length - 0.5 must give the same as -0.5.
        const double offsets[] = {0.0, 0.25, 1.0, -1.0, 1.5, 2.0, 3.3, -7.75, length / 2.0,
                                  length - 0.5};
        for (double nu : offsets) {
            SCOPED_TRACE(testing::Message() << length << " at " << nu);
            std::complex<double> sum = 0.0;
            for (int k = 0; k < length; ++k)
                sum += w[static_cast<size_t>(k)] * std::polar(1.0, -2.0 * Pi * nu * k / length);
            // The tolerance grows with the square of the length, as the response does: at offset 0
            // it is (length / 2)², which is 16 for a length of 8.
            EXPECT_NEAR(HannResponse(nu, length), std::norm(sum), 1e-9 * length * length);
        }
    }
}

TEST(SegmentLength, PowersOfTwo)
{
    struct Row
    {
        double typed;
        int nearest;
    };
    // Nearest is meant by ratio, not by difference: 6000 is closer to 4096 in samples, but lies
    // above 4096·√2 ≈ 5793 and becomes 8192. In the same way 256·√2 ≈ 362.04 separates 362 from
    // 363. Results stay within 256 and 16384, and NaN gives the lowest.
    const Row rows[] = {{4096, 4096}, {5000, 4096}, {6000, 8192}, {100, 256},         {0, 256},
                        {1e9, 16384}, {362, 256},   {363, 512},   {std::nan(""), 256}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(NearestSegmentLength(row.typed), row.nearest);
    }
    EXPECT_TRUE(IsPowerOfTwo(16384));
    EXPECT_FALSE(IsPowerOfTwo(12288));
    EXPECT_FALSE(IsPowerOfTwo(0));
    // A segment longer than the realization drops to the largest power of two that fits. One
    // sample leaves no usable length, and the 0 returned is one that EstimateSpectrum answers with
    // an empty result.
    EXPECT_EQ(EffectiveSegmentLength(16384, 10000), 8192);
    EXPECT_EQ(EffectiveSegmentLength(4096, 10000), 4096);
    EXPECT_EQ(EffectiveSegmentLength(4096, 1), 0);
}

TEST(Decibels, KnownLevels)
{
    struct Row
    {
        double value;
        double db;
    };
    // The scale is 10·log10, for powers. Zero and negative values get the floor of -300 dB, so
    // that no infinity or NaN reaches a plot.
    const Row rows[]
        = {{1.0, 0.0},    {100.0, 20.0},  {0.001, -30.0},
           {2.0, 3.0103}, {0.0, -300.0}, {-1.0, -300.0}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_NEAR(ToDecibels(row.value), row.db, 1e-4);
    }
}

// White noise of σ² in dB: the Welch level 2·σ²·T, at 0.005 ms and σ² = 1 mV², is
// 10·log10(0.01) = -20 dB; the plan's dB series is the linear one converted.
TEST(Decibels, WhiteNoiseLevel)
{
    constexpr int n = 100000;
    const TBench bench = runBench(n, 0.005, {generator(gkGaussNoise, 0, 0, 1.0 / 1.2297)});
    TSecondOrderTheory theory;
    // The theory is set by hand and not derived from the bench, so the check of db.Theory does not
    // depend on the noise that was drawn.
    theory.NoiseVariance = 1.0;
    TSpectrumSettings settings;
    const TSecondOrderPlan linear
        = PlanSpectrum(bench.Realization.data(), n, 0.005, settings, theory);
    // Scale is the one setting that differs between the two plans, which makes their bins
    // comparable one to one.
    settings.Scale = ssDecibel;
    const TSecondOrderPlan db = PlanSpectrum(bench.Realization.data(), n, 0.005, settings, theory);
    ASSERT_EQ(db.Count(), linear.Count());
    for (int k = 0; k < db.Count(); ++k)
        EXPECT_DOUBLE_EQ(db.Estimate[static_cast<size_t>(k)],
                         10.0 * std::log10(linear.Estimate[static_cast<size_t>(k)]));
    EXPECT_NEAR(db.Theory[100], -20.0, 1e-9);
    double mean = 0.0;
    // The first and last bins are left out: a one-sided density doubles the bins between them but
    // not these two, so they lie at about half the level. The divisor below leaves out the same
    // two.
    for (int k = 1; k + 1 < db.Count(); ++k)
        mean += linear.Estimate[static_cast<size_t>(k)];
    mean /= db.Count() - 2;
    // The average is taken before the conversion; averaging decibels would give a lower level,
    // because the logarithm weighs the dips more than the peaks.
    EXPECT_NEAR(10.0 * std::log10(mean), -20.0, 0.2);
    EXPECT_EQ(db.NameY, "S(f),дБ");
}
