// Getting the bench's results out of the main window: the schematic as PNG, SVG or PDF with the
// readings in its indicator boxes, and the readings with their settings as tab-separated text;
// the window's "Файл" items for these and for the report (LabReport.h).
#pragma once

#include <QString>

class TForm1;

// "Экспорт схемы...", "Копировать показания" and "Отчёт о работе..." after the schematic's own
// save and copy items of "Файл".
void AddResultsCommands(TForm1 &form);

// Asks for a name (initially "Рисунок.png") and writes the schematic; false when cancelled or
// when the file could not be written.
bool ExportSchematic(TForm1 &form);

// Two lines: the names of СКО, ИПВ, level, window, N and T, then their values as shown.
QString ReadingsText(const TForm1 &form);
bool CopyReadings(const TForm1 &form);

// The texts of the settings as the dialogs show them.
QString GainText(const TForm1 &form);
QString LevelText(const TForm1 &form);
QString IntervalText(const TForm1 &form);
QString SamplingPeriodText(const TForm1 &form);
