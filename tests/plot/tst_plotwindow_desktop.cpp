// The plot window as a desktop window: its keys run their commands, its menus have unique
// mnemonics, its readout is cleared when the pointer leaves and when it is shown again, the
// second field reads the series, and it leaves the maximized state at its design size.
#include "BmpFile.h"
#include "Clipboard.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Mnemonics.h"
#include "TestRegistry.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <vector>

namespace {

// Every item of a menu has a mnemonic, unique within the menu, and shows its text unchanged.
void verifyMnemonics(const QList<QAction *> &items, const QString &where)
{
    // Local to each call, so a submenu starts with an empty set and may reuse letters of its
    // parent.
    QSet<QChar> seen;
    for (const QAction *action : items) {
        if (action->isSeparator())
            continue;
        const QChar m = MnemonicOf(action->text());
        const QString name = where + QLatin1Char('/') + WithoutMnemonic(action->text());
        // On failure QVERIFY2 records the message and returns from this function only; name holds
        // the menu path, which tells where the item is.
        QVERIFY2(!m.isNull(), qPrintable(name));
        QVERIFY2(!seen.contains(m), qPrintable(name));
        seen.insert(m);
        // Guards against a second marker in the text, which would stay visible as an ampersand.
        QVERIFY2(!WithoutMnemonic(action->text()).contains(QLatin1Char('&')), qPrintable(name));
        if (action->menu())
            verifyMnemonics(action->menu()->actions(), name);
    }
}

} // namespace

// Each test creates its own window, mostly filled by load(), drives it by keys, direct MouseMove
// calls or events, and reads the public panels, menus and diagram. Tests of modal display act from
// zero timers, because ShowModal returns only after the window has closed.
class PlotWindowDesktopTest : public QObject
{
    Q_OBJECT

private:
    // The default locale belongs to the whole process. It is saved before the first test and put
    // back after each one, so a test may switch it freely.
    QLocale m_locale;
    // Backing array for the curve, refilled by load(); a later load() for another window writes
    // the same five values.
    std::vector<double> m_samples;

    void load(TDiagramIncrease &w)
    {
        TDiagram *d = w.Diagram1;
        m_samples = {0.0, 10.0, -10.0, 4.0, 2.0};
        d->GetKeeper(0)->InitSamples(m_samples.data(), int(m_samples.size()), 0.0, 4.0);
        d->SetRangeX(0.0, 4.0);
        d->SetRangeY(-10.0, 10.0);
        // The initial ranges equal the ones just set, and in X also the extent of the samples.
        // That is why keys() can expect 0 to 4 both from the reset and from the fit.
        w.InitialXmin = 0.0;
        w.InitialXmax = 4.0;
        w.InitialYmin = -10.0;
        w.InitialYmax = 10.0;
    }

private slots:
    void initTestCase() { m_locale = QLocale(); }
    void cleanup() { QLocale::setDefault(m_locale); }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // An index into the commands list in keys(), so the two orders have to match.
        QTest::addColumn<int>("command"); // measure, initial, fit, save, copy, close
        QTest::newRow("M measurement") << int(Qt::Key_M) << 0 << 0;
        QTest::newRow("Home initial ranges") << int(Qt::Key_Home) << 0 << 1;
        QTest::newRow("F fit") << int(Qt::Key_F) << 0 << 2;
        QTest::newRow("Ctrl+S save") << int(Qt::Key_S) << int(Qt::ControlModifier) << 3;
        QTest::newRow("Ctrl+C copy") << int(Qt::Key_C) << int(Qt::ControlModifier) << 4;
        QTest::newRow("Ctrl+W close") << int(Qt::Key_W) << int(Qt::ControlModifier) << 5;
        QTest::newRow("Escape close") << int(Qt::Key_Escape) << 0 << 5;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, command);
        int saveAsked = 0;
        // Replaces the file dialog with a counter that answers with no file name, so the test
        // neither blocks on a dialog nor supplies a path. The setter returns the previous hook for
        // restoring.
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
        TDiagramIncrease w;
        load(w);
        // Moves the view away from 0 to 4; otherwise Home and F would pass without doing anything.
        w.Diagram1->SetRangeX(1.0, 2.0);
        const QList<QAction *> commands
            = {w.MenuMeasure, w.MenuRetLim, w.MenuFit, w.MenuBmp, w.MenuCopy, w.MenuClose};
        // value() gives null for an index outside the list instead of asserting, and the next
        // check catches that.
        QAction *action = commands.value(command);
        QVERIFY(action);
        QSignalSpy triggered(action, &QAction::triggered);
        w.show();
        // Shortcuts reach only the active window, so activation is awaited before the key is sent.
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyClick(&w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(triggered.count(), 1);
        // The hooks outlive this window, so they are put back before the checks below, any of
        // which can leave the function early.
        SetSaveDialogHook(previousSave);
        SetClipboardHook(previousClip);

        if (action == w.MenuMeasure) {
            // The measurement starts switched on, so one press turns it off. The button must
            // follow the diagram.
            QVERIFY(!w.Diagram1->GetShowFeeler());
            QVERIFY(!w.SpeedButtonMeasure->isChecked());
        } else if (action == w.MenuRetLim || action == w.MenuFit) {
            QCOMPARE(w.Diagram1->GetXmin(), 0.0);
            QCOMPARE(w.Diagram1->GetXmax(), 4.0);
        } else if (action == w.MenuBmp) {
            QCOMPARE(saveAsked, 1);
        } else if (action == w.MenuCopy) {
            QCOMPARE(copied, 1);
        } else {
            QVERIFY(!w.isVisible());
        }
        // The menus show the key beside the item.
        QVERIFY(!action->shortcut().isEmpty());
    }

    void mnemonicsUniquePerMenu()
    {
        TDiagramIncrease w;
        w.show();
        verifyMnemonics(w.MainMenu1->actions(), QStringLiteral("MainMenu1"));
        for (QAction *top : w.MainMenu1->actions()) {
            // Emitted by hand to run whatever a menu does on opening, without popping it up. The
            // items are then checked again, since they may have changed. Each top entry needs a
            // menu for this.
            emit top->menu()->aboutToShow();
            verifyMnemonics(top->menu()->actions(), WithoutMnemonic(top->text()));
        }
        w.close();
    }

    void leavingClearsTheReadout()
    {
        TDiagramIncrease w;
        load(w);
        TDiagram *d = w.Diagram1;
        const int X = (d->Get_xb_net() + d->Get_xe_net()) / 2;
        const int Y = (d->Get_yb_net() + d->Get_ye_net()) / 2;
        // The readouts and the feeler must be present first, or the checks after the leave event
        // would prove nothing.
        d->MouseMove(TShiftState {}, X, Y);
        QVERIFY(!w.Panel2->text().isEmpty());
        QVERIFY(!w.Panel3->text().isEmpty());
        QVERIFY(d->GetFeelerDrawn());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(d, &leave);
        QVERIFY(w.Panel2->text().isEmpty());
        QVERIFY(w.Panel3->text().isEmpty());
        QVERIFY(!d->GetFeelerDrawn());
    }

    // A window closed with the pointer on the net opens again with empty fields.
    void reopenedWindowShowsNoOldCoordinates()
    {
        TDiagramIncrease w;
        load(w);
        TDiagram *d = w.Diagram1;
        // Queued before ShowModal blocks, so it runs inside the modal loop: it fills the readout
        // and closes the window, which lets the call return.
        QTimer::singleShot(0, &w, [&] {
            d->MouseMove(TShiftState {}, d->Get_xb_net() + 40, d->Get_yb_net() + 40);
            w.SpeedButtonCloseClick();
        });
        w.ShowModal();
        // Closing leaves the old text in place, so the clearing has to happen when the window is
        // shown again.
        QVERIFY(!w.Panel2->text().isEmpty());
        // A marker that is not empty, so a second timer that never ran cannot pass for empty
        // fields.
        QString shownAtOpening = QStringLiteral("unset");
        QTimer::singleShot(0, &w, [&] {
            shownAtOpening = w.Panel2->text() + w.Panel3->text();
            w.SpeedButtonCloseClick();
        });
        w.ShowModal();
        QCOMPARE(shownAtOpening, QString());
    }

    void seriesValueUnderThePointer()
    {
        // Gives numbers a decimal comma, which the check on Panel3 below looks for; cleanup()
        // restores the default.
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        TDiagramIncrease w;
        load(w);
        TDiagram *d = w.Diagram1;
        const int Y = (d->Get_yb_net() + d->Get_ye_net()) / 2;
        // Over the curve: interpolated between the samples around the pointer's value.
        const int X = d->MathToPhisX(1.5) + 1;
        const double x = d->PhisToMathX(X);
        // Here x is the value at the pixel actually used, near 1.5. Between samples 1 and 2 the
        // curve falls from 10 to -10, so the expected value is 10 - 20 * (x - 1).
        const double expected = 10.0 + (x - 1.0) * (-20.0);
        d->MouseMove(TShiftState {}, X, Y);
        QCOMPARE(w.Panel3->text(), ReadoutNumber(expected, d->GetPrecisionY() + 2));
        QVERIFY(w.Panel3->text().contains(QLatin1Char(',')));

        // Bars and a law: the bar's height, then the law's value.
        std::vector<double> bars {1.0, 3.0, 2.0};
        TKeeper *b = d->GetKeeper(0);
        // Bars centred at -1, 0 and 1 are 1 wide, so 0.2 falls in the middle one, from -0.5 to
        // 0.5, with height 3.
        b->InitSamples(bars.data(), 3, -1.0, 1.0);
        b->SetHistogram();
        TKeeper *law = d->PNewKeeper();
        law->InitFunction([](double v) { return 0.5 * v + 2.0; }, 100, -1.0, 1.0);
        // Wider than the bars, which end at -1.5 and 1.5, so that -1.8 lies on the net but beside
        // them.
        d->SetRangeX(-2.0, 2.0);
        const int Xb = d->MathToPhisX(0.2) + 1;
        const double xb = d->PhisToMathX(Xb);
        const int decimals = d->GetPrecisionY() + 2;
        d->MouseMove(TShiftState {}, Xb, Y);
        QCOMPARE(w.Panel3->text(),
                 ReadoutNumber(3.0, decimals) + QStringLiteral("; ")
                     + ReadoutNumber(law->GetAnalogValue(xb), decimals));
        // A hidden series drops out of the readout together with its separator, leaving just the
        // bar's height.
        law->Hide();
        d->MouseMove(TShiftState {}, Xb + 1, Y);
        QCOMPARE(w.Panel3->text(), ReadoutNumber(3.0, decimals));
        // Beside the bars nothing is read; outside the readout area, nothing at all.
        d->MouseMove(TShiftState {}, d->MathToPhisX(-1.8), Y);
        QCOMPARE(w.Panel3->text(), QString());
        // The coordinate field still works beside the bars; only the series field is empty.
        QVERIFY(!w.Panel2->text().isEmpty());
        d->MouseMove(TShiftState {}, d->Get_xb_net() + 1, Y);
        QCOMPARE(w.Panel3->text(), QString());
    }

    void unMaximizedGeometry()
    {
        TDiagramIncrease w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.isMaximized());
        const QRect area = w.screen()->availableGeometry();
        // The room taken by the window's border and title, which the limits below subtract from
        // the screen.
        const QSize frame = w.frameGeometry().size() - w.geometry().size();
        w.showNormal();
        const QSize expected(
            std::min(TDiagramIncrease::DesignWidth, area.width() - frame.width()),
            std::min(TDiagramIncrease::DesignHeight, area.height() - frame.height()));
        // Retries until the size matches, because the window system may apply it after
        // showNormal() has returned.
        QTRY_COMPARE(w.size(), expected);
        QVERIFY(area.contains(w.frameGeometry()));
        // Centres of integer rectangles are rounded, so one pixel of difference is allowed.
        QVERIFY(qAbs(w.frameGeometry().center().x() - area.center().x()) <= 1);
        w.close();
    }

    // Beside the bench: not modal, at its design size in the lower right corner of the screen,
    // the next window stepped up and left of it;
    // "— устарело" and a greyed readout while its run is behind the bench; "Обновить" and F5
    // load it again. Shown modally again, it is maximized and F5 does nothing.
    void independentWindow()
    {
        TDiagramIncrease w;
        load(w);
        w.setWindowTitle(QStringLiteral("Осциллограф"));
        int refreshed = 0;
        // Acts as the window's owner: it counts the request and clears the stale mark, as a reload
        // would.
        w.SetRefresh([&] {
            ++refreshed;
            w.SetStale(false);
        });
        // Checked before the window is shown independently, which is what brings the refresh item
        // up.
        QVERIFY(!w.MenuRefresh->isVisible());
        w.ShowIndependent();
        QVERIFY(w.isVisible());
        QVERIFY(!w.isModal());
        QVERIFY(!w.isMaximized());
        QCOMPARE(w.size(), QSize(TDiagramIncrease::DesignWidth, TDiagramIncrease::DesignHeight));
        // On a screen with room for it (the offscreen screen of this test may be smaller).
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        if (area.width() > 900 && area.height() > 700) {
            QVERIFY(area.contains(w.frameGeometry()));
            QVERIFY(w.frameGeometry().center().x() > area.center().x());
            QVERIFY(w.frameGeometry().center().y() > area.center().y());
        }
        QVERIFY(w.MenuRefresh->isVisible() && w.MenuRefresh->isEnabled());
        // The flag clears only once the event loop has run, so the test waits for it before going
        // on.
        QTRY_VERIFY(!w.FirstShow);

        w.SetStale(true);
        QCOMPARE(w.windowTitle(), QStringLiteral("Осциллограф — устарело"));
        QVERIFY(!w.Panel2->isEnabled() && !w.Panel3->isEnabled());
        // Marking twice must not append the suffix twice.
        w.SetStale(true);
        QCOMPARE(w.windowTitle(), QStringLiteral("Осциллограф — устарело"));
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // F5 reaches the callback, whose SetStale(false) restores both the title and the panels.
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(refreshed, 1);
        QCOMPARE(w.windowTitle(), QStringLiteral("Осциллограф"));
        QVERIFY(w.Panel2->isEnabled() && w.Panel3->isEnabled());
        w.MenuRefresh->trigger();
        QCOMPARE(refreshed, 2);

        TDiagramIncrease second;
        load(second);
        second.ShowIndependent();
        // Each coordinate is 30 less than the first window's, but not beyond the left or top edge
        // of the screen area.
        QCOMPARE(second.pos(),
                 QPoint(std::max(area.left(), w.x() - 30), std::max(area.top(), w.y() - 30)));
        // Shown again while it is open: raised, where it is.
        const QPoint at = w.pos();
        w.ShowIndependent();
        QCOMPARE(w.pos(), at);
        second.close();

        // Both start at the opposite of what is expected, so the test fails if the timer does not
        // run.
        bool maximized = false, itemShown = true;
        QTimer::singleShot(0, &w, [&] {
            maximized = w.isMaximized();
            itemShown = w.MenuRefresh->isVisible();
            QTest::keyClick(&w, Qt::Key_F5);
            w.SpeedButtonCloseClick();
        });
        w.ShowModal();
        QVERIFY(maximized);
        QVERIFY(!itemShown);
        // Still 2, so the F5 sent inside the modal loop did not reach the callback, although it is
        // still set.
        QCOMPARE(refreshed, 2);
    }
};

SB_REGISTER_TEST(PlotWindowDesktopTest);
#include "tst_plotwindow_desktop.moc"
