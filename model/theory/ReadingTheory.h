// The expected СКО reading and its spread from run to run. A run reads R = √(Q/(3N)) with Q the
// quadratic form of the joined waveform; given the drawn phases Q is known by its cumulants over
// the noise, and the phases are summed over their drawn degrees or integrated by quadrature.
#pragma once

#include "TheoryComponents.h"

#include <vector>

struct TReadingTheory
{
    double SampleRms = 0.0; // √ of the expected mean square of the N samples
    double Reading = 0.0; // E R over the noise and the phases
    double ReadingSd = 0.0; // its standard deviation from one run to the next
    bool Estimate = false; // the phases' quadrature could not be made fine enough

    bool operator==(const TReadingTheory &) const = default;
};

TReadingTheory ComputeReadingTheory(const TBenchTerms &terms, int length);

// Of Q over the noise with the random harmonics at the given phases (radians, one each): its
// mean, variance and third cumulant. Needs length ≥ 2.
struct TFormCumulants
{
    double Mean = 0.0;
    double Variance = 0.0;
    double Third = 0.0;

    bool operator==(const TFormCumulants &) const = default;
};

TFormCumulants ReadingFormCumulants(const TBenchTerms &terms, int length,
                                    const std::vector<double> &phases);
