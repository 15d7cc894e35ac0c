// Getting a plot out of its window: the picture as PNG (the plot's size or twice it), SVG or
// PDF, drawn in print mode through the vector path; the visible series as a CSV file; and the
// same numbers as tab-separated text on the clipboard.
#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QWidget;
class TDiagram;
class TDiagramIncrease;
struct TExportSettings;
struct TPictureChoice;
struct TSeriesTable;

// The plot window's items: "Файл" ▸ "Экспорт..." (Ctrl+E), "Экспорт данных...", "Копировать
// данные", the tool button "Экспорт" after "Копировать", and the check item "Диаграмма" ▸
// "Огибающая отсчётов" (off at first); the window notes its showings for the report
// (PlotWindows.h).
void AddDiagramExport(TDiagramIncrease &window);
QAction *EnvelopeItem(const TDiagramIncrease &window);

// The series the plot shows, inside its visible horizontal range, under their column names,
// with the plot's source as the comment line.
TSeriesTable DiagramSeriesTable(TDiagram &diagram);

// The export dialog (its choice remembered), then a name (initially "Диаграмма.png"), then the
// picture; false when cancelled or when the file could not be written (one message naming it,
// nothing left behind).
bool ExportDiagramPicture(TDiagram &diagram, QWidget *owner);
// The picture of the plot in the chosen size, fonts, resolution, background and colours.
bool SaveDiagramPicture(TDiagram &diagram, const TPictureChoice &choice,
                        const TExportSettings &settings);
// The filters of the data export: plain CSV, and CSV for a spreadsheet.
QStringList DataFilters();
// Asks for a name (initially "Диаграмма.csv", ".csv" added to a name without extension) and
// writes the visible series as CSV of the chosen filter.
bool ExportDiagramData(TDiagram &diagram, QWidget *owner);
// The visible series, tab-separated with the locale's decimal separator, on the clipboard.
bool CopyDiagramData(TDiagram &diagram);
