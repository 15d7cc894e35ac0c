/*
 * Builds the help menu and keeps the help and about windows, each made when first asked for.
 * RegisterHelpCommands creates THelp as a child of the main window and adds the menu items. Those
 * items and the topics TContextHelp finds for F1 both end in ShowTopic. Pages are put together in
 * PageHtml when the help window asks for them, and signals of the bench reload the page on view.
 */
#include "HelpCommands.h"

#include "BenchController.h"
#include "CommandRegistry.h"
#include "HelpKeys.h"
#include "HelpLive.h"
#include "HelpPages.h"
#include "HelpWindow.h"
#include "UnitAbout.h"

#include <QAction>
#include <QMenu>

namespace {

// Commands find their menu by this title, so the menu and its items must share it.
const QString HelpMenuTitle = QStringLiteral("Справка");

// A window shown for the first time comes up in front by itself; one already shown may lie
// behind others.
void showInFront(QWidget *window)
{
    // Read before show(), after which the window would count as visible in either case.
    const bool shown = window->isVisible();
    window->show();
    if (shown)
        window->raise();
    window->activateWindow();
}

} // namespace

THelp::THelp(TCommandRegistry &commands)
    : QObject(commands.Window())
    , m_commands(commands)
{
    setObjectName(QStringLiteral("Help"));
    m_context = new TContextHelp(
        commands, [this](const THelpTopic &topic) { ShowTopic(topic); }, this);
    connect(&commands, &TCommandRegistry::windowsCreated, m_context, &TContextHelp::PrepareWindows);
    // The box of the bench's values follows the bench while the page is shown.
    const TBenchController &bench = commands.Controller();
    // The four signals fit in one list because they share a signature; one with other parameters
    // needs its own connect.
    for (auto signal : {&TBenchController::readingsChanged, &TBenchController::resultsStale,
                        &TBenchController::dialogsApplied, &TBenchController::setupChanged})
        connect(&bench, signal, this, &THelp::reloadShown);
}

THelp::~THelp()
{
    // The help window has no parent to take it along.
    delete m_window;
}

TFormHelp *THelp::Window() const
{
    return m_window;
}

TFormAbout *THelp::About() const
{
    return m_about;
}

// Fills the placeholders of the page source. Without live the box of bench values is simply cut
// out. The key tables are made from the registry at each call, so they show the keys as they are
// then.
QString THelp::PageHtml(const QString &page, bool live) const
{
    QString html = HelpPageSource(page);
    html.replace(QStringLiteral("{{live}}"),
                 live ? LiveBoxHtml(page, m_commands.Controller()) : QString());
    // Spares building three tables for pages that use none.
    if (html.contains(QStringLiteral("{{keys-"))) {
        html.replace(QStringLiteral("{{keys-main}}"),
                     KeyTableHtml(MainWindowKeyRows(m_commands), true));
        html.replace(QStringLiteral("{{keys-plot}}"),
                     KeyTableHtml(PlotWindowKeyRows(m_commands), false));
        html.replace(QStringLiteral("{{keys-help}}"), KeyTableHtml(TFormHelp::KeyRows(), true));
    }
    return html;
}

TFormHelp *THelp::window()
{
    if (!m_window) {
        // The first function gives pages with the live box, the second the same pages without it.
        // Having no parent keeps the window usable beside dialogs that KeepHelpReachable has made
        // modal to their own hierarchy.
        m_window
            = new TFormHelp([this](const QString &page) { return PageHtml(page, true); },
                            [this](const QString &page) { return PageHtml(page, false); }, nullptr);
        // Closing the main window ends the program even while the help is open.
        m_window->setAttribute(Qt::WA_QuitOnClose, false);
        m_context->AddOwnWindow(m_window);
    }
    return m_window;
}

void THelp::ShowTopic(const THelpTopic &topic)
{
    TFormHelp *help = window();
    // Shown first, so the page is laid out at the size it is read at.
    showInFront(help);
    help->ShowTopic(topic.Page, topic.Section);
}

// Unlike the help window, this one has the main window as its parent and is deleted along with it.
void THelp::ShowAbout()
{
    if (!m_about) {
        m_about = new TFormAbout(m_commands.Window());
        m_context->AddOwnWindow(m_about);
    }
    showInFront(m_about);
}

// A hidden or not yet created help window is left alone.
void THelp::reloadShown()
{
    if (m_window && m_window->isVisible())
        m_window->Reload();
}

// The menu comes first, since the commands name it. None of them sets Before or After, so they
// appear in the order they are added. The lambdas hold the bare pointer to help, which the main
// window owns, so they must not run after that window is gone.
THelp *RegisterHelpCommands(TCommandRegistry &commands)
{
    auto *help = new THelp(commands);
    QMenu *menu = commands.AddMenu(HelpMenuTitle, QStringLiteral("Вид"));
    menu->setObjectName(QStringLiteral("MenuHelp"));

    TCommand contents;
    contents.Name = QStringLiteral("MenuHelpContents");
    contents.Text = QStringLiteral("Содержание");
    contents.Menu = HelpMenuTitle;
    contents.Keys = {QKeySequence(Qt::Key_F1)};
    contents.Run = [help] { help->ShowTopic({HelpStartPage(), QString()}); };
    commands.Add(contents);

    TCommand models;
    models.Name = QStringLiteral("MenuHelpModels");
    models.Text = QStringLiteral("Об установке и моделях...");
    models.Menu = HelpMenuTitle;
    models.Run = [help] { help->ShowTopic({QStringLiteral("bench"), QStringLiteral("models")}); };
    commands.Add(models);

    TCommand keys;
    keys.Name = QStringLiteral("MenuHelpKeys");
    keys.Text = QStringLiteral("Клавиши и мышь");
    keys.Menu = HelpMenuTitle;
    keys.Run = [help] { help->ShowTopic({QStringLiteral("keys"), QString()}); };
    commands.Add(keys);

    TCommand about;
    about.Name = QStringLiteral("MenuAbout");
    about.Text = QStringLiteral("О программе");
    about.Menu = HelpMenuTitle;
    about.SeparatorBefore = true;
    about.Run = [help] { help->ShowAbout(); };
    commands.Add(about);
    return help;
}

// Finds the object by the name THelp's constructor gives it, among direct children only; null when
// the help was not registered for this window.
THelp *HelpOf(const QWidget &window)
{
    return window.findChild<THelp *>(QStringLiteral("Help"), Qt::FindDirectChildrenOnly);
}
