// The command registry on a bare window: where a feature's item lands in a menu (before, after,
// at the end, in a submenu, after a separator), the tool button it gets and the key in its tip,
// enablement that follows the bench, and the table in the order the menus show.
#include "TestRegistry.h"

#include "BenchController.h"
#include "CommandRegistry.h"
#include "Mnemonics.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <stdexcept>

#include <algorithm>

namespace {

// "Файл": A, B; "Файл/Ещё": C; "Вид": D; a tool bar with button ButtonA; A's item named MenuA.
struct TWindow
{
    // Declared first because the bench below is created as its child. The window also owns the
    // menus and the tool bar, which go when it does.
    QMainWindow Window;
    TBenchController *Bench = new TBenchController(&Window);
    TCommandRegistry *Commands = nullptr;
    QToolBar *Tools = nullptr;

    TWindow()
    {
        QMenu *file = Window.menuBar()->addMenu(QStringLiteral("Файл"));
        // Object names are the handles here: Before, After, Bind and Action refer to items by
        // them, while the visible text is free to differ.
        file->addAction(QStringLiteral("A"))->setObjectName(QStringLiteral("MenuA"));
        file->addAction(QStringLiteral("B"))->setObjectName(QStringLiteral("MenuB"));
        QMenu *more = file->addMenu(QStringLiteral("Ещё"));
        more->addAction(QStringLiteral("C"))->setObjectName(QStringLiteral("MenuC"));
        Window.menuBar()
            ->addMenu(QStringLiteral("Вид"))
            ->addAction(QStringLiteral("D"))
            ->setObjectName(QStringLiteral("MenuD"));
        Tools = Window.addToolBar(QStringLiteral("Tools"));
        auto *button = new QToolButton(Tools);
        button->setObjectName(QStringLiteral("ButtonA"));
        button->setToolTip(QStringLiteral("A"));
        Tools->addWidget(button);
        // A button after ButtonA, so that a new button put in the right place can be told from one
        // merely added at the end.
        auto *last = new QToolButton(Tools);
        last->setObjectName(QStringLiteral("ButtonLast"));
        Tools->addWidget(last);
        // Created last, when the menus and named items it is to work with are in place.
        Commands = new TCommandRegistry(Window, *Bench);
    }

    // The menu as one list to compare: separators become "|", and a submenu appears as its title,
    // because Qt shows it through an action of its own.
    QStringList texts(const QString &menu) const
    {
        QStringList out;
        for (QAction *a : Commands->Menu(menu)->actions())
            out << (a->isSeparator() ? QStringLiteral("|") : a->text());
        return out;
    }

    // A widget in a tool bar is wrapped in an action, so the order is read from the actions and
    // the names from their widgets.
    QStringList buttons() const
    {
        QStringList out;
        for (QAction *a : Tools->actions())
            out << Tools->widgetForAction(a)->objectName();
        return out;
    }
};

// A minimal command whose visible text equals its name; the tests fill in whatever else they need.
TCommand command(const QString &name, const QString &menu)
{
    TCommand c;
    c.Name = name;
    c.Text = name;
    c.Menu = menu;
    return c;
}

} // namespace

// Each test starts from a new TWindow, adds or binds commands through the registry, and then looks
// at the real Qt menus, buttons and actions, not just at the registry's own answers.
class TestCommandRegistry : public QObject
{
    Q_OBJECT

private slots:
    void placeInMenu_data()
    {
        // The columns follow the fields of TCommand: an empty before or after means that no place
        // was asked for, and "shown" is the menu as TWindow::texts lists it.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("separator");
        QTest::addColumn<QStringList>("shown");
        const QString file = QStringLiteral("Файл");
        QTest::newRow("before the first") << file << "MenuA"
                                          << "" << false << QStringList {"X", "A", "B", "Ещё"};
        QTest::newRow("after the first") << file << ""
                                         << "MenuA" << false << QStringList {"A", "X", "B", "Ещё"};
        QTest::newRow("before wins over after")
            << file << "MenuB"
            << "MenuA" << false << QStringList {"A", "X", "B", "Ещё"};
        QTest::newRow("at the end") << file << ""
                                    << "" << false << QStringList {"A", "B", "Ещё", "X"};
        // MenuD exists, but under "Вид". A place is looked for only in the command's own menu, so
        // the item goes to the end as if none had been named.
        QTest::newRow("an item of another menu is no place")
            << file << "MenuD"
            << "" << false << QStringList {"A", "B", "Ещё", "X"};
        // The separator and the item go in as a pair: after B come "|" and X, with the submenu
        // still last.
        QTest::newRow("separator first")
            << file << ""
            << "MenuB" << true << QStringList {"A", "B", "|", "X", "Ещё"};
        QTest::newRow("in a submenu") << QStringLiteral("Файл/Ещё") << ""
                                      << "MenuC" << false << QStringList {"C", "X"};
    }

    void placeInMenu()
    {
        QFETCH(QString, menu);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(bool, separator);
        QFETCH(QStringList, shown);
        TWindow w;
        TCommand c = command(QStringLiteral("X"), menu);
        c.Before = before;
        c.After = after;
        c.SeparatorBefore = separator;
        // The action Add returns must be the one that Action finds by name afterwards.
        QAction *added = w.Commands->Add(c);
        QCOMPARE(w.texts(menu), shown);
        QCOMPARE(w.Commands->Action(QStringLiteral("X")), added);
    }

    // Checks that a single Add gives a command both its menu item and its tool button, and that
    // the two lead to the same Run.
    void runAndToolButton()
    {
        TWindow w;
        int runs = 0;
        TCommand c = command(QStringLiteral("MenuX"), QStringLiteral("Вид"));
        c.Keys = {QKeySequence(Qt::Key_F9)};
        c.ToolButton = QStringLiteral("ButtonX");
        c.ToolTip = QStringLiteral("Икс");
        c.ToolButtonAfter = QStringLiteral("ButtonA");
        c.Run = [&runs] { ++runs; };
        QAction *x = w.Commands->Add(c);
        TCommand y = command(QStringLiteral("MenuY"), QStringLiteral("Вид"));
        y.ToolButton = QStringLiteral("ButtonY");
        y.ToolTip = QStringLiteral("Игрек");
        // ButtonX was itself made by the Add just above, so buttons added by features can serve as
        // places for later ones.
        y.ToolButtonAfter = QStringLiteral("ButtonX");
        w.Commands->Add(y);
        QCOMPARE(w.buttons(), QStringList({"ButtonA", "ButtonX", "ButtonY", "ButtonLast"}));
        auto *button = w.Tools->findChild<QToolButton *>(QStringLiteral("ButtonX"));
        // The tip passed in was only "Икс"; the registry adds the key in brackets.
        QCOMPARE(button->toolTip(), QStringLiteral("Икс (F9)"));
        button->click();
        x->trigger();
        // One run from the button and one from the menu action: a button that started the command
        // twice, or not at all, would show here.
        QCOMPARE(runs, 2);
        QCOMPARE(x->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::Key_F9)}));
    }

    // Items the window made itself are not added but bound: Bind gives an existing item its
    // handler, SetKeys its shortcut, and the named button's tip gets the key. Bind returns false
    // when no item has the name.
    void keysOfTheWindowsOwnCommand()
    {
        TWindow w;
        int runs = 0;
        QVERIFY(w.Commands->Bind(QStringLiteral("MenuA"), [&runs] { ++runs; }));
        w.Commands->SetKeys(QStringLiteral("MenuA"), {QKeySequence(Qt::Key_F5)},
                            QStringLiteral("ButtonA"));
        QAction *a = w.Commands->Action(QStringLiteral("MenuA"));
        a->trigger();
        QCOMPARE(runs, 1);
        QCOMPARE(a->shortcut(), QKeySequence(Qt::Key_F5));
        QCOMPARE(w.Tools->findChild<QToolButton *>(QStringLiteral("ButtonA"))->toolTip(),
                 QStringLiteral("A (F5)"));
        QVERIFY(!w.Commands->Bind(QStringLiteral("NoSuchItem"), [] {}));
        // Run directly, a command's failure reaches its caller.
        QVERIFY(w.Commands->Run(QStringLiteral("MenuA")));
        QCOMPARE(runs, 2);
        // MenuB exists but has no handler yet, and Run reports that with false. Once one is bound
        // below, its exception passes through Run to the caller.
        QVERIFY(!w.Commands->Run(QStringLiteral("MenuB")));
        w.Commands->Bind(QStringLiteral("MenuB"), [] { throw std::runtime_error("B"); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, w.Commands->Run(QStringLiteral("MenuB")));
    }

    void enablementFollowsTheBench()
    {
        TWindow w;
        TCommand c = command(QStringLiteral("MenuX"), QStringLiteral("Вид"));
        // Enabled is a question about the bench. The test never asks the registry to look again,
        // so the changes of state below must come from the bench's own signals.
        c.Enabled = [&w] { return !w.Bench->SetupTitle().empty(); };
        QAction *x = w.Commands->Add(c);
        QVERIFY(!x->isEnabled());
        w.Bench->SetSetupTexts("Вариант", "");
        QVERIFY(x->isEnabled());
        // The same command is added a second time under a new name, now with a condition on runs
        // instead of the title.
        c.Name = QStringLiteral("MenuRan");
        c.Enabled = [&w] { return w.Bench->RunCount() > 0 && !w.Bench->IsStale(); };
        QAction *ran = w.Commands->Add(c);
        QVERIFY(!ran->isEnabled());
        w.Bench->RunBench();
        QVERIFY(ran->isEnabled());
        // The run count stays above zero here, so it is the staleness alone that switches the item
        // off again.
        w.Bench->MarkResultsStale();
        QVERIFY(!ran->isEnabled());
    }

    void tableInTheOrderShown()
    {
        TWindow w;
        TCommand c = command(QStringLiteral("MenuX"), QStringLiteral("Файл"));
        c.Text = QStringLiteral("&Икс...");
        c.After = QStringLiteral("MenuA");
        c.Keys = {QKeySequence(Qt::CTRL | Qt::Key_I)};
        w.Commands->Add(c);
        QStringList rows;
        // Each row is flattened to "path:text:keys". listToString uses Qt's portable form by
        // default, so "Ctrl+I" reads the same on every platform.
        for (const TCommandRow &row : w.Commands->Table())
            rows << row.MenuPath.join(QLatin1Char('/')) + QLatin1Char(':') + row.Text
                    + QLatin1Char(':') + QKeySequence::listToString(row.Keys);
        // The mnemonic's "&" is gone from the text while the dots stay. A submenu has a row of its
        // own, directly before the rows of its items.
        QCOMPARE(rows,
                 QStringList({"Файл:A:", "Файл:Икс...:Ctrl+I",
                              "Файл:B:", "Файл:Ещё:", "Файл/Ещё:C:", "Вид:D:"}));
    }

    // A title that matches no menu and an empty one are handled alike: the new menu goes to the
    // end of the bar.
    void addMenu_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("after the first") << "Файл" << QStringList {"Файл", "Справка", "Вид"};
        QTest::newRow("after the last") << "Вид" << QStringList {"Файл", "Вид", "Справка"};
        QTest::newRow("no such menu: at the end")
            << "Правка" << QStringList {"Файл", "Вид", "Справка"};
        QTest::newRow("no place: at the end") << "" << QStringList {"Файл", "Вид", "Справка"};
    }

    void addMenu()
    {
        QFETCH(QString, after);
        QFETCH(QStringList, titles);
        TWindow w;
        QMenu *help = w.Commands->AddMenu(QStringLiteral("&Справка"), after);
        QVERIFY(help);
        // A second request for the same title gives the same menu, also without the mnemonic.
        QCOMPARE(w.Commands->AddMenu(QStringLiteral("Справка"), QStringLiteral("Файл")), help);
        QStringList shown;
        for (QAction *top : w.Window.menuBar()->actions())
            shown << WithoutMnemonic(top->text());
        // The second request asked for a place after "Файл", yet the order is still the one the
        // first request gave: a menu that exists is returned, not moved.
        QCOMPARE(shown, titles);
        QCOMPARE(w.Commands->Menu(QStringLiteral("Справка")), help);
        // Commands then go into it by its title, and the table lists them under it.
        TCommand c = command(QStringLiteral("MenuContents"), QStringLiteral("Справка"));
        c.Keys = {QKeySequence(Qt::Key_F1)};
        QAction *contents = w.Commands->Add(c);
        // The item is the only action in the new menu, so neither of the two requests left a
        // separator or a placeholder in it.
        QCOMPARE(help->actions(), QList<QAction *> {contents});
        QCOMPARE(w.Commands->Action(QStringLiteral("MenuContents")), contents);
        // Kept in a variable because the search needs both iterators from one list; two calls of
        // Table() could give iterators into two different lists.
        const QList<TCommandRow> table = w.Commands->Table();
        const auto row = std::find_if(table.begin(), table.end(), [](const TCommandRow &r) {
            return r.Name == QLatin1String("MenuContents");
        });
        QVERIFY(row != table.end());
        QCOMPARE(row->MenuPath, QStringList {QStringLiteral("Справка")});
        QCOMPARE(row->Keys, QList<QKeySequence> {QKeySequence(Qt::Key_F1)});
    }

    // The registry does not build windows itself: it calls the creator it was given, at the first
    // EnsureWindowsCreated.
    void windowsCreatedOnDemandOnce()
    {
        TWindow w;
        int created = 0;
        int announced = 0;
        connect(w.Commands, &TCommandRegistry::windowsCreated, this, [&announced] { ++announced; });
        // The creator makes the announcement itself, once its windows exist; that call is what
        // sends windowsCreated to the listeners.
        w.Commands->SetWindowsCreator([&w, &created] {
            ++created;
            w.Commands->AnnounceWindowsCreated();
        });
        // Handing over the creator must not run it yet.
        QVERIFY(!w.Commands->WindowsCreated());
        w.Commands->EnsureWindowsCreated();
        w.Commands->EnsureWindowsCreated();
        // The second request finds the work done, so the creator and the signal each ran once.
        QCOMPARE(created, 1);
        QCOMPARE(announced, 1);
        QVERIFY(w.Commands->WindowsCreated());
    }
};

SB_REGISTER_TEST(TestCommandRegistry);
#include "tst_commandregistry.moc"
