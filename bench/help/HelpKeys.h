// The keyboard page of the manual, made from the program's own menus: every command of the main
// window's menus that has keys (the command registry's table) and every command of the plot
// windows' menus that has keys, with the keys as the menus show them.
#pragma once

#include <QString>

class TCommandRegistry;

struct TKeyRow
{
    QString Command; // the menu path and the item: "Файл ▸ Открыть установку..."
    QString Keys; // as the menus show them, several joined by ", "
    bool ToolButton = false; // the command also has a tool button

    bool operator==(const TKeyRow &) const = default;
};

QList<TKeyRow> MainWindowKeyRows(const TCommandRegistry &commands);
// The commands with keys of every plot window of the main window, each once, in the order of
// the first window's menus.
QList<TKeyRow> PlotWindowKeyRows(const TCommandRegistry &commands);

// A table of rows as HTML; buttons: mark the commands that have a tool button.
QString KeyTableHtml(const QList<TKeyRow> &rows, bool buttons);
