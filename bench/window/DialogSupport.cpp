#include "DialogSupport.h"

#include "EditFloatUnit.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

QColor WindowColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor MenuColour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Window);
}

void SetFieldColour(QWidget *field, const QColor &colour)
{
    QPalette palette = field->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Base, colour);
    field->setPalette(palette);
}

void SetFieldOn(QWidget *field, bool on)
{
    field->setEnabled(on);
    SetFieldColour(field, on ? WindowColour() : MenuColour());
}

QWidget *MainWindowFor(const QWidget *dialog)
{
    if (QWidget *parent = dialog->parentWidget())
        return parent->window();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget != dialog && widget->isVisible() && qobject_cast<QMainWindow *>(widget))
            return widget;
    }
    return nullptr;
}

TBenchDialog::TBenchDialog(QWidget *parent, int clientWidth, int clientHeight, TBorder border)
    : QDialog(parent)
    , m_border(border)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (border == bdCloseBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    setModal(true);
    setFixedSize(clientWidth, clientHeight);
    // The layouts are measured for an 8-point sans serif of 96 dpi; a larger system font
    // would clip the captions.
    QFont small = font();
    small.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    small.setPixelSize(11);
    setFont(small);
    // Group captions sit on the frame's top edge, as the layouts expect: the first control of a
    // group is placed just under the caption's middle, not under a caption row of its own.
    // A style sheet stops the dialog's font from reaching its children, so it names it again.
    setStyleSheet(QStringLiteral(
        "QWidget { font-family: \"Liberation Sans\", \"Arial\"; font-size: 11px; }"
        "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
        "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
        " left: 6px; padding: 0px 2px; }"));
}

void TBenchDialog::done(int result)
{
    // Closing takes the focus from the field being edited, so its text is committed as on any
    // other focus loss before the dialog's closing handler reads it.
    if (QWidget *focused = focusWidget()) {
        for (const TWatchedField &watched : m_fields) {
            if (watched.field == focused && watched.exit)
                watched.exit();
        }
    }
    FormClose();
    QDialog::done(result);
}

void TBenchDialog::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        centreOnMainWindow();
        FormShow();
    }
    QDialog::showEvent(event);
}

void TBenchDialog::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || m_border != bdNoIcons || !isMinimized())
        return;
    // A window manager may minimize it all the same; the main window, which it blocks, goes
    // too, and activating the program brings both back.
    if (QWidget *host = MainWindowFor(this); host && !host->isMinimized())
        host->setWindowState(host->windowState() | Qt::WindowMinimized);
}

void TBenchDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // Only a dialog with a close box may be left without its own buttons.
        if (m_border == bdCloseBox)
            reject();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter commits a field and does not close the dialog; on a button it presses it.
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()))
            button->click();
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

void TBenchDialog::WatchField(TEditFloat *field, std::function<void()> exit,
                              std::function<void(int key)> keyDown)
{
    m_fields.push_back({field, exit});
    connect(field, &TEditFloat::Exit, this, std::move(exit));
    connect(field, &TEditFloat::KeyDown, this,
            [keyDown = std::move(keyDown)](int key, Qt::KeyboardModifiers) {
                keyDown(TEditFloat::IsEnterKey(key) ? KeyEnter : key);
            });
}

void TBenchDialog::centreOnMainWindow()
{
    const QWidget *host = MainWindowFor(this);
    const QRect area
        = host ? host->frameGeometry() : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isEmpty())
        return;
    // move() places the frame; the frame's size is known once the window has been shown.
    const QSize frame = frameGeometry().size();
    move(area.topLeft()
         + QPoint((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2));
}
