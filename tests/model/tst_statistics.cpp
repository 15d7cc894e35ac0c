// Statistics of known samples, and the goodness-of-fit tests on fixtures whose answer is known:
// bars equal to the law's own cell shares, samples at the law's quantiles, the Kolmogorov tail.
#include "GoodnessOfFit.h"
#include "LawGrid.h"
#include "SampleStatistics.h"
#include "Theory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(SampleStatistics, KnownSamples)
{
    struct Row
    {
        const char *name;
        std::vector<double> x;
        TSampleStatistics expected;
    };
    const Row rows[] = {
        {"one to four", {1, 2, 3, 4}, {4, 2.5, std::sqrt(5.0 / 3.0), 1, 4, 0.0, -1.36}},
        {"equal samples", {0.1, 0.1, 0.1}, {3, 0.1, 0.0, 0.1, 0.1, 0.0, 0.0}},
        {"one outlier", {0, 0, 0, 10}, {4, 2.5, 5.0, 0, 10, 2.0 / std::sqrt(3.0), -2.0 / 3.0}},
        {"one sample", {-7}, {1, -7, 0.0, -7, -7, 0.0, 0.0}},
        {"large offset",
         {1e9 + 1, 1e9 + 2, 1e9 + 3, 1e9 + 4},
         {4, 1e9 + 2.5, std::sqrt(5.0 / 3.0), 1e9 + 1, 1e9 + 4, 0.0, -1.36}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const TSampleStatistics s
            = ComputeSampleStatistics(row.x.data(), static_cast<int>(row.x.size()));
        EXPECT_EQ(s.Count, row.expected.Count);
        EXPECT_DOUBLE_EQ(s.Mean, row.expected.Mean);
        EXPECT_NEAR(s.Sd, row.expected.Sd, 1e-12);
        EXPECT_EQ(s.Min, row.expected.Min);
        EXPECT_EQ(s.Max, row.expected.Max);
        EXPECT_NEAR(s.Skewness, row.expected.Skewness, 1e-12);
        EXPECT_NEAR(s.ExcessKurtosis, row.expected.ExcessKurtosis, 1e-12);
    }
    EXPECT_EQ(ComputeSampleStatistics(nullptr, 0), TSampleStatistics {});
}

TEST(GoodnessOfFit, KolmogorovTail)
{
    struct Row
    {
        double lambda, expected;
    };
    // The tail 2·Σ (-1)^(k-1)·exp(-2k²λ²), summed by hand; below 1 through the other series.
    const Row rows[] = {{0.0, 1.0},       {0.5, 0.963945},  {0.8, 0.544142}, {1.0, 0.269999},
                        {1.36, 0.049486}, {1.63, 0.009846}, {2.5, 7.4533e-6}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.lambda);
        EXPECT_NEAR(KolmogorovTail(row.lambda), row.expected, 2e-6);
    }
}

TEST(GoodnessOfFit, KolmogorovDistanceAtQuantiles)
{
    // A uniform law on (-1, 1) in 2000 cells; samples at the midpoints of n equal shares.
    const TLawGrid law(-1.0 + 0.0005, 0.001, std::vector<double>(2000, 0.0005));
    const int n = 1000;
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = -1.0 + 2.0 * (i + 0.5) / n;
    const TKolmogorovFit fit = KolmogorovSmirnov(x.data(), n, law);
    EXPECT_NEAR(fit.Distance, 0.5 / n, 1e-9);
    EXPECT_NEAR(fit.P, 1.0, 1e-9);
    // Shifted by a tenth of the width, the distance is that share.
    for (double &v : x)
        v = std::min(v + 0.2, 1.0);
    EXPECT_NEAR(KolmogorovSmirnov(x.data(), n, law).Distance, 0.1 + 0.5 / n, 1e-9);
    EXPECT_LT(KolmogorovSmirnov(x.data(), n, law).P, 1e-8);
}

namespace {

// A histogram whose bars are the normal law's own shares of each bin.
THistogramPlan exactNormalPlan(double sigma, double h, int bins)
{
    THistogramPlan plan;
    plan.Law = hlNormal;
    plan.LawSigma = sigma;
    plan.Grid.BinWidth = h;
    plan.Grid.BinCount = bins;
    plan.Grid.Lo = -(bins / 2 - 0.5) * h;
    for (int i = 0; i < bins; ++i) {
        const double c = plan.Grid.Lo + i * h;
        const double share = 0.5
            * (std::erfc(-(c + h / 2) / (sigma * std::sqrt(2.0)))
               - std::erfc(-(c - h / 2) / (sigma * std::sqrt(2.0))));
        plan.Bins.push_back(share / h);
    }
    return plan;
}

} // namespace

TEST(GoodnessOfFit, ChiSquareOfExactAndWrongBars)
{
    // The samples only supply the time outside the bins: none here.
    const std::vector<double> x(1000, 0.0);
    THistogramPlan plan = exactNormalPlan(1.0, 0.1, 100);
    TChiSquareFit fit = HistogramChiSquare(plan, x.data(), static_cast<int>(x.size()));
    EXPECT_EQ(fit.Law, hlNormal);
    // With the tails beyond ±5 missing from the bars, χ² is the expected count out there.
    EXPECT_LT(fit.Chi2, 1e-3);
    EXPECT_EQ(fit.Dof, fit.Classes - 2);
    EXPECT_GT(fit.Classes, 10);
    EXPECT_GT(fit.P, 0.999);
    // Every class expects at least 5 of the 1000.
    EXPECT_LT(fit.Classes, 1000 / 5);

    // The same bars tested against a uniform law of the same σ: rejected.
    plan.Law = hlUniform;
    fit = HistogramChiSquare(plan, x.data(), static_cast<int>(x.size()));
    EXPECT_GT(fit.Chi2, 100.0);
    EXPECT_LT(fit.P, 1e-10);

    plan.Law = hlHistogramOnly;
    EXPECT_EQ(HistogramChiSquare(plan, x.data(), 1000), TChiSquareFit {});
}

TEST(GoodnessOfFit, BenchSamplesFitTheirExactLaw)
{
    // Independent samples of the uniform kind against the exact law: a fair p-value, and a
    // clear rejection of the same samples scaled by 1.05.
    std::array<TGenerator, 10> generators {};
    generators[0].Kind = gkUniformNoise;
    generators[0].Sigma = 1.0;
    const TLawGrid law = ComputeSampleLaw(generators, 1.0);
    pcg32 engine(99);
    std::vector<double> x(20000);
    for (double &v : x)
        v = generators[0].NextSample(engine);
    const TKolmogorovFit fit = KolmogorovSmirnov(x.data(), static_cast<int>(x.size()), law);
    EXPECT_GT(fit.P, 0.01);
    EXPECT_LT(fit.Distance, 1.63 / std::sqrt(20000.0));
    for (double &v : x)
        v *= 1.05;
    EXPECT_LT(KolmogorovSmirnov(x.data(), static_cast<int>(x.size()), law).P, 1e-6);
}
