/*
 * Draws each picture as vector shapes in units of a 16 by 16 grid. A public function hands its
 * drawing steps to one helper, which replays them on a pixmap per size and returns an icon holding
 * both. Nothing is cached, so a call paints anew. Pixmaps need a QGuiApplication, so the functions
 * can be called only once that object exists.
 */
#include "Glyphs.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <functional>

namespace {

const QColor Outline(0x2b, 0x3a, 0x4f);

// Draws on a 16 × 16 grid, once at 16 and once at 32 pixels for dense screens.
QIcon glyph(const std::function<void(QPainter &)> &draw)
{
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined contents, so it is cleared before drawing.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The factor is 1 at 16 pixels and 2 at 32; it scales pens too, so a 1-unit outline
        // becomes 2 pixels wide.
        p.scale(size / 16.0, size / 16.0);
        draw(p);
        // The painter must let go of the pixmap before the icon takes its copy.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QPen outlinePen(double width = 1.0)
{
    QPen pen(Outline, width);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

} // namespace

QIcon SaveGlyph()
{
    return glyph([](QPainter &p) {
        p.setPen(outlinePen());
        p.setBrush(QColor(0x3d, 0x6f, 0xb6));
        QPainterPath body;
        body.moveTo(1.5, 1.5);
        body.lineTo(12.5, 1.5);
        body.lineTo(14.5, 3.5);
        body.lineTo(14.5, 14.5);
        body.lineTo(1.5, 14.5);
        body.closeSubpath();
        p.drawPath(body);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0xe8, 0xec, 0xf2));
        p.drawRect(QRectF(3.5, 9.5, 9, 5));
        // Without a pen the slot keeps its exact 1.6 by 3 size; an outline would widen it on each
        // side.
        p.setPen(Qt::NoPen);
        p.setBrush(Outline);
        p.drawRect(QRectF(9, 2.5, 1.6, 3));
    });
}

QIcon CopyGlyph()
{
    return glyph([](QPainter &p) {
        p.setPen(outlinePen());
        for (const QPointF at : {QPointF(1.5, 1.5), QPointF(5.5, 5.5)}) {
            // The opaque fill lets the second sheet hide the part of the first that lies beneath
            // it.
            p.setBrush(Qt::white);
            p.drawRect(QRectF(at, QSizeF(9, 9)));
            p.setPen(QPen(QColor(0x7d, 0x8c, 0xa0), 1));
            for (int k = 0; k < 3; ++k)
                p.drawLine(QPointF(at.x() + 2, at.y() + 2.5 + 2 * k),
                           QPointF(at.x() + 7, at.y() + 2.5 + 2 * k));
            // The text lines switched to the grey pen; the next sheet's border needs the outline
            // pen again.
            p.setPen(outlinePen());
        }
    });
}

QIcon RunGlyph()
{
    return glyph([](QPainter &p) {
        p.setPen(QPen(QColor(0x1d, 0x6b, 0x2a), 1));
        p.setBrush(QColor(0x3c, 0xa8, 0x4b));
        p.drawPolygon(QPolygonF {QPointF(3.5, 1.5), QPointF(14, 8), QPointF(3.5, 14.5)});
    });
}

QIcon HistogramGlyph()
{
    return glyph([](QPainter &p) {
        p.setPen(outlinePen());
        p.setBrush(QColor(0xd9, 0x8c, 0x2b));
        const double heights[] = {4, 8, 12, 9, 5};
        // Since y grows downwards, a bar starts at the base minus its height: the tallest, k = 2,
        // at 14.5 - 12 = 2.5.
        for (int k = 0; k < 5; ++k)
            p.drawRect(QRectF(1.5 + 2.6 * k, 14.5 - heights[k], 2.6, heights[k]));
        p.drawLine(QPointF(0.5, 14.5), QPointF(15.5, 14.5));
    });
}

// A decaying cosine over its lag axis: the correlation function.
QIcon CorrelationGlyph()
{
    return glyph([](QPainter &p) {
        p.setPen(outlinePen());
        p.drawLine(QPointF(1.5, 1), QPointF(1.5, 15));
        p.drawLine(QPointF(1, 9.5), QPointF(15.5, 9.5));
        QPainterPath curve;
        curve.moveTo(1.5, 2);
        // At t = 0 the formula gives 9.5 - 7.5 = 2, the starting point; near t = 3.5 the cosine is
        // about -1 and the curve dips to about 13.2. The step 0.5 is exact in binary, so t = 14 is
        // reached.
        for (double t = 0.0; t <= 14.0; t += 0.5)
            curve.lineTo(1.5 + t, 9.5 - 7.5 * std::exp(-t / 5.0) * std::cos(t * 0.9));
        QPen wave(QColor(0x2b, 0x6c, 0xc4), 1.6);
        wave.setCapStyle(Qt::RoundCap);
        p.setPen(wave);
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
    });
}

// A noise floor with one line standing out of it: the spectral density.
QIcon SpectrumGlyph()
{
    return glyph([](QPainter &p) {
        p.setPen(outlinePen());
        p.drawLine(QPointF(1.5, 1), QPointF(1.5, 15));
        p.drawLine(QPointF(1, 14.5), QPointF(15.5, 14.5));
        const double floor[] = {11.5, 12.2, 11.4, 12, 11.6, 12.3, 11.8, 12.1, 11.7, 12.2, 12};
        QPainterPath curve;
        curve.moveTo(2.5, floor[0]);
        for (int k = 1; k < 11; ++k) {
            const double x = 2.5 + 1.2 * k;
            // Point 5, at x = 2.5 + 1.2 * 5 = 8.5, rises to 2.5 in place of its floor value.
            curve.lineTo(x, k == 5 ? 2.5 : floor[k]);
        }
        QPen line(QColor(0xc0, 0x3b, 0x2b), 1.4);
        line.setJoinStyle(Qt::RoundJoin);
        p.setPen(line);
        p.setBrush(Qt::NoBrush);
        p.drawPath(curve);
    });
}

QIcon ScaleGlyph()
{
    return glyph([](QPainter &p) {
        p.setPen(outlinePen(1.6));
        p.setBrush(QColor(0xdf, 0xec, 0xfa));
        p.drawEllipse(QPointF(6.5, 6.5), 5, 5);
        QPen handle(Outline, 3);
        handle.setCapStyle(Qt::RoundCap);
        p.setPen(handle);
        // On the diagonal the rim lies near 6.5 + 5 * 0.707 = 10, so the thick handle from 10.5
        // joins it.
        p.drawLine(QPointF(10.5, 10.5), QPointF(14.5, 14.5));
        p.setPen(outlinePen(1.2));
        p.drawLine(QPointF(4, 6.5), QPointF(9, 6.5));
        p.drawLine(QPointF(6.5, 4), QPointF(6.5, 9));
    });
}

QIcon ExitGlyph()
{
    return glyph([](QPainter &p) {
        p.setPen(outlinePen());
        p.setBrush(QColor(0xe4, 0xe8, 0xee));
        p.drawRect(QRectF(1.5, 1.5, 8, 13));
        p.setBrush(QColor(0x8a, 0x5a, 0x2b));
        // The right edge drops from 1.5 to 3.5 at the top and from 14.5 to 15.5 at the bottom,
        // which makes the leaf look swung open.
        p.drawPolygon(QPolygonF {QPointF(1.5, 1.5), QPointF(6.5, 3.5), QPointF(6.5, 15.5),
                                 QPointF(1.5, 14.5)});
        QPen arrowPen(QColor(0xc0, 0x2b, 0x2b), 1.8);
        arrowPen.setCapStyle(Qt::RoundCap);
        p.setPen(arrowPen);
        p.drawLine(QPointF(8.5, 8), QPointF(14.5, 8));
        p.drawLine(QPointF(12, 5.5), QPointF(14.5, 8));
        p.drawLine(QPointF(12, 10.5), QPointF(14.5, 8));
    });
}
