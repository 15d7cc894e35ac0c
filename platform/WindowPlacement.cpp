/*
 * Sizes and restores top-level windows in response to Qt events. A filter object owned by each
 * kept window waits for its change to the normal state, lets the event loop run once, and then
 * sets a client rectangle that CentredGeometry derives from the screen's available area and the
 * measured frame margins. Separately, a handler of the application's activation brings minimized
 * windows back and puts the active modal window in front.
 */
#include "WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace {

// The frame of a title bar besides the title: the window's icon, up to three buttons, and the
// margins and gaps between them.
constexpr int TitleFrameReserve = 110;

constexpr Qt::WindowStates NotNormal
    = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;

class TNormalGeometryKeeper : public QObject
{
public:
    // The window is the parent, so the keeper lives exactly as long as the window it filters.
    TNormalGeometryKeeper(QWidget *window, QSize design)
        : QObject(window)
        , m_window(window)
        , m_design(design)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && event->type() == QEvent::WindowStateChange
            && !(m_window->windowState() & NotNormal)) {
            // The window system restores the geometry after telling the new state; placed
            // once that is done.
            QPointer<QWidget> window(m_window);
            // With the keeper as context the call is dropped if it is destroyed first. The state
            // is tested again because it may have changed before the timer fires.
            QTimer::singleShot(0, this, [this, window] {
                if (window && !(window->windowState() & NotNormal))
                    place();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void place()
    {
        const QScreen *screen = m_window->screen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        const QRect frame = m_window->frameGeometry();
        const QRect client = m_window->geometry();
        // QRect's right and bottom are left + width - 1 and top + height - 1; the offset cancels
        // in the differences, which are the exact margins.
        const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
        // The flag is set after a screen was found, so without one the design size still waits for
        // the next change. Later changes keep the window's current size unless its frame outgrows
        // the area.
        if (!m_placed) {
            m_placed = true;
            m_window->setGeometry(CentredGeometry(m_design, margins, area));
        } else if (frame.width() > area.width() || frame.height() > area.height()) {
            m_window->setGeometry(CentredGeometry(client.size(), margins, area));
        }
    }

    QWidget *m_window;
    QSize m_design;
    bool m_placed = false;
};

} // namespace

// The frame is centred, then the client is offset inside it. Design 800 x 600 with margins 4, 30,
// 4, 4 in a 1920 x 1040 area at 0, 0 gives left (1920 - 808) / 2 + 4 = 560 and top (1040 - 634) /
// 2 + 30 = 233. The size never falls below 1 x 1, even when the margins fill the area.
QRect CentredGeometry(QSize design, const QMargins &frame, const QRect &area)
{
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    const int w = std::max(1, std::min(design.width(), area.width() - frameWidth));
    const int h = std::max(1, std::min(design.height(), area.height() - frameHeight));
    const int left = area.left() + (area.width() - (w + frameWidth)) / 2 + frame.left();
    const int top = area.top() + (area.height() - (h + frameHeight)) / 2 + frame.top();
    return {left, top, w, h};
}

void KeepNormalGeometry(QWidget *window, QSize design)
{
    new TNormalGeometryKeeper(window, design);
}

void RestoreMinimizedWindows()
{
    QList<QWidget *> windows = QApplication::topLevelWidgets();
    std::stable_sort(windows.begin(), windows.end(), [](QWidget *a, QWidget *b) {
        return qobject_cast<QMainWindow *>(a) && !qobject_cast<QMainWindow *>(b);
    });
    for (QWidget *window : windows) {
        // Qt counts a minimized window as visible, so this skips just the hidden ones. Clearing
        // the one bit lets a maximized window come back maximized.
        if (window->isVisible() && window->isMinimized())
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    if (QWidget *modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

void RestoreMinimizedWindowsOnActivation()
{
    // Repeated calls must not stack handlers, or each activation would restore the windows several
    // times.
    static bool connected = false;
    if (connected)
        return;
    connected = true;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp,
                     [](Qt::ApplicationState state) {
                         if (state == Qt::ApplicationActive)
                             RestoreMinimizedWindows();
                     });
}

int TitleBarWidth(const QString &title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + TitleFrameReserve;
}
