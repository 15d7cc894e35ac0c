/*
 * Draws a square electrical switch symbol into an off-screen image and flips it on a left click
 * when ClickSwitch allows. The property setters store a value and call DrawSwitch, which squares
 * the widget, prepares a new image with its brush and pen, and picks one of four orientation
 * methods. Those methods only compute a TSymbolPlan of points in widget coordinates; drawSymbol
 * turns the plan into circles and lines. paintEvent just copies the finished image, so a changed
 * field shows only after another DrawSwitch.
 */
#include "SwitchImage.h"

#include "Messages.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>

#include <cstdlib>

namespace {

Qt::BrushStyle toQtBrushStyle(TSwitchImage::TBrushStyle style)
{
    switch (style) {
    case TSwitchImage::bsSolid:
        return Qt::SolidPattern;
    case TSwitchImage::bsClear:
        return Qt::NoBrush;
    case TSwitchImage::bsHorizontal:
        return Qt::HorPattern;
    case TSwitchImage::bsVertical:
        return Qt::VerPattern;
    case TSwitchImage::bsFDiagonal:
        return Qt::FDiagPattern;
    case TSwitchImage::bsBDiagonal:
        return Qt::BDiagPattern;
    case TSwitchImage::bsCross:
        return Qt::CrossPattern;
    case TSwitchImage::bsDiagCross:
        return Qt::DiagCrossPattern;
    }
    // A value that matches no case draws solid.
    return Qt::SolidPattern;
}

Qt::PenStyle toQtPenStyle(TSwitchImage::TPenStyle style)
{
    switch (style) {
    case TSwitchImage::psSolid:
    // Qt has no inside-frame pen, so this style becomes a plain solid line and is not moved
    // inward.
    case TSwitchImage::psInsideFrame:
        return Qt::SolidLine;
    case TSwitchImage::psDash:
        return Qt::DashLine;
    case TSwitchImage::psDot:
        return Qt::DotLine;
    case TSwitchImage::psDashDot:
        return Qt::DashDotLine;
    case TSwitchImage::psDashDotDot:
        return Qt::DashDotDotLine;
    case TSwitchImage::psClear:
        return Qt::NoPen;
    }
    return Qt::SolidLine;
}

} // namespace

TSwitchImage::TSwitchImage(QWidget *parent)
    : QWidget(parent)
{
    // The size comes first because DrawSwitch takes the picture's dimensions from the widget.
    resize(50, 50);
    DrawSwitch();
}

QColor TSwitchImage::ToQColor(TColor color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

void TSwitchImage::SetChanel(CHANELS value)
{
    FChanel = value;
    DrawSwitch();
}

void TSwitchImage::SetSwitchType(SWITCH_TYPE value)
{
    FSwitchType = value;
    DrawSwitch();
}

void TSwitchImage::SetOrientation(ORIENTATION value)
{
    FOrientation = value;
    DrawSwitch();
}

void TSwitchImage::SetBrushColor(TColor value)
{
    FBrushColor = value;
    DrawSwitch();
}

void TSwitchImage::SetBrushStyle(TBrushStyle value)
{
    FBrushStyle = value;
    DrawSwitch();
}

void TSwitchImage::SetPenStyle(TPenStyle value)
{
    FPenStyle = value;
    DrawSwitch();
}

void TSwitchImage::SetPenColor(TColor value)
{
    FPenColor = value;
    DrawSwitch();
}

void TSwitchImage::SetWidthLine(quint16 value)
{
    // Zero is stored as 1, the thinnest line that SwitchPenIni and drawSegment tell apart.
    FWidthLine = value == 0 ? 1 : value;
    DrawSwitch();
}

void TSwitchImage::ReSwitch()
{
    // Any channel other than swChanel0 flips back to swChanel0; going through SetChanel also
    // redraws the symbol.
    SetChanel(FChanel == swChanel0 ? swChanel1 : swChanel0);
}

void TSwitchImage::Click()
{
    // OnClick runs before the flip and still sees the old channel, while receivers of clicked()
    // see the new one. If OnClick itself sets the channel, ReSwitch flips from that value.
    if (OnClick)
        OnClick(this);
    if (ClickSwitch == swEnable)
        ReSwitch();
    emit clicked();
}

void TSwitchImage::DrawSwitch()
{
    // Must precede the orientation methods: it replaces the picture and resets the brush and pen
    // they draw with.
    CanvaSizeSwitch();
    switch (FOrientation) {
    case swLeft:
        DrawLeftSwitch();
        break;
    case swRight:
        DrawRightSwitch();
        break;
    case swUP:
        DrawUpSwitch();
        break;
    case swDown:
        DrawDownSwitch();
        break;
    }
    update();
}

QImage TSwitchImage::NewBitmap(int width, int height) const
{
    // A fresh bitmap is white, as the platform's; a clear brush leaves it so.
    QImage bitmap(width, height, QImage::Format_RGB32);
    // QImage is null when its memory cannot be had or a side is zero; the caller tests for that.
    if (!bitmap.isNull())
        bitmap.fill(Qt::white);
    return bitmap;
}

void TSwitchImage::CanvaSizeSwitch()
{
    int w = width();
    int h = height();
    // The longer side wins: 60x40 and 40x60 both become 60x60.
    if (w > h)
        h = w;
    if (h > w)
        w = h;
    resize(w, h);

    // The size is read again because resize keeps within the widget's minimum and maximum, so it
    // may differ from w and h.
    QImage bitmap = NewBitmap(width(), height());
    if (bitmap.isNull()) {
        ShowMessage(
            QStringLiteral("TSwitchImage::CanvaSizeSwitch: отказано в динамической памяти"));
        return;
    }
    m_picture = std::move(bitmap);
    // The brush has to be ready before CanvasClearSwitch, which fills the background with it.
    SwitchBrushIni();
    SwitchPenIni();
    CanvasClearSwitch();
}

void TSwitchImage::SwitchBrushIni()
{
    m_brush = QBrush(ToQColor(FBrushColor), toQtBrushStyle(FBrushStyle));
}

void TSwitchImage::SwitchPenIni()
{
    m_pen = QPen(ToQColor(FPenColor));
    m_pen.setStyle(toQtPenStyle(FPenStyle));
    m_pen.setWidth(FWidthLine);
    // A one-pixel line leaves out its last pixel as on the platform; wider ones end round.
    m_pen.setCapStyle(FWidthLine <= 1 ? Qt::FlatCap : Qt::RoundCap);
    m_pen.setJoinStyle(FWidthLine <= 1 ? Qt::MiterJoin : Qt::RoundJoin);
}

void TSwitchImage::CanvasClearSwitch()
{
    if (m_picture.isNull())
        return;
    QPainter painter(&m_picture);
    // The right and bottom edges of a filled rectangle are exclusive.
    painter.fillRect(QRect(0, 0, m_picture.width(), m_picture.height()), m_brush);
}

void TSwitchImage::DrawLeftSwitch()
{
    // At 50x50 this gives r = 5, a = b = 12, e = f = 38 and m = 25: contacts at (12,12) and
    // (12,38), pivot at (38,25). Subtracting for e and f keeps both margins equal, where 3 * 50 /
    // 4 would give 37.
    const int w = width();
    const int h = height();
    const int r = w / 9;
    const int a = w / 4;
    const int e = w - a;
    const int b = h / 4;
    const int f = h - b;
    const int m = h / 2;
    TSymbolPlan plan {};
    plan.radius = r;
    plan.contacts[0] = {a, b};
    plan.contacts[1] = {a, f};
    plan.offContact = {a, m};
    plan.pivot = {e, m};
    // The blade overshoots the contact's centre by r / 2 along the switch and r / 3 across it:
    // (10,11) for the contact at (12,12).
    plan.bladeEnd0 = {a - r / 2, b - r / 3};
    plan.bladeEnd1 = {a - r / 2, f + r / 3};
    plan.bladeEnd1Off = {a - r / 2, m};
    plan.leads[0] = {{0, b}, {a, b}};
    plan.leads[1] = {{0, f}, {a, f}};
    plan.offLead = {{a, m}, {0, m}};
    // x = w lies just outside the picture; a thin line leaves out its last pixel and so ends on
    // column w - 1.
    plan.pivotLead = {{e, m}, {w, m}};
    drawSymbol(plan);
}

// Mirrors DrawLeftSwitch left to right; contact 0 stays the upper one.
void TSwitchImage::DrawRightSwitch()
{
    const int w = width();
    const int h = height();
    const int r = w / 9;
    const int a = w / 4;
    const int e = w - a;
    const int b = h / 4;
    const int f = h - b;
    const int m = h / 2;
    TSymbolPlan plan {};
    plan.radius = r;
    plan.contacts[0] = {e, b};
    plan.contacts[1] = {e, f};
    plan.offContact = {e, m};
    plan.pivot = {a, m};
    plan.bladeEnd0 = {e + r / 2, b - r / 3};
    plan.bladeEnd1 = {e + r / 2, f + r / 3};
    plan.bladeEnd1Off = {e + r / 2, m};
    plan.leads[0] = {{w, b}, {e, b}};
    plan.leads[1] = {{w, f}, {e, f}};
    plan.offLead = {{w, m}, {e, m}};
    plan.pivotLead = {{a, m}, {0, m}};
    drawSymbol(plan);
}

// The contacts share the top row and the pivot lies below, so the overshoots swap axes: at 50x50
// the blade for contact 0 ends at (11,10).
void TSwitchImage::DrawUpSwitch()
{
    const int w = width();
    const int h = height();
    const int r = w / 9;
    const int a = w / 4;
    const int e = w - a;
    const int b = h / 4;
    const int f = h - b;
    const int n = w / 2;
    TSymbolPlan plan {};
    plan.radius = r;
    plan.contacts[0] = {a, b};
    plan.contacts[1] = {e, b};
    plan.offContact = {n, b};
    plan.pivot = {n, f};
    plan.bladeEnd0 = {a - r / 3, b - r / 2};
    plan.bladeEnd1 = {e + r / 3, b - r / 2};
    plan.bladeEnd1Off = {n, b - r / 2};
    plan.leads[0] = {{a, 0}, {a, b}};
    plan.leads[1] = {{e, 0}, {e, b}};
    plan.offLead = {{n, 0}, {n, b}};
    plan.pivotLead = {{n, f}, {n, h}};
    drawSymbol(plan);
}

// Mirrors DrawUpSwitch top to bottom; contact 0 stays on the left.
void TSwitchImage::DrawDownSwitch()
{
    const int w = width();
    const int h = height();
    const int r = w / 9;
    const int a = w / 4;
    const int e = w - a;
    const int b = h / 4;
    const int f = h - b;
    const int n = w / 2;
    TSymbolPlan plan {};
    plan.radius = r;
    plan.contacts[0] = {a, f};
    plan.contacts[1] = {e, f};
    plan.offContact = {n, f};
    plan.pivot = {n, b};
    plan.bladeEnd0 = {a - r / 3, f + r / 2};
    plan.bladeEnd1 = {e + r / 3, f + r / 2};
    plan.bladeEnd1Off = {n, f + r / 2};
    plan.leads[0] = {{a, h}, {a, f}};
    plan.leads[1] = {{e, h}, {e, f}};
    plan.offLead = {{n, h}, {n, f}};
    plan.pivotLead = {{n, b}, {n, 0}};
    drawSymbol(plan);
}

void TSwitchImage::drawSymbol(const TSymbolPlan &plan)
{
    if (m_picture.isNull())
        return;
    QPainter painter(&m_picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(m_pen);
    painter.setBrush(m_brush);

    const int w = width();
    const int h = height();
    // The frame's right and bottom edges are exclusive: the outline runs along the last
    // column and row.
    painter.drawRect(QRect(0, 0, w - 1, h - 1));

    if (FSwitchType == swSwitch) {
        drawCircle(painter, plan.contacts[0], plan.radius);
        drawCircle(painter, plan.contacts[1], plan.radius);
    } else {
        drawCircle(painter, plan.offContact, plan.radius);
    }

    // The pivot is a disc in the pen colour. m_brush is borrowed for it, and SwitchBrushIni then
    // restores the background brush.
    m_brush = QBrush(ToQColor(FPenColor), Qt::SolidPattern);
    painter.setBrush(m_brush);
    drawCircle(painter, plan.pivot, plan.radius);
    SwitchBrushIni();
    painter.setBrush(m_brush);

    // With a single contact, channel 0 still uses bladeEnd0, where no contact is drawn, so the
    // switch looks open; channel 1 puts the blade on the middle contact.
    TPoint bladeEnd = plan.bladeEnd0;
    if (FChanel == swChanel1)
        bladeEnd = FSwitchType == swSwitch ? plan.bladeEnd1 : plan.bladeEnd1Off;
    drawSegment(painter, {bladeEnd, plan.pivot});

    if (FSwitchType == swSwitch) {
        drawSegment(painter, plan.leads[0]);
        drawSegment(painter, plan.leads[1]);
    } else {
        drawSegment(painter, plan.offLead);
    }
    drawSegment(painter, plan.pivotLead);
}

void TSwitchImage::drawCircle(QPainter &painter, TPoint centre, int radius) const
{
    // The bounding box (x - r, y - r)-(x + r, y + r), its right and bottom edges exclusive.
    const int side = 2 * radius;
    painter.drawEllipse(QRect(centre.x - radius, centre.y - radius, side - 1, side - 1));
}

void TSwitchImage::drawSegment(QPainter &painter, TSegment segment) const
{
    if (m_pen.style() != Qt::SolidLine || m_pen.width() > 1) {
        painter.drawLine(segment.from.x, segment.from.y, segment.to.x, segment.to.y);
        return;
    }
    // A thin solid line is stepped here rather than by the painter, which leaves out the first
    // or the last pixel depending on the direction; the platform's lines always leave out the
    // last one, and the leads end on the contacts' centres.
    QPolygon pixels;
    int x = segment.from.x;
    int y = segment.from.y;
    const int dx = std::abs(segment.to.x - x);
    const int dy = -std::abs(segment.to.y - y);
    const int sx = x < segment.to.x ? 1 : -1;
    const int sy = y < segment.to.y ? 1 : -1;
    // Integer line stepping, with dy kept negative. From (0,0) to (2,1), error starts at 1 and the
    // pixels are (0,0) and (1,1); the end point is never added. Equal end points add nothing.
    int error = dx + dy;
    while (x != segment.to.x || y != segment.to.y) {
        pixels << QPoint(x, y);
        // Taken once for both tests, so one pass can step in x and y together for a diagonal move.
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    QPen dots = m_pen;
    // A point has no length, and a flat cap adds nothing beyond it; the square cap gives it its
    // pixel.
    dots.setCapStyle(Qt::SquareCap);
    painter.setPen(dots);
    painter.drawPoints(pixels);
    painter.setPen(m_pen);
}

void TSwitchImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_picture);
}

void TSwitchImage::mousePressEvent(QMouseEvent *event)
{
    // Each press overwrites the flag, so pressing another button while the left one is held
    // cancels the click.
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TSwitchImage::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs the left button released inside the widget; dragging out before release
    // cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    // Click comes last, with the press state already cleared, because its handlers may run
    // arbitrary code.
    if (click)
        Click();
}
