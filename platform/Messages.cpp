/*
 * Shows modal message boxes, or passes their kind and text to a hook when one is installed. Both
 * public calls end in show, which reads the shared hook and title each time, so a change applies
 * from the next message. TMessageRecorder swaps in its own hook for its lifetime.
 */
#include "Messages.h"

#include "WindowPlacement.h"

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

#include <utility>

namespace {

TMessageHook &hook()
{
    static TMessageHook h;
    return h;
}

QString &boxTitle()
{
    static QString title;
    return title;
}

void show(TMessageKind kind, const QString &text)
{
    if (hook()) {
        hook()(kind, text);
        return;
    }
    QWidget *parent = QApplication::activeWindow();
    QMessageBox box(kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    boxTitle(), text, QMessageBox::Ok, parent);
    FitMessageBoxToTitle(box);
    // The box must be usable even while an hour-glass cursor is set for a running command.
    const bool cursorSet = QApplication::overrideCursor() != nullptr;
    // Override cursors form a stack: the arrow is pushed over the current one and popped after the
    // box closes, which leaves the command's cursor in place.
    if (cursorSet)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    box.exec();
    if (cursorSet)
        QApplication::restoreOverrideCursor();
}

} // namespace

void ShowMessage(const QString &text)
{
    show(TMessageKind::Message, text);
}

void ShowErrorBox(const QString &text)
{
    show(TMessageKind::Error, text);
}

void SetMessageBoxTitle(const QString &title)
{
    boxTitle() = title;
}

// The box sizes itself to its text and buttons; a row of its own below them holds it open to
// the title's width.
void FitMessageBoxToTitle(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid || box.windowTitle().isEmpty())
        return;
    const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
    // The layout adds its margins around the spacer, so they come off here: a title needing 300
    // pixels with margins of 11 and 11 gives 278.
    const int width = TitleBarWidth(box.windowTitle()) - margins;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

TMessageHook SetMessageHook(TMessageHook h)
{
    return std::exchange(hook(), std::move(h));
}

TMessageRecorder::TMessageRecorder()
{
    // The hook captures this object's address, so recorders that overlap must be destroyed in
    // reverse order of creation.
    m_previous = SetMessageHook([this](TMessageKind kind, const QString &text) {
        messages << text;
        if (kind == TMessageKind::Error)
            errors << text;
    });
}

TMessageRecorder::~TMessageRecorder()
{
    SetMessageHook(std::move(m_previous));
}

void TMessageRecorder::clear()
{
    messages.clear();
    errors.clear();
}
