// The bench as a desktop program: the main window's keys run their commands, every menu of the
// real windows has unique mnemonics, the fixed zoom steps, "Вписать" on the first histogram,
// the main window's normal geometry, and a dialog minimized with its main window.
#include "Mnemonics.h"
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "BmpFile.h"
#include "Clipboard.h"
#include "DesktopConventions.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "UnitAmplifier.h"
#include "UnitGist.h"
#include "Views.h"
#include "WindowPlacement.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <set>

namespace {

// Every item has a mnemonic unique within its menu, unless every letter and digit of its text
// is taken by the items before it; the texts show no "&".
void verifyMnemonics(const QList<QAction *> &items, const QString &where)
{
    // Letters already used as mnemonics in this menu. QVERIFY2 leaves only this function when it
    // fails: the test is marked failed, but the caller goes on.
    std::set<char16_t> seen;
    for (QAction *action : items) {
        if (action->isSeparator())
            continue;
        // Menus that build their items on opening are filled by this signal, so the submenu must
        // get it before its actions are read.
        if (QMenu *sub = action->menu())
            emit sub->aboutToShow();
        const QString shown = WithoutMnemonic(action->text());
        const QString name = where + QLatin1Char('/') + shown;
        const QChar m = MnemonicOf(action->text());
        // Without a mnemonic, each letter or digit must already be in the set. The look-up is in
        // lower case, so it matches only if MnemonicOf gives lower-case letters. Example: after
        // items using "п" and "о", an item "По" may go without.
        if (m.isNull()) {
            for (QChar ch : shown)
                QVERIFY2(!ch.isLetterOrNumber() || seen.count(ch.toLower().unicode()),
                         qPrintable(name));
        } else {
            QVERIFY2(seen.insert(m.unicode()).second, qPrintable(name));
        }
        QVERIFY2(!shown.contains(QLatin1Char('&')) || action->text().contains(QStringLiteral("&&")),
                 qPrintable(name));
        // The recursion starts with an empty set: letters need to be unique within one menu, not
        // across its submenus.
        if (action->menu())
            verifyMnemonics(action->menu()->actions(), name);
    }
}

// The axis limits of a plot, copied while its window is held by the modal hook and compared after
// the build returns.
struct TView
{
    double xlo, xhi, ylo, yhi;
};

void verifyMenuBar(QMenuBar *bar, const QString &where)
{
    // Stricter than inside a menu: on the bar itself each item must have a mnemonic, even if its
    // letters are taken.
    verifyMnemonics(bar->actions(), where);
    for (QAction *top : bar->actions())
        QVERIFY2(!MnemonicOf(top->text()).isNull(), qPrintable(top->text()));
}

} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private:
    TForm1 *form = nullptr;
    TViewModalHook previousModalHook;
    QList<TDiagramIncrease *> shown;
    // What a test does while a plot window is being shown; it may hold references to the test's
    // locals, so init clears it before the next test.
    std::function<void(TDiagramIncrease &)> onShow;

    void activate(QWidget *window)
    {
        window->show();
        // Window shortcuts are delivered only to the active window, so the key tests wait for
        // activation before typing.
        QApplication::setActiveWindow(window);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

private slots:
    void init()
    {
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        shown.clear();
        onShow = nullptr;
        // Takes the place of the modal showing of plot windows, so a test need not close them: the
        // window is recorded and onShow runs inside the call.
        previousModalHook = SetViewModalHook([this](TDiagramIncrease &window) {
            shown << &window;
            if (onShow)
                onShow(window);
        });
        TBench &bench = form->Bench();
        bench.Generators[0].Kind = gkGaussNoise;
        bench.Generators[0].Sigma = 3.0;
    }

    void cleanup()
    {
        // Put back first, since the hook set by init captures this test object.
        SetViewModalHook(std::move(previousModalHook));
        benchtest::StopWindows();
        form = nullptr;
    }

    void mainWindowKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("command");
        const int ctrl = int(Qt::ControlModifier);
        const int ctrlShift = int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("F5 run") << int(Qt::Key_F5) << 0 << "run";
        QTest::newRow("F6 histogram") << int(Qt::Key_F6) << 0 << "histogram";
        QTest::newRow("F7 oscilloscope") << int(Qt::Key_F7) << 0 << "oscilloscope";
        QTest::newRow("Ctrl+Shift+C copy") << int(Qt::Key_C) << ctrlShift << "copy";
        QTest::newRow("Ctrl+Shift+S save") << int(Qt::Key_S) << ctrlShift << "save";
        QTest::newRow("Ctrl++ larger") << int(Qt::Key_Plus) << ctrl << "larger";
        // Both keys lead to the one action, so it must carry more than one shortcut.
        QTest::newRow("Ctrl+= larger") << int(Qt::Key_Equal) << ctrl << "larger";
        QTest::newRow("Ctrl+- smaller") << int(Qt::Key_Minus) << ctrl << "smaller";
        QTest::newRow("Ctrl+0 automatic") << int(Qt::Key_0) << ctrl << "automatic";
        QTest::newRow("Ctrl+Q exit") << int(Qt::Key_Q) << ctrl << "exit";
    }

    void mainWindowKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, command);
        // Rows name commands instead of actions because the windows do not exist yet when the
        // table is built; a name without an action gives null and fails below.
        const QHash<QString, QAction *> actions {
            {"run", form->MenuRun},
            {"histogram", form->MenuHistogram},
            {"oscilloscope", form->MenuOscilloscope},
            {"copy", form->MenuCopy},
            {"save", form->MenuSave},
            {"larger", form->findChild<QAction *>(QStringLiteral("MenuZoomIn"))},
            {"smaller", form->findChild<QAction *>(QStringLiteral("MenuZoomOut"))},
            {"automatic", form->ViewScaleItems[TForm1::zmAuto]},
            {"exit", form->MenuExit},
        };
        QAction *action = actions.value(command);
        QVERIFY(action);
        int saveAsked = 0;
        // Answers with no file name, as if the dialog were cancelled, so nothing is written; only
        // the asking counts.
        const TSaveDialogHook previousSave
            = SetSaveDialogHook([&saveAsked](QWidget *, const QString &) {
                  ++saveAsked;
                  return std::optional<QString>();
              });
        int copied = 0;
        const TClipboardHook previousClip = SetClipboardHook([&copied](const QImage &) {
            ++copied;
            return true;
        });
        form->N201Click();
        activate(form);
        // The histogram dialog comes first, modally: answered once it is open.
        bool gistShown = false;
        // The key press does not return until the dialog is closed, so the answer is queued first
        // and runs in the dialog's own event loop.
        if (command == QLatin1String("histogram")) {
            TFormGist *gist = Forms().FormGist;
            QTimer::singleShot(0, gist, [gist, &gistShown] {
                gistShown = gist->isVisible();
                gist->Button1->click();
            });
        }
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keyClick(form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Both hooks are put back before the first check, because a failing check returns at once
        // and would leave lambdas that refer to dead locals.
        SetSaveDialogHook(previousSave);
        SetClipboardHook(previousClip);
        QCOMPARE(triggered.count(), 1);

        if (command == QLatin1String("run")) {
            QCOMPARE(form->StatusText(1), QStringLiteral("Готово"));
            QVERIFY(form->Bench().RmsValue > 0.0);
        } else if (command == QLatin1String("histogram")) {
            QVERIFY(gistShown);
            QCOMPARE(shown, QList<TDiagramIncrease *>({form->DiagramHistogram}));
        } else if (command == QLatin1String("oscilloscope")) {
            QCOMPARE(shown, QList<TDiagramIncrease *>({Forms().DiagramIncrease}));
        } else if (command == QLatin1String("copy")) {
            QCOMPARE(copied, 1);
        } else if (command == QLatin1String("save")) {
            QCOMPARE(saveAsked, 1);
        } else if (command == QLatin1String("larger")) {
            QCOMPARE(form->StatusText(0), QStringLiteral("Масштаб: 50%"));
        } else if (command == QLatin1String("smaller")) {
            QCOMPARE(form->StatusText(0), QStringLiteral("Масштаб: 25%"));
        } else if (command == QLatin1String("automatic")) {
            QVERIFY(form->ViewScaleItems[TForm1::zmAuto]->isChecked());
        } else if (command == QLatin1String("exit")) {
            // The exit asked for is taken by an application loop of its own; left pending, it
            // would end every later modal loop of this process at once.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            QCOMPARE(QCoreApplication::exec(), 0);
        }
        // The menus show the key beside the item.
        QVERIFY(!action->shortcut().isEmpty());
        form->close();
    }

    void zoomSteps_data()
    {
        QTest::addColumn<int>("from"); // TZoomItem
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("status");
        // Stepping goes to the next fixed zoom beyond the current one: from 102% that is 125%
        // upwards and 100% downwards, while from exactly 100% down it is 75%.
        QTest::newRow("automatic 102 % up") << int(TForm1::zmAuto) << 1 << "Масштаб: 125%";
        QTest::newRow("automatic 102 % down") << int(TForm1::zmAuto) << -1 << "Масштаб: 100%";
        QTest::newRow("100 % up") << int(TForm1::zm100) << 1 << "Масштаб: 125%";
        QTest::newRow("100 % down") << int(TForm1::zm100) << -1 << "Масштаб: 75%";
        QTest::newRow("200 % up") << int(TForm1::zm200) << 1 << "Масштаб: 400%";
        QTest::newRow("400 % up stays") << int(TForm1::zm400) << 1 << "Масштаб: 400%";
        QTest::newRow("25 % down stays") << int(TForm1::zm25) << -1 << "Масштаб: 25%";
    }

    void zoomSteps()
    {
        QFETCH(int, from);
        QFETCH(int, step);
        QFETCH(QString, status);
        form->ViewScaleItems[from]->trigger();
        StepZoom(*form, step);
        QCOMPARE(form->StatusText(0), status);
        // The text after the first space: "Масштаб: 125%" gives "125%".
        const QString percent = status.mid(status.indexOf(QLatin1Char(' ')) + 1);
        for (QAction *item : form->ViewScaleItems) {
            if (WithoutMnemonic(item->text()) == percent)
                QVERIFY(item->isChecked());
        }
    }

    void mnemonicsOfEveryMenu()
    {
        form->show();
        verifyMenuBar(form->menuBar(), QStringLiteral("Form1"));
        verifyMnemonics(form->PopupMenuScale->actions(), QStringLiteral("PopupMenuScale"));
        for (TDiagramIncrease *window : {Forms().DiagramIncrease, form->DiagramHistogram}) {
            window->show();
            verifyMenuBar(window->MainMenu1, window->windowTitle());
            window->close();
        }
        // The texts shown are the old ones.
        QCOMPARE(WithoutMnemonic(form->MenuRun->text()), QStringLiteral("Пуск"));
        QCOMPARE(WithoutMnemonic(form->ViewScaleItems[TForm1::zm400]->text()),
                 QStringLiteral("400%"));
        form->close();
    }

    // The first histogram's initial ranges are the view before the build; "Вписать" shows
    // every bar, the tallest at the top.
    void fitShowsAllBarsOfTheFirstHistogram()
    {
        THistogramSettings settings;
        settings.Law = hlNormal;
        double lo = 0, hi = 0, tallest = 0;
        // True at first, so the test fails if the hook is never reached.
        bool allAfterReturn = true;
        TView fitted {};
        // Runs inside BuildHistogram, while the locals it refers to are still alive; values are
        // copied out because the checks come after the window's showing.
        onShow = [&](TDiagramIncrease &window) {
            TDiagram *d = window.Diagram1;
            TKeeper *bars = d->GetKeeper(0);
            lo = bars->GetXmin();
            hi = bars->GetXmax();
            for (int i = 0; i < bars->GetCount(); ++i)
                tallest = std::max(tallest, bars->GetSample(i));
            // Goes back to the ranges before the build. They must leave some bar partly outside,
            // or the fit that follows would prove nothing.
            window.MenuRetLim->trigger();
            allAfterReturn = d->GetXmin() <= lo && d->GetXmax() >= hi && d->GetYmax() >= tallest;
            window.MenuFit->trigger();
            fitted = {d->GetXmin(), d->GetXmax(), d->GetYmin(), d->GetYmax()};
        };
        BuildHistogram(form->Controller(), settings, *form->DiagramHistogram);
        QCOMPARE(shown.size(), 1);
        QVERIFY(!allAfterReturn);
        QCOMPARE(fitted.xlo, lo);
        QCOMPARE(fitted.xhi, hi);
        QCOMPARE(fitted.yhi, tallest);
        // QCOMPARE allows a tiny relative difference between doubles; against 0.0 that leaves only
        // zero itself.
        QCOMPARE(fitted.ylo, 0.0);
    }

    void mainWindowUnMaximized()
    {
        form->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        const QRect area = form->screen()->availableGeometry();
        // What the title bar and borders add, since the screen limits the whole frame while size()
        // is the inside only.
        const QSize frame = form->frameGeometry().size() - form->geometry().size();
        form->showNormal();
        // The design size, cut down on a small screen: with 1000 pixels available and a frame 10
        // wide, the width is at most 990.
        const QSize expected(std::min(MainWindowDesignWidth, area.width() - frame.width()),
                             std::min(MainWindowDesignHeight, area.height() - frame.height()));
        // The window system applies the new size later, so the check is repeated until it holds or
        // times out.
        QTRY_COMPARE(form->size(), expected);
        QVERIFY(area.contains(form->frameGeometry()));
        // One pixel is allowed for the rounding of centres of even and odd widths.
        QVERIFY(qAbs(form->frameGeometry().center().x() - area.center().x()) <= 1);
        form->close();
    }

    void dialogMinimizedWithItsMainWindow()
    {
        form->show();
        TFormAmplifier *dialog = Forms().FormAmplifier;
        dialog->show();
        // Minimizing the dialog alone must take the main window with it; the restoring call must
        // then bring back both.
        dialog->setWindowState(Qt::WindowMinimized);
        QVERIFY(form->isMinimized());
        RestoreMinimizedWindows();
        QVERIFY(!form->isMinimized());
        QVERIFY(!dialog->isMinimized());
        dialog->close();
        form->close();
    }
};

SB_REGISTER_TEST(TestDesktop);
#include "tst_desktop.moc"
