/*
 * Pushes an override cursor on construction and pops it once, in Restore or the destructor,
 * whichever runs first.
 */
#include "ScreenCursor.h"

#include <QApplication>
#include <QCursor>

TCursorGuard::TCursorGuard(Qt::CursorShape shape)
{
    QApplication::setOverrideCursor(QCursor(shape));
}

TCursorGuard::~TCursorGuard()
{
    Restore();
}

void TCursorGuard::Restore()
{
    if (!m_active)
        return;
    m_active = false;
    QApplication::restoreOverrideCursor();
}
