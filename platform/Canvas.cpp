/*
 * Draws lines, boxes, ellipses, text and pictures on one of two targets: a QImage, where lines and
 * fills are written straight into the pixels, or a QPainter, which gets them as vector calls.
 * Setting one target drops the other, and each operation tests for the painter first. On the
 * painter, flushPath runs before fills, pixels and pictures and before the target changes, so that
 * pending line work keeps its place in the drawing order. With neither target, drawing does
 * nothing, but the pen position still moves and text can still be measured.
 */
#include "Canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Text is measured on a device of the same resolution as every picture (96 dots per inch), so
// that a width measured before the picture exists matches the text drawn later.
const QImage &measuringDevice()
{
    static const QImage device(1, 1, QImage::Format_RGB32);
    return device;
}

// The not-XOR mode undoes itself when repeated: pen 0x0000FF over white 0xFFFFFF gives 0x0000FF,
// and the same pen again gives 0xFFFFFF. The mask keeps the inversion off the alpha byte, which is
// set opaque.
inline void putPixel(QRgb &p, QRgb pen, bool notXor)
{
    p = notXor ? (~(pen ^ p) & 0x00FFFFFFu) | 0xFF000000u : pen;
}

} // namespace

QRgb ToQRgb(TColor color)
{
    return qRgb(RedOf(color), GreenOf(color), BlueOf(color));
}

TColor FromQRgb(QRgb rgb)
{
    return RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

TFont TFont::Make(const QString &family, int pixelHeight, bool bold, bool italic, TColor color)
{
    TFont f;
    f.Font = QFont(family);
    f.Font.setPixelSize(pixelHeight);
    f.Font.setBold(bold);
    f.Font.setItalic(italic);
    f.Color = color;
    return f;
}

// Make sets a pixel size, for which Qt reports no positive point size, so the size is converted at
// 96 dots per inch: 16 pixels give 12 points.
double TFont::PointSize() const
{
    if (Font.pointSizeF() > 0)
        return Font.pointSizeF();
    return Font.pixelSize() * 72.0 / 96.0;
}

TCanvas::TCanvas(QImage *image)
    : m_image(image)
{
}

TCanvas::~TCanvas()
{
    flushPath();
}

void TCanvas::SetImage(QImage *image)
{
    // This has to precede the assignments: the pending path belongs to the target that is still
    // set.
    flushPath();
    m_painter = nullptr;
    m_image = image;
}

void TCanvas::SetPainter(QPainter *painter)
{
    flushPath();
    m_image = nullptr;
    m_painter = painter;
}

void TCanvas::SetFont(const TFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    // The metrics belong to the old font; metrics() builds new ones at the next measurement, so
    // setting an equal font keeps the cached ones.
    m_metrics.reset();
}

const QFontMetrics &TCanvas::metrics() const
{
    if (!m_metrics)
        m_metrics = std::make_unique<QFontMetrics>(m_font.Font, &measuringDevice());
    return *m_metrics;
}

void TCanvas::MoveTo(int x, int y)
{
    m_penPos = QPoint(x, y);
}

// Draws from the pen position up to but not including (x, y), so joined lines don't paint their
// common point twice. From (0, 0) to (4, 2) the pixels are (0, 0), (1, 1), (2, 1) and (3, 2). The
// pen position moves even when nothing is drawn.
void TCanvas::LineTo(int x, int y)
{
    const QPoint from = std::exchange(m_penPos, QPoint(x, y));
    if (m_painter) {
        vectorLineTo(from, m_penPos);
        return;
    }
    if (!m_image || m_image->isNull())
        return;
    // Coordinates far beyond any picture are pulled in so that the step arithmetic below
    // stays inside 64 bits; such lines are off the picture anyway.
    constexpr int far = 1 << 28;
    const QPoint a(std::clamp(from.x(), -far, far), std::clamp(from.y(), -far, far));
    const QPoint b(std::clamp(x, -far, far), std::clamp(y, -far, far));
    const long long dx = (long long)b.x() - a.x();
    const long long dy = (long long)b.y() - a.y();
    const long long adx = std::llabs(dx), ady = std::llabs(dy);
    const long long n = std::max(adx, ady);
    if (n == 0)
        return;
    // Pixels are addressed as QRgb, so the image must have a format of 32 bits per pixel; the
    // stride is counted in pixels, not bytes.
    auto *bits = reinterpret_cast<QRgb *>(m_image->bits());
    const qsizetype stride = m_image->bytesPerLine() / qsizetype(sizeof(QRgb));
    const QRgb pen = ToQRgb(Pen.Color);
    const bool xMajor = adx >= ady;
    const long long minorDelta = xMajor ? dy : dx;
    const long long aMinor = std::llabs(minorDelta);
    const int sMajor = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int sMinor = minorDelta > 0 ? 1 : -1;
    // Dotted pens are cosmetic: wider pens draw solid, as on the classic platform.
    const bool dotted = Pen.Style == psDot && Pen.Width <= 1;
    // Only the steps whose major coordinate can touch the picture are visited, so a line
    // running far off the picture costs no more than its visible part.
    const long long w = std::max(1, Pen.Width);
    const long long extent = xMajor ? m_image->width() : m_image->height();
    const long long start = xMajor ? a.x() : a.y();
    long long iLo = 0, iHi = n - 1;
    // The margin of w keeps steps just outside the picture. With start -1000, extent 100 and w 1,
    // a rightward line visits steps 999 to 1101 at most; the other branch solves the same bounds
    // for a falling coordinate.
    if (sMajor > 0) {
        iLo = std::max(iLo, -w - start);
        iHi = std::min(iHi, extent + w - start);
    } else {
        iLo = std::max(iLo, start - extent - w);
        iHi = std::min(iHi, start + w);
    }
    if (iLo > iHi)
        return;
    const int width = m_image->width(), height = m_image->height();
    // An odd width is centred on the line and an even one has its extra pixel on the lower side:
    // width 3 covers offsets -1 to 1, width 2 covers -1 and 0.
    const int from0 = -int(w / 2);
    const int to0 = from0 + int(w);
    // The minor coordinate of step i is round(i * aMinor / n), kept as a quotient and a
    // remainder so that no division is needed along the line.
    const long long twoN = 2 * n;
    // Seeding at iLo gives the same pixels as walking from step 0, so clipping doesn't change the
    // line's shape. Adding n before dividing by 2n does the rounding.
    long long num = 2 * iLo * aMinor + n;
    long long minor = num / twoN;
    long long rem = num % twoN;
    const bool notXor = Pen.Mode == pmNotXor;
    for (long long i = iLo; i <= iHi; ++i) {
        // Parity counts from the line's start, not from the first visible step, so the dots stay
        // put when the line is clipped.
        if (!(dotted && (i & 1))) {
            const long long major = i * sMajor;
            const long long px = a.x() + (xMajor ? major : minor * sMinor);
            const long long py = a.y() + (xMajor ? minor * sMinor : major);
            // A run of Width pixels across the major direction: the runs of one line never
            // overlap, which keeps the not-XOR mode reversible.
            if (xMajor && px >= 0 && px < width) {
                const int y0 = int(std::max<long long>(py + from0, 0));
                const int y1 = int(std::min<long long>(py + to0, height));
                for (int yy = y0; yy < y1; ++yy)
                    putPixel(bits[yy * stride + px], pen, notXor);
            } else if (!xMajor && py >= 0 && py < height) {
                const int x0 = int(std::max<long long>(px + from0, 0));
                const int x1 = int(std::min<long long>(px + to0, width));
                QRgb *row = bits + py * stride;
                for (int xx = x0; xx < x1; ++xx)
                    putPixel(row[xx], pen, notXor);
            }
        }
        rem += 2 * aMinor;
        // One subtraction is enough, since aMinor never exceeds n and the remainder therefore
        // grows by at most twoN.
        if (rem >= twoN) {
            rem -= twoN;
            ++minor;
        }
    }
}

// Corners may come in any order. The right column x2 and the bottom row y2 are excluded, so a box
// with equal sides on either axis paints nothing.
void TCanvas::FillRect(int x1, int y1, int x2, int y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (m_painter) {
        flushPath();
        if (x1 < x2 && y1 < y2)
            m_painter->fillRect(QRectF(x1, y1, double(x2) - x1, double(y2) - y1),
                                QColor(ToQRgb(Brush.Color)));
        return;
    }
    if (!m_image || m_image->isNull())
        return;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, m_image->width());
    y2 = std::min(y2, m_image->height());
    if (x1 >= x2 || y1 >= y2)
        return;
    const QRgb c = ToQRgb(Brush.Color);
    for (int y = y1; y < y2; ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_image->scanLine(y));
        std::fill(line + x1, line + x2, c);
    }
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x1 == x2 || y1 == y2)
        return;
    // The fill goes first, since it covers the pixels of the outline too.
    FillRect(x1, y1, x2, y2);
    const QPoint saved = m_penPos;
    MoveTo(x1, y1);
    // The outline runs inside the excluded edges. Each side omits its end pixel and the next
    // begins there, so with a one-pixel pen a box at least two pixels each way has each corner
    // painted once, as the not-XOR mode needs.
    LineTo(x2 - 1, y1);
    LineTo(x2 - 1, y2 - 1);
    LineTo(x1, y2 - 1);
    LineTo(x1, y1);
    m_penPos = saved;
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    if (m_painter) {
        vectorEllipse(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                            QPoint(std::max(x1, x2), std::max(y1, y2))));
        return;
    }
    if (!m_image || m_image->isNull())
        return;
    QPainter p(m_image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The mode applies to the whole ellipse, its brush fill included.
    if (Pen.Mode == pmNotXor)
        p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    QPen pen{QColor(ToQRgb(Pen.Color))};
    pen.setWidth(std::max(1, Pen.Width));
    pen.setStyle(Pen.Style == psDot && Pen.Width <= 1 ? Qt::DotLine : Qt::SolidLine);
    p.setPen(pen);
    p.setBrush(QColor(ToQRgb(Brush.Color)));
    // Qt's outline of a QRect reaches one pixel past its right and bottom edges, hence the second
    // reduction: from 0 to 10 the rectangle is 9 wide and the outline ends at pixel 9, as in
    // Rectangle.
    p.drawEllipse(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                        QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1))
                      .adjusted(0, 0, -1, -1));
}

TColor TCanvas::Pixel(int x, int y) const
{
    // Black also stands for no answer: a point off the picture, or a canvas that draws on a
    // painter.
    if (!m_image || x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height())
        return clBlack;
    return FromQRgb(m_image->pixel(x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color)
{
    if (m_painter) {
        flushPath();
        m_painter->fillRect(QRectF(x, y, 1, 1), QColor(ToQRgb(color)));
        return;
    }
    // A null image has zero width and height, so the range test rejects it as well.
    if (!m_image || x < 0 || y < 0 || x >= m_image->width() || y >= m_image->height())
        return;
    reinterpret_cast<QRgb *>(m_image->scanLine(y))[x] = ToQRgb(color);
}

int TCanvas::TextWidth(const QString &text) const
{
    return metrics().horizontalAdvance(text);
}

// The height is the font's line height, the same for any text, empty included.
int TCanvas::TextHeight(const QString &text) const
{
    Q_UNUSED(text);
    return metrics().height();
}

// The point (x, y) is the top left of the text cell, while Qt places text by its baseline, hence
// the added ascent. With TextCells the cell is first filled with the brush colour, which has to
// happen before the glyphs are drawn.
void TCanvas::TextOut(int x, int y, const QString &text)
{
    if (m_painter) {
        if (TextCells)
            FillRect(x, y, x + TextWidth(text), y + TextHeight(text));
        vectorText(x, y + metrics().ascent(), text);
        return;
    }
    if (!m_image || m_image->isNull())
        return;
    if (TextCells)
        FillRect(x, y, x + TextWidth(text), y + TextHeight(text));
    QPainter p(m_image);
    p.setFont(m_font.Font);
    p.setPen(QColor(ToQRgb(m_font.Color)));
    p.drawText(x, y + metrics().ascent(), text);
}

void TCanvas::Draw(int x, int y, const QImage &bitmap)
{
    if (m_painter) {
        // Lines drawn earlier must reach the painter before the picture, or they would end up on
        // top of it.
        flushPath();
        if (!bitmap.isNull())
            m_painter->drawImage(QPointF(x, y), bitmap);
        return;
    }
    if (!m_image || m_image->isNull() || bitmap.isNull())
        return;
    QPainter p(m_image);
    p.drawImage(x, y, bitmap);
}
