// The plot window: its controls and their starting state, the first-show layout, the
// measurement and stepper toggles, the initial ranges, fast stepping, the readout, export,
// closing and the release of the series; and the up/down stepper it uses.
#include "Diagram.h"
#include "DiagramExport.h"
#include "DiagramIncreaseUnit.h"
#include "Mnemonics.h"
#include "TestRegistry.h"
#include "UpDown.h"

#include "BmpFile.h"
#include "Clipboard.h"
#include "Messages.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>
#include <vector>

namespace {

// Runs ShowModal and closes the window from inside its loop once the first-show layout is
// done (or at once when it was done before), after calling inspect.
int showAndClose(TDiagramIncrease &w, const std::function<void()> &inspect)
{
    // Read before ShowModal, because the first showing clears the flag.
    const bool first = w.FirstShow;
    // The function is captured by copy, so the deferred call does not depend on the caller's
    // argument.
    auto run = [&w, inspect] {
        if (inspect)
            inspect();
        // Ends the modal loop; without it ShowModal below would not return.
        w.SpeedButtonCloseClick();
    };
    // Stays empty on the timer path, where the disconnect below then does nothing.
    QMetaObject::Connection c;
    // Queued, so the window is inspected and closed after the code that emitted the signal has
    // returned, not in the middle of the layout.
    if (first)
        c = QObject::connect(&w, &TDiagramIncrease::FirstShowLaidOut, &w, run,
                             Qt::QueuedConnection);
    else
        QTimer::singleShot(0, &w, run);
    const int result = w.ShowModal();
    QObject::disconnect(c);
    return result;
}

// A plot loaded with a red ramp over the whole visible range.
struct TRamp
{
    // A member, so the array handed to InitSamples exists as long as the TRamp does. Keep the
    // object alive while the plot is being drawn.
    std::vector<double> samples;

    explicit TRamp(TDiagram *d)
    {
        // 101 values rising from -0.5 to 0.5, well inside a vertical range of -1 to 1.
        for (int i = 0; i <= 100; ++i)
            samples.push_back(-0.5 + i / 100.0);
        // The arguments run from -1 to 100, the horizontal range a new window starts with.
        d->GetKeeper(0)->InitSamples(samples.data(), 101, -1.0, 100.0);
        d->GetKeeper(0)->SetColor(clRed);
        d->ShowDiagram();
    }
};

// Counts the pixels of exactly this colour inside the net. The loops leave out the frame (columns
// xb and xe - 1, rows yb and ye - 1) and one more column and row at the far edges. The count tells
// whether a series is drawn only if its colour is used by nothing else in the net, as with red
// here.
int seriesPixels(const TDiagram &d, TColor color)
{
    const QImage &image = d.GetPicture();
    int count = 0;
    for (int y = d.Get_yb_net() + 1; y < d.Get_ye_net() - 1; ++y)
        for (int x = d.Get_xb_net() + 1; x < d.Get_xe_net() - 1; ++x)
            count += FromQRgb(image.pixel(x, y)) == color ? 1 : 0;
    return count;
}

} // namespace

// Tests the plot window through its public controls. Most tests never show it: clicks and mouse
// moves are sent straight to the widgets, and the plot already has a net to measure at its design
// size. Tests that need the real layout run the window's modal loop or show it and wait.
class TestDiagramIncrease : public QObject
{
    Q_OBJECT

private:
    // The default locale from before the tests. Several of them replace it for the whole process.
    QLocale m_locale;

private slots:
    void initTestCase() { m_locale = QLocale(); }
    // Runs after each test function, also when a failed check has left it early, so a Russian
    // default does not leak into the next one.
    void cleanup() { QLocale::setDefault(m_locale); }

    // The rows follow one rule: round to five significant digits, then print with the given number
    // of decimals. 123.456789 becomes 123.46 and then 123,460 with three decimals; the digits
    // beyond the fifth are lost and zeros take their place.
    void readoutNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        QTest::newRow("five significant, then d decimals") << 12.3456 << 3 << "12,346";
        QTest::newRow("zeros appended after 5 digits") << 123.456789 << 3 << "123,460";
        QTest::newRow("fewer decimals than digits") << 0.123456 << 3 << "0,123";
        QTest::newRow("negative") << -0.5 << 3 << "-0,500";
        QTest::newRow("zero") << 0.0 << 3 << "0,000";
        // A value that rounds to zero loses its minus sign.
        QTest::newRow("negative rounding to zero") << -0.0001 << 3 << "0,000";
        // Five digits of 9.99996 give 10.000, so the integer part grows by a digit.
        QTest::newRow("rounding carries a digit") << 9.99996 << 3 << "10,000";
        QTest::newRow("five integer digits") << 99999.4 << 2 << "99999,00";
        QTest::newRow("six integer digits") << 123456.0 << 2 << "1,2346e+05";
        // The form is chosen after the rounding: 99999.7 becomes 100000, which has six integer
        // digits and so takes the exponent form, while 99999.4 above stays 99999.
        QTest::newRow("rounds up to six digits") << 99999.7 << 2 << "1,0000e+05";
        // Five digits give 0.000012346; the tenth decimal is a padded zero.
        QTest::newRow("small value, many decimals") << 0.000012345678 << 10 << "0,0000123460";
        // The nearest double to 0.0125 lies slightly above it, so it rounds up. In the next row
        // 1.0005 is stored slightly below and rounds down.
        QTest::newRow("half from the stored value") << 0.0125 << 3 << "0,013";
        QTest::newRow("stored below the half") << 1.0005 << 3 << "1,000";
    }

    void readoutNumber()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        QCOMPARE(ReadoutNumber(value, decimals), text);
        QLocale::setDefault(QLocale::c());
        // The separator is taken from the default locale at the time of the call. Nothing else may
        // differ between the two, and digits are not grouped in either.
        QCOMPARE(ReadoutNumber(value, decimals), QString(text).replace(QLatin1Char(','), '.'));
    }

    void windowAtConstruction()
    {
        TDiagramIncrease w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Диаграмма"));
        const Qt::WindowFlags flags = w.windowFlags();
        QVERIFY(flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(w.size(), QSize(812, 591));
        QVERIFY(w.FirstShow);
        QCOMPARE(w.ToolBar1->height(), 29);
        QCOMPARE(w.Panel2->size(), QSize(191, 22));
        QVERIFY(w.Panel2->text().isEmpty());
        QCOMPARE(w.Panel2->alignment(), Qt::AlignCenter);
        // The window is not shown, so isVisible would be false for every child. isVisibleTo tells
        // whether the stepper itself has been hidden.
        for (TUpDown *s : {w.UpDown1, w.UpDown2, w.UpDown3, w.UpDown4})
            QVERIFY(!s->isVisibleTo(w.ScrollBox1->widget()));
        QCOMPARE(w.UpDown1->Orientation(), udVertical);
        QCOMPARE(w.UpDown2->Orientation(), udVertical);
        QCOMPARE(w.UpDown3->Orientation(), udHorizontal);
        QCOMPARE(w.UpDown4->Orientation(), udHorizontal);
        // The first-show layout is built on these sizes: 16 across and 41 along the arrows.
        QCOMPARE(w.UpDown1->size(), QSize(16, 41));
        QCOMPARE(w.UpDown3->size(), QSize(41, 16));
        QCOMPARE(w.Diagram1->parentWidget(), w.ScrollBox1->widget());
    }

    void diagramSettings()
    {
        TDiagramIncrease w;
        TDiagram *d = w.Diagram1;
        QCOMPARE(d->GetColorBackDiagram(), clBtnFace);
        QCOMPARE(d->GetColorBackNet(), clWhite);
        QCOMPARE(d->GetColorNetLine(), clBlack);
        QCOMPARE(d->GetPenStyleNetLine(), psDot);
        QCOMPARE(d->GetNameY(), QStringLiteral("y"));
        QCOMPARE(d->GetNameX(), QStringLiteral("x"));
        QCOMPARE(d->GetNameDiagram(), QStringLiteral("График"));
        for (const TFont *f : {&d->GetFontNameX(), &d->GetFontNameY(), &d->GetFontName()}) {
            QCOMPARE(f->Font.pixelSize(), 16);
            QVERIFY(f->Font.bold());
            QVERIFY(f->Font.italic());
            QCOMPARE(f->Color, clWindowText);
            // QFontInfo names the font really in use, not the one asked for, so this needs
            // Liberation Serif to be available on the machine.
            QCOMPARE(QFontInfo(f->Font).family(), QStringLiteral("Liberation Serif"));
        }
        QCOMPARE(d->GetFontNet().Font.pixelSize(), 16);
        QVERIFY(!d->GetFontNet().Font.bold());
        QVERIFY(!d->GetFontNet().Font.italic());
        QCOMPARE(QFontInfo(d->GetFontNet().Font).family(), QStringLiteral("Liberation Serif"));
        QCOMPARE(d->GetPenStyleFeeler(), psSolid);
        QCOMPARE(d->GetColorFeeler(), clBlack);
        QCOMPARE(d->GetPenWidthFeeler(), 1);
        QVERIFY(d->GetShowFeeler());
        QCOMPARE(d->GetLimitXmin(), -100000.0);
        QCOMPARE(d->GetLimitXmax(), 100000.0);
        QCOMPARE(d->GetLimitYmin(), -100000.0);
        QCOMPARE(d->GetLimitYmax(), 100000.0);
        // The starting ranges; TRamp spreads its samples over the horizontal one.
        QCOMPARE(d->GetXmin(), -1.0);
        QCOMPARE(d->GetXmax(), 100.0);
        QCOMPARE(d->GetYmin(), -1.0);
        QCOMPARE(d->GetYmax(), 1.0);
    }

    // The names are object names, by which the test looks the buttons up. "toggle" means that the
    // button keeps its state, "down" that it starts pressed; measuring is the one button that
    // starts on.
    void toolBar_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("down");
        QTest::newRow("measure") << "SpeedButtonMeasure"
                                 << "Измерения (M)" << true << true;
        QTest::newRow("limits") << "SpeedButtonLimit"
                                << "Пределы" << true << false;
        QTest::newRow("initial") << "SpeedButtonRetLim"
                                 << "Исходные пределы (Home)" << false << false;
        QTest::newRow("fit") << "SpeedButtonFit"
                             << "Вписать (F)" << false << false;
        QTest::newRow("fast") << "SpeedButton1"
                              << "Не показывать график при изменении пределов" << true << false;
        QTest::newRow("bmp") << "SpeedButtonBmp"
                             << "Сохранить как рисунок (Ctrl+S)" << false << false;
        QTest::newRow("copy") << "SpeedButtonCopy"
                              << "Копировать (Ctrl+C)" << false << false;
        QTest::newRow("export") << "SpeedButtonExport"
                                << "Экспорт (Ctrl+E)" << false << false;
        QTest::newRow("close") << "SpeedButtonClose"
                               << "Закрыть (Ctrl+W)" << false << false;
    }

    void toolBar()
    {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        QFETCH(bool, toggle);
        QFETCH(bool, down);
        TDiagramIncrease w;
        auto *b = w.ToolBar1->findChild<QToolButton *>(name);
        QVERIFY(b);
        QCOMPARE(b->toolTip(), hint);
        QCOMPARE(b->isCheckable(), toggle);
        QCOMPARE(b->isChecked(), down);
        QVERIFY(b->autoRaise());
        QCOMPARE(b->size(), QSize(23, 22));
        QVERIFY(!b->icon().isNull());
    }

    void toolBarOrder()
    {
        TDiagramIncrease w;
        QStringList names;
        // Actions without a widget are skipped, and widgets without an object name are listed as
        // "space". Naming the first spacer would therefore break the expected list.
        for (QAction *a : w.ToolBar1->actions())
            if (QWidget *widget = w.ToolBar1->widgetForAction(a))
                names << (widget->objectName().isEmpty() ? QStringLiteral("space")
                                                         : widget->objectName());
        QCOMPARE(
            names,
            QStringList({"space", "SpeedButtonMeasure", "SpeedButtonLimit", "SpeedButtonRetLim",
                         "SpeedButtonFit", "SpeedButton1", "ToolButton4", "SpeedButtonBmp",
                         "SpeedButtonCopy", "SpeedButtonExport", "ToolButton5",
                         "SpeedButtonClose", "ToolButton6", "Panel2", "Panel3"}));
    }

    void mainMenu()
    {
        TDiagramIncrease w;
        const QList<QAction *> menus = w.MainMenu1->actions();
        QCOMPARE(menus.size(), 2);
        QCOMPARE(WithoutMnemonic(menus[0]->text()), QStringLiteral("Файл"));
        QCOMPARE(WithoutMnemonic(menus[1]->text()), QStringLiteral("Диаграмма"));
        // "Обновить" (shown only while the window is independent, F5) and a separator come
        // first; the export items stand before "Закрыть", a separator between.
        QList<QAction *> fileItems = menus[0]->menu()->actions();
        // The count includes the two hidden entries at the top.
        QCOMPARE(fileItems.size(), 7);
        QCOMPARE(fileItems[0], w.MenuRefresh);
        QCOMPARE(WithoutMnemonic(w.MenuRefresh->text()), QStringLiteral("Обновить"));
        QCOMPARE(w.MenuRefresh->shortcut(), QKeySequence(Qt::Key_F5));
        QVERIFY(!w.MenuRefresh->isVisible() && !fileItems[1]->isVisible());
        QVERIFY(fileItems[1]->isSeparator());
        // Drops the hidden entry and its separator, so index 0 below is the export item.
        fileItems = fileItems.mid(2);
        QCOMPARE(WithoutMnemonic(fileItems[0]->text()), QStringLiteral("Экспорт..."));
        QCOMPARE(fileItems[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_E));
        QCOMPARE(WithoutMnemonic(fileItems[1]->text()), QStringLiteral("Экспорт данных..."));
        QCOMPARE(WithoutMnemonic(fileItems[2]->text()), QStringLiteral("Копировать данные"));
        QVERIFY(fileItems[3]->isSeparator());
        QCOMPARE(fileItems[4], w.MenuClose);
        const QList<QAction *> items = menus[1]->menu()->actions();
        QCOMPARE(items.size(), 9);
        QCOMPARE(items[0], w.MenuMeasure);
        QCOMPARE(items[1], w.MenuLimit);
        QCOMPARE(items[2], w.MenuRetLim);
        QCOMPARE(items[3], w.MenuFit);
        QVERIFY(items[4]->isSeparator());
        QCOMPARE(items[5], w.MenuBmp);
        QCOMPARE(items[6], w.MenuCopy);
        QVERIFY(items[7]->isSeparator());
        QCOMPARE(items[8], EnvelopeItem(w));
        QCOMPARE(WithoutMnemonic(items[8]->text()), QStringLiteral("Огибающая отсчётов"));
        // Off at first; it switches the plot's envelope.
        QVERIFY(items[8]->isCheckable() && !items[8]->isChecked());
        QVERIFY(!w.Diagram1->GetEnvelope());
        // Triggering the checkable item reaches the plot at once; the second trigger below brings
        // it back.
        items[8]->trigger();
        QVERIFY(w.Diagram1->GetEnvelope());
        items[8]->trigger();
        QVERIFY(!w.Diagram1->GetEnvelope());
        const QStringList texts = {"Закрыть",
                                   "Измерения",
                                   "Пределы",
                                   "Исходные пределы",
                                   "Вписать",
                                   "Сохранить как рисунок",
                                   "Копировать в буфер обмена"};
        // Runs parallel to the texts above: item i must carry text i, so the two lists have to
        // change together.
        const QList<QAction *> actions = {w.MenuClose, w.MenuMeasure, w.MenuLimit, w.MenuRetLim,
                                          w.MenuFit,   w.MenuBmp,     w.MenuCopy};
        for (int i = 0; i < actions.size(); ++i) {
            QCOMPARE(WithoutMnemonic(actions[i]->text()), texts[i]);
            QVERIFY(!actions[i]->icon().isNull());
        }
        QVERIFY(w.MenuMeasure->isChecked());
        QVERIFY(!w.MenuLimit->isChecked());
    }

    void firstShowPlacesSteppersAtTheNetCorners()
    {
        TDiagramIncrease w;
        // A failed QCOMPARE inside the lambda would only leave the lambda. The values are
        // therefore collected while the window is open and compared after it has closed.
        QRect diagram, viewport;
        QPoint s1, s2, s3, s4;
        int xb = 0, xe = 0, yb = 0, ye = 0;
        bool maximized = false;
        int toolBarHeight = 0;
        showAndClose(w, [&] {
            maximized = w.isMaximized();
            toolBarHeight = w.ToolBar1->height();
            viewport = w.ScrollBox1->viewport()->rect();
            diagram = w.Diagram1->geometry();
            xb = w.Diagram1->Get_xb_net();
            xe = w.Diagram1->Get_xe_net();
            yb = w.Diagram1->Get_yb_net();
            ye = w.Diagram1->Get_ye_net();
            s1 = w.UpDown1->pos();
            s2 = w.UpDown2->pos();
            s3 = w.UpDown3->pos();
            s4 = w.UpDown4->pos();
        });
        QVERIFY(maximized);
        QCOMPARE(toolBarHeight, 29);
        QVERIFY(!w.FirstShow);
        // On the left go 16 for the vertical steppers and a gap of 5, at the top a gap of 5. The
        // width loses 36 (21 on the left, 15 on the right) and the height 26 (5 above, 21 below,
        // where the horizontal steppers stand). A viewport of 1000 by 700 gives a plot at (21, 5)
        // of 964 by 674.
        QCOMPARE(diagram, QRect(16 + 5, 5, viewport.width() - 36, viewport.height() - 26));
        QCOMPARE(w.Diagram1->GetPicture().size(), diagram.size());
        // The net's edges are counted from the plot's own corner, so the plot's position is added
        // to get the place in the scrolled content.
        QCOMPARE(s1, QPoint(5, diagram.top() + yb));
        // Ends level with the net's bottom: 41 is the stepper's length.
        QCOMPARE(s2, QPoint(5, diagram.top() + ye - 41));
        // QRect::bottom() is the last row inside the rectangle, so + 1 is the first row below the
        // plot.
        QCOMPARE(s3, QPoint(diagram.left() + xb, diagram.bottom() + 1));
        QCOMPARE(s4, QPoint(diagram.left() + xe - 41, diagram.bottom() + 1));

        // A later showing keeps the layout.
        showAndClose(w, {});
        // FirstShow is now false, so this showing was closed by the timer, without a new layout
        // signal.
        QCOMPARE(w.Diagram1->geometry(), diagram);
        QCOMPARE(w.UpDown1->pos(), s1);
        QCOMPARE(w.UpDown4->pos(), s4);
    }

    // Restored to its design size, the plot follows the window: laid out again for the new
    // viewport (no scroll bars, the steppers at the net's corners), painted once, after the
    // resizes have settled.
    void plotFollowsTheWindowSize()
    {
        TDiagramIncrease w;
        TRamp ramp(w.Diagram1);
        w.show();
        // The first layout comes after show() has returned, so the test waits for the flag before
        // taking its reference values.
        QTRY_VERIFY(!w.FirstShow);
        const QRect maximized = w.Diagram1->geometry();
        const long long paints = w.Diagram1->GetPaintCount();
        w.setWindowState(Qt::WindowNoState);
        // Three sizes in a row without returning to the event loop; the plot may follow only the
        // last.
        for (const QSize size : {QSize(1000, 700), QSize(900, 650), QSize(812, 591)})
            w.resize(size);
        // A function, because QTRY_COMPARE evaluates its arguments again on each try and the
        // viewport may still be changing.
        const auto expected = [&w] {
            const QSize viewport = w.ScrollBox1->viewport()->size();
            return QRect(16 + 5, 5, viewport.width() - 36, viewport.height() - 26);
        };
        QTRY_COMPARE(w.Diagram1->geometry(), expected());
        QVERIFY(w.Diagram1->geometry() != maximized);
        // Gives a late second repaint time to appear before the count is compared.
        QTest::qWait(400);
        QCOMPARE(w.Diagram1->GetPaintCount(), paints + 1);
        QCOMPARE(w.Diagram1->GetPicture().size(), w.Diagram1->size());
        // Content of the same size as the viewport leaves nothing to scroll.
        QCOMPARE(w.ScrollBox1->widget()->size(), w.ScrollBox1->viewport()->size());
        const QRect d = w.Diagram1->geometry();
        QCOMPARE(w.UpDown1->pos(), QPoint(5, d.top() + w.Diagram1->Get_yb_net()));
        QCOMPARE(w.UpDown4->pos(),
                 QPoint(d.left() + w.Diagram1->Get_xe_net() - 41, d.bottom() + 1));

        // Maximized again, it follows once more.
        w.setWindowState(Qt::WindowMaximized);
        QTRY_COMPARE(w.Diagram1->geometry(), maximized);
        w.close();
    }

    void everyShowingIsMaximized()
    {
        TDiagramIncrease w;
        showAndClose(w, {});
        // Changed while the window is closed. The next showing skips the first layout but still
        // has to maximize the window.
        w.setWindowState(Qt::WindowNoState);
        bool maximized = false;
        showAndClose(w, [&] { maximized = w.isMaximized(); });
        QVERIFY(maximized);
    }

    void closeReturnsFromShowModal_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("tool button") << 0;
        QTest::newRow("menu") << 1;
    }

    void closeReturnsFromShowModal()
    {
        QFETCH(int, way);
        TDiagramIncrease w;
        bool wasVisible = false;
        // Set before ShowModal and fired from its loop, since nothing handles events in between.
        // Unlike showAndClose it does not wait for the first layout, so the window must also close
        // without it.
        QTimer::singleShot(0, &w, [&] {
            wasVisible = w.isVisible();
            if (way == 0)
                w.SpeedButtonClose->click();
            else
                w.MenuClose->trigger();
        });
        w.ShowModal();
        QVERIFY(wasVisible);
        QVERIFY(!w.isVisible());
    }

    void measurementToggleKeepsButtonAndMenuInStep_data()
    {
        QTest::addColumn<int>("source");
        QTest::newRow("click on the plot") << 0;
        QTest::newRow("tool button") << 1;
        QTest::newRow("menu item") << 2;
    }

    // Whichever of the three sources is used, the plot, the button and the menu item must end in
    // the same state. Measuring starts on, so the first toggle turns it off. A change that echoed
    // from one control to another and toggled twice would fail in the first round.
    void measurementToggleKeepsButtonAndMenuInStep()
    {
        QFETCH(int, source);
        TDiagramIncrease w;
        const QPoint inside(w.Diagram1->width() / 2, w.Diagram1->height() / 2);
        auto toggle = [&] {
            if (source == 0)
                QTest::mouseClick(w.Diagram1, Qt::LeftButton, {}, inside);
            else if (source == 1)
                w.SpeedButtonMeasure->click();
            else
                w.MenuMeasure->trigger();
        };
        for (bool expected : {false, true, false}) {
            toggle();
            QCOMPARE(w.Diagram1->GetShowFeeler(), expected);
            QCOMPARE(w.SpeedButtonMeasure->isChecked(), expected);
            QCOMPARE(w.MenuMeasure->isChecked(), expected);
        }
    }

    void stepperToggle_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("tool button") << false;
        QTest::newRow("menu item") << true;
    }

    void stepperToggle()
    {
        QFETCH(bool, fromMenu);
        TDiagramIncrease w;
        QWidget *content = w.ScrollBox1->widget();
        // The steppers start hidden, so the first toggle shows them.
        for (bool expected : {true, false}) {
            if (fromMenu)
                w.MenuLimit->trigger();
            else
                w.SpeedButtonLimit->click();
            for (TUpDown *s : {w.UpDown1, w.UpDown2, w.UpDown3, w.UpDown4})
                QCOMPARE(s->isVisibleTo(content), expected);
            QCOMPARE(w.SpeedButtonLimit->isChecked(), expected);
            QCOMPARE(w.MenuLimit->isChecked(), expected);
        }
    }

    // Pins the order in which the ranges are restored: the minimum before the maximum. From -1000
    // .. -500 the wanted minimum -300 lies above the old maximum, and Ymin ends at -500; then Ymax
    // goes to 300. The second press finds a maximum of 300, so -300 is accepted. In x the target 0
    // .. 50 encloses the old 10 .. 20 and one press is enough.
    void initialRangesInTheirOrder()
    {
        TDiagramIncrease w;
        TDiagram *d = w.Diagram1;
        d->SetRangeX(10.0, 20.0);
        d->SetRangeY(-1000.0, -500.0);
        w.InitialXmin = 0.0;
        w.InitialXmax = 50.0;
        w.InitialYmin = -300.0;
        w.InitialYmax = 300.0;
        w.SpeedButtonRetLim->click();
        QCOMPARE(d->GetXmin(), 0.0);
        QCOMPARE(d->GetXmax(), 50.0);
        QCOMPARE(d->GetYmin(), -500.0);
        QCOMPARE(d->GetYmax(), 300.0);
        w.MenuRetLim->trigger();
        QCOMPARE(d->GetYmin(), -300.0);
        QCOMPARE(d->GetYmax(), 300.0);
    }

    // UpDown1 moves Ymax, UpDown2 Ymin, UpDown3 Xmin and UpDown4 Xmax. The up and right arrows
    // raise the bound, the others lower it.
    void steppers_data()
    {
        QTest::addColumn<int>("stepper");
        QTest::addColumn<bool>("next");
        QTest::addColumn<int>("bound"); // 0 Xmin, 1 Xmax, 2 Ymin, 3 Ymax
        QTest::addColumn<int>("direction");
        QTest::newRow("UpDown1 up") << 1 << true << 3 << 1;
        QTest::newRow("UpDown1 down") << 1 << false << 3 << -1;
        QTest::newRow("UpDown2 up") << 2 << true << 2 << 1;
        QTest::newRow("UpDown2 down") << 2 << false << 2 << -1;
        QTest::newRow("UpDown3 right") << 3 << true << 0 << 1;
        QTest::newRow("UpDown3 left") << 3 << false << 0 << -1;
        QTest::newRow("UpDown4 right") << 4 << true << 1 << 1;
        QTest::newRow("UpDown4 left") << 4 << false << 1 << -1;
    }

    void steppers()
    {
        QFETCH(int, stepper);
        QFETCH(bool, next);
        QFETCH(int, bound);
        QFETCH(int, direction);
        TDiagramIncrease w;
        TDiagram *d = w.Diagram1;
        d->SetRangeX(-50.0, 50.0);
        d->SetRangeY(-5.0, 5.0);
        auto bounds = [d] {
            // In the same order as the numbers of the "bound" column, which index this vector
            // below.
            return std::vector<double> {d->GetXmin(), d->GetXmax(), d->GetYmin(), d->GetYmax()};
        };
        const std::vector<double> before = bounds();
        TUpDown *s[] = {w.UpDown1, w.UpDown2, w.UpDown3, w.UpDown4};
        TUpDown *target = s[stepper - 1];
        // A real press on the arrow: vertical steppers have the up arrow on top, horizontal
        // ones the right arrow on the right.
        const QPoint at = target->Orientation() == udVertical ? QPoint(8, next ? 5 : 36)
                                                              : QPoint(next ? 36 : 5, 8);
        const long long redraws = d->GetRedrawCount();
        // The press already makes the step; the release follows at once, before the repeating can
        // add another.
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at);
        const std::vector<double> after = bounds();
        for (int i = 0; i < 4; ++i) {
            // The sign of the change is compared, not its size, so the step may be chosen freely.
            // The other three bounds must stay exactly as they were.
            if (i == bound)
                QCOMPARE(after[i] > before[i] ? 1 : after[i] < before[i] ? -1 : 0, direction);
            else
                QCOMPARE(after[i], before[i]);
        }
        QVERIFY(d->GetRedrawCount() > redraws);
    }

    void fastSteppingHidesAndRestoresTheSeries()
    {
        TDiagramIncrease w;
        TDiagram *d = w.Diagram1;
        // Leaves room around the ramp's -0.5 .. 0.5, so it stays visible after a step.
        d->SetRangeY(-1.0, 1.0);
        TRamp ramp(d);
        QVERIFY(seriesPixels(*d, clRed) > 0);

        // With this button down, a held stepper redraws without the series, and letting go brings
        // it back.
        w.SpeedButton1->click();
        QVERIFY(w.SpeedButton1->isChecked());
        QTest::mousePress(w.UpDown1, Qt::LeftButton, {}, QPoint(8, 5));
        // Checked between press and release: the range has already moved and been drawn, but
        // without the curve.
        QVERIFY(!d->GetLineEnabled());
        QVERIFY(d->GetYmax() > 1.0);
        QCOMPARE(seriesPixels(*d, clRed), 0);
        QTest::mouseRelease(w.UpDown1, Qt::LeftButton, {}, QPoint(8, 5));
        QVERIFY(d->GetLineEnabled());
        QVERIFY(seriesPixels(*d, clRed) > 0);

        // Released, every step draws the series too.
        w.SpeedButton1->click();
        QTest::mousePress(w.UpDown2, Qt::LeftButton, {}, QPoint(8, 36));
        QVERIFY(d->GetLineEnabled());
        QVERIFY(seriesPixels(*d, clRed) > 0);
        QTest::mouseRelease(w.UpDown2, Qt::LeftButton, {}, QPoint(8, 36));
    }

    void readoutArea()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        TDiagramIncrease w;
        TDiagram *d = w.Diagram1;
        const int xb = d->Get_xb_net(), xe = d->Get_xe_net();
        const int yb = d->Get_yb_net(), ye = d->Get_ye_net();
        const int ym = (yb + ye) / 2, xm = (xb + xe) / 2;
        struct TPoint
        {
            int x, y;
            bool filled;
        };
        // The readout area runs from xb + 2 to xe - 2 and from yb + 2 to ye - 2, both ends
        // included. Each edge is tried one pixel outside and on the first pixel inside. The point
        // (-5, -5) between two inner ones shows that leaving clears the text and coming back fills
        // it again.
        const TPoint points[] = {
            {xb + 1, ym, false}, {xb + 2, ym, true}, {xe - 2, ym, true}, {xe - 1, ym, false},
            {xm, yb + 1, false}, {xm, yb + 2, true}, {xm, ye - 2, true}, {xm, ye - 1, false},
            {xm, ym, true},      {-5, -5, false},    {xm, ym, true},
        };
        for (const TPoint &p : points) {
            d->MouseMove(TShiftState {}, p.x, p.y);
            QCOMPARE(!w.Panel2->text().isEmpty(), p.filled);
            // The window's own test of the area must agree with what the panel shows.
            QCOMPARE(w.InsideReadoutArea(p.x, p.y), p.filled);
        }
    }

    void readoutShowsThePositionWithTheLocaleSeparator()
    {
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        TDiagramIncrease w;
        TDiagram *d = w.Diagram1;
        d->SetRangeX(0.0, 5.0);
        d->SetRangeY(-1.0, 1.0);
        // With a precision of 1 on both axes the readout shows three decimals, which the pattern
        // below requires.
        QCOMPARE(d->GetPrecisionX(), 1);
        QCOMPARE(d->GetPrecisionY(), 1);
        const int X = (d->Get_xb_net() + d->Get_xe_net()) / 3;
        // A row is a whole pixel, so its value is only near -0.5. The text is therefore compared
        // with PhisToMathY(Y), not with -0.5.
        const int Y = d->MathToPhisY(-0.5);
        d->MouseMove(TShiftState {}, X, Y);
        const QString text = w.Panel2->text();
        // Expects a form such as "(1,234; -0,500)". The comma is the decimal separator here, so a
        // semicolon stands between the numbers.
        const QRegularExpression form(
            QStringLiteral("^\\((-?\\d+),(\\d{3}); (-?\\d+),(\\d{3})\\)$"));
        const QRegularExpressionMatch m = form.match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        const double x = (m.captured(1) + '.' + m.captured(2)).toDouble();
        const double y = (m.captured(3) + '.' + m.captured(4)).toDouble();
        // Half of the last decimal shown, the most that rounding to three decimals can change.
        QVERIFY(qAbs(x - d->PhisToMathX(X)) <= 0.0005);
        QVERIFY(qAbs(y - d->PhisToMathY(Y)) <= 0.0005);
        // The readout follows measurement off too, and shows the mouse, not a series value.
        w.SpeedButtonMeasureClick();
        // Another column with measuring off: the text must still change.
        d->MouseMove(TShiftState {}, X + 40, Y);
        QVERIFY(w.Panel2->text() != text);
        QVERIFY(form.match(w.Panel2->text()).hasMatch());
    }

    void saveAndCopy_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("tool buttons") << false;
        QTest::newRow("menu items") << true;
    }

    void saveAndCopy()
    {
        QFETCH(bool, fromMenu);
        TMessageRecorder messages;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plot.bmp"));
        QString offered;
        // Stands in for the save dialog: it notes the proposed name and answers with a path in the
        // temporary folder. The previous hook is kept so that it can be put back.
        TSaveDialogHook previousSave
            = SetSaveDialogHook([&](QWidget *, const QString &initial) -> std::optional<QString> {
                  offered = initial;
                  return path;
              });
        QImage copied;
        TClipboardHook previousClip = SetClipboardHook([&](const QImage &image) {
            copied = image;
            // Reports the copy as successful, so the window has no failure to tell the user about.
            return true;
        });
        TDiagramIncrease w;
        if (fromMenu) {
            w.MenuBmp->trigger();
            w.MenuCopy->trigger();
        } else {
            w.SpeedButtonBmp->click();
            w.SpeedButtonCopy->click();
        }
        // Both hooks refer to local variables, so they are taken out before the checks: a failed
        // check returns at once and would leave them installed.
        SetSaveDialogHook(previousSave);
        SetClipboardHook(previousClip);
        // The proposed name is the window's title with the extension added.
        QCOMPARE(offered, QStringLiteral("Диаграмма.bmp"));
        QVERIFY(QFileInfo::exists(path));
        // The file is read back, which also shows that it is a valid picture.
        QCOMPARE(QImage(path).size(), w.Diagram1->size());
        QCOMPARE(copied.size(), w.Diagram1->size());
        // Print mode: white around the net.
        QCOMPARE(FromQRgb(copied.pixel(0, copied.height() - 1)), clWhite);
        QVERIFY(messages.messages.isEmpty());
    }

    void destructionReleasesTheCutSeries()
    {
        // Used as a counter: the function given to a series holds a copy, so use_count is 2 while
        // the series keeps the function and 1 once it is released.
        auto token = std::make_shared<int>(0);
        auto w = std::make_unique<TDiagramIncrease>();
        TKeeper *law = w->Diagram1->PNewKeeper();
        QVERIFY(law);
        law->InitFunction([token](double x) { return x; }, 10, 0.0, 1.0);
        QCOMPARE(token.use_count(), 2L);
        // Cuts off the series added after the first one and frees them. The first stays, with
        // nothing linked behind it.
        w->FormDestroy();
        QCOMPARE(w->Diagram1->GetKeeperListLength(), 1);
        QVERIFY(!w->Diagram1->GetKeeper(0)->GetNext());
        QCOMPARE(token.use_count(), 1L);

        // A new series after the cut, to see that destroying the window releases it too, without
        // an explicit FormDestroy.
        TKeeper *again = w->Diagram1->PNewKeeper();
        again->InitFunction([token](double x) { return x; }, 10, 0.0, 1.0);
        QCOMPARE(token.use_count(), 2L);
        w.reset();
        QCOMPARE(token.use_count(), 1L);
    }
};

// Tests the stepper alone. A press sends MouseDown and one Click at once, further clicks follow
// while it is held, and MouseUp ends them.
class TestUpDown : public QObject
{
    Q_OBJECT

private slots:
    // The points lie near the ends of the 41 pixel side: the top or right end means next, the
    // bottom or left end previous.
    void arrowUnderThePoint_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("button");
        QTest::newRow("vertical top") << true << QPoint(8, 2) << int(btNext);
        QTest::newRow("vertical bottom") << true << QPoint(8, 38) << int(btPrev);
        QTest::newRow("horizontal left") << false << QPoint(2, 8) << int(btPrev);
        QTest::newRow("horizontal right") << false << QPoint(38, 8) << int(btNext);
    }

    void arrowUnderThePoint()
    {
        QFETCH(bool, vertical);
        QFETCH(QPoint, point);
        QFETCH(int, button);
        TUpDown s(vertical ? udVertical : udHorizontal);
        QCOMPARE(s.size(), vertical ? QSize(16, 41) : QSize(41, 16));
        QSignalSpy clicks(&s, &TUpDown::Click);
        QTest::mousePress(&s, Qt::LeftButton, {}, point);
        QTest::mouseRelease(&s, Qt::LeftButton, {}, point);
        // One click for a short press: the release must come before the repeating starts and must
        // not add a click.
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.at(0).at(0).value<TUDBtnType>(), TUDBtnType(button));
    }

    void pressRepeatsWhileHeldAndStopsOnRelease()
    {
        TUpDown s(udVertical);
        QSignalSpy clicks(&s, &TUpDown::Click);
        QSignalSpy downs(&s, &TUpDown::MouseDown);
        QSignalSpy ups(&s, &TUpDown::MouseUp);
        QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(8, 3));
        QCOMPARE(downs.count(), 1);
        QCOMPARE(clicks.count(), 1);
        QVERIFY(s.IsHeld());
        // Returns at the next click or fails after two seconds. The first wait covers the longer
        // delay before repeating, the second one interval.
        QVERIFY(clicks.wait(2000));
        QVERIFY(clicks.wait(2000));
        // One click from the press itself and two repeated ones.
        QCOMPARE(clicks.count(), 3);
        for (const QList<QVariant> &c : clicks)
            QCOMPARE(c.at(0).value<TUDBtnType>(), btNext);
        QCOMPARE(ups.count(), 0);
        QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(8, 3));
        QCOMPARE(ups.count(), 1);
        QVERIFY(!s.IsHeld());
        // Longer than the delay and three intervals together, so a timer still running would be
        // noticed.
        QVERIFY(!clicks.wait(3 * TUpDown::RepeatIntervalMs + TUpDown::RepeatDelayMs));
        QCOMPARE(clicks.count(), 3);
    }

    void hiddenWhileHeldReleases()
    {
        TUpDown s(udHorizontal);
        // The stepper has to be visible first, otherwise hiding it would change nothing.
        s.show();
        QSignalSpy clicks(&s, &TUpDown::Click);
        QSignalSpy ups(&s, &TUpDown::MouseUp);
        QTest::mousePress(&s, Qt::LeftButton, {}, QPoint(3, 8));
        QCOMPARE(clicks.count(), 1);
        // A hidden stepper may not get its mouse release, so hiding has to end the hold itself:
        // one MouseUp and no more clicks. Otherwise the range would go on changing with nobody
        // pressing.
        s.hide();
        QCOMPARE(ups.count(), 1);
        QVERIFY(!s.IsHeld());
        QVERIFY(!clicks.wait(TUpDown::RepeatDelayMs + 2 * TUpDown::RepeatIntervalMs));
        QCOMPARE(clicks.count(), 1);
        // A release after the hiding reports nothing more.
        QTest::mouseRelease(&s, Qt::LeftButton, {}, QPoint(3, 8));
        QCOMPARE(ups.count(), 1);
    }

    void otherButtonsDoNothing()
    {
        TUpDown s(udVertical);
        QSignalSpy clicks(&s, &TUpDown::Click);
        QSignalSpy downs(&s, &TUpDown::MouseDown);
        // The point lies on the up arrow, so the button alone is the reason that nothing happens.
        QTest::mousePress(&s, Qt::RightButton, {}, QPoint(8, 3));
        QTest::mouseRelease(&s, Qt::RightButton, {}, QPoint(8, 3));
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(downs.count(), 0);
    }
};

SB_REGISTER_TEST(TestDiagramIncrease);
SB_REGISTER_TEST(TestUpDown);

#include "tst_diagramincrease.moc"
