// Getting the bench's results out of the main window: the schematic as PNG, SVG or PDF with the
// readings in its indicator boxes, and the readings with their settings as tab-separated text.
#pragma once

#include "BenchTexts.h"

#include <QString>

class QWidget;
class TBenchController;

// Asks for a name (initially "Рисунок.png") and writes the schematic; false when cancelled or
// when the file could not be written.
bool ExportSchematic(const TBenchController &bench, QWidget *owner);

// Two lines: the names of СКО, ИПВ, level, window, N and T, then their values as shown.
QString ReadingsText(const TBenchController &bench);
bool CopyReadings(const TBenchController &bench);
