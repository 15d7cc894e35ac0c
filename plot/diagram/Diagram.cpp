// Construction, appearance properties and the widget's own events of TDiagram.
#include "Diagram.h"

#include "Messages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The series report through the program's message boxes unless someone routed them already.
void routeKeeperMessages()
{
    // The static's initialiser runs once per process, when the first plot is built; later plots
    // leave the message sink alone.
    static const bool routed = [] {
        TKeeperMessageSink previous = SetKeeperMessageSink(
            [](const std::string &text) { ShowMessage(QString::fromStdString(text)); });
        // The call above hands back the sink it replaced. One that was already set is put back, so
        // the message box sink stays only where there was none.
        if (previous)
            SetKeeperMessageSink(std::move(previous));
        return true;
    }();
    Q_UNUSED(routed);
}

} // namespace

// The canvas takes the address of m_picture, which the class declares earlier and so constructs
// first; keep that order of members.
TDiagram::TDiagram(QWidget *parent)
    : QWidget(parent)
    , m_canvas(&m_picture)
{
    routeKeeperMessages();
    const TFont platformFont{QApplication::font(), clWindowText};
    FontNameX = FontNameY = FontName = FontNet = platformFont;
    m_base.SetNumber(0);
    m_base.ResetNext();
    // Without tracking, Qt reports moves only while a button is held, and the feeler and
    // OnMouseMove need them all the time.
    setMouseTracking(true);
    // Qt no longer erases the background before a paint event, so paintEvent has to fill the
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ShowDiagram();
}

TDiagram::~TDiagram()
{
    // Only the appended series live on the heap; the base series is a member and goes with the
    // plot.
    DeleteKeeperList();
}

void TDiagram::SetColorBackDiagram(TColor c)
{
    ColorBackDiagram = c;
    ShowDiagram();
}

void TDiagram::SetColorBackNet(TColor c)
{
    ColorBackNet = c;
    ShowDiagram();
}

void TDiagram::SetColorNetLine(TColor c)
{
    ColorNetLine = c;
    ShowDiagram();
}

void TDiagram::SetPenStyleNetLine(TPenStyle s)
{
    PenStyleNetLine = s;
    ShowDiagram();
}

void TDiagram::SetNameY(const QString &name)
{
    NameY = name;
    ShowDiagram();
}

void TDiagram::SetNameX(const QString &name)
{
    NameX = name;
    ShowDiagram();
}

void TDiagram::SetNameDiagram(const QString &name)
{
    NameDiagram = name;
    ShowDiagram();
}

void TDiagram::SetFontNameX(const TFont &font)
{
    FontNameX = font;
    ShowDiagram();
}

void TDiagram::SetFontNameY(const TFont &font)
{
    FontNameY = font;
    ShowDiagram();
}

void TDiagram::SetFontName(const TFont &font)
{
    FontName = font;
    ShowDiagram();
}

void TDiagram::SetFontNet(const TFont &font)
{
    FontNet = font;
    ShowDiagram();
}

void TDiagram::SetBitmapX(const QImage *bitmap)
{
    // A deep copy, so the plot does not depend on the caller's image afterwards.
    BitmapX = bitmap ? bitmap->copy() : QImage();
    ShowDiagram();
}

void TDiagram::SetBitmapY(const QImage *bitmap)
{
    BitmapY = bitmap ? bitmap->copy() : QImage();
    ShowDiagram();
}

void TDiagram::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Shown before its picture may be painted (a window still laying out): the background.
    if (m_picturePending && paintingDeferred()) {
        p.fillRect(rect(), QColor(ToQRgb(PrintMode ? clWhite : ColorBackDiagram)));
        return;
    }
    // The last redraw may have computed only its plan; the picture has to be painted before it is
    // copied to the widget.
    flushPicture();
    p.drawImage(0, 0, m_picture);
}

void TDiagram::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A size the last redraw was already planned for needs no second one.
    if (m_plannedSize != size())
        ShowDiagram();
}

void TDiagram::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    // DragTo only posts a request, so MouseMove below still works with the layout now on display.
    if (m_dragging)
        DragTo(p.x(), p.y());
    MouseMove(TShiftState{event->modifiers(), event->buttons()}, p.x(), p.y());
    QWidget::mouseMoveEvent(event);
}

void TDiagram::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    if (event->button() == Qt::RightButton) {
        const QPoint p = event->position().toPoint();
        BeginDrag(p.x(), p.y());
    }
    QWidget::mousePressEvent(event);
}

void TDiagram::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs both the press and the release on the plot: releasing outside its rectangle
    // cancels it. It is worked out before m_leftPressed is cleared.
    const bool click = event->button() == Qt::LeftButton && m_leftPressed
                       && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_leftPressed = false;
    if (event->button() == Qt::RightButton)
        EndDrag();
    QWidget::mouseReleaseEvent(event);
    // Raised last, when the button and drag state is already settled for the handler.
    if (click && OnClick)
        OnClick(this);
}
