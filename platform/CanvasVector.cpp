// The vector path of TCanvas: the same calls as over a QImage, drawn through a QPainter so that
// a picture keeps its lines and text in SVG and PDF files and at any resolution.
#include "Canvas.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cstdlib>

namespace {

QPen vectorPen(const TPen &pen)
{
    QPen p {QColor(ToQRgb(pen.Color))};
    p.setWidthF(std::max(1, pen.Width));
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::RoundJoin);
    // Dotted pens are cosmetic, as over a QImage: one pixel on, one off.
    if (pen.Style == psDot && pen.Width <= 1)
        p.setDashPattern({1.0, 1.0});
    return p;
}

// A line of an odd width is centred on the middle of its pixels, one of an even width on
// their edge: the run of Width pixels across it starts Width / 2 before the line's own pixel.
double acrossOffset(const TPen &pen)
{
    return std::max(1, pen.Width) % 2 ? 0.5 : 0.0;
}

} // namespace

void TCanvas::vectorLineTo(QPoint from, QPoint to)
{
    // A line of no length draws nothing, as over a QImage.
    if (from == to)
        return;
    if (!m_path.empty() && m_path.back() == from && Pen == m_pathPen) {
        m_path.push_back(to);
        return;
    }
    flushPath();
    m_pathPen = Pen;
    m_path = {from, to};
}

void TCanvas::flushPath()
{
    if (!m_painter || m_path.size() < 2) {
        m_path.clear();
        return;
    }
    if (m_path.size() == 2) {
        vectorSegment(m_path[0], m_path[1], m_pathPen);
        m_path.clear();
        return;
    }
    const double c = acrossOffset(m_pathPen);
    QPolygonF polygon;
    polygon.reserve(qsizetype(m_path.size()));
    for (const QPoint &p : m_path)
        polygon << QPointF(p.x() + c, p.y() + c);
    QPen pen = vectorPen(m_pathPen);
    m_painter->setBrush(Qt::NoBrush);
    if (m_path.front() == m_path.back() && m_path.size() >= 4) {
        pen.setJoinStyle(Qt::MiterJoin);
        m_painter->setPen(pen);
        polygon.removeLast();
        m_painter->drawPolygon(polygon);
    } else {
        m_painter->setPen(pen);
        m_painter->drawPolyline(polygon);
    }
    m_path.clear();
}

// One line covers the same pixels as over a QImage: from the first pixel to the one before
// the end, each step's pixel a unit long along the line's major direction.
void TCanvas::vectorSegment(QPoint from, QPoint to, const TPen &pen)
{
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    const int n = std::max(std::abs(dx), std::abs(dy));
    if (n == 0)
        return;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const double c = acrossOffset(pen);
    const QPointF offset = xMajor ? QPointF(0.5, c) : QPointF(c, 0.5);
    const QPointF halfStep(0.5 * dx / n, 0.5 * dy / n);
    m_painter->setPen(vectorPen(pen));
    m_painter->drawLine(QPointF(from) + offset - halfStep, QPointF(to) + offset - halfStep);
}

void TCanvas::vectorEllipse(const QRect &box)
{
    flushPath();
    QPen pen = vectorPen(Pen);
    pen.setCapStyle(Qt::SquareCap);
    m_painter->setPen(pen);
    m_painter->setBrush(QColor(ToQRgb(Brush.Color)));
    // The same box as the raster ellipse: right and bottom exclusive, one pixel in.
    m_painter->drawEllipse(
        QRectF(box.left() + 0.5, box.top() + 0.5, box.width() - 2.0, box.height() - 2.0));
    m_painter->setBrush(Qt::NoBrush);
}

void TCanvas::PolylineF(const std::vector<QPointF> &points, const TVectorPen &pen)
{
    if (!m_painter || points.size() < 2)
        return;
    flushPath();
    QPen p {QColor(ToQRgb(pen.Color))};
    p.setWidthF(pen.Width > 0.0 ? pen.Width : 1.0);
    p.setCapStyle(Qt::FlatCap);
    p.setJoinStyle(Qt::RoundJoin);
    if (!pen.Dashes.empty())
        p.setDashPattern(QList<qreal>(pen.Dashes.begin(), pen.Dashes.end()));
    m_painter->setPen(p);
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawPolyline(points.data(), int(points.size()));
}

void TCanvas::TextOutF(double x, double y, const QString &text)
{
    if (!m_painter)
        return;
    flushPath();
    if (TextCells)
        m_painter->fillRect(QRectF(x, y, TextWidth(text), TextHeight(text)),
                            QColor(ToQRgb(Brush.Color)));
    vectorText(x, y + metrics().ascent(), text);
}

void TCanvas::vectorText(double x, double baseline, const QString &text)
{
    // The layout measured the text at 96 dots per inch; a font given in points is sized for
    // that resolution whatever the device's, so the text fills the cell that was measured.
    QFont font = m_font.Font;
    const int dpi = m_painter->device() ? m_painter->device()->logicalDpiY() : 96;
    if (font.pixelSize() <= 0 && font.pointSizeF() > 0 && dpi > 0)
        font.setPointSizeF(font.pointSizeF() * 96.0 / dpi);
    m_painter->setFont(font);
    m_painter->setPen(QColor(ToQRgb(m_font.Color)));
    m_painter->drawText(QPointF(x, baseline), text);
}
