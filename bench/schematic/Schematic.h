// The bench schematic: the design layout of the schematic panel (the background picture, the
// hot spots over the instruments and the two reading labels) and the block diagram drawn under
// them, so that every box of the picture sits where its hot spot is.
#pragma once

#include <QRect>
#include <QSize>

class QImage;
class QPainter;

// The panel at its design size, before any zoom.
constexpr QSize PanelDesignSize(770, 278);

// The picture as stored, saved and copied, whatever the zoom.
constexpr QSize SchematicPictureSize(768, 275);

// Design rectangle of Image1 … Image16 within the panel (1 is the background picture).
constexpr int SchematicImageCount = 16;
QRect SchematicImageRect(int imageNumber);

// Design rectangles of the two reading labels: Label1 (СКО) and Label2 (ИПВ).
QRect SchematicLabel1Rect();
QRect SchematicLabel2Rect();

// Paints the block diagram in picture coordinates (0, 0) … (768, 275); the caller may scale.
void PaintSchematic(QPainter &painter);

// The stored picture: 768 × 275, Format_RGB32, on white.
QImage DrawSchematic();
