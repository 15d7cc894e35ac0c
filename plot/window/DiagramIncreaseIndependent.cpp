// The plot window shown beside the bench instead of modally: its place on the desktop, the
// mark of a plot whose run the bench has left behind, and "Обновить" (F5), which loads it again.
#include "DiagramIncreaseUnit.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QScreen>

#include <algorithm>

namespace {

// Independent windows open in the lower right corner of the screen, clear of the window
// "Задание" in the middle; each opened while others are shown steps up and left of the last.
constexpr int CascadeStep = 30;
constexpr int CornerMargin = 20;
// The frame around the client area, before the window manager has told its own.
constexpr int FrameWidth = 2;
constexpr int FrameHeight = 26;

} // namespace

void TDiagramIncrease::createIndependentCommands()
{
    MenuRefresh = new QAction(tr("Обновить"), this);
    MenuRefresh->setObjectName(QStringLiteral("MenuRefresh"));
    MenuRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    MenuRefresh->setShortcutContext(Qt::WindowShortcut);
    MenuRefresh->setVisible(false);
    MenuRefresh->setEnabled(false);
    if (auto *file = qobject_cast<QMenu *>(MenuClose->parent())) {
        QAction *first = file->actions().isEmpty() ? nullptr : file->actions().constFirst();
        file->insertAction(first, MenuRefresh);
        m_refreshSeparator = file->insertSeparator(first);
        m_refreshSeparator->setVisible(false);
    }
    connect(MenuRefresh, &QAction::triggered, this, &TDiagramIncrease::MenuRefreshClick);
}

void TDiagramIncrease::ShowIndependent()
{
    const bool wasIndependent = m_independent;
    m_independent = true;
    showRefreshItem();
    if (isVisible() && isModal())
        hide();
    if (!isVisible()) {
        // A window shown modally before is maximized; beside the bench it takes its design
        // size the first time, stepped away from the other plot windows shown.
        if (!m_shownIndependent) {
            setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
            resize(DesignWidth, DesignHeight);
            int others = 0;
            for (const QWidget *w : QApplication::topLevelWidgets())
                if (w != this && w->isVisible() && qobject_cast<const TDiagramIncrease *>(w))
                    ++others;
            if (const QScreen *screen = QGuiApplication::primaryScreen()) {
                const QRect area = screen->availableGeometry();
                const QPoint corner(area.right() + 1 - DesignWidth - FrameWidth - CornerMargin,
                                    area.bottom() + 1 - DesignHeight - FrameHeight - CornerMargin);
                const QPoint step(CascadeStep * others, CascadeStep * others);
                move(QPoint(std::max(area.left(), corner.x() - step.x()),
                            std::max(area.top(), corner.y() - step.y())));
            }
        }
        m_shownIndependent = true;
        show();
    } else if (!wasIndependent) {
        show();
    }
    raise();
    activateWindow();
}

void TDiagramIncrease::prepareModal()
{
    m_independent = false;
    showRefreshItem();
    // A window left open beside the bench becomes modal only when shown again.
    if (isVisible() && !isModal())
        hide();
}

void TDiagramIncrease::SetStale(bool stale)
{
    if (stale == m_stale)
        return;
    m_stale = stale;
    if (stale) {
        m_freshCaption = windowTitle();
        setWindowTitle(m_freshCaption + tr(" — устарело"));
    } else {
        setWindowTitle(m_freshCaption);
    }
    // The readout still follows the pointer, over a plot of a run the bench has left behind.
    Panel2->setEnabled(!stale);
    Panel3->setEnabled(!stale);
}

void TDiagramIncrease::SetRefresh(std::function<void()> refresh)
{
    m_refresh = std::move(refresh);
    showRefreshItem();
}

void TDiagramIncrease::showRefreshItem()
{
    const bool shown = m_independent && m_refresh;
    MenuRefresh->setVisible(shown);
    MenuRefresh->setEnabled(shown);
    if (m_refreshSeparator)
        m_refreshSeparator->setVisible(shown);
}

void TDiagramIncrease::MenuRefreshClick()
{
    if (m_independent && m_refresh && !isModal())
        m_refresh();
}
