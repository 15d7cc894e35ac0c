// What the main window does as a desktop program: the shortcuts of the bench's commands (shown
// in the menus and named in the tool tips) and the ones every other window of the program not
// shown modally answers too, zooming in and out through the fixed zooms, the mnemonics, its
// design size when un-maximized, dialogs minimized and restored with it, and the desktop's
// log-out asking first when the bench has unsaved changes.
#pragma once

#include <QStringList>

class TForm1;

// Design size of the main window, restored when it leaves the maximized state.
constexpr int MainWindowDesignWidth = 1004;
constexpr int MainWindowDesignHeight = 579;

void InstallDesktopConventions(TForm1 &form);

// The main window's commands (object names) whose keys work in every window of the program that
// is not modal — the window "Задание", the results of a series, independent plot windows —
// unless the window has a command of its own on the same key (a plot window's F5 "Обновить"
// and Ctrl+S "Сохранить как рисунок").
QStringList SharedCommandNames();

// The desktop asks the program to save its state before the session ends: with unsaved changes
// and the student allowed to be asked, the question whether to save them. False when the
// student chose to stay ("Отмена"): the log-out is then cancelled.
bool AnswerSessionEnd(TForm1 &form, bool mayAsk);

// The fixed zoom after the ratio in force, toward larger (step +1) or smaller (step -1)
// pictures; nothing beyond 400 % and 25 %.
void StepZoom(TForm1 &form, int step);
