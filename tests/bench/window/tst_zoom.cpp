// The zoom of the schematic: the eight fixed zooms with their undo step, the automatic fit,
// the centring within the scroll area and the check marks of both scale menus.
#include "Mnemonics.h"
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "ImageControl.h"
#include "Schematic.h"

#include <QAction>
#include <QLabel>
#include <QResizeEvent>

namespace {

using THandler = void (TForm1::*)();

// Ties the caption of a fixed zoom to the TForm1 method that sets it, so that data rows can name a
// zoom by text.
struct TZoomRow
{
    const char *name;
    THandler handler;
    int item;
};

const TZoomRow ZoomRows[] = {
    {"25%", &TForm1::N201Click, TForm1::zm25},   {"50%", &TForm1::N301Click, TForm1::zm50},
    {"75%", &TForm1::N401Click, TForm1::zm75},   {"100%", &TForm1::N501Click, TForm1::zm100},
    {"125%", &TForm1::N601Click, TForm1::zm125}, {"150%", &TForm1::N701Click, TForm1::zm150},
    {"200%", &TForm1::N801Click, TForm1::zm200}, {"400%", &TForm1::N901Click, TForm1::zm400},
};

// Returns nullptr for a name that is not in ZoomRows. fixedZoom() calls the result without a
// check, so each zoom in its data needs an entry in that table.
THandler handlerOf(const QString &name)
{
    for (const TZoomRow &row : ZoomRows)
        if (name == QLatin1String(row.name))
            return row.handler;
    return nullptr;
}

// The item checked in each scale menu, or -1 when none or more than one is.
int checkedItem(const std::array<QAction *, TForm1::ZoomItemCount> &items)
{
    int checked = -1;
    for (int i = 0; i < TForm1::ZoomItemCount; ++i) {
        if (!items[i]->isChecked())
            continue;
        // A second check mark gives -1, the same as none, so a menu that keeps its old mark beside
        // the new one fails the comparison with any real item.
        if (checked >= 0)
            return -1;
        checked = i;
    }
    return checked;
}

} // namespace

class TestZoom : public QObject
{
    Q_OBJECT

private:
    TForm1 *form = nullptr;

    // Both menus must agree on the single marked item. A failing QCOMPARE returns from this helper
    // only: the test is recorded as failed, but its remaining lines still run.
    void expectChecked(int item)
    {
        QCOMPARE(checkedItem(form->ViewScaleItems), item);
        QCOMPARE(checkedItem(form->PopupScaleItems), item);
    }

private slots:
    // Each data row gets a new form with the automatic zoom in force. The 988 × 473 area is also
    // what the fit ratio in autoInEitherMenuFits() is worked out from.
    void init()
    {
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
    }

    void cleanup()
    {
        benchtest::StopWindows();
        form = nullptr;
    }

    void autoIsCheckedAtStart() { expectChecked(TForm1::zmAuto); }

    // Halves round up: at 25% the panel of 770 × 278 gives 192.5 and 69.5, hence 193 × 70, and
    // Image(2) at 19, 26 with side 58 gives 4.75, 6.5 and 14.5, hence 5, 7 and 15. The item column
    // is the index into the scale menu arrays.
    void fixedZoom_data()
    {
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("d");
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<QRect>("image2");
        QTest::addColumn<int>("fontPixels");
        struct TRow
        {
            const char *zoom;
            int item, m, d;
            QSize panel;
            QRect image2;
            int fontPixels;
        };
        // Each size and place rounded to the nearest pixel, the font with them.
        const TRow rows[] = {
            {"25%", 1, 1, 4, {193, 70}, {5, 7, 15, 15}, 4},
            {"50%", 2, 1, 2, {385, 139}, {10, 13, 29, 29}, 8},
            {"75%", 3, 3, 4, {578, 209}, {14, 20, 44, 44}, 12},
            {"100%", 4, 1, 1, {770, 278}, {19, 26, 58, 58}, 16},
            {"125%", 5, 5, 4, {963, 348}, {24, 33, 73, 73}, 20},
            {"150%", 6, 3, 2, {1155, 417}, {29, 39, 87, 87}, 24},
            {"200%", 7, 2, 1, {1540, 556}, {38, 52, 116, 116}, 32},
            {"400%", 8, 4, 1, {3080, 1112}, {76, 104, 232, 232}, 64},
        };
        for (const TRow &row : rows)
            QTest::newRow(row.zoom) << QString::fromLatin1(row.zoom) << row.item << row.m << row.d
                                    << row.panel << row.image2 << row.fontPixels;
    }

    void fixedZoom()
    {
        QFETCH(QString, zoom);
        QFETCH(int, item);
        QFETCH(int, m);
        QFETCH(int, d);
        QFETCH(QSize, panel);
        QFETCH(QRect, image2);
        QFETCH(int, fontPixels);
        (form->*handlerOf(zoom))();
        // The ratio is expected in lowest terms for the fixed zooms, such as 3/4 for 75%, unlike
        // the one the automatic fit leaves.
        QCOMPARE(form->ZoomM(), m);
        QCOMPARE(form->ZoomD(), d);
        QCOMPARE(form->StatusText(0), QStringLiteral("Масштаб: ") + zoom);
        QCOMPARE(form->Panel1->size(), panel);
        QCOMPARE(form->Image(2)->geometry(), image2);
        QCOMPARE(form->Label1->font().pixelSize(), fontPixels);
        expectChecked(item);
    }

    // Each menu item runs its zoom, and marks itself in both menus.
    void menuItemsRunTheirZoom_data()
    {
        QTest::addColumn<bool>("popup");
        QTest::addColumn<int>("item");
        for (bool popup : {false, true}) {
            const char *menu = popup ? "popup" : "view";
            // The casts give the values the type of the int column; Qt Test checks the type of
            // each value streamed into a row.
            QTest::addRow("%s 50%%", menu) << popup << int(TForm1::zm50);
            QTest::addRow("%s 400%%", menu) << popup << int(TForm1::zm400);
            QTest::addRow("%s 125%%", menu) << popup << int(TForm1::zm125);
        }
    }

    void menuItemsRunTheirZoom()
    {
        QFETCH(bool, popup);
        QFETCH(int, item);
        QAction *action = popup ? form->PopupScaleItems[item] : form->ViewScaleItems[item];
        action->trigger();
        // The expected status comes from the caption of the item itself, so caption and zoom
        // cannot drift apart unnoticed.
        QCOMPARE(form->StatusText(0), QStringLiteral("Масштаб: ") + WithoutMnemonic(action->text()));
        expectChecked(item);
    }

    // The ratio is four fifths of the area over the design size, not reduced. By width it is 4 ×
    // 988 = 3952 over 5 × 770 = 3850, which makes the panel 790 × 285. By height it is 4 × 250 =
    // 1000 over 5 × 278 = 1390, about 71.9%, which makes it 554 × 200.
    void fit_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<int>("m");
        QTest::addColumn<int>("d");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QSize>("panel");
        // Four fifths of the width: 102.649 % shown truncated.
        QTest::newRow("width rule 988x473")
            << QSize(988, 473) << 3952 << 3850 << "Масштаб: 102%" << QSize(790, 285);
        // The width fit would be 285 high, more than 250: four fifths of the height instead.
        QTest::newRow("height rule 988x250")
            << QSize(988, 250) << 1000 << 1390 << "Масштаб: 71%" << QSize(554, 200);
    }

    void fit()
    {
        QFETCH(QSize, area);
        QFETCH(int, m);
        QFETCH(int, d);
        QFETCH(QString, status);
        QFETCH(QSize, panel);
        benchtest::SetScrollAreaSize(form, area.width(), area.height());
        // At 50% the panel is 385 × 139, which doubles back to exactly 770 × 278, so the fit
        // starts from the design size.
        form->N301Click(); // the fit first undoes the zoom in force
        form->ToolButton4Click();
        QCOMPARE(form->ZoomM(), m);
        QCOMPARE(form->ZoomD(), d);
        QCOMPARE(form->StatusText(0), status);
        QCOMPARE(form->Panel1->size(), panel);
        expectChecked(TForm1::zmAuto);
        // Integer division drops half pixels. The first row gives (988 - 790) / 2 = 99 and (473 -
        // 285) / 2 = 94, the second 217 and 25.
        QCOMPARE(form->Panel1->pos(),
                 QPoint((area.width() - panel.width()) / 2, (area.height() - panel.height()) / 2));
    }

    void autoInEitherMenuFits_data()
    {
        QTest::addColumn<bool>("popup");
        QTest::newRow("view menu") << false;
        QTest::newRow("drop-down menu") << true;
    }

    void autoInEitherMenuFits()
    {
        QFETCH(bool, popup);
        // The automatic item is already checked at the start, so another zoom has to take the mark
        // first for the last check to prove anything.
        form->N301Click();
        expectChecked(TForm1::zm50);
        (popup ? form->PopupScaleItems : form->ViewScaleItems)[TForm1::zmAuto]->trigger();
        QCOMPARE(form->ZoomM(), 3952);
        QCOMPARE(form->ZoomD(), 3850);
        expectChecked(TForm1::zmAuto);
    }

    // "200%" after "50%" undoes by 2/1 and scales by 2/1 again; each step rounds.
    void zoomAfterZoomUndoesFirst()
    {
        form->N301Click();
        QCOMPARE(form->Image(2)->geometry(), QRect(10, 13, 29, 29));
        form->N801Click();
        QCOMPARE(form->ZoomM(), 2);
        QCOMPARE(form->ZoomD(), 1);
        // The left edge goes 19, 10, 20, 40: halving 19 rounds to 10, and the two doublings carry
        // that rounding along. Going straight to 200% gives 38, as in fixedZoom_data(), so the
        // result depends on the path taken.
        QCOMPARE(form->Image(2)->geometry(), QRect(40, 52, 116, 116));
        QCOMPARE(form->Panel1->size(), QSize(1540, 556));
        QCOMPARE(form->StatusText(0), QStringLiteral("Масштаб: 200%"));
    }

    // Enlarging by four is exact in whole pixels, so dividing by four brings every image, the
    // label and the font back to their design values without rounding loss. "100%" itself then
    // scales by 1/1.
    void hundredAfterFourHundredOnlyUndoes()
    {
        form->N901Click();
        form->N501Click();
        QCOMPARE(form->ZoomM(), 1);
        QCOMPARE(form->ZoomD(), 1);
        QCOMPARE(form->Panel1->size(), QSize(770, 278));
        for (int number = 1; number <= 16; ++number)
            QCOMPARE(form->Image(number)->geometry(), SchematicImageRect(number));
        QCOMPARE(form->Label1->geometry(), QRect(603, 223, 129, 20));
        QCOMPARE(form->Label1->font().pixelSize(), 16);
    }

    void largerPanelSitsAtOneOne()
    {
        benchtest::SetScrollAreaSize(form, 900, 500);
        form->N901Click();
        // A panel of 3080 × 1112 does not fit into 900 × 500, and centring it would give negative
        // coordinates, so it is placed at 1, 1.
        QCOMPARE(form->Panel1->pos(), QPoint(1, 1));
        // The scroll area scrolls over the whole panel.
        QCOMPARE(form->ScrollBox1->widget()->size(), QSize(1 + 3080, 1 + 1112));

        // Once the panel fits again, it has to leave 1, 1 and return to the centre, here at 257,
        // 180.
        form->N301Click();
        QCOMPARE(form->Panel1->pos(), QPoint((900 - 385) / 2, (500 - 139) / 2));
    }

    void resizeKeepsTheZoomAndRecentres()
    {
        form->N701Click();
        const QSize before = form->Panel1->size();
        const QSize area(1300, 700);
        // Built before the resize, while ScrollBox1 still has the old size that the event has to
        // carry.
        QResizeEvent resize(area, form->ScrollBox1->size());
        form->ScrollBox1->resize(area);
        // Sending the event directly means that its handling is finished when the checks begin,
        // without running the event loop.
        QApplication::sendEvent(form->ScrollBox1, &resize);
        QCOMPARE(form->ZoomM(), 3);
        QCOMPARE(form->ZoomD(), 2);
        QCOMPARE(form->Panel1->size(), before);
        // The panel of 1155 × 417 moves to 72, 141 and keeps its size: a resize recentres but does
        // not fit again.
        QCOMPARE(form->Panel1->pos(),
                 QPoint((1300 - before.width()) / 2, (700 - before.height()) / 2));
        QCOMPARE(form->StatusText(0), QStringLiteral("Масштаб: 150%"));
    }

    // A scroll area with no room leaves the zoom as it is instead of a ratio of zero.
    void fitWithoutRoomKeepsTheZoom()
    {
        form->N801Click();
        // Four fifths of nothing would make the numerator zero, and a later undo would have to
        // divide by it. The zoom is set first so that there is a ratio other than 1/1 to keep.
        benchtest::SetScrollAreaSize(form, 0, 0);
        form->ToolButton4Click();
        QCOMPARE(form->ZoomM(), 2);
        QCOMPARE(form->ZoomD(), 1);
        QCOMPARE(form->Panel1->size(), QSize(1540, 556));
    }
};

SB_REGISTER_TEST(TestZoom);
#include "tst_zoom.moc"
