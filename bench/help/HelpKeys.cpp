/*
 * Turns menu commands that have keys into rows of path, keys and tool-button flag, and writes such
 * rows as an HTML table. The main window's rows come from the registry's table, the plot windows'
 * rows from a walk over their live menus. Both use keysText and the same path separator, so the
 * two lists read alike, and KeyTableHtml accepts either.
 */
#include "HelpKeys.h"

#include "CommandRegistry.h"
#include "DiagramIncreaseUnit.h"
#include "Mnemonics.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace {

const QString PathSeparator = QStringLiteral(" ▸ ");

QString keysText(const QList<QKeySequence> &keys)
{
    QStringList texts;
    for (const QKeySequence &key : keys)
        texts << key.toString(QKeySequence::NativeText);
    return texts.join(QStringLiteral(", "));
}

// Walks the menus depth first. path is empty at the top level and otherwise already ends with the
// separator, so "Файл ▸ " plus "Открыть" gives "Файл ▸ Открыть".
void collectPlotRows(const QList<QAction *> &actions, const QString &path, QList<TKeyRow> &rows)
{
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        const QString item = path + WithoutMnemonic(action->text());
        if (QMenu *menu = action->menu()) {
            collectPlotRows(menu->actions(), item + PathSeparator, rows);
            continue;
        }
        if (action->shortcuts().isEmpty())
            continue;
        const TKeyRow row {item, keysText(action->shortcuts()), false};
        // The comparison covers path, keys and flag: the same command in a second plot window is
        // dropped, while one with different keys gets its own row.
        if (!rows.contains(row))
            rows << row;
    }
}

} // namespace

QString KeyTableHtml(const QList<TKeyRow> &rows, bool buttons)
{
    QString html = QStringLiteral("<table class=\"grid\" border=\"1\" cellspacing=\"0\" "
                                  "cellpadding=\"4\"><tr><th align=\"left\">Команда</th>"
                                  "<th align=\"left\">Клавиши</th></tr>");
    for (const TKeyRow &row : rows) {
        QString command = row.Command.toHtmlEscaped();
        if (buttons && row.ToolButton)
            command += QStringLiteral(" <i>(и кнопка на панели)</i>");
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                    .arg(command, row.Keys.toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

QList<TKeyRow> MainWindowKeyRows(const TCommandRegistry &commands)
{
    QList<TKeyRow> rows;
    for (const TCommandRow &row : commands.Table()) {
        if (row.Keys.isEmpty())
            continue;
        rows << TKeyRow {(row.MenuPath + QStringList {row.Text}).join(PathSeparator),
                         keysText(row.Keys), row.ToolButton != nullptr};
    }
    return rows;
}

QList<TKeyRow> PlotWindowKeyRows(const TCommandRegistry &commands)
{
    QList<TKeyRow> rows;
    const QWidget *window = commands.Window();
    // Only plot windows that exist at the time of the call are found.
    for (const TDiagramIncrease *plot : window->findChildren<TDiagramIncrease *>()) {
        if (plot->MainMenu1)
            collectPlotRows(plot->MainMenu1->actions(), QString(), rows);
    }
    return rows;
}
