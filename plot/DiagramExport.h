// Getting a plot out of its window: the picture as PNG (the plot's size or twice it), SVG or
// PDF, drawn in print mode through the vector path; the visible series as a CSV file; and the
// same numbers as tab-separated text on the clipboard.
#pragma once

#include <QString>

class QWidget;
class TDiagram;
class TDiagramIncrease;
struct TSeriesTable;

// The plot window's items: "Файл" ▸ "Экспорт..." (Ctrl+E), "Экспорт данных...", "Копировать
// данные", and the tool button "Экспорт" after "Копировать"; the window notes its showings
// for the report (PlotWindows.h).
void AddDiagramExport(TDiagramIncrease &window);

// The series the plot shows, inside its visible horizontal range, under its axis names.
TSeriesTable DiagramSeriesTable(TDiagram &diagram);

// Asks for a name (initially "Диаграмма.png") and writes the picture; false when cancelled or
// when the file could not be written (one message naming it, nothing left behind).
bool ExportDiagramPicture(TDiagram &diagram, QWidget *owner);
// Asks for a name (initially "Диаграмма.csv", ".csv" added to a name without extension) and
// writes the visible series as CSV.
bool ExportDiagramData(TDiagram &diagram, QWidget *owner);
// The visible series, tab-separated with the locale's decimal separator, on the clipboard.
bool CopyDiagramData(TDiagram &diagram);
