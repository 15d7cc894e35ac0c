// The teacher's commands of the main window: "Файл ▸ Варианты задания..." (variants of the open
// setup written with their key, behind a progress dialog) and "Файл ▸ Проверка работ..." (the
// check of a class's returned files in a window of its own).
#pragma once

#include <QStringList>

#include <functional>

class QWidget;
class TCommandRegistry;
class TFormVariants;
class TFormWorkCheck;

// What the teacher's file dialogs ask for; tests answer them through the hook (an empty list
// is a cancel), an empty hook restores the dialogs.
enum class TTeacherPick { tpFiles, tpFolder, tpKey, tpVariantsFolder };
using TTeacherPickHook = std::function<QStringList(QWidget *owner, TTeacherPick pick)>;
TTeacherPickHook SetTeacherPickHook(TTeacherPickHook hook);

// The windows of the commands, created the first time, children of owner; tests drive them.
TFormVariants &VariantsDialog(QWidget &owner);
TFormWorkCheck &WorkCheckWindow(QWidget &owner);

// The commands themselves: the dialog modal; the check window modal, its buttons live.
void MakeVariantsCommand(TCommandRegistry &commands);
void CheckWorkCommand(TCommandRegistry &commands);

void RegisterTeacherCommands(TCommandRegistry &commands);
