// The plot window following its own size: the plot and the steppers are laid out for the room
// the scroll box has, at the first showing and again once a resize of the window has settled,
// so that a restored or resized window shows the whole plot, painted once at its new size.
#include "DiagramIncreaseUnit.h"

#include "Diagram.h"

#include <QEvent>
#include <QScrollArea>

namespace {

// A drag of the window's edge resizes it many times; the plot is painted after the last.
constexpr int ResizeSettleMs = 150;

} // namespace

void TDiagramIncrease::createFollowing()
{
    m_resizeSettled.setSingleShot(true);
    m_resizeSettled.setInterval(ResizeSettleMs);
    connect(&m_resizeSettled, &QTimer::timeout, this, [this] {
        if (FirstShow || m_layoutPending || !isVisible())
            return;
        if (ScrollBox1->maximumViewportSize() == m_laidOutFor)
            return;
        LayoutPlot();
        emit PlotLaidOut();
    });
    ScrollBox1->installEventFilter(this);
}

// Only the scroll box's own size counts: its viewport also changes as scroll bars come and go.
void TDiagramIncrease::followResize(QObject *watched, QEvent *event)
{
    if (watched == ScrollBox1 && event->type() == QEvent::Resize && !FirstShow && !m_layoutPending)
        m_resizeSettled.start();
}

void TDiagramIncrease::LayoutPlot()
{
    // The whole room, without the scroll bars that a larger plot of before may have brought.
    const QSize client = ScrollBox1->maximumViewportSize();
    m_laidOutFor = client;
    m_scrollContent->resize(client);
    QRect g(QPoint(0, 0), client);
    g.translate(0, 5);
    g.setHeight(g.height() - (UpDown3->height() + 10));
    g.setWidth(g.width() - (UpDown1->width() + 20));
    g.moveLeft(UpDown1->width() + 5);
    // The redraw of the resize settles the layout and precisions; the one after it paints.
    Diagram1->DeferPainting(true);
    Diagram1->setGeometry(g);
    Diagram1->DeferPainting(false);
    Diagram1->ShowDiagram();

    const int left = Diagram1->x(), top = Diagram1->y();
    UpDown1->move(5, top + Diagram1->Get_yb_net());
    UpDown2->move(5, top + Diagram1->Get_ye_net() - UpDown2->height());
    UpDown3->move(left + Diagram1->Get_xb_net(), top + Diagram1->height());
    UpDown4->move(left + Diagram1->Get_xe_net() - UpDown4->width(), UpDown3->y());
}
