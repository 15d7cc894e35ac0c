// A drawing surface over a QImage that behaves like the classic desktop canvas: a pen with copy
// and not-XOR modes, solid and dotted styles and widths, a solid brush, a font with its own
// colour, lines with a pen position, rectangles with exclusive right and bottom edges, ellipses,
// pixels, opaque text and bitmaps. Lines and rectangles are pixel-exact, without antialiasing.
#pragma once

#include "Color.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

class QFontMetrics;
class QImage;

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

private:
    const QFontMetrics &metrics() const;

    QImage *m_image = nullptr;
    TFont m_font;
    QPoint m_penPos;
    mutable std::unique_ptr<QFontMetrics> m_metrics;
};
