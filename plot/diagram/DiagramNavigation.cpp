// Moving through TDiagram with the mouse: the wheel's zoom and scroll, the right button's drag,
// the fit to the series; the requests of a fast wheel or drag are applied once per redraw.
// The feeler's removal when the pointer leaves.
#include "Diagram.h"

#include "Navigation.h"

#include <QMetaObject>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

void TDiagram::drawOnce(const std::function<void()> &change)
{
    ++m_redrawHeld;
    try {
        change();
    } catch (...) {
        --m_redrawHeld;
        m_redrawWanted = false;
        ShowDiagram();
        throw;
    }
    if (--m_redrawHeld == 0 && m_redrawWanted) {
        m_redrawWanted = false;
        ShowDiagram();
    }
}

void TDiagram::FitToSeries()
{
    m_navigationPosted = false;
    drawOnce([this] {
        AutoRangeX();
        AutoRangeY();
    });
}

void TDiagram::requestView(const TNavigationTarget &target)
{
    m_navigationTarget = target;
    if (m_navigationPosted)
        return;
    m_navigationPosted = true;
    QMetaObject::invokeMethod(
        this, [this] { FlushNavigation(); }, Qt::QueuedConnection);
}

void TDiagram::FlushNavigation()
{
    if (!m_navigationPosted)
        return;
    m_navigationPosted = false;
    // A stepper or a command moved the view after the request was made: the request is stale.
    if (currentView() != m_navigationBase)
        return;
    const TNavigationTarget t = m_navigationTarget;
    drawOnce([this, &t] {
        if (t.xlo != Xmin || t.xhi != Xmax)
            SetRangeX(t.xlo, t.xhi);
        if (t.ylo != Ymin || t.yhi != Ymax)
            SetRangeY(t.ylo, t.yhi);
    });
}

void TDiagram::WheelAt(int X, int Y, double angle, Qt::KeyboardModifiers keys)
{
    if (angle == 0.0)
        return;
    if (!m_navigationPosted)
        m_navigationBase = currentView();
    TNavigationTarget t = m_navigationPosted ? m_navigationTarget : m_navigationBase;
    const TRange x {t.xlo, t.xhi}, y {t.ylo, t.yhi};
    const TRange limitsX {LimitXmin, LimitXmax}, limitsY {LimitYmin, LimitYmax};
    TRange r;
    if (keys & Qt::ShiftModifier) {
        r = ShiftRange(x, -angle / WheelNotch * WheelScrollShare * x.Span(), limitsX);
        t.xlo = r.lo;
        t.xhi = r.hi;
    } else if (keys & Qt::ControlModifier) {
        // The value under the pointer in the view asked for so far; beside the net, its edge.
        const double share = h_out > 0 ? std::clamp(double(Y - y0_out) / h_out, 0.0, 1.0) : 0.5;
        const double anchor = y.hi - share * y.Span();
        r = ZoomRange(y, anchor, WheelFactor(angle), limitsY, MinSpan);
        t.ylo = r.lo;
        t.yhi = r.hi;
    } else {
        const double share = w_out > 0 ? std::clamp(double(X - x0_out) / w_out, 0.0, 1.0) : 0.5;
        const double anchor = x.lo + share * x.Span();
        r = ZoomRange(x, anchor, WheelFactor(angle), limitsX, MinSpan);
        t.xlo = r.lo;
        t.xhi = r.hi;
    }
    requestView(t);
}

void TDiagram::BeginDrag(int X, int Y)
{
    FlushNavigation();
    m_dragging = true;
    m_dragX = X;
    m_dragY = Y;
    m_dragStart = currentView();
}

void TDiagram::DragTo(int X, int Y)
{
    if (!m_dragging)
        return;
    if (!m_navigationPosted)
        m_navigationBase = currentView();
    const TNavigationTarget &s = m_dragStart;
    // The picture follows the pointer: a drag to the right shows smaller values.
    const double dx = w_out > 0 ? -(X - m_dragX) * (s.xhi - s.xlo) / w_out : 0.0;
    const double dy = h_out > 0 ? (Y - m_dragY) * (s.yhi - s.ylo) / h_out : 0.0;
    const TRange x = ShiftRange({s.xlo, s.xhi}, dx, {LimitXmin, LimitXmax});
    const TRange y = ShiftRange({s.ylo, s.yhi}, dy, {LimitYmin, LimitYmax});
    requestView({x.lo, x.hi, y.lo, y.hi});
}

void TDiagram::EndDrag()
{
    if (!m_dragging)
        return;
    m_dragging = false;
    FlushNavigation();
}

void TDiagram::HideFeeler()
{
    if (FeelerDrawn) {
        drawFeeler(FeelerX, FeelerY);
        FeelerDrawn = false;
    }
}

void TDiagram::wheelEvent(QWheelEvent *event)
{
    const QPoint p = event->position().toPoint();
    const QPoint delta = event->angleDelta();
    Qt::KeyboardModifiers keys = event->modifiers();
    double angle = delta.y();
    // A sideways wheel (or a touchpad's sideways stroke) scrolls.
    if (delta.y() == 0 && delta.x() != 0) {
        angle = delta.x();
        keys |= Qt::ShiftModifier;
    }
    WheelAt(p.x(), p.y(), angle, keys);
    // Taken here: the scroll box around the plot would scroll otherwise.
    event->accept();
}

void TDiagram::mouseDoubleClickEvent(QMouseEvent *event)
{
    QWidget::mouseDoubleClickEvent(event);
    const QPoint p = event->position().toPoint();
    const bool inside
        = xb_net < p.x() && p.x() < Get_xe_net() && yb_net < p.y() && p.y() < Get_ye_net();
    if (event->button() == Qt::LeftButton && inside && OnDoubleClick)
        OnDoubleClick(this);
}

void TDiagram::leaveEvent(QEvent *event)
{
    HideFeeler();
    QWidget::leaveEvent(event);
    if (OnMouseLeave)
        OnMouseLeave(this);
}
