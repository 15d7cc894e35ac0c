// The small pictures of the main window's tool buttons and menu items, drawn by the program
// itself so they look the same on every desktop.
#pragma once

class QIcon;

QIcon SaveGlyph();
QIcon CopyGlyph();
QIcon RunGlyph();
QIcon HistogramGlyph();
QIcon CorrelationGlyph();
QIcon SpectrumGlyph();
QIcon ScaleGlyph();
QIcon ExitGlyph();
