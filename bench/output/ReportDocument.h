// The lab report as a document: plain data (the setup's title and task, the date, the bench
// table, the readings, the schematic's readings and the plot pictures) and its PDF (A4,
// Russian text in embedded fonts). Each section is left out, or says what is missing, when its
// data is absent; the window (LabReport.h) and the batch mode fill the data.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;
struct TGeneratorSetup;

struct TReportRow
{
    QString Name;
    QString Value;
};

struct TReportReading
{
    QString Name;
    QString Shown; // as the indicator shows it
    QString Theory; // the theoretical value; empty when none is known
};

struct TReportPlot
{
    QString Caption;
    QString Ranges; // the visible ranges, in words
    QSize Size; // the picture's size in pixels
    std::function<void(QPainter &painter)> Paint;
};

struct TReportData
{
    QString Title; // of the open setup; empty without one
    QString Task;
    QDateTime When;
    QStringList Generators; // descriptions of the generators that are on
    std::vector<TReportRow> Settings;
    bool Ran = false; // at least one run since the program started
    bool Stale = false; // settings changed since the last run
    std::vector<TReportReading> Readings;
    QString SchematicRms; // the readings in the schematic's boxes, as the labels show them
    QString SchematicIpv;
    bool PlotsCollected = true; // false where no plot window exists (the batch mode)
    std::vector<TReportPlot> Plots;
};

// The report's PDF; empty when it cannot be made.
QByteArray RenderLabReport(const TReportData &data);

// The visible ranges of a plot in words, numbers with a decimal comma.
QString PlotRangesText(const QString &nameX, double xmin, double xmax, const QString &nameY,
                       double ymin, double ymax);

// The schematic in picture coordinates (768 × 275) with the two readings in its indicator
// boxes (an empty text leaves its box empty).
void PaintSchematicWithReadings(QPainter &painter, const QString &rms, const QString &ipv);

// A number of a setting or a range as the bench writes it: "%g" with a decimal comma.
QString CommaNumber(double v);

// The description of generator index 0 … 9 in the words of its dialog, from its values.
QString GeneratorDescriptionText(int index, const TGeneratorSetup &generator);
