// The lab report as a document: plain data (the title block with the student's fields, the
// setup's title and task, the date, the bench table, the results table with the moments and
// the goodness of fit, the schematic, the figures of the run and the conclusions) and its PDF
// (A4, margins 30/15/20/20 mm, Russian text in embedded fonts, numbered figures, headings kept
// with what follows, "стр. N из M"). Each section says what is missing when its data is
// absent; the window (LabReport.h) and the batch mode fill the data.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QPainter;

struct TReportRow
{
    QString Name;
    QString Value;
};

// A row of the results table; the moments' rows fill the first three cells.
struct TReportResultRow
{
    QString Quantity;
    QString Measured;
    QString Theory;
    QString Difference;
    QString Relative; // difference / theory, %
    QString ExpectedSd; // of the reading from one run to the next
    QString Within; // "да" or "нет": the difference at most twice ExpectedSd
};

// The fields the student fills in once (remembered between starts of the program).
struct TReportAuthor
{
    QString Student;
    QString Group;
    QString Teacher;
    bool operator==(const TReportAuthor &other) const = default;
};

struct TReportPlot
{
    QString Caption; // what the figure shows and its parameters, after "Рисунок N — "
    QString Ranges; // the visible ranges, in words
    QSize Size; // the picture's size in pixels
    std::function<void(QPainter &painter)> Paint;
};

struct TReportData
{
    TReportAuthor Author;
    QString Conclusions; // the student's text; empty: ruled lines to write on
    QString Creator; // "signalbench <version>", the PDF's Creator
    QString Title; // of the open setup; empty without one
    QString Task;
    QDateTime When;
    QStringList Generators; // descriptions of the generators that are on
    std::vector<TReportRow> Settings;
    QString Repeat; // the command line that makes the same run again; empty before a run
    bool Ran = false; // at least one run since the program started
    bool Stale = false; // settings changed since the last run
    std::vector<TReportResultRow> Results;
    QString ResultsNote; // where the expected scatter of the readings comes from
    std::vector<TReportResultRow> Moments;
    QStringList Fit;
    QString SchematicRms; // the readings in the schematic's boxes, as the labels show them
    QString SchematicIpv;
    bool PlotsCollected = true; // false where no plot can be drawn
    std::vector<TReportPlot> Plots;
    // One line for every plot left out, saying why.
    QStringList PlotsLeftOut;
};

// The report's PDF (Title, Creator, Author from "Студент", Subject the setup's title); empty
// when it cannot be made.
QByteArray RenderLabReport(const TReportData &data);

// The visible ranges of a plot in words, numbers with a decimal comma.
QString PlotRangesText(const QString &nameX, double xmin, double xmax, const QString &nameY,
                       double ymin, double ymax);

// The schematic in picture coordinates (768 × 275) with the two readings in its indicator
// boxes (an empty text leaves its box empty).
void PaintSchematicWithReadings(QPainter &painter, const QString &rms, const QString &ipv);

// A number of a setting or a range as the bench writes it: "%g" with a decimal comma.
QString CommaNumber(double v);
