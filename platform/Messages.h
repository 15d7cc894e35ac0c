// Modal message boxes with one OK button, the only way the program talks to the student about
// failures. Every box goes through one hook, so tests record the texts instead of blocking.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QMessageBox;

enum class TMessageKind { Message, Error };

using TMessageHook = std::function<void(TMessageKind kind, const QString &text)>;

// A plain message box (the program's own messages).
void ShowMessage(const QString &text);
// The standard error box, for failures the program did not foresee.
void ShowErrorBox(const QString &text);

// The title of every box (the program's name); empty until the program sets it.
void SetMessageBoxTitle(const QString &title);

// Makes a message box at least as wide as the window manager needs to show its whole title.
void FitMessageBoxToTitle(QMessageBox &box);

// Installs a hook that receives every message instead of a box; returns the previous one.
// An empty hook restores the real boxes.
TMessageHook SetMessageHook(TMessageHook hook);

// Records every message while it lives and restores the previous hook afterwards.
class TMessageRecorder
{
public:
    TMessageRecorder();
    ~TMessageRecorder();
    TMessageRecorder(const TMessageRecorder &) = delete;
    TMessageRecorder &operator=(const TMessageRecorder &) = delete;

    QStringList messages; // every text, in order
    QStringList errors;   // the texts shown as error boxes, also listed in messages
    void clear();

private:
    TMessageHook m_previous;
};
