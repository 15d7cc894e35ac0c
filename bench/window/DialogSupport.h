// What the bench's modal dialogs share: the fixed dialog border with or without a close box,
// centring on the main window, the show and close hooks, and the window or menu colour of a
// field that is switched on or off.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QColor;
class QWidget;
class TEditFloat;

// Key code of Enter in the fields' key-down handlers.
constexpr int KeyEnter = 13;

// Colour of an enabled input field and of a disabled or read-only one.
QColor WindowColour();
QColor MenuColour();

// Sets the background of a field to the given colour in every state of the widget.
void SetFieldColour(QWidget *field, const QColor &colour);
// Enables a field with the window colour, or disables it with the menu colour.
void SetFieldOn(QWidget *field, bool on);

// Names a control and puts it at its place within its parent.
template<class TControl>
TControl *Place(TControl *control, const char *name, int left, int top, int width, int height)
{
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// The window a dialog centres on: the window of its parent, otherwise the first visible
// main window of the application; nullptr when there is none.
QWidget *MainWindowFor(const QWidget *dialog);

class TBenchDialog : public QDialog
{
    Q_OBJECT

public:
    enum TBorder { bdNoIcons, bdCloseBox };

    TBenchDialog(QWidget *parent, int clientWidth, int clientHeight, TBorder border);

    // Called when the dialog is shown and when it closes, whatever closes it.
    virtual void FormShow() { }
    virtual void FormClose() { }

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    // A dialog without border icons is never minimized alone: its window goes with it.
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // Calls exit when the field loses the focus to another control of the dialog, or has it
    // when the dialog closes, and keyDown for every key that goes down in it (Enter as
    // KeyEnter, other keys as Qt key codes).
    void WatchField(TEditFloat *field, std::function<void()> exit,
                    std::function<void(int key)> keyDown);

private:
    struct TWatchedField
    {
        TEditFloat *field;
        std::function<void()> exit;
    };

    void centreOnMainWindow();

    TBorder m_border;
    std::vector<TWatchedField> m_fields;
};
