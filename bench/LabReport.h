// The lab report: one PDF (A4, Russian text in embedded fonts) with the setup's title and task,
// the date, the bench table, the readings, the schematic and the last picture of every plot
// window shown since the last run. Each section draws from plain data and is left out, or says
// what is missing, when its data is absent; the window and the batch mode fill that data.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;
class TForm1;

struct TReportRow
{
    QString Name;
    QString Value;
};

struct TReportReading
{
    QString Name;
    QString Shown;  // as the indicator shows it
    QString Theory; // the theoretical value; empty when none is known
};

struct TReportPlot
{
    QString Caption;
    QString Ranges; // the visible ranges, in words
    QSize Size;     // the picture's size in pixels
    std::function<void(QPainter &painter)> Paint;
};

struct TReportData
{
    QString Title; // of the open setup; empty without one
    QString Task;
    QDateTime When;
    QStringList Generators; // descriptions of the generators that are on
    std::vector<TReportRow> Settings;
    bool Ran = false;   // at least one run since the program started
    bool Stale = false; // settings changed since the last run
    std::vector<TReportReading> Readings;
    QString SchematicRms; // the readings in the schematic's boxes, as the labels show them
    QString SchematicIpv;
    bool PlotsCollected = true; // false where no plot window exists (the batch mode)
    std::vector<TReportPlot> Plots;
};

// What the main window shows now.
TReportData CollectReport(TForm1 &form);

// The report's PDF; empty when it cannot be made.
QByteArray RenderLabReport(const TReportData &data);

// Asks for a name (initially "Отчёт.pdf", ".pdf" added to a name without it) and writes the
// report of the window; false when cancelled or when the file could not be written.
bool SaveLabReport(TForm1 &form);

// The visible ranges of a plot in words, numbers with a decimal comma.
QString PlotRangesText(const QString &nameX, double xmin, double xmax, const QString &nameY,
                       double ymin, double ymax);
