// What the bench's modal dialogs share: the fixed dialog border with or without a close box,
// centring on the main window, a width that shows the whole title, the show and close hooks,
// "Отмена" putting back what the controls held, Escape and Enter, the window or menu colour of
// a field that is switched on or off, and the correction messages of the newer dialogs.
#pragma once

#include <QColor>
#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QPlainTextEdit;
class QPushButton;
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

// The text of a multi-line field exactly as written, no-break spaces included (which the
// field's own plain text turns into spaces), lines separated by "\n".
QString PlainTextOf(const QPlainTextEdit *memo);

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

// How a commit corrected what the student typed into a field.
enum TFieldCorrection { fcNone, fcUnreadable, fcBelowMin, fcAboveMax };

struct TFieldCommit
{
    bool Changed = false; // the number the field holds changed
    TFieldCorrection Correction = fcNone;
};

// Commits a field whose own correction messages are off and tells what the correction was.
TFieldCommit CommitField(TEditFloat *field);
// The message of a correction: the limit and the value set ("Допустимо не больше 250 мс;
// установлено 250 мс."), numbers as the field writes them, unit after a no-break space;
// empty for fcNone.
QString CorrectionMessage(const TEditFloat *field, TFieldCorrection correction,
                          const QString &unit);
// A number as the field would show it.
QString FieldNumberText(const TEditFloat *field, double value);
// Commits the field and shows the message of its correction, if any.
bool CommitFieldWithMessage(TEditFloat *field, const QString &unit);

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

    // The button that Enter (in a field) and Escape press: "Готово" of a dialog that has no
    // other; drawn as the default button.
    void SetDefaultButton(QPushButton *button);
    QPushButton *DefaultButton() const { return m_defaultButton; }
    // "Отмена", the close box and Escape put every control back as it was when the dialog was
    // shown.
    void RestoreOnCancel();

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

    // State of a dialog's own beyond its controls, kept and put back with them on a cancel.
    virtual void KeepCancelState() { }
    virtual void RestoreCancelState() { }

private:
    struct TWatchedField
    {
        TEditFloat *field;
        std::function<void()> exit;
    };

    // What one control held when the dialog was shown.
    struct TControlState
    {
        QWidget *Control;
        bool Enabled;
        QColor Base;
        QString Text;
        double Value;
        int Index;
        bool Checked;
    };

    void centreOnMainWindow();
    void fitTitle();
    void keepControls();
    void restoreControls();

    TBorder m_border;
    std::vector<TWatchedField> m_fields;
    QPushButton *m_defaultButton = nullptr;
    bool m_restoreOnCancel = false;
    std::vector<TControlState> m_controlsAtShow;
    int m_designWidth = 0;
    int m_titleShift = 0; // how far the controls moved right to centre them in a wider dialog
};
