// The lab report of the main window: what the window shows now as report data (the readings of
// the last run with their theory, and the plots drawn from that very run, every other plot
// left out with the reason), and the command that writes it as a PDF file.
#pragma once

#include "ReportDocument.h"

class QWidget;
class TBenchController;
struct TReportTitle;

// What the main window shows now, under the given title block and conclusions.
TReportData CollectReport(const TBenchController &bench, const TReportTitle &title);

// The title dialog, then a name (initially "Отчёт.pdf", ".pdf" added to a name without it),
// then the report of the window; false when cancelled or when the file could not be written.
bool SaveLabReport(const TBenchController &bench, QWidget *owner);
