// The extensions of the batch mode, each in its own file: the options it adds, the check of
// their values before anything runs, and what it adds after the run (JSON fields, files).
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class QCommandLineOption;
class QCommandLineParser;
struct TBatchContext;

struct TBatchExtension
{
    // Adds the extension's options to the parser.
    std::function<void(QCommandLineParser &parser)> AddOptions;
    // A usage fault in the extension's option values, or an empty text.
    std::function<QString(const QCommandLineParser &parser)> CheckOptions;
    // Runs after the bench run; an output fault (the batch then fails), or an empty text.
    std::function<QString(TBatchContext &context)> Run;
    // The options that name output files: checked before the run (a name, not the setup, not
    // another output's file, a folder that takes files) and written together at the end.
    std::vector<const QCommandLineOption *> Outputs;
};

// Every extension, in the order their options are listed and their steps run.
std::vector<TBatchExtension> BatchExtensions();

// The extensions of the realization and histogram CSV files (BatchCsv.cpp).
TBatchExtension RealizationCsvExtension();
TBatchExtension HistogramCsvExtension();
// The correlation and spectral density CSV files (BatchSecondOrder.cpp).
TBatchExtension CorrelationCsvExtension();
TBatchExtension SpectrumCsvExtension();
// The theory beside the measurement and its CSV file (BatchTheory.cpp).
TBatchExtension TheoryExtension();
// The series of experiments, its JSON table and its CSV file (BatchSeries.cpp).
TBatchExtension SeriesExtension();
// The lab report in PDF, --report OUT.pdf (BatchReport.cpp): readings, bench table, schematic.
TBatchExtension ReportExtension();
// True when the command line asks for something drawn (the report), which needs the GUI's
// fonts and painting: the batch then runs on the offscreen platform.
bool BatchNeedsPainting(int argc, char **argv);

// A CSV number: 17 significant digits, decimal point.
QByteArray CsvNumber(double value);
// Adds a file to those the batch writes together once every step has run (a failed batch
// changes no file); an empty text, as a step without fault returns.
QString AddOutputFile(TBatchContext &context, const QString &path, QByteArray bytes);
