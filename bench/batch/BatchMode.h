// The batch mode: "signalbench --batch FILE.sblab" runs the bench of a setup file once without
// a window and prints its readings as one JSON object. Extensions (BatchExtensions.h) add their
// options, JSON fields and output files on the shared context of the run.
#pragma once

#include "Bench.h"
#include "SaveFile.h"
#include "Setup.h"
#include "SetupRun.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

class QCommandLineParser;
class QTextStream;

// Exit statuses of the batch mode.
enum TBatchExit {
    beDone = 0,
    beFailed = 1, // an output could not be written, or memory ran out
    beUsage = 2, // the command line is wrong (the help text follows the fault)
    beRefused = 3, // the setup file was refused
};

// What the batch mode and its extensions work on: the command line, the setup as read, the
// bench after the run, and the JSON object printed at the end.
struct TBatchContext
{
    TBatchContext(const QCommandLineParser &parser, TBench &bench)
        : Parser(parser)
        , Bench(bench)
    {
    }

    const QCommandLineParser &Parser;
    QString SetupPath;
    TSetup Setup; // as read from the file, its seed replaced by the one in force
    std::uint32_t Seed = 0; // the seed of the run
    std::uint64_t Skip = 0; // the draws skipped after the seed before the run
    TBenchInputs Inputs; // the dialogs' values the run used
    TBench &Bench; // after the run
    TRunReadings Readings;
    QJsonObject Output;
    std::vector<TFileContent> Outputs; // written together once every step has run
    QStringList Notices; // one line each on standard error after a run that succeeded
};

// True when the command line asks for the batch mode, the help or the version, or names any
// option of the batch mode (without --batch that is a usage error): the program then starts
// no window and needs no display.
bool IsBatchInvocation(int argc, char **argv);

// The batch mode on a QCoreApplication that exists: arguments as the application's (program
// name first); writes the JSON to out and faults to err; returns a TBatchExit.
int RunBatchMode(const QStringList &arguments, QTextStream &out, QTextStream &err);

// The entry of the batch mode from main(), before any QApplication exists: the toolkit's
// Russian texts, and a standard error that holds only the batch mode's own words.
int BatchMain(int argc, char **argv);

// Runs a command of the program without a window: Qt's remarks kept off the standard error, the
// offscreen platform with a private runtime folder when it draws, the toolkit's Russian texts,
// and short memory or an unforeseen failure ending it with status 1 and one line.
int RunWithoutWindow(int argc, char **argv, bool painting,
                     const std::function<int(const QStringList &arguments, QTextStream &out,
                                             QTextStream &err)> &command);

// A double as JSON and CSV write it: it reads back as the same double.
QString ExactNumberText(double value);
