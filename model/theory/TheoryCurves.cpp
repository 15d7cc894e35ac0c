/*
 * Tabulates the sample law's density and the expected reading, with the level step doubling as the
 * reading's window; a count of zero or less gives empty curves.
 */
#include "TheoryCurves.h"

#include <tbb/parallel_for.h>

#include <algorithm>

TTheoryCurves TheoryCurves(const TBenchTheory &theory, double lo, double width, int count)
{
    TTheoryCurves curves;
    const std::size_t n = static_cast<std::size_t>(std::max(0, count));
    curves.Levels.resize(n);
    double level = lo;
    for (std::size_t i = 0; i < n; ++i) {
        curves.Levels[i] = level;
        level += width;
    }
    curves.Density.resize(n);
    curves.Expected.resize(n);
    // Levels is complete by now, and each index writes only its own elements.
    tbb::parallel_for(std::size_t(0), n, [&](std::size_t i) {
        curves.Density[i] = theory.SampleLaw.Density(curves.Levels[i]);
        curves.Expected[i] = theory.ExpectedPdf(curves.Levels[i], width);
    });
    return curves;
}
