/*
 * Gives a plot window commands that carry its plot out as a picture file, a data file or clipboard
 * text, plus a menu check that switches the envelope. AddDiagramExport connects the menu items and
 * the tool button to the functions further down, and the button and the picture item share one
 * path. For a picture the settings are chosen first, then the file, and the diagram then draws
 * itself through a callback given to the file writer. Both data routes build the same kind of
 * table from the diagram's current horizontal range and differ in formatter and destination.
 */
#include "DiagramExport.h"

#include "BmpFile.h"
#include "Clipboard.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "ExportDialog.h"
#include "Mnemonics.h"
#include "NumberText.h"
#include "PictureExport.h"
#include "PlotDataTable.h"
#include "PlotWindows.h"
#include "SaveFile.h"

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
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined contents, so it must be filled before the first stroke.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0, 0, 0));
    p.setBrush(Qt::white);
    p.drawRect(1, 1, 9, 13);
    p.drawLine(3, 4, 8, 4);
    p.drawLine(3, 7, 6, 7);
    // Switched on after the page is drawn: the page's straight lines stay sharp, and the arrow's
    // slanted edges are smoothed.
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
    explicit TShowWatcher(TDiagramIncrease &window)
        : QObject(&window)
        , m_window(window)
    {
        // The window is also the watcher's parent, so it deletes the watcher and m_window cannot
        // outlive its object.
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Show)
            NotePlotWindowShown(&m_window);
        // The base class returns false, so the window still receives the show event itself.
        return QObject::eventFilter(watched, event);
    }

private:
    TDiagramIncrease &m_window;
};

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
    // A click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    // Right after "Копировать": before the divider that follows it.
    QAction *before = nullptr;
    const QList<QAction *> actions = window.ToolBar1->actions();
    // Stopping one short keeps actions[i + 1] in range. With five actions and the copy button at
    // index 2, the new button goes before index 3; if the copy button is last or absent, before
    // stays null and the button is appended.
    for (qsizetype i = 0; i + 1 < actions.size(); ++i)
        if (window.ToolBar1->widgetForAction(actions[i]) == window.SpeedButtonCopy)
            before = actions[i + 1];
    if (before)
        window.ToolBar1->insertWidget(before, button);
    else
        window.ToolBar1->addWidget(button);
    return button;
}

// An action can sit in a menu and on other widgets at once, so the first associated object that is
// a menu is taken; null if there is none.
QMenu *menuHolding(const QAction *action)
{
    for (QObject *object : action->associatedObjects()) {
        if (auto *menu = qobject_cast<QMenu *>(object))
            return menu;
    }
    return nullptr;
}

// "Диаграмма" ▸ "Огибающая отсчётов" at the end, after a separator: the lowest and highest
// sample of every column on the screen too.
void addEnvelopeItem(TDiagramIncrease &window)
{
    QMenu *menu = window.MenuFit ? menuHolding(window.MenuFit) : nullptr;
    // Without a menu no item is made, and EnvelopeItem then returns null.
    if (!menu)
        return;
    auto *item = new QAction(QObject::tr("Огибающая отсчётов"), menu);
    item->setObjectName(QStringLiteral("MenuEnvelope"));
    item->setCheckable(true);
    item->setChecked(false);
    menu->addSeparator();
    menu->addAction(item);
    TDiagram *diagram = window.Diagram1;
    // Connected after the initial state is set, so the diagram hears of the envelope from the
    // first toggle on.
    QObject::connect(item, &QAction::toggled, &window,
                     [diagram](bool on) { diagram->SetEnvelope(on); });
}

// The point size of the plot's labels, as the export dialog offers it.
double plotFontPoints(const TDiagram &diagram)
{
    return diagram.GetFontNet().PointSize();
}

} // namespace

// Searches the window's children at all depths by object name, so the name must match the one set
// in addEnvelopeItem. Callers must allow for null.
QAction *EnvelopeItem(const TDiagramIncrease &window)
{
    return window.findChild<QAction *>(QStringLiteral("MenuEnvelope"));
}

// The window's diagram, toolbar and menu actions must exist before this call. Call it once per
// window: it does not look for items already added, so a second call would double them.
void AddDiagramExport(TDiagramIncrease &window)
{
    new TShowWatcher(window);
    // The handlers below keep this reference, so the window must not replace its diagram
    // afterwards.
    TDiagram &diagram = *window.Diagram1;

    // The menu is found as the parent of the close action. If that is not a menu, the three file
    // items are left out, while the envelope item and the tool button are still attempted.
    QMenu *file = window.MenuClose ? qobject_cast<QMenu *>(window.MenuClose->parent()) : nullptr;
    if (file) {
        auto *exportPicture = new QAction(exportGlyph(), QStringLiteral("Экспорт..."), file);
        exportPicture->setObjectName(QStringLiteral("MenuExport"));
        // The shortcut belongs to this action; the tool button merely names it in its hint.
        exportPicture->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
        auto *exportData = new QAction(QStringLiteral("Экспорт данных..."), file);
        exportData->setObjectName(QStringLiteral("MenuExportData"));
        auto *copyData = new QAction(QStringLiteral("Копировать данные"), file);
        copyData->setObjectName(QStringLiteral("MenuCopyData"));
        file->insertActions(window.MenuClose, {exportPicture, exportData, copyData});
        // Inserted before the close action after the three items, so the separator falls between
        // them and it.
        file->insertSeparator(window.MenuClose);
        QObject::connect(exportPicture, &QAction::triggered, &window,
                         [&window, &diagram] { ExportDiagramPicture(diagram, &window); });
        QObject::connect(exportData, &QAction::triggered, &window,
                         [&window, &diagram] { ExportDiagramData(diagram, &window); });
        QObject::connect(copyData, &QAction::triggered, &window,
                         [&diagram] { CopyDiagramData(diagram); });
    }
    addEnvelopeItem(window);
    QToolButton *button = exportButton(window);
    QObject::connect(button, &QToolButton::clicked, &window,
                     [&window, &diagram] { ExportDiagramPicture(diagram, &window); });
}

TSeriesTable DiagramSeriesTable(TDiagram &diagram)
{
    TSeriesTable table
        = VisibleSeriesTable(diagram.GetKeeper(0), diagram.GetXmin(), diagram.GetXmax(),
                             diagram.GetNameX().toStdString(), diagram.GetNameY().toStdString());
    table.comment = diagram.GetSource().DataComment;
    return table;
}

QStringList DataFilters()
{
    // The order matters: ExportDiagramData takes index 1 as the spreadsheet form.
    return {QObject::tr("Таблица CSV (*.csv)"), QObject::tr("CSV для электронной таблицы (*.csv)")};
}

bool ExportDiagramPicture(TDiagram &diagram, QWidget *owner)
{
    const std::optional<TExportSettings> settings
        = RunExportDialog(owner, LoadExportSettings(), diagram.size(), plotFontPoints(diagram));
    if (!settings)
        return false;
    // Saved before the file name is asked for, so cancelling the next dialog still keeps the
    // chosen settings.
    SaveExportSettings(*settings);
    const std::optional<TPictureChoice> choice
        = RunPictureSaveDialog(owner, QStringLiteral("Диаграмма.png"));
    if (!choice)
        return false;
    return SaveDiagramPicture(diagram, *choice, *settings);
}

bool SaveDiagramPicture(TDiagram &diagram, const TPictureChoice &choice,
                        const TExportSettings &settings)
{
    // The size goes from millimetres to pixels once, and the same value is given to the file
    // writer and to the drawing callback, so the two agree.
    const QSize size = ExportPicturePixels(ExportSizeMm(settings, diagram.size()));
    const TPrintStyle style {settings.FontPoints, settings.Colour, settings.Transparent};
    return SavePictureFile(
        choice, size, [&diagram, size, style](QPainter &p) { diagram.RenderPrint(p, size, style); },
        diagram.GetNameDiagram(), TPictureOptions {settings.Dpi, settings.Transparent});
}

bool ExportDiagramData(TDiagram &diagram, QWidget *owner)
{
    const std::optional<TSaveChoice> choice
        = RunFileSaveDialog(owner, QStringLiteral("Диаграмма.csv"), DataFilters());
    if (!choice)
        return false;
    QString name = choice->Name;
    // A bare "plot" becomes "plot.csv", while "plot.txt" keeps its own extension.
    if (FileExtensionLower(name).isEmpty())
        name += QStringLiteral(".csv");
    const TSeriesTable table = DiagramSeriesTable(diagram);
    // A filter index other than 1 gives plain CSV.
    const std::string text
        = choice->Filter == 1 ? FormatSpreadsheetCsv(table) : FormatSeriesCsv(table);
    return WriteWholeFile(QByteArray::fromStdString(text), name);
}

bool CopyDiagramData(TDiagram &diagram)
{
    // The decimal separator is passed as its UTF-16 code.
    const std::string text
        = FormatSeriesTsv(DiagramSeriesTable(diagram), LocaleDecimalPoint().unicode());
    return CopyTextToClipboard(QString::fromStdString(text));
}
