// The help window and the "Справка" menu: the menu after "Вид" with its four items, one help
// window for the program, made on first use, without a parent so that a dialog modal to the
// main window leaves it free; back and forward; its size kept from one start to the next; the
// keyboard page made from the menus; "О программе" with the version and the libraries.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "CommandRegistry.h"
#include "DiagramIncreaseUnit.h"
#include "HelpCommands.h"
#include "HelpKeys.h"
#include "HelpPages.h"
#include "HelpWindow.h"
#include "Mnemonics.h"
#include "UnitAbout.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

QStringList menuItems(const QMenu *menu)
{
    // Turns a menu into text that can be compared as one list: a separator is "|", and a shortcut
    // follows its item after a space, as in "Содержание F1". Portable text keeps the key names the
    // same on each platform.
    QStringList items;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            items << QStringLiteral("|");
            continue;
        }
        QString item = WithoutMnemonic(action->text());
        if (!action->shortcut().isEmpty())
            item += QLatin1Char(' ') + action->shortcut().toString(QKeySequence::PortableText);
        items << item;
    }
    return items;
}

} // namespace

// Each test starts the main window, gets its THelp through HelpOf and drives the help by menu
// actions or ShowTopic. The stored window size is the state that outlives a start: the tests on
// size write and remove the "help" group in QSettings around their checks.
class TestHelpWindow : public QObject
{
    Q_OBJECT

private slots:
    // Some tests stop the windows themselves as well, so StopWindows must bear a second call with
    // nothing left to stop.
    void cleanup() { benchtest::StopWindows(); }

    void menuAfterView()
    {
        TForm1 *form = benchtest::StartWindows();
        QStringList titles;
        for (QAction *top : form->menuBar()->actions())
            titles << WithoutMnemonic(top->text());
        // Lists are compared whole, so the order of the menus counts as well as their names.
        QCOMPARE(titles, (QStringList {"Файл", "Лабораторная установка", "Вид", "Справка",
                                       "Выход"}));
        QCOMPARE(menuItems(form->Commands().Menu(QStringLiteral("Справка"))),
                 (QStringList {"Содержание F1", "Об установке и моделях...", "Клавиши и мышь",
                               "|", "О программе"}));
    }

    void madeOnFirstUseOnce()
    {
        TForm1 *form = benchtest::StartWindows();
        THelp *help = HelpOf(*form);
        QVERIFY(help);
        // Window() only reports the window and does not make it: it stays null until a topic is
        // first asked for.
        QVERIFY(!help->Window());
        form->Commands().Action(QStringLiteral("MenuHelpContents"))->trigger();
        TFormHelp *window = help->Window();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->CurrentPage(), HelpStartPage());
        QVERIFY(!window->parentWidget());
        QVERIFY(!window->isModal());
        // It does not keep the program running once the main window is closed.
        QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
        form->Commands().Action(QStringLiteral("MenuHelpModels"))->trigger();
        // The same pointer shows that the second command reused the window instead of opening
        // another.
        QCOMPARE(help->Window(), window);
        QCOMPARE(window->CurrentPage(), QStringLiteral("bench"));
        QCOMPARE(window->CurrentSection(), QStringLiteral("models"));
        form->Commands().Action(QStringLiteral("MenuHelpKeys"))->trigger();
        QCOMPARE(window->CurrentPage(), QStringLiteral("keys"));
        // The window goes with the main window.
        QPointer<TFormHelp> kept = window;
        benchtest::StopWindows();
        QVERIFY(!kept);
    }

    void backAndForward()
    {
        TForm1 *form = benchtest::StartWindows();
        THelp *help = HelpOf(*form);
        help->ShowTopic({QStringLiteral("rms"), QString()});
        TFormHelp *window = help->Window();
        // The first page opened leaves nothing to go back to.
        QVERIFY(!window->ButtonBack->isEnabled());
        help->ShowTopic({QStringLiteral("ipv"), QStringLiteral("stop")});
        QVERIFY(window->ButtonBack->isEnabled());
        QVERIFY(!window->ButtonForward->isEnabled());
        window->ButtonBack->click();
        QCOMPARE(window->CurrentPage(), QStringLiteral("rms"));
        QVERIFY(window->ButtonForward->isEnabled());
        window->ButtonForward->click();
        QCOMPARE(window->CurrentPage(), QStringLiteral("ipv"));
        // Going forward brings back the section too, not only the page.
        QCOMPARE(window->CurrentSection(), QStringLiteral("stop"));
        // Alt+Left as the button's tip says.
        QVERIFY(window->ButtonBack->toolTip().startsWith(QStringLiteral("Назад (")));
        // The key is sent to the browser, not to the button, as it would be while someone is
        // reading the page.
        QTest::keyClick(window->BrowserPage, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(window->CurrentPage(), QStringLiteral("rms"));
        window->ButtonHome->click();
        QCOMPARE(window->CurrentPage(), HelpStartPage());
        // Escape closes it.
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
    }

    void keepsItsSize()
    {
        // Clears a size left by an earlier run, so that the first start below shows the default
        // one.
        QSettings(QStringLiteral("signalbench"), QStringLiteral("signalbench"))
            .remove(QStringLiteral("help"));
        {
            // The inner block ends with StopWindows, after which form and help point to deleted
            // objects; its scope keeps them from being used in the second start.
            TForm1 *form = benchtest::StartWindows();
            THelp *help = HelpOf(*form);
            help->ShowTopic({HelpStartPage(), QString()});
            // The default size is limited to the screen's free area less 16 by 48 pixels, so the
            // check holds on small screens too: a free area of 1024 by 728 leaves 1008 by 680.
            const QSize room
                = QGuiApplication::primaryScreen()->availableGeometry().size() - QSize(16, 48);
            QCOMPARE(help->Window()->size(),
                     QSize(TFormHelp::DefaultWidth, TFormHelp::DefaultHeight).boundedTo(room));
            // The size has to be changed before the window is closed and the program's windows
            // stopped, since the second start can learn it only from the settings.
            help->Window()->resize(520, 400);
            help->Window()->close();
            benchtest::StopWindows();
        }
        TForm1 *form = benchtest::StartWindows();
        THelp *help = HelpOf(*form);
        help->ShowTopic({HelpStartPage(), QString()});
        QCOMPARE(help->Window()->size(), QSize(520, 400));
        // Removes the small size so that later tests and runs open at the default. If a check
        // above fails, this is not reached, and the removal at the start does the work next time.
        QSettings(QStringLiteral("signalbench"), QStringLiteral("signalbench"))
            .remove(QStringLiteral("help"));
    }

    // Nothing is clipped on a small screen: the window fits the screen's free area.
    void fitsTheScreen()
    {
        // A size larger than common screens stands for one stored on a bigger display. It must be
        // in the settings before the help window is made.
        QSettings(QStringLiteral("signalbench"), QStringLiteral("signalbench"))
            .setValue(QStringLiteral("help/size"), QSize(4000, 3000));
        TForm1 *form = benchtest::StartWindows();
        THelp *help = HelpOf(*form);
        help->ShowTopic({HelpStartPage(), QString()});
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(help->Window()->width() <= area.width());
        QVERIFY(help->Window()->height() <= area.height());
        QSettings(QStringLiteral("signalbench"), QStringLiteral("signalbench"))
            .remove(QStringLiteral("help"));
    }

    // The keyboard page lists every command that has keys, as the menus show it.
    void keysPageIsTheMenus()
    {
        TForm1 *form = benchtest::StartWindows();
        THelp *help = HelpOf(*form);
        const QString page = HelpPlainText(help->PageHtml(QStringLiteral("keys"), true));
        int rows = 0;
        // The command table is the reference: each row with keys must be on the page under its
        // full path, such as "Лабораторная установка ▸ Пуск".
        for (const TCommandRow &row : form->Commands().Table()) {
            if (row.Keys.isEmpty())
                continue;
            QVERIFY2(page.contains((row.MenuPath + QStringList {row.Text})
                                       .join(QStringLiteral(" ▸ "))),
                     qPrintable(row.Text));
            // The page writes keys as the platform does, so native text is compared here, unlike
            // the portable text in menuItems.
            for (const QKeySequence &key : row.Keys)
                QVERIFY(page.contains(key.toString(QKeySequence::NativeText)));
            ++rows;
        }
        // The loop proves that no command is lacking; the equal count proves that the list has no
        // rows beyond the table's.
        QCOMPARE(MainWindowKeyRows(form->Commands()).size(), rows);
        QVERIFY(page.contains(QStringLiteral("Справка ▸ Содержание")));
        QVERIFY(page.contains(QStringLiteral("Лабораторная установка ▸ Пуск")));
        // The plot windows' commands, each once.
        const QList<TKeyRow> plot = PlotWindowKeyRows(form->Commands());
        QVERIFY(std::any_of(plot.begin(), plot.end(), [](const TKeyRow &row) {
            return row.Command == QStringLiteral("Диаграмма ▸ Измерения") && row.Keys == "M";
        }));
        for (const TKeyRow &row : plot) {
            QCOMPARE(plot.count(row), 1);
            QVERIFY2(page.contains(row.Command), qPrintable(row.Command));
        }
        // Closing may have several keys in one text, so Esc is looked for within it, whereas M
        // above must be the only key.
        QVERIFY(std::any_of(plot.begin(), plot.end(), [](const TKeyRow &row) {
            return row.Command == QStringLiteral("Файл ▸ Закрыть")
                && row.Keys.contains(QStringLiteral("Esc"));
        }));
        // A key added to a command shows up in the page.
        form->Commands().SetKeys(QStringLiteral("N24"), {QKeySequence(Qt::CTRL | Qt::Key_T)});
        // The page has to be asked for again, as the text taken earlier is a copy. The new key
        // shows only if the HTML is made from the current commands at this call.
        const QString renewed = HelpPlainText(help->PageHtml(QStringLiteral("keys"), true));
        QVERIFY(renewed.contains(QStringLiteral("Лабораторная установка ▸ Настройки...")));
        QVERIFY(renewed.contains(QKeySequence(Qt::CTRL | Qt::Key_T)
                                     .toString(QKeySequence::NativeText)));
        // The help window's own keys, as its buttons have them.
        for (const TKeyRow &row : TFormHelp::KeyRows())
            QVERIFY2(page.contains(row.Command) && page.contains(row.Keys),
                     qPrintable(row.Command));
    }

    void aboutNamesTheVersionAndTheLibraries()
    {
        TForm1 *form = benchtest::StartWindows();
        THelp *help = HelpOf(*form);
        form->Commands().Action(QStringLiteral("MenuAbout"))->trigger();
        TFormAbout *about = help->About();
        QVERIFY(about && about->isVisible());
        QVERIFY(!about->isModal());
        QCOMPARE(ProgramVersion(), QStringLiteral(SIGNALBENCH_VERSION_TEXT));
        QVERIFY(about->LabelTitle->text().contains(QStringLiteral(SIGNALBENCH_VERSION_TEXT)));
        const QList<TUsedLibrary> libraries = UsedLibraries();
        QStringList names;
        for (const TUsedLibrary &library : libraries) {
            names << library.Name;
            QVERIFY(about->LabelText->text().contains(library.Name));
            QVERIFY(about->LabelText->text().contains(library.Licence));
            // Needed beside the check above, because contains() is true for an empty string: a
            // library without a licence would otherwise pass.
            QVERIFY(!library.Licence.isEmpty());
        }
        // The order is fixed here because the checks below reach the libraries by index.
        QCOMPARE(names, (QStringList {"Qt", "FFTW", "oneTBB", "Boost", "PCG"}));
        // qVersion() is the version of the Qt library loaded at run time, which may differ from
        // the one built against.
        QCOMPARE(libraries[0].Version, QString::fromLatin1(qVersion()));
        // Indexes 1 to 3 are FFTW, oneTBB and Boost, whose versions must at least have a dot in
        // them; PCG, at index 4, is not asked for one.
        for (int i = 1; i < 4; ++i)
            QVERIFY2(libraries[i].Version.contains(QLatin1Char('.')),
                     qPrintable(libraries[i].Version));
        // A second call must show the same dialog again, not make another.
        form->Commands().Action(QStringLiteral("MenuAbout"))->trigger();
        QCOMPARE(help->About(), about);
        about->Button1->click();
        QVERIFY(!about->isVisible());
    }
};

SB_REGISTER_TEST(TestHelpWindow);
#include "tst_helpwindow.moc"
