/*
 * Adds export commands to a plot window and carries them out. The menu items and the tool button
 * call the same functions with the window's diagram. Picture export passes a drawing callback to
 * the picture writer, while both data exports first build one series table from the diagram's
 * current range and then format it as CSV or tab-separated text. A watcher owned by the window
 * also reports each time it is shown.
 */
#include "DiagramExport.h"

#include "BmpFile.h"
#include "Clipboard.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Mnemonics.h"
#include "NumberText.h"
#include "PictureExport.h"
#include "PlotWindows.h"
#include "SaveFile.h"
#include "PlotDataTable.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

namespace {

// A page with an arrow leaving it.
QIcon exportGlyph()
{
    // Everything is drawn in a 16 x 16 grid on a transparent ground. The page and its text lines
    // come before antialiasing is switched on, so they stay crisp and just the slanted edges of
    // the arrow are smoothed.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0, 0, 0));
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 9, 13);
    p.drawLine(3, 4, 8, 4);
    p.drawLine(3, 7, 6, 7);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 128, 0));
    p.drawPolygon(QPolygon({QPoint(6, 9), QPoint(11, 9), QPoint(11, 6), QPoint(16, 11),
                            QPoint(11, 16), QPoint(11, 13), QPoint(6, 13)}));
    return QIcon(pixmap);
}

// Notes every showing of the window it watches.
class TShowWatcher : public QObject
{
public:
    // Being a child of the window, the watcher is deleted with it, so the reference it holds does
    // not outlive its use.
    explicit TShowWatcher(TDiagramIncrease &window)
        : QObject(&window)
        , m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event is noted and then passed on, so the window still handles its own showing.
        if (watched == &m_window && event->type() == QEvent::Show)
            NotePlotWindowShown(&m_window);
        return QObject::eventFilter(watched, event);
    }

private:
    TDiagramIncrease &m_window;
};

// The tooltip merely names Ctrl+E; the key itself belongs to the menu action. Giving the button
// the same shortcut would make it ambiguous in Qt, and neither would fire.
QToolButton *exportButton(TDiagramIncrease &window)
{
    auto *button = new QToolButton(window.ToolBar1);
    button->setObjectName(QStringLiteral("SpeedButtonExport"));
    button->setAutoRaise(true);
    button->setFixedSize(23, 22);
    button->setIconSize(QSize(16, 16));
    button->setIcon(exportGlyph());
    button->setToolTip(
        HintWithShortcut(QStringLiteral("Экспорт"), QKeySequence(Qt::CTRL | Qt::Key_E)));
    // A click leaves the keyboard focus where it was in the plot window.
    button->setFocusPolicy(Qt::NoFocus);
    // Right after "Копировать": before the divider that follows it.
    QAction *before = nullptr;
    const QList<QAction *> actions = window.ToolBar1->actions();
    // A toolbar inserts before an action, so the one following the copy button is sought. The loop
    // stops one short of the end to keep i + 1 valid; if the copy button is last or absent, the
    // new button is appended.
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
        if (window.ToolBar1->widgetForAction(actions[i]) == window.SpeedButtonCopy)
            before = actions[i + 1];
    if (before)
        window.ToolBar1->insertWidget(before, button);
    else
        window.ToolBar1->addWidget(button);
    return button;
}

} // namespace

// Diagram1 must already exist, since the handlers keep a reference to it. Using the window as
// their context disconnects them when it is destroyed. If MenuClose is null or its parent is not a
// menu, just the tool button is added.
void AddDiagramExport(TDiagramIncrease &window)
{
    new TShowWatcher(window);
    TDiagram &diagram = *window.Diagram1;

    QMenu *file = window.MenuClose ? qobject_cast<QMenu *>(window.MenuClose->parent()) : nullptr;
    if (file) {
        auto *exportPicture = new QAction(exportGlyph(), QStringLiteral("Экспорт..."), file);
        exportPicture->setObjectName(QStringLiteral("MenuExport"));
        exportPicture->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
        auto *exportData = new QAction(QStringLiteral("Экспорт данных..."), file);
        exportData->setObjectName(QStringLiteral("MenuExportData"));
        auto *copyData = new QAction(QStringLiteral("Копировать данные"), file);
        copyData->setObjectName(QStringLiteral("MenuCopyData"));
        // Both insertions go before the close item, so the order becomes the three new items, the
        // separator, then close.
        file->insertActions(window.MenuClose, {exportPicture, exportData, copyData});
        file->insertSeparator(window.MenuClose);
        QObject::connect(exportPicture, &QAction::triggered, &window,
                         [&window, &diagram] { ExportDiagramPicture(diagram, &window); });
        QObject::connect(exportData, &QAction::triggered, &window,
                         [&window, &diagram] { ExportDiagramData(diagram, &window); });
        QObject::connect(copyData, &QAction::triggered, &window,
                         [&diagram] { CopyDiagramData(diagram); });
    }
    QToolButton *button = exportButton(window);
    QObject::connect(button, &QToolButton::clicked, &window,
                     [&window, &diagram] { ExportDiagramPicture(diagram, &window); });
}

// Axis names leave Qt as UTF-8, which the table's text keeps throughout.
TSeriesTable DiagramSeriesTable(TDiagram &diagram)
{
    return VisibleSeriesTable(diagram.GetKeeper(0), diagram.GetXmin(), diagram.GetXmax(),
                              diagram.GetNameX().toStdString(), diagram.GetNameY().toStdString());
}

bool ExportDiagramPicture(TDiagram &diagram, QWidget *owner)
{
    const std::optional<TPictureChoice> choice
        = RunPictureSaveDialog(owner, QStringLiteral("Диаграмма.png"));
    if (!choice)
        return false;
    // The size is read once, after the dialog, and passed both to the writer and to the drawing
    // callback, so the two agree.
    const QSize size = diagram.size();
    return SavePictureFile(
        *choice, size, [&diagram, size](QPainter &p) { diagram.RenderPrint(p, size); },
        diagram.GetNameDiagram());
}

bool ExportDiagramData(TDiagram &diagram, QWidget *owner)
{
    const std::optional<TSaveChoice> choice = RunFileSaveDialog(
        owner, QStringLiteral("Диаграмма.csv"), {QStringLiteral("Таблица CSV (*.csv)")});
    if (!choice)
        return false;
    // A name such as run becomes run.csv, while run.txt keeps the extension typed. The table is
    // built after the dialog closes, so cancelling costs no work.
    QString name = choice->Name;
    if (FileExtensionLower(name).isEmpty())
        name += QStringLiteral(".csv");
    return WriteWholeFile(QByteArray::fromStdString(FormatSeriesCsv(DiagramSeriesTable(diagram))),
                          name);
}

bool CopyDiagramData(TDiagram &diagram)
{
    // The separator goes in as one code point and comes back inside UTF-8 text, which
    // fromStdString decodes again.
    const std::string text
        = FormatSeriesTsv(DiagramSeriesTable(diagram), LocaleDecimalPoint().unicode());
    return CopyTextToClipboard(QString::fromStdString(text));
}
