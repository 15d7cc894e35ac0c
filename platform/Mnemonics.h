// Keyboard access: one pass over a window's menu bar and menus gives every title and every item
// an underlined letter, unique within its menu where its text has one left (texts keep what
// they show; a mnemonic already written with "&" is kept); tool tips that name a shortcut.
#pragma once

#include <QList>
#include <QString>

class QAction;
class QKeySequence;
class QMenu;
class QWidget;

// The text as shown: single "&" removed, "&&" read as one "&".
QString WithoutMnemonic(const QString &text);

// The lower-case mnemonic character of the text, or a null character when it has none.
QChar MnemonicOf(const QString &text);

// Gives the items of one menu (or the titles of one menu bar) unique mnemonics: first the
// digits of the first number in its text (its own number: "Г10" takes "0" once "1" is taken),
// then the letters that start a word, then any other letter or digit, in the order of the
// items.
void AssignMnemonics(const QList<QAction *> &items);

// The titles of window's menu bars and the items of every menu it owns, submenus included;
// again at every showing of window and of each of its menus, so that items added later are
// covered too.
void InstallMnemonics(QWidget *window);

// A tool tip that names the key of its command: "Пуск (F5)".
QString HintWithShortcut(const QString &hint, const QKeySequence &key);
