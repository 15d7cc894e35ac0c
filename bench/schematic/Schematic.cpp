/*
 * Draws the block diagram of the bench with QPainter: ten generators feed a summing box, then an
 * amplifier, and from a junction behind it the signal branches to the oscilloscope, the ИПВ meter
 * and the chain that squares, filters and takes the root. Places come from the panel's design
 * rectangles, shifted into picture pixels by inPicture, and from row constants chosen to match
 * them. The small helpers set their own pen and leave the brush empty, and the part painters rely
 * on that. The indicator windows stay blank for the readings.
 */
#include "Schematic.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Design rectangles within the panel, Image1 … Image16.
constexpr std::array<QRect, SchematicImageCount> ImageRects {{
    {1, 2, 768, 275},
    {19, 26, 58, 58},
    {81, 24, 59, 60},
    {143, 24, 59, 59},
    {205, 24, 59, 60},
    {267, 24, 59, 59},
    {18, 192, 59, 59},
    {81, 192, 58, 59},
    {143, 192, 59, 59},
    {206, 192, 58, 59},
    {268, 191, 59, 59},
    {337, 112, 39, 49},
    {400, 104, 174, 65},
    {584, 24, 169, 63},
    {584, 107, 169, 63},
    {584, 188, 169, 63},
}};

// The picture starts at Image1's place in the panel; the layout below is in picture pixels.
constexpr QPoint PictureOrigin(1, 2);

// Every panel rectangle must pass through here before drawing: Image13 at (400, 104) lands at
// (399, 102) in the picture.
QRect inPicture(const QRect &panelRect)
{
    return panelRect.translated(-PictureOrigin);
}

// Rows of the diagram: the signal path and the centres of the generator rows.
constexpr double SignalY = 134;
constexpr double TopRowY = 52;
constexpr double BottomRowY = 219;
constexpr double RmsChainY = 218;
constexpr double OscilloscopeY = 54;
// The point behind the amplifier where the three branches part. It must stay left of the
// instrument boxes by more than an arrowhead, or arrow draws nothing.
constexpr double JunctionX = 386;

// Columns 0 … 4 give 47, 109, 171, 233 and 295, within half a pixel of the centres of Image2 …
// Image6 in the picture.
constexpr double GeneratorCentreX(int column)
{
    return 47 + 62 * column;
}
constexpr double GeneratorHalf = 25;

const QColor Ink(0x1a, 0x1a, 0x1a);
const QColor DisplayFrame(0x80, 0x80, 0x80);

// Flat caps end a line exactly at its coordinate, and the mitre join keeps corners square; the
// places where wires turn count on both.
QPen linePen()
{
    QPen pen(Ink, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The size is in pixels, not points, so the text scales with the drawing and does not depend on
// the resolution of the device. Without hinting the letters keep their proportions at any scale.
QFont sansFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont serifFont(int pixels, bool bold, bool italic)
{
    QFont font(QStringLiteral("Liberation Serif"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A line ending in a filled arrowhead at `to`.
void arrow(QPainter &p, QPointF from, QPointF to)
{
    constexpr double length = 9;
    constexpr double halfWidth = 4;
    const QPointF d = to - from;
    const double norm = std::hypot(d.x(), d.y());
    // Too short for a head: nothing is drawn, which also avoids dividing by zero when both points
    // coincide.
    if (norm <= length)
        return;
    const QPointF u = d / norm;
    const QPointF n(-u.y(), u.x());
    // The shaft stops at the base of the head, so its flat end does not show beside the tip. From
    // (318, 134) to (339, 134) the shaft ends at x = 330 and the head's corners lie at y = 130 and
    // 138.
    const QPointF base = to - u * length;
    p.setPen(linePen());
    p.drawLine(from, base);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawPolygon(QPolygonF {to, base + n * halfWidth, base - n * halfWidth});
    p.setBrush(Qt::NoBrush);
}

// The white filling hides wire ends underneath, so a box is drawn after the arrows that lead to
// it.
void box(QPainter &p, const QRectF &r)
{
    p.setPen(linePen());
    p.setBrush(Qt::white);
    p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}

void text(QPainter &p, const QRectF &r, const QString &s, const QFont &font,
          int flags = Qt::AlignCenter)
{
    p.setPen(Ink);
    p.setFont(font);
    p.drawText(r, flags, s);
}

// One period of a sine across the given rectangle.
void sineGlyph(QPainter &p, const QRectF &r, double periods = 1.0)
{
    QPainterPath path;
    constexpr int steps = 40;
    for (int i = 0; i <= steps; ++i) {
        const double t = double(i) / steps;
        // The sine is subtracted because y grows downwards, so the curve starts by rising.
        const QPointF pt(r.left() + t * r.width(),
                         r.center().y()
                             - 0.5 * r.height() * std::sin(2 * std::numbers::pi * periods * t));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    QPen pen(Ink, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // drawPath fills with the current brush as well, so callers must come here with an empty one,
    // as box leaves it.
    p.drawPath(path);
}

void generator(QPainter &p, int number, double cx, double cy)
{
    const QRectF r(cx - GeneratorHalf, cy - GeneratorHalf, 2 * GeneratorHalf, 2 * GeneratorHalf);
    box(p, r);
    text(p, QRectF(r.left(), r.top() + 3, r.width(), 24), QStringLiteral("Г%1").arg(number),
         serifFont(18, true, true));
    sineGlyph(p, QRectF(r.left() + 11, r.top() + 30, r.width() - 22, 12));
}

void generators(QPainter &p)
{
    for (int column = 0; column < 5; ++column) {
        // The upper row holds Г1 … Г5 and the lower one Г6 … Г10: column 2 has Г3 above Г8, both
        // at x = 171.
        const double cx = GeneratorCentreX(column);
        generator(p, column + 1, cx, TopRowY);
        generator(p, column + 6, cx, BottomRowY);
    }
}

// Spans x from 24 to 318, which leaves 23 pixels beyond the first and the last generator centre.
// The amplifier's arrow starts at its right edge.
QRectF summingBox()
{
    return QRectF(24, SignalY - 20, 294, 40);
}

void summing(QPainter &p)
{
    const QRectF r = summingBox();
    for (int column = 0; column < 5; ++column) {
        const double cx = GeneratorCentreX(column);
        arrow(p, QPointF(cx, TopRowY + GeneratorHalf), QPointF(cx, r.top()));
        arrow(p, QPointF(cx, BottomRowY - GeneratorHalf), QPointF(cx, r.bottom()));
    }
    box(p, r);
    text(p, r, QStringLiteral("Σ"), serifFont(30, true, false));
}

void amplifier(QPainter &p)
{
    const QRect spot = inPicture(SchematicImageRect(12));
    const double left = spot.left() + 3;
    const double apex = spot.right() - 1;
    const double halfHeight = 22;
    arrow(p, QPointF(summingBox().right(), SignalY), QPointF(left, SignalY));
    // arrow leaves no pen behind, so the pen is set again for the triangle.
    p.setPen(linePen());
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF {QPointF(left, SignalY - halfHeight),
                             QPointF(left, SignalY + halfHeight), QPointF(apex, SignalY)});
    p.setBrush(Qt::NoBrush);
    const QRectF gainMark(left + 2, SignalY - 10, 18, 20);
    text(p, gainMark, QStringLiteral("К"), serifFont(15, true, true));
    p.setPen(linePen());
    p.drawLine(QPointF(apex, SignalY), QPointF(JunctionX, SignalY));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(QPointF(JunctionX, SignalY), 3.5, 3.5);
    p.setBrush(Qt::NoBrush);
}

// Insets the design rectangle by 4 pixels at the sides and 3 above and below. Image13 becomes x
// 403 … 569, y 105 … 164, centred within half a pixel of SignalY.
QRectF instrumentBox(int imageNumber)
{
    const QRect spot = inPicture(SchematicImageRect(imageNumber));
    return QRectF(spot.left() + 4, spot.top() + 3, spot.width() - 8, spot.height() - 6);
}

void oscilloscope(QPainter &p)
{
    const QRectF r = instrumentBox(14);
    p.setPen(linePen());
    // The last pixel to the right makes the corner part of the polyline, so the mitre join fills
    // it; an arrow starting at the end of a plain vertical line would leave a notch there.
    p.drawPolyline(QPolygonF {QPointF(JunctionX, SignalY), QPointF(JunctionX, OscilloscopeY),
                              QPointF(JunctionX + 1, OscilloscopeY)});
    arrow(p, QPointF(JunctionX, OscilloscopeY), QPointF(r.left(), OscilloscopeY));
    box(p, r);
    // A small screen with a trace on it, then the name.
    const QRectF screen(r.left() + 10, r.top() + 10, 42, r.height() - 20);
    p.setPen(QPen(Ink, 1.2));
    p.drawRoundedRect(screen, 3, 3);
    QPen grid(DisplayFrame, 0.8, Qt::DotLine);
    p.setPen(grid);
    p.drawLine(QPointF(screen.left() + 2, screen.center().y()),
               QPointF(screen.right() - 2, screen.center().y()));
    p.drawLine(QPointF(screen.center().x(), screen.top() + 2),
               QPointF(screen.center().x(), screen.bottom() - 2));
    sineGlyph(p, screen.adjusted(4, 7, -4, -7), 1.5);
    text(p, QRectF(screen.right() + 4, r.top(), r.right() - screen.right() - 8, r.height()),
         QStringLiteral("Осциллограф"), sansFont(15));
}

// The meter: a trace crossing the level window, and its name.
void ipvMeter(QPainter &p)
{
    const QRectF r = instrumentBox(13);
    arrow(p, QPointF(JunctionX, SignalY), QPointF(r.left(), SignalY));
    box(p, r);
    const QRectF sketch(r.left() + 12, r.top() + 10, 56, r.height() - 20);
    p.setPen(QPen(DisplayFrame, 1, Qt::DashLine));
    // The two dashed lines lie 4 pixels either side of the middle and mark the window that the
    // trace passes through.
    const double low = sketch.center().y() - 4;
    const double high = sketch.center().y() + 4;
    p.drawLine(QPointF(sketch.left(), low), QPointF(sketch.right(), low));
    p.drawLine(QPointF(sketch.left(), high), QPointF(sketch.right(), high));
    sineGlyph(p, sketch.adjusted(2, 2, -2, -2), 2.0);
    const QRectF label(sketch.right() + 6, r.top(), r.right() - sketch.right() - 12, r.height());
    text(p, label.adjusted(0, 4, 0, -r.height() / 2 + 6), QStringLiteral("ИПВ"),
         sansFont(22, true));
    text(p, label.adjusted(0, r.height() / 2 - 2, 0, -6), QStringLiteral("w(x)"),
         serifFont(16, false, true));
}

// An indicator: its name on top and the window in which the reading label sits.
void indicator(QPainter &p, int imageNumber, const QRect &labelRect, const QString &title)
{
    const QRectF r = instrumentBox(imageNumber);
    box(p, r);
    // The frame is derived from the label's rectangle, 3 pixels larger on each side, so moving the
    // label moves its window too. For Label2 it is 135 × 26 at (599, 138), and the title gets the
    // 30 pixels above it.
    const QRectF display = QRectF(inPicture(labelRect)).adjusted(-3, -3, 3, 3);
    text(p, QRectF(r.left(), r.top(), r.width(), display.top() - r.top()), title, sansFont(15));
    p.setPen(QPen(DisplayFrame, 1.5));
    p.drawRect(display);
}

void ipvIndicator(QPainter &p)
{
    const QRectF meter = instrumentBox(13);
    const QRectF r = instrumentBox(15);
    arrow(p, QPointF(meter.right(), SignalY), QPointF(r.left(), SignalY));
    indicator(p, 15, SchematicLabel2Rect(), QStringLiteral("Индикатор, мВ⁻¹"));
}

// The low-pass filter symbol: three waves, the upper two struck out.
void lowPassFilter(QPainter &p, const QRectF &r)
{
    box(p, r);
    const double w = r.width() - 20;
    for (int k = 0; k < 3; ++k) {
        const double y = r.top() + 10 + k * 10;
        const QRectF wave(r.left() + 10, y - 3, w, 6);
        sineGlyph(p, wave);
        // Only the lowest wave stays uncrossed, the one that the filter lets through. The rows are
        // 10 pixels apart, which suits the box 40 pixels high that rmsChain passes.
        if (k < 2) {
            p.setPen(QPen(Ink, 1.4));
            p.drawLine(QPointF(wave.center().x() - 4, y + 5),
                       QPointF(wave.center().x() + 4, y - 5));
        }
    }
}

// Squaring, averaging in the filter and taking the root give the root mean square. The three boxes
// have fixed places, with gaps of 14 pixels between them; a gap of 9 or less would make its arrow
// vanish.
void rmsChain(QPainter &p)
{
    const double h = 40;
    const double top = RmsChainY - h / 2;
    const QRectF squarer(400, top, 44, h);
    const QRectF filter(458, top, 52, h);
    const QRectF root(524, top, 44, h);
    const QRectF r = instrumentBox(16);

    p.setPen(linePen());
    p.drawLine(QPointF(JunctionX, SignalY), QPointF(JunctionX, RmsChainY));
    // Starts one pixel left of the junction line, half the pen's width, to fill the corner where
    // the vertical wire ends.
    arrow(p, QPointF(JunctionX - 1, RmsChainY), QPointF(squarer.left(), RmsChainY));
    arrow(p, QPointF(squarer.right(), RmsChainY), QPointF(filter.left(), RmsChainY));
    arrow(p, QPointF(filter.right(), RmsChainY), QPointF(root.left(), RmsChainY));
    arrow(p, QPointF(root.right(), RmsChainY), QPointF(r.left(), RmsChainY));

    box(p, squarer);
    text(p, squarer, QStringLiteral("(·)²"), serifFont(18, false, false));
    lowPassFilter(p, filter);
    box(p, root);
    text(p, root, QStringLiteral("√(·)"), serifFont(18, false, false));
    indicator(p, 16, SchematicLabel1Rect(), QStringLiteral("Индикатор, мВ"));
}

} // namespace

// Numbers count from 1, as in Image1; a number outside the table gives a null rectangle instead of
// reading past the array.
QRect SchematicImageRect(int imageNumber)
{
    if (imageNumber < 1 || imageNumber > SchematicImageCount)
        return {};
    return ImageRects[static_cast<std::size_t>(imageNumber - 1)];
}

// In panel coordinates, like SchematicImageRect. This label lies in the lower indicator, Image16,
// at the end of the root mean square chain; Label2 lies in Image15 above it.
QRect SchematicLabel1Rect()
{
    return QRect(603, 223, 129, 20);
}

QRect SchematicLabel2Rect()
{
    return QRect(603, 143, 129, 20);
}

// Works in picture coordinates and paints no background, so the caller provides one. Save and
// restore keep the caller's pen, brush, font and hints unchanged.
void PaintSchematic(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    generators(painter);
    summing(painter);
    amplifier(painter);
    oscilloscope(painter);
    ipvMeter(painter);
    ipvIndicator(painter);
    rmsChain(painter);
    painter.restore();
}

QImage DrawSchematic()
{
    QImage picture(SchematicPictureSize, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it must be filled before anything is painted.
    picture.fill(Qt::white);
    QPainter painter(&picture);
    PaintSchematic(painter);
    return picture;
}
