// A drawing surface over a QImage that behaves like the classic desktop canvas: a pen with copy
// and not-XOR modes, solid and dotted styles and widths, a solid brush, a font with its own
// colour, lines with a pen position, rectangles with exclusive right and bottom edges, ellipses,
// pixels, opaque text and bitmaps. Over a QImage lines and rectangles are pixel-exact; over a
// QPainter (print, SVG, PDF, pictures of any size) the same calls draw vectors.
#pragma once

#include "Color.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QFontMetrics;
class QImage;
class QPainter;

enum TPenStyle : unsigned char { psSolid, psDot };
enum TPenMode : unsigned char { pmCopy, pmNotXor };

QRgb ToQRgb(TColor color);
TColor FromQRgb(QRgb rgb);

struct TPen
{
    TColor Color = clBlack;
    TPenStyle Style = psSolid;
    int Width = 1;
    TPenMode Mode = pmCopy;
    bool operator==(const TPen &other) const = default;
};

// A pen of the vector path alone: any width in picture pixels and a dash pattern in widths
// (dash, gap, dash, gap, …; empty: solid). Its lines take coordinates between the pixels.
struct TVectorPen
{
    TColor Color = clBlack;
    double Width = 1.0;
    std::vector<double> Dashes;
    bool operator==(const TVectorPen &other) const = default;
};

struct TBrush
{
    TColor Color = clWhite;
};

// A font together with the colour its text is drawn in.
struct TFont
{
    QFont Font;
    TColor Color = clWindowText;

    // A font whose characters are pixelHeight pixels high (the classic negative height).
    static TFont Make(const QString &family, int pixelHeight, bool bold = false,
                      bool italic = false, TColor color = clWindowText);
    // The size in points, also for a font given in pixels (at 96 dots per inch).
    double PointSize() const;
    bool operator==(const TFont &other) const = default;
};

class TCanvas
{
public:
    explicit TCanvas(QImage *image = nullptr);
    ~TCanvas();
    TCanvas(const TCanvas &) = delete;
    TCanvas &operator=(const TCanvas &) = delete;

    // The picture drawn on; it must be in QImage::Format_RGB32 (or null).
    void SetImage(QImage *image);
    QImage *Image() const { return m_image; }
    // Draws through the painter instead, as vectors in its coordinates: a pixel (x, y) of the
    // picture is the unit square at (x, y). Pixels read back as clBlack, and the not-XOR mode
    // draws as copy (the painter's device need not support it). SetImage switches back.
    void SetPainter(QPainter *painter);
    QPainter *Painter() const { return m_painter; }

    TPen Pen;
    TBrush Brush;

    void SetFont(const TFont &font);
    const TFont &Font() const { return m_font; }

    void MoveTo(int x, int y);
    // Draws from the pen position to (x, y) without the end pixel and moves the pen there.
    void LineTo(int x, int y);
    QPoint PenPos() const { return m_penPos; }

    // Outlined with the pen and filled with the brush; x2 and y2 are outside the rectangle.
    void Rectangle(int x1, int y1, int x2, int y2);
    // Filled with the brush colour; right and bottom exclusive.
    void FillRect(int x1, int y1, int x2, int y2);
    // The ellipse inside the box (x2, y2 exclusive), outlined with the pen, filled with the brush.
    void Ellipse(int x1, int y1, int x2, int y2);

    TColor Pixel(int x, int y) const; // clBlack outside the picture
    void SetPixel(int x, int y, TColor color);

    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;
    // Text with its top left corner at (x, y) on a cell filled with the brush colour.
    void TextOut(int x, int y, const QString &text);

    // Copies a bitmap with its top left corner at (x, y).
    void Draw(int x, int y, const QImage &bitmap);

    // The vector path's own calls, which take coordinates between the pixels (a pixel (x, y)
    // is the unit square at (x, y)); over a QImage they draw nothing. A polyline through the
    // points with the pen, one path, its dashes running on along it.
    void PolylineF(const std::vector<QPointF> &points, const TVectorPen &pen);
    // Text with its top left corner at (x, y), on a cell filled with the brush colour while
    // TextCells is on.
    void TextOutF(double x, double y, const QString &text);
    // Off: texts of either path are drawn without their cell (a transparent picture).
    bool TextCells = true;

private:
    const QFontMetrics &metrics() const;
    // The vector path: a run of connected LineTo calls with one pen is kept as one polyline,
    // so curves are joined and files stay small; anything else draws it first.
    void vectorLineTo(QPoint from, QPoint to);
    void flushPath();
    void vectorSegment(QPoint from, QPoint to, const TPen &pen);
    void vectorEllipse(const QRect &box);
    void vectorText(double x, double baseline, const QString &text);

    QImage *m_image = nullptr;
    QPainter *m_painter = nullptr;
    std::vector<QPoint> m_path;
    TPen m_pathPen;
    TFont m_font;
    QPoint m_penPos;
    mutable std::unique_ptr<QFontMetrics> m_metrics;
};
