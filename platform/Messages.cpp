#include "Messages.h"

#include <QApplication>
#include <QMessageBox>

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
    QMessageBox box(kind == TMessageKind::Error ? QMessageBox::Critical
                                                : QMessageBox::NoIcon,
                    boxTitle(), text, QMessageBox::Ok, parent);
    // The box must be usable even while an hour-glass cursor is set for a running command.
    const bool cursorSet = QApplication::overrideCursor() != nullptr;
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

TMessageHook SetMessageHook(TMessageHook h)
{
    return std::exchange(hook(), std::move(h));
}

TMessageRecorder::TMessageRecorder()
{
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
