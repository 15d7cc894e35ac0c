// TEditFloat: the one-line numeric field of the dialogs. It filters typed characters so that
// only a number of the expected shape can be entered, holds the number with its limits, and on
// a commit (GetModify) parses, corrects and reformats the text in the locale's notation.
#pragma once

#include <QLineEdit>

class QFocusEvent;
class QInputMethodEvent;
class QKeyEvent;

class TEditFloat : public QLineEdit
{
    Q_OBJECT

public:
    // How an invalid entry is corrected (the CorrType flag: true is ctReplace).
    enum CORRECTION_TYPE : bool {
        ctRestore = false, // the number held before the entry comes back
        ctReplace = true, // the violated limit, or the middle of the range for unreadable text
    };

    explicit TEditFloat(QWidget *parent = nullptr);

    bool GetCorrType() const { return CorrType; }
    void SetCorrType(bool value) { CorrType = value; }
    bool GetCorrMsg() const { return CorrMsg; }
    void SetCorrMsg(bool value) { CorrMsg = value; }
    bool GetExpInp() const { return ExpInp; }
    void SetExpInp(bool value) { ExpInp = value; }
    bool GetGFormat() const { return GFormat; }
    void SetGFormat(bool value) { GFormat = value; }

    double GetMax() const { return Max; }
    double GetMin() const { return Min; }
    double GetVal() const { return Val; }

    // Writer of Val: stores through SetVal0, then reads the number back from its own text, so
    // the held number carries the display precision; a reading beyond a limit holds the limit.
    void SetVal(double value);
    // Stores a number after the range check and correction, sets the changed flag to whether
    // the number changed and rewrites the text.
    void SetVal0(double value);
    // Writers of the limits; a limit that would cross the other one is refused with a message
    // shown whatever CorrMsg holds. A held number outside the new limit drops to it.
    void SetMax(double value);
    void SetMin(double value);

    // The commit: reads the text, corrects it, stores the number and returns whether the held
    // number changed. Hosts call it on focus loss (Exit) and on Enter (KeyDown).
    bool GetModify();

    // Writes the held number into the text in the display format.
    void ValToText();
    // Normalises the separator, parses the text and on success stores the number without any
    // range check; returns whether the text was a number.
    bool TextToVal();
    // Replaces the first '.' or ',' of the text by the locale's separator.
    void CorrectText();

    // The key filter's decision for one typed character (Backspace is QChar(8)) against the
    // current text, caret and selection.
    bool AcceptsChar(QChar ch) const;

    // The longest text the student may type or paste (0: no limit). Text written by the field
    // itself may be longer, as "1,23457e+06" in a 10-character field. These hide QLineEdit's
    // own, which would cut such text; call them through a TEditFloat.
    void setMaxLength(int length);
    int maxLength() const { return m_maxLength; }

    static bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

signals:
    // The field lost the focus to another control of its window.
    void Exit();
    // A key went down in the field, before the field handles it (Qt::Key code).
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void typeChar(QChar ch, bool autoRepeat);
    void writeText(const QString &text);
    bool hasRoomForOne() const;
    void limitEditedText();

    bool CorrType = true;
    bool CorrMsg = false;
    double Max = 1.0;
    double Min = 0.0;
    double Val = 0.0;
    bool ExpInp = false;
    bool GFormat = true;

    bool m_changed = false;
    int m_maxLength = 0;
    QString m_lastText; // the text before the latest edit, to limit what a paste inserts
    bool m_preeditShown = false; // an input method's composition is shown in the line
};
