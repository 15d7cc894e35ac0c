#include "BatchExtensions.h"

// One line per extension: each lives in its own file.
std::vector<TBatchExtension> BatchExtensions()
{
    return {
        RealizationCsvExtension(),
        HistogramCsvExtension(),
        CorrelationCsvExtension(),
        SpectrumCsvExtension(),
        TheoryExtension(),
        SeriesExtension(),
        ReportExtension(),
    };
}
