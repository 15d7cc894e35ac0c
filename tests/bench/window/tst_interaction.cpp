// What the student meets in the main window beyond its commands: "Авто" refits on every resize
// while it is the checked zoom, the status bar's hover text follows a changed generator at
// once, the splash gives way to any other window, and the dialogs with only "Готово" answer
// Escape and Enter as "Готово".
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "EditFloatUnit.h"
#include "ImageControl.h"
#include "Messages.h"
#include "UnitAmplifier.h"
#include "UnitGenerator.h"
#include "UnitIPV.h"
#include "UnitInd.h"
#include "UnitTurn.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTest>
#include <QTimer>

namespace {

// QWidget holds back the resize event of a widget that is not visible until it is shown, so the
// helper sends one itself and the handler runs before the call returns. The event is built first
// because its old size must be read before resize() replaces it.
void resizeArea(TForm1 *form, QSize area)
{
    QResizeEvent resize(area, form->ScrollBox1->size());
    form->ScrollBox1->resize(area);
    QApplication::sendEvent(form->ScrollBox1, &resize);
}

} // namespace

// The tests drive the real windows without a user: a zero timer is queued first, then a modal
// dialog is opened, and the timer's lambda answers it from inside the dialog's own event loop. The
// call that opened it returns only after that, so the checks that follow see the finished state.
class TestInteraction : public QObject
{
    Q_OBJECT

    QLocale m_locale;
    TForm1 *form = nullptr;

private slots:
    void initTestCase()
    {
        // The default locale belongs to the whole process, so it is kept here and put back in
        // cleanupTestCase(). The Russian one gives the decimal comma that the typed "2,5" needs.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }

    void cleanupTestCase() { QLocale::setDefault(m_locale); }

    // Runs after each data row, also when a check has left the test early, so that no row meets
    // the windows of the one before.
    void cleanup()
    {
        benchtest::StopWindows();
        form = nullptr;
    }

    void autoZoomFollowsEveryResize_data()
    {
        QTest::addColumn<int>("zoom"); // the zoom item chosen before the resizes
        QTest::addColumn<QStringList>("status"); // after 988 × 250, then 988 × 473, 1884 × 987
        // The fit takes four fifths of the area, uses the smaller ratio and drops the fraction.
        // With a 770 × 278 panel, 988 × 250 gives 250·4 / (278·5) = 0.719, so 71%; 988 × 473 gives
        // 988·4 / (770·5) = 1.026, so 102%; 1884 × 987 gives 7536 / 3850 = 1.957, so 195%.
        QTest::newRow("Авто refits")
            << int(TForm1::zmAuto)
            << QStringList {"Масштаб: 71%", "Масштаб: 102%", "Масштаб: 195%"};
        QTest::newRow("150% stays")
            << int(TForm1::zm150)
            << QStringList {"Масштаб: 150%", "Масштаб: 150%", "Масштаб: 150%"};
    }

    void autoZoomFollowsEveryResize()
    {
        QFETCH(int, zoom);
        QFETCH(QStringList, status);
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        // The first paint has to come before the zoom is chosen, since resizes refit only after
        // it.
        form->FormPaint();
        form->ViewScaleItems[zoom]->trigger();
        // The first step keeps the width and cuts the height, so the side that limits the fit
        // changes from width to height and back again.
        const QList<QSize> areas {QSize(988, 250), QSize(988, 473), QSize(1884, 987)};
        for (int i = 0; i < areas.size(); ++i) {
            resizeArea(form, areas[i]);
            QCOMPARE(form->StatusText(0), status[i]);
            // The panel is centred, and a fitted one lies wholly inside the area.
            const QRect panel = form->Panel1->geometry();
            // Only the fitted panel can promise this: at 150% it measures 1155 × 417 and is larger
            // than the first area.
            if (zoom == TForm1::zmAuto)
                QVERIFY(QRect(QPoint(0, 0), areas[i]).contains(panel));
            // Resizing must not move the check mark, neither in the View menu nor in its twin in
            // the popup menu.
            QVERIFY(form->ViewScaleItems[zoom]->isChecked());
            QVERIFY(form->PopupScaleItems[zoom]->isChecked());
        }
    }

    // Before the first paint the window has not fitted yet: a resize then only recentres.
    void resizeBeforeFirstPaintOnlyRecentres()
    {
        form = benchtest::StartWindows();
        // 250 is less than the panel's height of 278, so a refit here would show 71% instead of
        // the untouched 100%.
        resizeArea(form, QSize(988, 250));
        QCOMPARE(form->StatusText(0), QStringLiteral("Масштаб: 100%"));
        QCOMPARE(form->Panel1->size(), QSize(770, 278));
    }

    void hoverTextFollowsTheGenerator_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("hot spot") << false;
        QTest::newRow("menu item") << true;
    }

    // Hot spot n belongs to the generator with index n − 2, so 4 stands for index 2, which is Г3.
    // The pointer is not moved again after the dialog closes, so a new status text can only come
    // from the change itself.
    void hoverTextFollowsTheGenerator()
    {
        QFETCH(bool, byMenu);
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        form->HotSpotMouseMove(4); // the pointer over Г3
        QCOMPARE(form->StatusText(2), QStringLiteral("Генератор Г3: выключен"));
        TFormGenerator *dialog = form->FormGenerators[2];
        // Queued before the dialog opens, as the opening call does not return until it is closed.
        // setCurrentIndex() does not emit activated(), which a user's choice would, so the signal
        // is emitted by hand.
        QTimer::singleShot(0, dialog, [dialog] {
            dialog->ComboBox1->setCurrentIndex(gkGaussNoise);
            emit dialog->ComboBox1->activated(gkGaussNoise);
            dialog->Button1->click();
        });
        if (byMenu)
            form->GeneratorItems[2]->trigger();
        else
            form->GeneratorImageClick(4);
        QCOMPARE(form->StatusText(2), dialog->Description);
        // The comparison above would also hold if neither text had changed; this one proves that
        // the new kind arrived.
        QVERIFY(dialog->Description.contains(QStringLiteral("гауссов шум")));

        // A text of another element is left as it is.
        form->HotSpotMouseMove(12);
        const QString amplifier = form->StatusText(2);
        // Г4 is changed while the status bar shows the amplifier, so its new description must not
        // replace that text.
        TFormGenerator *g4 = form->FormGenerators[3];
        QTimer::singleShot(0, g4, [g4] {
            g4->ComboBox1->setCurrentIndex(gkHarmonic);
            emit g4->ComboBox1->activated(gkHarmonic);
            g4->Button1->click();
        });
        form->GeneratorItems[3]->trigger();
        QCOMPARE(form->StatusText(2), amplifier);
    }

    void splashGivesWayToOtherWindows_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("splashStays");
        QTest::newRow("a dialog") << "dialog" << false;
        QTest::newRow("a message box") << "message box" << false;
        QTest::newRow("a task window") << "window" << false;
        QTest::newRow("the main window") << "main window" << true;
        QTest::newRow("a menu") << "menu" << true;
    }

    void splashGivesWayToOtherWindows()
    {
        QFETCH(QString, shown);
        QFETCH(bool, splashStays);
        form = benchtest::StartWindows(true);
        // A QPointer turns null when the splash is deleted, so the later check can tell "gone"
        // from "hidden" without touching a dead object.
        QPointer<THelloForm> splash = form->HelloForm();
        QVERIFY(splash && splash->isVisible());
        // Owns the message box or the extra window, also if a check returns early. It is destroyed
        // before cleanup() stops the main window, and a child deleted first leaves its parent's
        // list, so nothing is deleted twice. The amplifier dialog belongs to the application and
        // is only hidden at the end.
        std::unique_ptr<QWidget> other;
        if (shown == QLatin1String("dialog")) {
            Forms().FormAmplifier->show();
        } else if (shown == QLatin1String("message box")) {
            auto *box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Ошибка"),
                                        QStringLiteral("Это папка, а не файл."), QMessageBox::Ok);
            other.reset(box);
            box->show();
        } else if (shown == QLatin1String("window")) {
            other = std::make_unique<QWidget>(form, Qt::Window);
            other->show();
        } else if (shown == QLatin1String("main window")) {
            form->show();
        } else {
            form->PopupMenuScale->popup(QPoint(10, 10));
        }
        // Without a running event loop deleteLater() would stay pending; this carries out such
        // deletions before the splash is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(splash && splash->isVisible(), splashStays);
        // The busy cursor shown with the splash must go with it, or the whole application would
        // keep it.
        if (!splashStays)
            QVERIFY(QApplication::overrideCursor() == nullptr);
        form->PopupMenuScale->hide();
        if (Forms().FormAmplifier)
            Forms().FormAmplifier->hide();
    }

    // The dialogs with only "Готово": Escape closes them as "Готово" does (the field being
    // edited is committed), and Enter in a field commits it and presses "Готово".
    void doneOnlyDialogsAnswerEscapeAndEnter_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("key");
        for (const char *dialog : {"amplifier", "ipv", "generator", "indicator", "settings"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, Escape").arg(dialog)))
                << QString::fromLatin1(dialog) << int(Qt::Key_Escape);
            QTest::newRow(qPrintable(QStringLiteral("%1, Enter").arg(dialog)))
                << QString::fromLatin1(dialog) << int(Qt::Key_Return);
        }
    }

    // Each branch supplies the dialog, the field to edit, the way to open it and a test that the
    // value was taken; the steps after the branches are common to all five.
    void doneOnlyDialogsAnswerEscapeAndEnter()
    {
        QFETCH(QString, dialog);
        QFETCH(int, key);
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        TMessageRecorder messages;

        QDialog *shown = nullptr;
        QWidget *field = nullptr;
        std::function<void()> open;
        std::function<bool()> taken;
        if (dialog == QLatin1String("amplifier")) {
            TFormAmplifier *d = Forms().FormAmplifier;
            shown = d;
            field = d->EditFloat1;
            open = [this] { form->Image12Click(); };
            taken = [this, d] { return d->Gain() == 2.5 && form->IsStale(); };
        } else if (dialog == QLatin1String("ipv")) {
            TFormIPV *d = Forms().FormIPV;
            shown = d;
            field = d->EditFloatL;
            open = [this] { form->Image13Click(); };
            taken = [d] { return d->Level() == 2.5; };
        } else if (dialog == QLatin1String("generator")) {
            TFormGenerator *d = form->FormGenerators[0];
            // The kind is set before the dialog opens, and its handler is called directly because
            // setCurrentIndex() does not emit activated(). The value is later read from the bench,
            // so it must have passed through the dialog to the generator.
            d->ComboBox1->setCurrentIndex(gkGaussNoise);
            d->ComboBox1Change();
            shown = d;
            field = d->EditFloatD;
            open = [this] { form->GeneratorImageClick(2); };
            taken = [this] { return form->Bench().Generators[0].Sigma == 2.5; };
        } else if (dialog == QLatin1String("indicator")) {
            TFormInd *d = form->FormIndRMS;
            shown = d;
            field = d->ComboBox1;
            open = [this] { form->Image16Click(); };
            taken = [d] { return d->Decimals() == 3; };
        } else {
            // Index 3 of the list stands for 75000, which differs from the 50000 the bench starts
            // with.
            TFormTurn *d = Forms().FormTurn;
            shown = d;
            field = d->ComboBoxN;
            open = [this] { form->N24Click(); };
            taken = [this] { return form->Bench().RealizationLength == 75000; };
        }

        bool closedByKey = false;
        // Capturing the locals by reference works because open() blocks until the dialog is
        // closed, so they are still alive when the lambda runs.
        QTimer::singleShot(0, shown, [&] {
            field->setFocus();
            // The number is typed but not yet committed; the key has to do that. A list has no
            // such pending text, so its choice is announced with activated().
            if (auto *edit = qobject_cast<TEditFloat *>(field)) {
                edit->setText(QStringLiteral("2,5"));
            } else {
                auto *list = qobject_cast<QComboBox *>(field);
                list->setCurrentIndex(3);
                emit list->activated(3);
            }
            QTest::keyClick(field, Qt::Key(key));
            closedByKey = !shown->isVisible();
            // If the key did not close the dialog, reject() ends the modal loop, and the test
            // fails at closedByKey instead of hanging.
            if (shown->isVisible())
                shown->reject();
        });
        open();
        QVERIFY(closedByKey);
        QVERIFY(taken());
        QVERIFY(messages.messages.isEmpty());
    }

    // "Лабораторная установка" ▸ "Генераторы": the digit keys 1 … 9 and 0 open Г1 … Г10.
    void generatorMnemonics_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("generator");
        // The remainder puts Г10 on the last digit: i = 9 gives (9 + 1) % 10 = 0, so Key_0, while
        // i = 0 gives Key_1.
        for (int i = 0; i < 10; ++i)
            QTest::newRow(qPrintable(QStringLiteral("key %1: Г%2").arg((i + 1) % 10).arg(i + 1)))
                << int(Qt::Key_0 + (i + 1) % 10) << i;
    }

    void generatorMnemonics()
    {
        QFETCH(int, key);
        QFETCH(int, generator);
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        form->show();
        QMenu *menu = nullptr;
        // An action lists the objects it was added to, so the submenu is found through its first
        // item and needs no name of its own.
        for (QObject *object : form->GeneratorItems[0]->associatedObjects())
            if (auto *holder = qobject_cast<QMenu *>(object))
                menu = holder;
        QVERIFY(menu);
        menu->popup(QPoint(20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // The dialog the key opens is answered from inside its modal loop.
        int opened = -1;
        // Started before the key is sent, because the dialog's loop runs inside the key's
        // handling. All ten dialogs are searched, so a wrong one is closed too and reported by its
        // index.
        QTimer::singleShot(0, form, [this, &opened] {
            for (int i = 0; i < 10; ++i) {
                if (form->FormGenerators[i]->isVisible()) {
                    opened = i;
                    form->FormGenerators[i]->Button1->click();
                }
            }
        });
        QTest::keyClick(menu, Qt::Key(key));
        QTRY_VERIFY(opened >= 0);
        QCOMPARE(opened, generator);
        QVERIFY(form->FormGenerators[generator]->isHidden());
    }
};

SB_REGISTER_TEST(TestInteraction);
#include "tst_interaction.moc"
