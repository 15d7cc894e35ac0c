// The main window as it starts: the windows in their order, the layout of the schematic panel,
// menus, tool bar, status bar, the first paint and the texts of the pointer's moves.
#include "Mnemonics.h"
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "DiagramIncreaseUnit.h"
#include "ImageControl.h"
#include "Schematic.h"
#include "UnitAmplifier.h"
#include "UnitGist.h"
#include "UnitIPV.h"
#include "UnitTurn.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Every item of a menu as "path/text", separators as "path/-".
void listMenu(const QString &path, const QList<QAction *> &actions, QStringList &out)
{
    // A submenu adds no line of its own, only its items under a longer path: "Вид", then
    // "Масштаб", then "25%" gives "Вид/Масштаб/25%". An empty path leaves a leading slash, as in
    // "/25%".
    for (QAction *action : actions) {
        // What the student sees: an empty list of recent setups shows no items.
        if (!action->isVisible())
            continue;
        if (action->isSeparator()) {
            out << path + QStringLiteral("/-");
        } else if (action->menu()) {
            const QString sub = path + QLatin1Char('/') + WithoutMnemonic(action->text());
            listMenu(sub, action->menu()->actions(), out);
        } else {
            out << path + QLatin1Char('/') + WithoutMnemonic(action->text());
        }
    }
}

// Expects each entry of the menu bar to hold a menu, since top->menu() is used without a check.
// The order of the result is the order on screen, so comparing lists also tests the positions.
QStringList menuBarItems(TForm1 *form)
{
    QStringList out;
    for (QAction *top : form->menuBar()->actions())
        listMenu(WithoutMnemonic(top->text()), top->menu()->actions(), out);
    return out;
}

// Delivers the move straight to the given widget, with no search for what lies under the point. As
// no button is held, Qt hands it on only if the widget has mouse tracking on, so the tests that
// use it depend on that setting as well.
void sendMouseMove(QWidget *widget, QPoint at)
{
    const QPointF local(at);
    QMouseEvent move(QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// The text of the third status panel while the pointer is over no element.
const QString NothingSelected = QStringLiteral("Элемент не выбран");

} // namespace

// Each test starts its own windows and cleanup() stops them, so zoom, hints and bench settings
// never carry over. Much of what is checked depends on the first paint: until then the zoom is 1 /
// 1 and the generator descriptions are empty. Tests that need the later state set the scroll
// area's size, which decides the fit, and then call FormPaint().
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        benchtest::StopWindows();
        // The splash sets a busy cursor for the whole application, so one left behind would show
        // up here after any test.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Follows the windows from creation to destruction: the splash first, then the hidden dialogs,
    // the starting values, and last the removal of them all.
    void startupCreatesTheWindows()
    {
        TForm1 *form = benchtest::StartWindows(true);
        QVERIFY(form);
        QCOMPARE(Forms().Form1, form);
        QCOMPARE(form->windowTitle(), QStringLiteral("Исследование случайных сигналов"));
        QVERIFY(!form->isVisible());
        // The splash comes with the main window and runs while start-up goes on.
        QPointer<THelloForm> splash = form->HelloForm();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QVERIFY(!splash->isModal());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);

        // Then, hidden and in this order, the dialogs created with the application.
        const QList<QWidget *> dialogs {Forms().FormAmplifier, Forms().FormTurn, Forms().FormIPV,
                                        Forms().FormGist};
        // indexOf() gives −1 for an object that is not a child of the main window, so starting at
        // −1 makes the comparison below fail for a missing dialog as well as for one out of order.
        // Children stand in the list in the order they were added.
        qsizetype previous = -1;
        for (QWidget *dialog : dialogs) {
            QVERIFY(dialog);
            QVERIFY(!dialog->isVisible());
            const qsizetype at = form->children().indexOf(dialog);
            QVERIFY(at > previous);
            previous = at;
        }

        QCOMPARE(form->Bench().RealizationLength, 50000);
        // The zoom is kept as a fraction, ZoomM over ZoomD; 1 / 1 is 100%.
        QCOMPARE(form->ZoomM(), 1);
        QCOMPARE(form->ZoomD(), 1);
        QVERIFY(form->FirstPaintPending());

        // The guarded pointers must be taken while the dialogs still exist; each turns null when
        // its dialog is deleted, which proves destruction and not just a cleared entry in Forms().
        QList<QPointer<QWidget>> windows;
        for (QWidget *dialog : dialogs)
            windows << dialog;
        // Called here directly to check its effect, so StopWindows() in cleanup() then runs with
        // the windows already gone.
        DestroyApplicationWindows();
        QVERIFY(Forms().Form1 == nullptr);
        QVERIFY(Forms().FormAmplifier == nullptr);
        QVERIFY(Forms().DiagramIncrease == nullptr);
        QVERIFY(Forms().FormTurn == nullptr);
        QVERIFY(Forms().FormIPV == nullptr);
        QVERIFY(Forms().FormGist == nullptr);
        QVERIFY(splash.isNull());
        for (const QPointer<QWidget> &window : windows)
            QVERIFY(window.isNull());
    }

    // The three panels hold the zoom, the state of the bench and the element under the pointer.
    // The zoom reads 100% because the fit to the window waits for the first paint.
    void statusBarAtStart()
    {
        TForm1 *form = benchtest::StartWindows();
        QCOMPARE(form->StatusText(0), QStringLiteral("Масштаб: 100%"));
        QCOMPARE(form->StatusText(1), QStringLiteral("Готово"));
        QCOMPARE(form->StatusText(2), NothingSelected);
        QCOMPARE(form->StatusPanel(0)->width(), 150);
        QCOMPARE(form->StatusPanel(1)->width(), 100);
        QCOMPARE(form->statusBar()->height(), 19);
        QVERIFY(!form->IsStale());
    }

    void readingsAtStart()
    {
        TForm1 *form = benchtest::StartWindows();
        for (QLabel *label : {form->Label1, form->Label2}) {
            QCOMPARE(label->text(), QStringLiteral("0,0"));
            QCOMPARE(label->toolTip(), QStringLiteral("0,0"));
            QCOMPARE(label->alignment(), Qt::AlignCenter);
            QCOMPARE(label->font().family(), QStringLiteral("Times New Roman"));
            QCOMPARE(label->font().pixelSize(), 16);
            QVERIFY(label->font().bold());
            QVERIFY(label->font().italic());
        }
        // Positions are those at 100%. Label1 lies inside the СКО indicator, Image16 at (584,
        // 188), and Label2 inside the ИПВ indicator, Image15 at (584, 107), so the lower reading
        // has the lower number.
        QCOMPARE(form->Label1->geometry(), QRect(603, 223, 129, 20));
        QCOMPARE(form->Label2->geometry(), QRect(603, 143, 129, 20));
        QCOMPARE(form->Panel1->size(), QSize(770, 278));
    }

    // Rectangles are in the panel's coordinates at 100%. Numbers 2 to 11 are the generators, with
    // Г(n − 1) on Image n: five in the upper row and five in the lower. Sizes and positions differ
    // by a pixel or two, so each is written out instead of being computed.
    void hotSpots_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("hint");
        const QString off = QStringLiteral("Генератор Г%1: выключен");
        QTest::newRow("Image2 Г1") << 2 << QRect(19, 26, 58, 58) << off.arg(1);
        QTest::newRow("Image3 Г2") << 3 << QRect(81, 24, 59, 60) << off.arg(2);
        QTest::newRow("Image4 Г3") << 4 << QRect(143, 24, 59, 59) << off.arg(3);
        QTest::newRow("Image5 Г4") << 5 << QRect(205, 24, 59, 60) << off.arg(4);
        QTest::newRow("Image6 Г5") << 6 << QRect(267, 24, 59, 59) << off.arg(5);
        QTest::newRow("Image7 Г6") << 7 << QRect(18, 192, 59, 59) << off.arg(6);
        QTest::newRow("Image8 Г7") << 8 << QRect(81, 192, 58, 59) << off.arg(7);
        QTest::newRow("Image9 Г8") << 9 << QRect(143, 192, 59, 59) << off.arg(8);
        QTest::newRow("Image10 Г9") << 10 << QRect(206, 192, 58, 59) << off.arg(9);
        QTest::newRow("Image11 Г10") << 11 << QRect(268, 191, 59, 59) << off.arg(10);
        // The hints of the amplifier and the meter contain their current settings, so these rows
        // also fix the starting values: gain 1, level 0 and interval 0,1.
        const QString gain = QStringLiteral("Усилитель: коэффициент усиления 1");
        QTest::newRow("Image12 amplifier") << 12 << QRect(337, 112, 39, 49) << gain;
        QTest::newRow("Image13 meter")
            << 13 << QRect(400, 104, 174, 65)
            << QStringLiteral("Измеритель плотности вероятности: уровень 0; интервал 0,1");
        QTest::newRow("Image14 oscilloscope")
            << 14 << QRect(584, 24, 169, 63) << QStringLiteral("Осциллограф");
        QTest::newRow("Image15 ИПВ indicator")
            << 15 << QRect(584, 107, 169, 63) << QStringLiteral("Индикатор ИПВ");
        QTest::newRow("Image16 СКО indicator")
            << 16 << QRect(584, 188, 169, 63) << QStringLiteral("Индикатор СКО");
    }

    // The windows are not painted here, so the hints, those of the generators included, must be in
    // place from the start. The tool tip and Hint() are compared separately because the status bar
    // takes its text from the hint.
    void hotSpots()
    {
        QFETCH(int, number);
        QFETCH(QRect, rect);
        QFETCH(QString, hint);
        TForm1 *form = benchtest::StartWindows();
        TImage *image = form->Image(number);
        QVERIFY(image);
        QCOMPARE(image->objectName(), QStringLiteral("Image%1").arg(number));
        QCOMPARE(image->parentWidget(), form->Panel1);
        QCOMPARE(image->geometry(), rect);
        QCOMPARE(image->toolTip(), hint);
        QCOMPARE(form->Hint(number), hint);
        QCOMPARE(image->cursor().shape(), Qt::PointingHandCursor);
        // A hot spot carries no picture; the drawing comes from Image1, which lies below it.
        QVERIFY(image->Picture().isNull());
    }

    void backgroundPicture()
    {
        TForm1 *form = benchtest::StartWindows();
        TImage *image = form->Image(1);
        // The picture has exactly the size of its control, so it is drawn unscaled at 100%. It
        // covers 1 to 768 across and 2 to 276 down, which leaves a narrow edge of the 770 × 278
        // panel bare.
        QCOMPARE(image->geometry(), QRect(1, 2, 768, 275));
        QCOMPARE(image->Picture().size(), QSize(768, 275));
        QVERIFY(image->toolTip().isEmpty());
        // The readings lie above the indicator hot spots, so they show their own tool tips.
        const QList<QWidget *> order
            = form->Panel1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        // Siblings are stacked in the order of the parent's list, later ones on top, so a higher
        // index means nearer to the pointer.
        QVERIFY(order.indexOf(form->Label1) > order.indexOf(form->Image(16)));
        QVERIFY(order.indexOf(form->Label2) > order.indexOf(form->Image(15)));
        // Were the background above the hot spots, it would receive their mouse moves and clicks.
        QVERIFY(order.indexOf(form->Image(2)) > order.indexOf(image));
    }

    // The whole menu is compared as one flat list, so a missing item, a changed text, a moved
    // separator or a wrong order each fails the test.
    void menuBar()
    {
        TForm1 *form = benchtest::StartWindows();
        const QString bench = QStringLiteral("Лабораторная установка");
        QStringList expected {
            QStringLiteral("Файл/Открыть установку..."),
            QStringLiteral("Файл/Сохранить установку..."),
            QStringLiteral("Файл/Задание..."),
            QStringLiteral("Файл/Свойства установки..."),
            QStringLiteral("Файл/-"),
            QStringLiteral("Файл/Варианты задания..."),
            QStringLiteral("Файл/Проверка работ..."),
            QStringLiteral("Файл/-"),
            QStringLiteral("Файл/Сохранить схему лабораторной установки..."),
            QStringLiteral("Файл/Копировать схему лабораторной установки"),
            QStringLiteral("Файл/Экспорт схемы..."),
            QStringLiteral("Файл/Копировать показания"),
            QStringLiteral("Файл/-"),
            QStringLiteral("Файл/Отчёт о работе..."),
            bench + QStringLiteral("/Пуск"),
            bench + QStringLiteral("/Построить гистограмму"),
            bench + QStringLiteral("/-"),
        };
        // The ten items differ only in number, so they are generated; their place between two
        // separators is part of the check.
        for (int i = 1; i <= 10; ++i)
            expected << bench + QStringLiteral("/Генераторы/Г%1...").arg(i);
        expected << bench + QStringLiteral("/-") << bench + QStringLiteral("/Усилитель...")
                 << bench + QStringLiteral("/-") << bench + QStringLiteral("/ИПВ...")
                 << bench + QStringLiteral("/-") << bench + QStringLiteral("/Осциллограф...")
                 << bench + QStringLiteral("/Корреляционная функция...")
                 << bench + QStringLiteral("/Спектральная плотность...")
                 << bench + QStringLiteral("/-")
                 << bench + QStringLiteral("/Индикаторы/Индикатор ИПВ...")
                 << bench + QStringLiteral("/Индикаторы/Индикатор СКО...")
                 << bench + QStringLiteral("/-") << bench + QStringLiteral("/Настройки...")
                 << bench + QStringLiteral("/Статистика...")
                 << bench + QStringLiteral("/Серия опытов...");
        for (const char *item :
             {"Авто", "25%", "50%", "75%", "100%", "125%", "150%", "200%", "400%"})
            expected << QStringLiteral("Вид/Масштаб/") + QString::fromUtf8(item);
        expected << QStringLiteral("Вид/Увеличить") << QStringLiteral("Вид/Уменьшить");
        expected << QStringLiteral("Справка/Содержание")
                 << QStringLiteral("Справка/Об установке и моделях...")
                 << QStringLiteral("Справка/Клавиши и мышь") << QStringLiteral("Справка/-")
                 << QStringLiteral("Справка/О программе");
        expected << QStringLiteral("Выход/Выход");
        QCOMPARE(menuBarItems(form), expected);

        // The popup menu must offer the same nine zooms in the same order as "Вид/Масштаб".
        QStringList popup;
        listMenu(QString(), form->PopupMenuScale->actions(), popup);
        QCOMPARE(popup,
                 (QStringList {"/Авто", "/25%", "/50%", "/75%", "/100%", "/125%", "/150%", "/200%",
                               "/400%"}));
        // The first name does not follow the pattern of the others, N21 for Г2 up to N101 for Г10,
        // so the names are listed. The index in GeneratorItems is the generator's number less one.
        const QStringList names {"N12", "N21", "N31", "N41", "N51",
                                 "N61", "N71", "N81", "N91", "N101"};
        for (int i = 0; i < 10; ++i)
            QCOMPARE(form->GeneratorItems[i]->objectName(), names[i]);
    }

    void toolBar()
    {
        TForm1 *form = benchtest::StartWindows();
        QCOMPARE(form->ToolBar1->height(), 29);
        // Left to right: space 8, save, copy, |, run, histogram, correlation, spectrum, |, zoom,
        // |, space 26, exit.
        QStringList layout;
        // Turns the bar into a list of texts: "|" for a separator, name and tool tip for a button,
        // and the width for any other widget, which here is an empty spacer. One comparison then
        // covers order, spacing and tips.
        for (QAction *action : form->ToolBar1->actions()) {
            if (action->isSeparator()) {
                layout << QStringLiteral("|");
                continue;
            }
            QWidget *widget = form->ToolBar1->widgetForAction(action);
            if (auto *button = qobject_cast<QToolButton *>(widget))
                layout << button->objectName() + QLatin1Char(':') + button->toolTip();
            else
                layout << QStringLiteral("space %1").arg(widget->width());
        }
        // The tips also show the shortcuts, so a changed key fails here; the correlation and
        // spectrum buttons have none.
        QCOMPARE(layout,
                 (QStringList {
                     "space 8",
                     "SpeedButton1:Сохранить схему лабораторной установки (Ctrl+Shift+S)",
                     "SpeedButton2:Копировать схему лабораторной установки (Ctrl+Shift+C)",
                     "|",
                     "SpeedButton3:Пуск (F5)",
                     "SpeedButton5:Построить гистограмму (F6)",
                     "SpeedButtonCorrelation:Корреляционная функция",
                     "SpeedButtonSpectrum:Спектральная плотность",
                     "|",
                     "ToolButton4:Масштаб (Ctrl+0)",
                     "|",
                     "space 26",
                     "SpeedButton4:Выход (Ctrl+Q)",
                 }));
        for (QToolButton *button : {form->SpeedButton1, form->SpeedButton2, form->SpeedButton3,
                                    form->SpeedButton5, form->SpeedButton4}) {
            QCOMPARE(button->width(), 27);
            QCOMPARE(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
            QVERIFY(!button->icon().isNull());
        }
        QCOMPARE(form->ToolButton4->text(), QStringLiteral("Масштаб"));
        // The same menu object serves the button and the popup, so its check marks cannot differ
        // between the two.
        QCOMPARE(form->ToolButton4->menu(), form->PopupMenuScale);
        // In this mode only the arrow opens the menu; a click on the button itself triggers the
        // button's own action.
        QCOMPARE(form->ToolButton4->popupMode(), QToolButton::MenuButtonPopup);
    }

    void firstPaint()
    {
        TForm1 *form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        // Set to something other than "off" on purpose, so that the check after the paint shows
        // the first paint resetting the generators.
        form->Bench().Generators[3].Kind = gkHarmonic;
        QVERIFY(form->GeneratorDescription(0).isEmpty());
        form->FormPaint();
        QVERIFY(!form->FirstPaintPending());
        // The width limits the fit: 988·4 = 3952 over 770·5 = 3850 is 1.026, while the height
        // would allow 473·4 / (278·5) = 1.36. The smaller ratio is kept, and 102.6 is shown as
        // 102%.
        QCOMPARE(form->ZoomM(), 3952);
        QCOMPARE(form->ZoomD(), 3850);
        QCOMPARE(form->StatusText(0), QStringLiteral("Масштаб: 102%"));
        QCOMPARE(form->Bench().Generators[3].Kind, gkOff);
        for (int i = 0; i < 10; ++i)
            QCOMPARE(form->GeneratorDescription(i),
                     QStringLiteral("Генератор Г%1: выключен").arg(i + 1));

        // Only the first paint sets up: later paints keep the zoom the student chose.
        form->N801Click();
        form->FormPaint();
        QCOMPARE(form->ZoomM(), 2);
        QCOMPARE(form->ZoomD(), 1);
    }

    // Sends a paint event to the panel instead of calling FormPaint(), to show that the two are
    // connected. The window need not be visible for this.
    void paintOfTheSchematicIsTheFirstPaint()
    {
        TForm1 *form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 250);
        QPaintEvent paint(form->Panel1->rect());
        QApplication::sendEvent(form->Panel1, &paint);
        QVERIFY(!form->FirstPaintPending());
        // Here the height limits the fit: 250·4 = 1000 over 278·5 = 1390 is 0.719, less than the
        // 1.026 the width allows.
        QCOMPARE(form->ZoomM(), 1000);
        QCOMPARE(form->ZoomD(), 1390);
    }

    void mouseMoveTexts()
    {
        TForm1 *form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);

        // Before the first paint the generators do not exist: nothing changes.
        form->HotSpotMouseMove(2);
        QCOMPARE(form->StatusText(2), NothingSelected);
        form->FormPaint();

        form->HotSpotMouseMove(4);
        QCOMPARE(form->StatusText(2), QStringLiteral("Генератор Г3: выключен"));
        // The background stands for "no element", so moving onto it clears the text of the last
        // hot spot.
        form->Image1MouseMove();
        QCOMPARE(form->StatusText(2), NothingSelected);

        // The hint is changed first to show that the status bar reads it at the moment of the move
        // and keeps no copy from start-up.
        form->SetHint(12, QStringLiteral("Усилитель: коэффициент усиления 2"));
        form->HotSpotMouseMove(12);
        QCOMPARE(form->StatusText(2), QStringLiteral("Усилитель: коэффициент усиления 2"));
        for (int number = 13; number <= 16; ++number) {
            form->HotSpotMouseMove(number);
            QCOMPARE(form->StatusText(2), form->Hint(number));
        }
    }

    // The same texts when the moves arrive as events at the controls under the pointer.
    void mouseMoveEvents()
    {
        TForm1 *form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();

        // Image11 is Г10, following the same offset of one between the image number and the
        // generator.
        sendMouseMove(form->Image(11), QPoint(5, 5));
        QCOMPARE(form->StatusText(2), QStringLiteral("Генератор Г10: выключен"));
        // A reading is no element of its own: moving over it neither clears the text nor sets a
        // new one, so Г10 stays although Label1 lies on the СКО indicator.
        sendMouseMove(form->Label1, QPoint(3, 3));
        QCOMPARE(form->StatusText(2), QStringLiteral("Генератор Г10: выключен"));
        sendMouseMove(form->Image(1), QPoint(300, 5));
        QCOMPARE(form->StatusText(2), NothingSelected);

        // A hot spot is entered first, here and before the last move, so that the return to the
        // empty text is a visible change.
        sendMouseMove(form->Image(14), QPoint(5, 5));
        QCOMPARE(form->StatusText(2), QStringLiteral("Осциллограф"));
        // The scroll area receives mouse events through its viewport, so the move around the panel
        // has to be sent there.
        sendMouseMove(form->ScrollBox1->viewport(), QPoint(1, 1));
        QCOMPARE(form->StatusText(2), NothingSelected);

        sendMouseMove(form->Image(15), QPoint(5, 5));
        // The background starts at (1, 2), so the point (0, 0) belongs to the bare edge of the
        // panel, which must clear the text as well.
        sendMouseMove(form->Panel1, QPoint(0, 0));
        QCOMPARE(form->StatusText(2), NothingSelected);
    }
};

SB_REGISTER_TEST(TestMainWindow);
#include "tst_mainwindow.moc"
