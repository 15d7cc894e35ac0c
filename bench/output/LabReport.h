// The lab report of the main window: what the window shows now as report data (the plots of
// every plot window shown since the last run), and the command that writes it as a PDF file.
#pragma once

#include "ReportDocument.h"

class QWidget;
class TBenchController;

// What the main window shows now.
TReportData CollectReport(const TBenchController &bench);

// Asks for a name (initially "Отчёт.pdf", ".pdf" added to a name without it) and writes the
// report of the window; false when cancelled or when the file could not be written.
bool SaveLabReport(const TBenchController &bench, QWidget *owner);
