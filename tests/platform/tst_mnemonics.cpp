// Keyboard access and window placement: the mnemonic pass over menus, the texts it shows, the
// items a menu adds as it opens, the tool tip with a shortcut, and the centred normal geometry.
#include "Mnemonics.h"
#include "TestRegistry.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

// Rows for the text functions are plain strings or unattached actions, while the menu test builds
// a real window, because it depends on the moment a menu opens.
class MnemonicsTest : public QObject
{
    Q_OBJECT

private slots:
    void assign_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("first letters")
            << QStringList {"Файл", "Вид", "Выход"} << QStringList {"&Файл", "&Вид", "В&ыход"};
        // П is taken, so the first letter of the next word, г, is preferred to the о that follows
        // inside the first word.
        QTest::newRow("a later word before other letters")
            << QStringList {"Пуск", "Построить гистограмму"}
            << QStringList {"&Пуск", "Построить &гистограмму"};
        // The capital И already uses the key for и, so the second item moves on to з.
        QTest::newRow("case does not tell letters apart")
            << QStringList {"Исходные пределы", "измерения"}
            << QStringList {"&Исходные пределы", "и&змерения"};
        // Marks already in the texts are reserved before any are handed out: П belongs to the
        // later item, so the earlier one gets у.
        QTest::newRow("a written mnemonic is kept and reserved")
            << QStringList {"Пуск", "&Пределы"} << QStringList {"П&уск", "&Пределы"};
        // A doubled ampersand is a printed character and reserves nothing, so B is still free for
        // the second item.
        QTest::newRow("a literal ampersand")
            << QStringList {"A && B", "B"} << QStringList {"&A && B", "&B"};
        // The digit wins even while Г is free. Г10 finds 1 in use and takes 0.
        QTest::newRow("an item's own digit before its letters")
            << QStringList {"Г1...", "Г2...", "Г10..."}
            << QStringList {"Г&1...", "Г&2...", "Г1&0..."};
        QTest::newRow("ten generators: 1 … 9 and 0")
            << QStringList {"Г1...", "Г2...", "Г3...", "Г4...", "Г5...",
                            "Г6...", "Г7...", "Г8...", "Г9...", "Г10..."}
            << QStringList {"Г&1...", "Г&2...", "Г&3...", "Г&4...", "Г&5...",
                            "Г&6...", "Г&7...", "Г&8...", "Г&9...", "Г1&0..."};
        QTest::newRow("recent files keep their number")
            << QStringList {"1 /tmp/в2.sblab", "2 /tmp/в1.sblab"}
            << QStringList {"&1 /tmp/в2.sblab", "&2 /tmp/в1.sblab"};
        // The first two items use up 2 and 5, which are all the digits of 225%; the percent sign
        // is not used as a key, so the text stays unmarked.
        QTest::newRow("no character left: none")
            << QStringList {"25%", "52%", "225%"} << QStringList {"&25%", "&52%", "225%"};
    }

    void assign()
    {
        QFETCH(QStringList, texts);
        QFETCH(QStringList, marked);
        // Owns the actions for the whole test; items holds plain pointers to them in the same
        // order.
        std::vector<std::unique_ptr<QAction>> owned;
        QList<QAction *> items;
        for (const QString &text : texts) {
            owned.push_back(std::make_unique<QAction>(text));
            items << owned.back().get();
        }
        auto separator = std::make_unique<QAction>();
        separator->setSeparator(true);
        // The separator stands between the first two items, so the pass has to step over an entry
        // without text. It is not in owned and so does not appear in the result.
        items.insert(1, separator.get());
        AssignMnemonics(items);
        QStringList result;
        for (const auto &action : owned)
            result << action->text();
        QCOMPARE(result, marked);
        // With the marks taken off, the text must read as before: the pass may add an ampersand
        // but alter nothing else.
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(WithoutMnemonic(result[i]), WithoutMnemonic(texts[i]));
        // A second pass changes nothing.
        AssignMnemonics(items);
        // The marks from the first pass now count as written ones, so they are kept. This lets the
        // pass run again whenever a menu gains items.
        for (int i = 0; i < texts.size(); ++i)
            QCOMPARE(owned[i]->text(), marked[i]);
    }

    void shownText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("mnemonic");
        QTest::newRow("plain") << "Файл"
                               << "Файл" << QString();
        QTest::newRow("marked") << "В&ыход"
                                << "Выход"
                                << "ы";
        QTest::newRow("upper case reads lower") << "&Файл"
                                                << "Файл"
                                                << "ф";
        QTest::newRow("literal ampersand") << "a && b"
                                           << "a & b" << QString();
        QTest::newRow("literal then marked") << "a && &b"
                                             << "a & b"
                                             << "b";
    }

    void shownText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, mnemonic);
        QCOMPARE(WithoutMnemonic(text), shown);
        // An empty column stands for no mnemonic, which MnemonicOf reports as a null QChar.
        QCOMPARE(MnemonicOf(text), mnemonic.isEmpty() ? QChar() : mnemonic[0]);
    }

    // Items that a menu's own handler adds as it opens get theirs when it is shown.
    void itemsAddedAsTheMenuOpens()
    {
        QWidget window;
        auto *bar = new QMenuBar(&window);
        QMenu *file = bar->addMenu(QStringLiteral("Файл"));
        file->addAction(QStringLiteral("Открыть"));
        // Called once the menu has its first item, which must be marked at once, before the menu
        // is opened.
        InstallMnemonics(&window);
        QCOMPARE(file->actions().constFirst()->text(), QStringLiteral("&Открыть"));
        QAction *recent = nullptr;
        // Connected after InstallMnemonics, so this handler runs later than any aboutToShow
        // handler connected there. Its item must still get a mark.
        connect(file, &QMenu::aboutToShow, file, [file, &recent] {
            if (!recent)
                recent = file->addAction(QStringLiteral("1 опыт.sblab"));
        });
        // popup() emits aboutToShow before it returns and does not wait for the menu to close, so
        // the added item can be checked straight away.
        file->popup(QPoint(0, 0));
        QVERIFY(recent);
        QCOMPARE(recent->text(), QStringLiteral("&1 опыт.sblab"));
        file->close();
        QCOMPARE(bar->actions().constFirst()->text(), QStringLiteral("&Файл"));
    }

    void hintWithShortcut()
    {
        QCOMPARE(HintWithShortcut(QStringLiteral("Пуск"), QKeySequence(Qt::Key_F5)),
                 QStringLiteral("Пуск (F5)"));
        // The expected text is built with NativeText, since the way modifier keys are written
        // depends on the platform.
        QCOMPARE(
            HintWithShortcut(QStringLiteral("Копировать"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C)),
            QStringLiteral("Копировать (")
                + QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C).toString(QKeySequence::NativeText)
                + QStringLiteral(")"));
    }

    void centredGeometry_data()
    {
        QTest::addColumn<QSize>("design");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("expected");
        // The frame counts in the centring: 1004 + 2 = 1006 wide leaves (1920 - 1006) / 2 = 457,
        // and the left margin makes 458. Down, (1080 - 604) / 2 = 238 plus 24 gives 262.
        QTest::newRow("main window on 1920 x 1080")
            << QSize(1004, 579) << QMargins(1, 24, 1, 1) << QRect(0, 0, 1920, 1080)
            << QRect(458, 262, 1004, 579);
        // The area starts at y = 30, which is added to the half of the spare height: 30 + (738 -
        // 591) / 2 = 103, rounded down.
        QTest::newRow("plot window beside a panel")
            << QSize(812, 591) << QMargins() << QRect(0, 30, 1366, 738)
            << QRect(277, 103, 812, 591);
        // The size is cut so that the frame still fits: 800 - 4 = 796 wide and 600 - 22 = 578
        // high, placed just inside the margins.
        QTest::newRow("larger than the area: cut to it")
            << QSize(1004, 579) << QMargins(2, 20, 2, 2) << QRect(0, 0, 800, 600)
            << QRect(2, 20, 796, 578);
    }

    void centredGeometry()
    {
        QFETCH(QSize, design);
        QFETCH(QMargins, frame);
        QFETCH(QRect, area);
        QFETCH(QRect, expected);
        const QRect client = CentredGeometry(design, frame, area);
        QCOMPARE(client, expected);
        // The result is the client rectangle, so the margins are added back to check that the
        // whole framed window lies within the area.
        QVERIFY(area.contains(client.marginsAdded(frame)));
    }
};

SB_REGISTER_TEST(MnemonicsTest);
#include "tst_mnemonics.moc"
