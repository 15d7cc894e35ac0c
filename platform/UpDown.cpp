/*
 * Paints two arrow buttons and turns one mouse press into a run of Click signals. mousePressEvent
 * fixes the arrow and starts the timer, repeat adds the further steps, and release ends the run,
 * whether the button came up or the widget was hidden. m_held ties them together: MouseDown
 * follows its setting and MouseUp its clearing.
 */
#include "UpDown.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QStyleOptionButton>

TUpDown::TUpDown(TUDOrientation orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    setFixedSize(orientation == udVertical ? QSize(16, 41) : QSize(41, 16));
    m_timer.setSingleShot(false);
    connect(&m_timer, &QTimer::timeout, this, &TUpDown::repeat);
}

TUDBtnType TUpDown::ButtonAt(const QPoint &pos) const
{
    // With a height of 41 the split is at 20: rows 0 to 19 are btNext, 20 to 40 btPrev. paintEvent
    // divides the control the same way, and the two must agree.
    if (m_orientation == udVertical)
        return pos.y() < height() / 2 ? btNext : btPrev;
    return pos.x() < width() / 2 ? btPrev : btNext;
}

void TUpDown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool vertical = m_orientation == udVertical;
    const QRect first = vertical ? QRect(0, 0, width(), height() / 2)
                                 : QRect(0, 0, width() / 2, height());
    // The second half takes the odd pixel: 41 splits into 20 and 21.
    const QRect second = vertical ? QRect(0, height() / 2, width(), height() - height() / 2)
                                  : QRect(width() / 2, 0, width() - width() / 2, height());
    // first: up (vertical) or left (horizontal); second: down or right
    const TUDBtnType kinds[2] = {vertical ? btNext : btPrev, vertical ? btPrev : btNext};
    const QRect rects[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = rects[i];
        option.state |= (m_held && m_button == kinds[i]) ? QStyle::State_Sunken
                                                          : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, this);
        const QPoint c = rects[i].center();
        QPolygon arrow;
        if (vertical && i == 0)
            arrow << QPoint(c.x() - 3, c.y() + 2) << QPoint(c.x() + 3, c.y() + 2)
                  << QPoint(c.x(), c.y() - 1);
        else if (vertical)
            arrow << QPoint(c.x() - 3, c.y() - 1) << QPoint(c.x() + 3, c.y() - 1)
                  << QPoint(c.x(), c.y() + 2);
        else if (i == 0)
            arrow << QPoint(c.x() + 2, c.y() - 3) << QPoint(c.x() + 2, c.y() + 3)
                  << QPoint(c.x() - 1, c.y());
        else
            arrow << QPoint(c.x() - 1, c.y() - 3) << QPoint(c.x() - 1, c.y() + 3)
                  << QPoint(c.x() + 2, c.y());
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                         QPalette::ButtonText));
        painter.drawPolygon(arrow);
    }
}

void TUpDown::mousePressEvent(QMouseEvent *event)
{
    // A second left press while held goes to the base class, so a run is never started twice.
    if (event->button() != Qt::LeftButton || m_held) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_held = true;
    // The arrow is fixed here for the whole run; moving the pointer to the other half does not
    // change it.
    m_button = ButtonAt(event->position().toPoint());
    update();
    // MouseDown goes out before the first Click, so a listener can prepare for the steps.
    emit MouseDown();
    emit Click(m_button);
    m_timer.start(RepeatDelayMs);
}

void TUpDown::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_held)
        release();
    else
        QWidget::mouseReleaseEvent(event);
}

void TUpDown::hideEvent(QHideEvent *event)
{
    // A stepper hidden while held must not go on repeating or leave the plot without series.
    if (m_held)
        release();
    QWidget::hideEvent(event);
}

void TUpDown::repeat()
{
    // A slot on MouseDown or Click may hide the stepper, which releases it before mousePressEvent
    // starts the timer. The first tick then ends here without a step.
    if (!m_held) {
        m_timer.stop();
        return;
    }
    // Only the first wait is the long one: a press held for 650 ms steps at about 0, 400, 500 and
    // 600 ms.
    m_timer.setInterval(RepeatIntervalMs);
    emit Click(m_button);
}

// Both callers check m_held first, so a button that comes up after the widget was hidden does not
// send a second MouseUp.
void TUpDown::release()
{
    m_timer.stop();
    m_held = false;
    update();
    emit MouseUp();
}
