// A harmonic alone with its phase drawn in whole degrees: its laws against the definitions,
// summed over the 360 residues of the draw (with their own probabilities) and over every
// sample of the record, as the bench computes them, with no structure of the phases assumed.
#include "ChordMixture.h"
#include "Estimator.h"
#include "GeneratorBuilders.h"
#include "NoiseLaws.h"
#include "TheoryComponents.h"
#include "Theory.h"


#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace {

struct TDrawnBench
{
    double Amplitude;
    double Frequency; // kHz
    double SamplingPeriod; // ms
    int Length;
    double Gain;
};

double phaseStep(const TDrawnBench &b)
{
    return 6.283185307179586 * b.Frequency * b.SamplingPeriod;
}

// Every value the run can give, sample k of residue r, with the residue's probability.
template<typename Visit> void everyRun(const TDrawnBench &b, Visit visit)
{
    for (int r = 0; r < 360; ++r) {
        const double start = RandomPhaseRadians(r);
        std::vector<double> values(b.Length);
        for (int k = 0; k < b.Length; ++k)
            values[k] = b.Gain * b.Amplitude * std::cos(phaseStep(b) * k + start);
        visit(values, RandomPhaseProbability(r));
    }
}

TBenchTheory theoryOf(const TDrawnBench &b)
{
    std::array<TGenerator, 10> g {};
    for (TGenerator &x : g)
        x.SamplingPeriod = b.SamplingPeriod;
    g[3] = harmonic(b.Amplitude, b.Frequency, 0.0, true);
    g[3].SamplingPeriod = b.SamplingPeriod;
    return ComputeBenchTheory(g, b.Gain, b.Length);
}

// Steps of 9°, 1,8°, 0,72°, 0,18°, 1,8°, 3,6°, 18° and 4,4424°: the phases take 1, 5, 25, 50,
// 5, 5, 1 and 1250 fractions of a degree; the fifth reaches past the estimator's first stop,
// where every run stops at 45000. An even step (3,6°, 18°) has steps symmetric about the
// peaks, whose ends round apart by a unit in the last place.
const TDrawnBench DrawnBenches[] = {
    {1.0, 2.5, 0.01, 10000, 1.0},
    {1.0, 1.0, 0.005, 10000, 1.0},
    {2.0, 4.0, 0.0005, 20000, 2.5},
    {0.7, 0.5, 0.001, 40000, 1.0},
    {1.0, 1.0, 0.005, 100000, 1.0},
    {1.0, 1.0, 0.01, 10000, 1.0},
    {1.0, 5.0, 0.01, 10000, 1.0},
    {1.0, 1.234, 0.01, 10000, 1.0},
};

// The runs' readings, each with its probability: their mean and standard deviation, in two
// passes in long double so a spread of 1e-7 of the mean keeps its digits.
struct TRunReadings
{
    std::vector<std::pair<double, double>> Readings;

    double Mean() const
    {
        long double mean = 0.0L;
        for (const auto &[reading, probability] : Readings)
            mean += probability * static_cast<long double>(reading);
        return static_cast<double>(mean);
    }
    double Sd() const
    {
        const long double mean = Mean();
        long double spread = 0.0L;
        for (const auto &[reading, probability] : Readings)
            spread += probability * (reading - mean) * (reading - mean);
        return static_cast<double>(std::sqrt(spread));
    }
};

// The expected reading is the mean over the 360 runs of the estimator's own reading, its stop
// past 45000 samples included, and its spread from run to run theirs, exactly.
TEST(DrawnPhase, ExpectedReadingIsTheMeanOverEveryRun)
{
    // Windows narrower than the values' spacing, at the peaks, and across the centre.
    const std::array<std::pair<double, double>, 6> windows
        = {{{0.3, 0.001}, {0.7, 0.0007}, {0.0, 0.1}, {0.95, 0.02}, {-0.999, 0.001}, {1.0, 0.01}}};
    for (const TDrawnBench &b : DrawnBenches) {
        const double peak = b.Gain * b.Amplitude;
        std::array<TRunReadings, windows.size()> want {};
        everyRun(b, [&](const std::vector<double> &x, double probability) {
            for (std::size_t w = 0; w < windows.size(); ++w) {
                want[w].Readings.emplace_back(EstimatePdf(x.data(), b.Length,
                                                          windows[w].second * peak,
                                                          windows[w].first * peak),
                                              probability);
            }
        });
        const TBenchTheory theory = theoryOf(b);
        EXPECT_FALSE(theory.ExpectedPdfSdIsEstimate());
        for (std::size_t w = 0; w < windows.size(); ++w) {
            SCOPED_TRACE(testing::Message() << b.Frequency << " kHz, " << b.SamplingPeriod
                                            << " ms, level " << windows[w].first * peak);
            const double level = windows[w].first * peak;
            const double window = windows[w].second * peak;
            const double mean = want[w].Mean();
            EXPECT_NEAR(theory.ExpectedPdf(level, window), mean, 1e-11 * mean + 1e-13);
            EXPECT_NEAR(theory.ExpectedPdfSd(level, window), want[w].Sd(),
                        1e-9 * want[w].Sd() + 1e-12 * mean);
            // Before the first stop the joined waveform's law, its chords, gives the same.
            if (b.Length <= 45001) {
                EXPECT_NEAR(theory.SegmentLaw.ProbabilityIn(level - window / 2.0,
                                                            level + window / 2.0)
                                / window,
                            mean, 1e-11 * mean + 1e-13);
            }
        }
    }
}

// Past the first stop the runs of a drawn phase settle at different checkpoints (0,5 kHz
// every 0,001 ms, from N = 46000 on, and under a fixed 1 kHz waveform): each run's reading
// stops where its own running mean does, not where the expected means would. At 1,2345 kHz
// every 0,001 ms each segment has a fraction of its own (at a negative gain, on a waveform);
// a step of 9° less 1e-11° drifts through a thousand fractions, more than the laws keep.
TEST(DrawnPhase, EachRunStopsWhereItsOwnMeanSettles)
{
    struct TRow
    {
        double Frequency;
        double SamplingPeriod;
        int Length;
        bool OnWaveform;
        double Gain;
    };
    const TRow rows[] = {{0.5, 0.001, 46000, false, 1.0},
                         {0.5, 0.001, 52000, false, 1.0},
                         {0.5, 0.001, 60000, false, 1.0},
                         {2.5, 0.01, 60000, true, 1.0},
                         {1.2345, 0.001, 50000, true, -2.0},
                         {(9.0 - 1e-11) / 3.6, 0.01, 60000, false, 1.0}};
    for (const TRow &row : rows) {
        SCOPED_TRACE(testing::Message() << row.Frequency << " kHz, N = " << row.Length);
        std::array<TGenerator, 10> g {};
        g[4] = harmonic(1.0, row.Frequency, 0.0, true);
        if (row.OnWaveform)
            g[5] = harmonic(0.4, 1.0, 30.0);
        for (TGenerator &x : g)
            x.SamplingPeriod = row.SamplingPeriod;
        const TBenchTheory theory = ComputeBenchTheory(g, row.Gain, row.Length);
        const double omega = 2.0 * 3.141592653589793 * row.Frequency * row.SamplingPeriod;
        const double omegaFixed = 2.0 * 3.141592653589793 * 1.0 * row.SamplingPeriod;
        const std::array<std::pair<double, double>, 5> windows
            = {{{0.3, 0.001}, {0.9, 0.01}, {-0.61, 0.003}, {0.0, 0.1}, {1.0, 0.0001}}};
        std::array<TRunReadings, windows.size()> want {};
        std::vector<double> x(row.Length);
        for (int r = 0; r < 360; ++r) {
            for (int k = 0; k < row.Length; ++k) {
                x[k] = row.Gain
                    * (std::cos(omega * k + RandomPhaseRadians(r))
                       + (row.OnWaveform
                              ? 0.4 * std::cos(omegaFixed * k + 3.141592653589793 / 6.0)
                              : 0.0));
            }
            for (std::size_t w = 0; w < windows.size(); ++w) {
                want[w].Readings.emplace_back(EstimatePdf(x.data(), row.Length,
                                                          windows[w].second * std::fabs(row.Gain),
                                                          windows[w].first * row.Gain),
                                              RandomPhaseProbability(r));
            }
        }
        EXPECT_FALSE(theory.ExpectedPdfSdIsEstimate());
        for (std::size_t w = 0; w < windows.size(); ++w) {
            const double level = windows[w].first * row.Gain;
            const double window = windows[w].second * std::fabs(row.Gain);
            const double mean = want[w].Mean();
            EXPECT_NEAR(theory.ExpectedPdf(level, window), mean, 1e-11 * mean) << level;
            EXPECT_NEAR(theory.ExpectedPdfSd(level, window), want[w].Sd(),
                        1e-9 * want[w].Sd() + 1e-12 * mean)
                << level;
        }
    }
}

TEST(DrawnPhase, SampleLawCountsEveryValue)
{
    // Levels off the values themselves, where a rounding of the phase could move a step.
    const std::array<double, 6> shares = {-0.9991, -0.50013, 0.00017, 0.3337, 0.8663, 0.99991};
    for (const TDrawnBench &b : DrawnBenches) {
        const double peak = b.Gain * b.Amplitude;
        std::array<double, shares.size()> below {};
        everyRun(b, [&](const std::vector<double> &x, double probability) {
            for (std::size_t i = 0; i < shares.size(); ++i) {
                const double count = static_cast<double>(std::count_if(
                    x.begin(), x.end(), [&](double v) { return v <= shares[i] * peak; }));
                below[i] += probability * count / b.Length;
            }
        });
        const TBenchTheory theory = theoryOf(b);
        for (std::size_t i = 0; i < shares.size(); ++i) {
            const double x = shares[i] * peak;
            EXPECT_NEAR(theory.SampleLaw.Cdf(x), below[i], 1e-12)
                << b.Frequency << " kHz, " << b.SamplingPeriod << " ms, x " << x;
            EXPECT_NEAR(theory.SampleLaw.UpperTail(x), 1.0 - below[i], 1e-12);
        }
    }
}

TEST(DrawnPhase, ChordMixtureByDirectSum)
{
    // Long and short chords, chords of no length (points) and of one unit in the last place
    // (a point at its middle), rising and falling.
    const double ulp = std::nextafter(0.99, 1.0);
    const std::vector<TChordMixture::TChord> chords = {{-1.0, 1.0, 0.25},
                                                      {0.5, 0.5000001, 0.0625},
                                                      {0.99, ulp, 0.0625},
                                                      {0.3, -0.2, 0.25},
                                                      {0.75, 0.75, 0.125},
                                                      {2.0, 0.9, 0.25}};
    const TChordMixture mixture(chords);
    for (double x = -1.25; x <= 2.25; x += 0.0625 / 3.0) {
        double below = 0.0;
        double under = 0.0;
        double density = 0.0;
        for (const TChordMixture::TChord &c : chords) {
            const double a = std::min(c.From, c.To);
            const double b = std::max(c.From, c.To);
            if (b - a < 1e-15) {
                below += x >= a ? c.Weight : 0.0;
                under += x > a ? c.Weight : 0.0;
                continue;
            }
            const double share = std::clamp((x - a) / (b - a), 0.0, 1.0);
            below += c.Weight * share;
            under += c.Weight * share;
            density += a <= x && x < b ? c.Weight / (b - a) : 0.0;
        }
        EXPECT_NEAR(mixture.Cdf(x), below, 1e-12) << x;
        EXPECT_NEAR(mixture.CdfBelow(x), under, 1e-12) << x;
        EXPECT_NEAR(mixture.UpperTail(x), 1.0 - below, 1e-12) << x;
        EXPECT_NEAR(mixture.Density(x), density, 1e-8 * density) << x;
    }
    EXPECT_DOUBLE_EQ(mixture.Cdf(0.75) - mixture.CdfBelow(0.75), 0.125);
}

// With noise the drawn phases' values are spread by it: the sample's law is the mean of the
// noise's distribution function about every value of every run. A narrow uniform kind keeps
// the values' steps (the rough laws), a Gaussian kind smooths them (the smooth laws).
TEST(DrawnPhase, SampleLawWithNoiseOverEveryValue)
{
    struct TRow
    {
        const char *name;
        TGenerator noise;
        std::function<double(double)> noiseCdf;
        // The rough laws' cells meet a kink at every value's distance from the uniform kind's
        // ends, densest near the peaks.
        double tolerance;
    };
    const TRow rows[] = {
        {"uniform kind of 0,05 mV", noise(gkUniformNoise, 0.05),
         [](double x) { return UniformKindCdf(x / 0.05); }, 1e-7},
        {"Gaussian kind of 0,006 mV", noise(gkGaussNoise, 0.006),
         [](double x) { return CentredUniformSumCdf(x * 1.66 / 0.006); }, 1e-11},
    };
    const TDrawnBench b {1.0, 10.0, 0.01, 2000, 1.0};
    for (const TRow &row : rows) {
        SCOPED_TRACE(row.name);
        std::array<TGenerator, 10> g {};
        g[0] = harmonic(b.Amplitude, b.Frequency, 0.0, true);
        g[1] = row.noise;
        for (TGenerator &x : g)
            x.SamplingPeriod = b.SamplingPeriod;
        const TLawGrid law = ComputeBenchTheory(g, 1.0, b.Length).SampleLaw;
        // The values repeat every 10 samples: each distinct one is taken once, with its weight.
        std::map<long long, std::pair<double, double>> values;
        everyRun(b, [&](const std::vector<double> &x, double probability) {
            for (const double v : x) {
                auto &entry = values[std::llround(v * 1e12)];
                entry.first = v;
                entry.second += probability / b.Length;
            }
        });
        for (const double level : {-1.03, -0.70001, -0.1234, 0.0, 0.33333, 0.8, 0.99, 1.02}) {
            double below = 0.0;
            for (const auto &[key, value] : values)
                below += value.second * row.noiseCdf(level - value.first);
            EXPECT_NEAR(law.Cdf(level), below, row.tolerance)
                << level;
        }
    }
}

// On a fixed-phase waveform the drawn phases share the sample's index with it: a 1 kHz fixed
// harmonic and a 2,5 kHz random-phase one every 0,01 ms repeat together every 100 samples;
// two of 1 kHz every 0,005 ms every 200, over three pieces past the first stop, where each
// repeated value comes back with its phase's rounding. Without noise the expected reading is
// the estimator's own over every run, and the sample's law counts every value (at levels off
// the values, where rounding could move a step); with a Gaussian kind it spreads each one.
TEST(DrawnPhase, OnAFixedWaveformOverEveryRun)
{
    struct TRow
    {
        double FixedFrequency;
        double DrawnFrequency;
        double SamplingPeriod;
        int Length;
    };
    for (const TRow &row : {TRow {1.0, 2.5, 0.01, 10000}, TRow {1.0, 1.0, 0.005, 50000}}) {
        SCOPED_TRACE(row.Length);
        const int length = row.Length;
        const double omegaFixed = 2.0 * 3.141592653589793 * row.FixedFrequency * row.SamplingPeriod;
        const double omegaDrawn = 2.0 * 3.141592653589793 * row.DrawnFrequency * row.SamplingPeriod;
        const double fixedPhase = 30.0 * 3.141592653589793 / 180.0;
        std::array<TGenerator, 10> g {};
        g[0] = harmonic(1.0, row.FixedFrequency, 30.0);
        g[1] = harmonic(0.6, row.DrawnFrequency, 0.0, true);
        for (TGenerator &x : g)
            x.SamplingPeriod = row.SamplingPeriod;
        std::vector<std::vector<double>> runs;
        for (int r = 0; r < 360; ++r) {
            std::vector<double> x(length);
            for (int k = 0; k < length; ++k)
                x[k] = std::cos(omegaFixed * k + fixedPhase)
                    + 0.6 * std::cos(omegaDrawn * k + RandomPhaseRadians(r));
            runs.push_back(std::move(x));
        }
        const TBenchTheory theory = ComputeBenchTheory(g, 1.0, length);
        for (const auto &[level, window] : {std::pair {0.3, 0.01}, {0.9, 0.01}, {0.0, 0.1},
                                            {-1.2, 0.01}, {1.55, 0.001}, {0.85, 0.00012}}) {
            double want = 0.0;
            for (int r = 0; r < 360; ++r) {
                want += RandomPhaseProbability(r)
                    * EstimatePdf(runs[r].data(), length, window, level);
            }
            EXPECT_NEAR(theory.ExpectedPdf(level, window), want, 1e-11 * want) << level;
        }
        for (const double x : {-1.4, -0.77, 0.0123, 0.5123, 1.3}) {
            double below = 0.0;
            for (int r = 0; r < 360; ++r) {
                below += RandomPhaseProbability(r)
                    * static_cast<double>(std::count_if(runs[r].begin(), runs[r].end(),
                                                        [&](double v) { return v <= x; }))
                    / length;
            }
            EXPECT_NEAR(theory.SampleLaw.Cdf(x), below, 1e-12) << x;
        }
        if (length > 10000)
            continue;
        g[2] = noise(gkGaussNoise, 0.01);
        const TLawGrid law = ComputeBenchTheory(g, 1.0, length).SampleLaw;
        for (const double x : {-1.4, -0.77, 0.0123, 0.5, 1.3}) {
            double below = 0.0;
            for (int r = 0; r < 360; ++r) {
                double count = 0.0;
                for (const double v : runs[r])
                    count += CentredUniformSumCdf((x - v) * 1.66 / 0.01);
                below += RandomPhaseProbability(r) * count / length;
            }
            EXPECT_NEAR(law.Cdf(x), below, 1e-11) << x;
        }
    }
}

// Two random-phase harmonics alone draw their degrees apart: the runs are the 360² pairs of
// residues, each with the product of their probabilities. 1 kHz every 0,01 ms steps by 3,6°
// (five fractions) beside 2,5 kHz (9°, one); 2,5 and 5 kHz at gain 2 step by 9° and 18°, whose
// sums meet at many equal values; two of 2,5 kHz share every phase's fraction; a 0 kHz one is
// a constant drawn apart from the other.
TEST(DrawnPhase, TwoHarmonicsOverEveryPairOfRuns)
{
    struct TRow
    {
        double FirstFrequency;
        double SecondFrequency;
        double Gain;
    };
    const double samplingPeriod = 0.01;
    const int length = 500;
    for (const TRow &row : {TRow {1.0, 2.5, 1.0}, TRow {2.5, 5.0, 2.0}, TRow {2.5, 2.5, 1.0},
                            TRow {1.0, 0.0, 1.0}}) {
        SCOPED_TRACE(testing::Message() << row.FirstFrequency << " and " << row.SecondFrequency);
        std::array<TGenerator, 10> g {};
        g[2] = harmonic(1.0, row.FirstFrequency, 0.0, true);
        g[7] = harmonic(0.6, row.SecondFrequency, 0.0, true);
        for (TGenerator &x : g)
            x.SamplingPeriod = samplingPeriod;
        const TBenchTheory theory = ComputeBenchTheory(g, row.Gain, length);
        // Each harmonic's samples in each of its runs.
        std::vector<std::vector<double>> first(360, std::vector<double>(length));
        std::vector<std::vector<double>> second = first;
        for (int r = 0; r < 360; ++r) {
            for (int k = 0; k < length; ++k) {
                const double t = 2.0 * 3.141592653589793 * samplingPeriod * k;
                first[r][k] = row.Gain * std::cos(t * row.FirstFrequency + RandomPhaseRadians(r));
                second[r][k]
                    = row.Gain * 0.6 * std::cos(t * row.SecondFrequency + RandomPhaseRadians(r));
            }
        }
        const double peak = 1.6 * row.Gain;
        const std::array<std::pair<double, double>, 5> windows
            = {{{0.3, 0.001}, {0.3, 0.01}, {0.75, 0.0003}, {-0.97, 0.01}, {0.0, 0.1}}};
        const std::array<double, 5> shares = {-0.99013, -0.40017, 0.00021, 0.3337, 0.87001};
        // Sums of 360² like terms, in long double so they keep their last digits.
        std::array<TRunReadings, windows.size()> want {};
        std::array<long double, shares.size()> below {};
        std::vector<double> x(length);
        for (int r = 0; r < 360; ++r) {
            for (int s = 0; s < 360; ++s) {
                const double probability = RandomPhaseProbability(r) * RandomPhaseProbability(s);
                for (int k = 0; k < length; ++k)
                    x[k] = first[r][k] + second[s][k];
                for (std::size_t w = 0; w < windows.size(); ++w) {
                    want[w].Readings.emplace_back(EstimatePdf(x.data(), length,
                                                              windows[w].second * peak,
                                                              windows[w].first * peak),
                                                  probability);
                }
                for (std::size_t i = 0; i < shares.size(); ++i) {
                    const double count = static_cast<double>(std::count_if(
                        x.begin(), x.end(), [&](double v) { return v <= shares[i] * peak; }));
                    below[i] += probability * count / length;
                }
            }
        }
        EXPECT_FALSE(theory.ExpectedPdfSdIsEstimate());
        for (std::size_t w = 0; w < windows.size(); ++w) {
            const double level = windows[w].first * peak;
            const double window = windows[w].second * peak;
            const double expected = want[w].Mean();
            EXPECT_NEAR(theory.ExpectedPdf(level, window), expected, 1e-11 * expected)
                << "level " << level;
            EXPECT_NEAR(theory.ExpectedPdfSd(level, window), want[w].Sd(),
                        1e-9 * want[w].Sd() + 1e-12 * expected)
                << "level " << level;
        }
        for (std::size_t i = 0; i < shares.size(); ++i) {
            const double at = shares[i] * peak;
            const double expected = static_cast<double>(below[i]);
            EXPECT_NEAR(theory.SampleLaw.Cdf(at), expected, 1e-12) << at;
            EXPECT_NEAR(theory.SampleLaw.UpperTail(at), 1.0 - expected, 1e-12) << at;
        }
        // The points have no density: the curve is the smooth law of the two phases uniform on
        // the circle, P(X ≤ x) = (1/π)∫ F(x - A·cos θ) dθ over [0, π] with F the other one's
        // arcsine law, by the midpoint rule and a central difference. (A 0 kHz one stays its
        // 360 constants, each shifting the other's arcsine law.)
        if (row.SecondFrequency == 0.0)
            continue;
        const auto uniformCdf = [&](double at) {
            const int steps = 200000;
            const double a = row.Gain;
            const double b = 0.6 * row.Gain;
            double sum = 0.0;
            for (int i = 0; i < steps; ++i) {
                const double z = at - a * std::cos(3.141592653589793 * (i + 0.5) / steps);
                sum += z <= -b ? 0.0
                               : z >= b ? 1.0 : 0.5 + std::asin(z / b) / 3.141592653589793;
            }
            return sum / steps;
        };
        for (const double share : {-0.7, -0.2, 0.3, 0.55}) {
            const double at = share * peak;
            const double h = 1e-3 * peak;
            const double density = (uniformCdf(at + h) - uniformCdf(at - h)) / (2.0 * h);
            EXPECT_NEAR(theory.SampleLaw.Density(at), density, 1e-4 * density) << at;
        }
    }
}

// Two drawn phases on a fixed waveform that repeats every 100 samples: 2,5 and 5 kHz random
// phases with a 1 kHz fixed one, and a 2,5 kHz one with a 0 kHz one (a constant drawn apart)
// on it, every 0,01 ms. Their groups hold more chords than the laws keep, and the runs, all
// 360² of them, are read one by one.
TEST(DrawnPhase, TwoHarmonicsOnAFixedWaveformOverEveryPairOfRuns)
{
    const int length = 1000;
    for (const double second : {5.0, 0.0}) {
        SCOPED_TRACE(testing::Message() << "2,5 and " << second << " kHz");
        std::array<TGenerator, 10> g {};
        g[0] = harmonic(1.0, 2.5, 0.0, true);
        g[1] = harmonic(0.6, second, 0.0, true);
        g[2] = harmonic(0.3, 1.0, 10.0);
        for (TGenerator &x : g)
            x.SamplingPeriod = 0.01;
        const TBenchTheory theory = ComputeBenchTheory(g, 1.0, length);
        std::vector<std::vector<double>> first(360, std::vector<double>(length));
        std::vector<std::vector<double>> other = first;
        for (int r = 0; r < 360; ++r) {
            for (int k = 0; k < length; ++k) {
                const double t = 2.0 * 3.141592653589793 * 0.01 * k;
                first[r][k] = std::cos(t * 2.5 + RandomPhaseRadians(r))
                    + 0.3 * std::cos(t + 10.0 * 3.141592653589793 / 180.0);
                other[r][k] = 0.6 * std::cos(t * second + RandomPhaseRadians(r));
            }
        }
        const std::array<std::pair<double, double>, 4> windows
            = {{{0.3, 0.001}, {1.2, 0.01}, {-1.85, 0.003}, {0.0, 0.2}}};
        std::array<TRunReadings, windows.size()> want {};
        std::vector<double> x(length);
        for (int r = 0; r < 360; ++r) {
            for (int s = 0; s < 360; ++s) {
                for (int k = 0; k < length; ++k)
                    x[k] = first[r][k] + other[s][k];
                for (std::size_t w = 0; w < windows.size(); ++w) {
                    want[w].Readings.emplace_back(
                        EstimatePdf(x.data(), length, windows[w].second, windows[w].first),
                        RandomPhaseProbability(r) * RandomPhaseProbability(s));
                }
            }
        }
        EXPECT_FALSE(theory.ExpectedPdfSdIsEstimate());
        for (std::size_t w = 0; w < windows.size(); ++w) {
            const auto [level, window] = windows[w];
            const double mean = want[w].Mean();
            EXPECT_NEAR(theory.ExpectedPdf(level, window), mean, 1e-11 * mean) << level;
            EXPECT_NEAR(theory.ExpectedPdfSd(level, window), want[w].Sd(),
                        1e-9 * want[w].Sd() + 1e-12 * mean)
                << level;
        }
    }
}

// A 0,5 kHz random phase on a fixed 0,5 kHz waveform every 0,001 ms repeats every 2000
// samples: over the pieces of N = 58000 its chords are more than the laws keep, but the
// sample's values are few enough for its law to count them all.
TEST(DrawnPhase, SampleLawOnAWaveformOfManyValues)
{
    const int length = 58000;
    std::array<TGenerator, 10> g {};
    g[1] = harmonic(1.0, 0.5, 0.0, true);
    g[2] = harmonic(0.7, 0.5, -30.0);
    for (TGenerator &x : g)
        x.SamplingPeriod = 0.001;
    const TBenchTheory theory = ComputeBenchTheory(g, 1.0, length);
    const double omega = 2.0 * 3.141592653589793 * 0.5 * 0.001;
    const std::array<double, 6> levels = {-1.41, -0.6123, 0.00017, 0.2995, 0.3005, 1.3337};
    std::array<long double, levels.size()> below {};
    for (int r = 0; r < 360; ++r) {
        std::array<double, levels.size()> count {};
        for (int k = 0; k < length; ++k) {
            const double x = std::cos(omega * k + RandomPhaseRadians(r))
                + 0.7 * std::cos(omega * k - 3.141592653589793 / 6.0);
            for (std::size_t i = 0; i < levels.size(); ++i)
                count[i] += x <= levels[i] ? 1.0 : 0.0;
        }
        for (std::size_t i = 0; i < levels.size(); ++i)
            below[i] += RandomPhaseProbability(r) * count[i] / length;
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_NEAR(theory.SampleLaw.Cdf(levels[i]), static_cast<double>(below[i]), 1e-12)
            << levels[i];
    }
}

// A 2,5 kHz random phase every 0,01 ms with a 0 kHz one beside it, over N = 80000: past nine
// pieces the pair holds more chords than the laws keep together, and the stepping one is taken
// alone with the constant left to the cells; the sample's law still counts every value of the
// 360² runs. The samples repeat every 40 (steps of 9°), so each run's count is that of its
// first 40 samples, each as often as it recurs.
TEST(DrawnPhase, SampleLawOfADrawnPhaseBesideAConstant)
{
    const int length = 80000;
    std::array<TGenerator, 10> g {};
    g[2] = harmonic(1.0, 2.5, 0.0, true);
    g[7] = harmonic(0.6, 0.0, 0.0, true);
    for (TGenerator &x : g)
        x.SamplingPeriod = 0.01;
    const double gain = -1.5;
    const TBenchTheory theory = ComputeBenchTheory(g, gain, length);
    const double omega = 2.0 * 3.141592653589793 * 2.5 * 0.01;
    const std::array<double, 5> levels = {-2.30017, -1.22952, 0.00013, 0.80088, 2.2001};
    std::array<long double, levels.size()> below {};
    for (int r = 0; r < 360; ++r) {
        for (int s = 0; s < 360; ++s) {
            const double constant = 0.6 * std::cos(RandomPhaseRadians(s));
            std::array<double, levels.size()> count {};
            for (int k = 0; k < 40; ++k) {
                const double x = gain * (std::cos(omega * k + RandomPhaseRadians(r)) + constant);
                const double recurs = (length - k + 39) / 40;
                for (std::size_t i = 0; i < levels.size(); ++i)
                    count[i] += x <= levels[i] ? recurs : 0.0;
            }
            for (std::size_t i = 0; i < levels.size(); ++i) {
                below[i] += RandomPhaseProbability(r) * RandomPhaseProbability(s) * count[i]
                    / length;
            }
        }
    }
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_NEAR(theory.SampleLaw.Cdf(levels[i]), static_cast<double>(below[i]), 1e-12)
            << levels[i];
    }
}
} // namespace
