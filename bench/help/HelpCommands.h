// The "Справка" menu after "Вид" ("Содержание" on F1, "Об установке и моделях...", "Клавиши и
// мышь", "О программе"), the one help window and the "О программе" window, both made on first
// use, and the context help of every window of the bench.
#pragma once

#include "ContextHelp.h"

#include <QObject>
#include <QPointer>

class TCommandRegistry;
class TFormAbout;
class TFormHelp;

class THelp : public QObject
{
    Q_OBJECT

public:
    explicit THelp(TCommandRegistry &commands);

    // Opens the help window at the topic, above the window the student works in; the window
    // is made on first use. It has no parent window, so a dialog that is modal to the main
    // window leaves it free: the student reads the help and fills the dialog in at once.
    void ShowTopic(const THelpTopic &topic);
    void ShowAbout();

    // The windows, nullptr until first use.
    TFormHelp *Window() const;
    TFormAbout *About() const;
    TContextHelp *Context() const { return m_context; }

    // A page as the help window shows it now: with the box of the bench's values (live) or,
    // for the search, without it.
    QString PageHtml(const QString &page, bool live) const;

    ~THelp() override;

private:
    TFormHelp *window();
    void reloadShown();

    TCommandRegistry &m_commands;
    TContextHelp *m_context = nullptr;
    QPointer<TFormHelp> m_window;
    QPointer<TFormAbout> m_about;
};

// The menu and its items, the context help; the help's object, a child of the main window.
THelp *RegisterHelpCommands(TCommandRegistry &commands);
// The help of the main window, nullptr before RegisterHelpCommands.
THelp *HelpOf(const QWidget &window);
