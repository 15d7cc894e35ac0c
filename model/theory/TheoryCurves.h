// The theory's curves over a histogram's bins: the density and the expected ИПВ reading with
// the bin's width as its window, at the bins' own levels.
#pragma once

#include "Theory.h"

#include <vector>

struct TTheoryCurves
{
    std::vector<double> Levels; // lo, lo + width, … by repeated addition, as the bins take them
    std::vector<double> Density; // 1/mV
    std::vector<double> Expected; // 1/mV
};

// Over count bins of the given width from lo; the levels are read in parallel, each as
// ExpectedPdf and SampleLaw.Density read it alone.
TTheoryCurves TheoryCurves(const TBenchTheory &theory, double lo, double width, int count);
