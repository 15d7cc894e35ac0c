// TSwitchImage: the symbol's geometry checked on the pixels of a 50 x 50 control in every
// orientation, type and channel, the squaring, the setters and the click order.
#include "Messages.h"
#include "SwitchImage.h"
#include "TestRegistry.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Points = QList<QPoint>;

// QImage::pixel returns 0xAARRGGBB, so the alpha byte has to be FF for a match. The colours handed
// to the control's setters use the opposite byte order, 0x00BBGGRR.
constexpr QRgb kPen = 0xFF000000;   // black
constexpr QRgb kBrush = 0xFFFFFFFF; // white

// Refuses the bitmap of a redraw when asked, as an exhausted memory would.
class TRefusingSwitch : public TSwitchImage
{
public:
    // Stays false until a test sets it. While the base constructor runs, virtual calls still
    // resolve to TSwitchImage, so this flag cannot affect the first picture.
    bool refuse = false;

protected:
    // A null QImage is also what Qt gives when it cannot allocate the pixels, so the redraw sees
    // the same result as in a real failure.
    QImage NewBitmap(int width, int height) const override
    {
        return refuse ? QImage() : TSwitchImage::NewBitmap(width, height);
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot with a matching _data function once per
// row. Every test builds its own control, so no state passes from one to the next.
class TestSwitchImage : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void geometry_data();
    void geometry();
    void squaredOnTheNextRedraw_data();
    void squaredOnTheNextRedraw();
    void widthLineZeroIsStoredAsOne();
    void settersRedraw();
    void clickRunsHandlerBeforeToggle_data();
    void clickRunsHandlerBeforeToggle();
    void mouseClickClicks();
    void refusedBitmapKeepsThePicture();
};

// The other tests lean on these values: geometry() on the black pen and white brush, the click
// tests on channel 0 and swEnable. The picture size shows that a bitmap exists before any setter
// is called.
void TestSwitchImage::defaults()
{
    TSwitchImage image;
    QCOMPARE(image.size(), QSize(50, 50));
    QCOMPARE(image.Picture().size(), QSize(50, 50));
    QCOMPARE(image.GetChanel(), swChanel0);
    QCOMPARE(image.GetSwitchType(), swSwitch);
    QCOMPARE(image.GetOrientation(), swLeft);
    QCOMPARE(image.ClickSwitch, swEnable);
    QCOMPARE(image.GetBrushColor(), TSwitchImage::clWhite);
    QCOMPARE(image.GetBrushStyle(), TSwitchImage::bsSolid);
    QCOMPARE(image.GetPenStyle(), TSwitchImage::psSolid);
    QCOMPARE(image.GetPenColor(), TSwitchImage::clBlack);
    QCOMPARE(image.GetWidthLine(), quint16(1));
    QVERIFY(!image.OnClick);
}

void TestSwitchImage::geometry_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("chanel");
    QTest::addColumn<Points>("pen");   // pixels in the pen colour
    QTest::addColumn<Points>("brush"); // pixels in the brush colour

    // A 50 x 50 control: r = 5, a = 12, e = 38, b = 12, f = 38, m = n = 25. Each row names the
    // blade's end and middle, the pivot, the middles of the leads and a point on each contact's
    // circle; the brush points are the blade's other position, the free contact's centre (the
    // lead stops one pixel short of it) and an empty corner of the frame.
    const Points frame{{0, 0}, {49, 0}, {0, 49}, {49, 49}, {25, 0}, {0, 25}};
    // The pen list is taken by value because the frame points are appended to it. The enums are
    // cast to int because the type streamed in must match the column type.
    const auto row = [&](const char *name, ORIENTATION o, SWITCH_TYPE t, CHANELS c, Points pen,
                         const Points &brush) {
        pen += frame;
        QTest::newRow(name) << int(o) << int(t) << int(c) << pen << brush;
    };

    // The blade runs from the pivot (38, 25) through the contact (12, 12), rising 13 over 26, or
    // one pixel in two. At x = 24 it is 14 from the pivot, so y = 25 - 7 = 18; at its end, x = 10,
    // y = 11. The free circle around (12, 38) has its top at 38 - 5 = 33, so (12, 35) inside it
    // and (12, 31) above it must both be brush.
    row("left, changeover, channel 0", swLeft, swSwitch, swChanel0,
        {{10, 11}, {24, 18}, {12, 12}, {38, 25}, {35, 25}, {6, 12}, {6, 38}, {11, 38},
         {45, 25}, {12, 33}, {7, 38}, {12, 7}},
        {{24, 32}, {12, 38}, {12, 31}, {45, 45}, {12, 35}});
    // Channel 1 mirrors the blade about y = 25: 18 becomes 32 and 11 becomes 39. The free contact
    // is now the one at (12, 12).
    row("left, changeover, channel 1", swLeft, swSwitch, swChanel1,
        {{10, 39}, {24, 32}, {12, 38}, {38, 25}, {6, 12}, {6, 38}, {45, 25}},
        {{24, 18}, {12, 12}, {45, 45}});
    // The on/off type has one contact, centred at (12, 25) with its circle's top at y = 20. The
    // open blade keeps the slant of channel 0, which leaves (24, 25) empty, and the two changeover
    // leads at (6, 12) and (6, 38) must be gone.
    row("left, on/off, open", swLeft, swSwitchOff, swChanel0,
        {{10, 11}, {24, 18}, {38, 25}, {6, 25}, {45, 25}, {12, 20}},
        {{24, 25}, {6, 12}, {6, 38}, {45, 45}});
    // Closed, the blade lies flat on y = 25, and its former slanted position at (24, 18) is empty.
    row("left, on/off, closed", swLeft, swSwitchOff, swChanel1,
        {{10, 25}, {24, 25}, {38, 25}, {6, 25}, {45, 25}},
        {{24, 18}, {6, 12}, {45, 45}});

    // The right orientation is the left one with x replaced by 50 - x: the blade's middle (24, 18)
    // moves to (26, 18) and the pivot (38, 25) to (12, 25).
    row("right, changeover, channel 0", swRight, swSwitch, swChanel0,
        {{40, 11}, {26, 18}, {38, 12}, {12, 25}, {44, 12}, {44, 38}, {39, 38}, {5, 25},
         {38, 33}},
        {{26, 32}, {38, 38}, {5, 45}});
    row("right, changeover, channel 1", swRight, swSwitch, swChanel1,
        {{40, 39}, {26, 32}, {38, 38}, {12, 25}, {44, 12}, {44, 38}, {5, 25}},
        {{26, 18}, {38, 12}, {5, 45}});
    row("right, on/off, open", swRight, swSwitchOff, swChanel0,
        {{40, 11}, {26, 18}, {12, 25}, {44, 25}, {5, 25}, {38, 20}},
        {{26, 25}, {38, 25}, {44, 12}, {5, 45}});
    row("right, on/off, closed", swRight, swSwitchOff, swChanel1,
        {{40, 25}, {26, 25}, {12, 25}, {44, 25}, {5, 25}},
        {{26, 18}, {44, 38}, {5, 45}});

    // Up is the left orientation with x and y swapped, so (24, 18) becomes (18, 24) and the pivot
    // moves to (25, 38).
    row("up, changeover, channel 0", swUP, swSwitch, swChanel0,
        {{11, 10}, {18, 24}, {12, 12}, {25, 38}, {12, 6}, {38, 6}, {38, 11}, {25, 45},
         {33, 12}},
        {{32, 24}, {38, 12}, {45, 45}});
    row("up, changeover, channel 1", swUP, swSwitch, swChanel1,
        {{39, 10}, {32, 24}, {38, 12}, {25, 38}, {12, 6}, {38, 6}, {25, 45}},
        {{18, 24}, {12, 12}, {45, 45}});
    row("up, on/off, open", swUP, swSwitchOff, swChanel0,
        {{11, 10}, {18, 24}, {25, 38}, {25, 6}, {25, 45}, {20, 12}},
        {{25, 24}, {25, 12}, {12, 6}, {45, 45}});
    row("up, on/off, closed", swUP, swSwitchOff, swChanel1,
        {{25, 10}, {25, 24}, {25, 38}, {25, 6}, {25, 45}},
        {{18, 24}, {38, 6}, {45, 45}});

    // Down is the up orientation with y replaced by 50 - y: the pivot (25, 38) becomes (25, 12),
    // and the empty corner (45, 45) becomes (45, 5).
    row("down, changeover, channel 0", swDown, swSwitch, swChanel0,
        {{11, 40}, {18, 26}, {12, 38}, {25, 12}, {12, 44}, {38, 44}, {38, 39}, {25, 5},
         {33, 38}},
        {{32, 26}, {38, 38}, {45, 5}});
    row("down, changeover, channel 1", swDown, swSwitch, swChanel1,
        {{39, 40}, {32, 26}, {38, 38}, {25, 12}, {12, 44}, {38, 44}, {25, 5}},
        {{18, 26}, {12, 38}, {45, 5}});
    row("down, on/off, open", swDown, swSwitchOff, swChanel0,
        {{11, 40}, {18, 26}, {25, 12}, {25, 44}, {25, 5}, {20, 38}},
        {{25, 26}, {25, 38}, {12, 44}, {45, 5}});
    row("down, on/off, closed", swDown, swSwitchOff, swChanel1,
        {{25, 40}, {25, 26}, {25, 12}, {25, 44}, {25, 5}},
        {{18, 26}, {38, 44}, {45, 5}});
}

void TestSwitchImage::geometry()
{
    QFETCH(int, orientation);
    QFETCH(int, type);
    QFETCH(int, chanel);
    QFETCH(Points, pen);
    QFETCH(Points, brush);

    TSwitchImage image;
    image.SetOrientation(ORIENTATION(orientation));
    image.SetSwitchType(SWITCH_TYPE(type));
    image.SetChanel(CHANELS(chanel));
    // Read after the last setter, so that the pixels show all three properties together.
    const QImage &picture = image.Picture();
    QCOMPARE(picture.size(), QSize(50, 50));
    for (const QPoint &p : pen) {
        // QFAIL leaves the function at the first wrong pixel and names its coordinates, which a
        // bare QCOMPARE of two colours would not.
        if (picture.pixel(p) != kPen)
            QFAIL(qPrintable(QStringLiteral("(%1, %2) should be in the pen colour")
                                 .arg(p.x())
                                 .arg(p.y())));
    }
    for (const QPoint &p : brush) {
        if (picture.pixel(p) != kBrush)
            QFAIL(qPrintable(QStringLiteral("(%1, %2) should be in the brush colour")
                                 .arg(p.x())
                                 .arg(p.y())));
    }
}

// The side becomes the larger of width and height, so a control grows to a square and does not
// shrink to one.
void TestSwitchImage::squaredOnTheNextRedraw_data()
{
    QTest::addColumn<QSize>("set");
    QTest::addColumn<QSize>("squared");
    QTest::newRow("wider") << QSize(80, 50) << QSize(80, 80);
    QTest::newRow("taller") << QSize(50, 90) << QSize(90, 90);
    QTest::newRow("square") << QSize(63, 63) << QSize(63, 63);
}

void TestSwitchImage::squaredOnTheNextRedraw()
{
    QFETCH(QSize, set);
    QFETCH(QSize, squared);

    TSwitchImage image;
    image.resize(set);
    // Resizing alone neither squares the control nor redraws it: the size stays as set and the
    // picture keeps its old 50 x 50.
    QCOMPARE(image.size(), set);
    QCOMPARE(image.Picture().size(), QSize(50, 50));
    // Black is already the pen colour, so this also requires a setter to redraw when the value
    // does not change. An early return on equal values would break this test.
    image.SetPenColor(TSwitchImage::clBlack);
    QCOMPARE(image.size(), squared);
    QCOMPARE(image.Picture().size(), squared);
    // The pivot lead of the left orientation runs along the middle to the right border.
    const int side = squared.width();
    // Integer division gives the middle row: side 80 reads (77, 40), side 63 reads (60, 31). Three
    // pixels back from the side is still inside the frame line at side - 1.
    QCOMPARE(image.Picture().pixel(side - 3, side / 2), kPen);
}

void TestSwitchImage::widthLineZeroIsStoredAsOne()
{
    TSwitchImage image;
    // The upper lead is centred on y = 12, so a width of 3 covers rows 11 to 13.
    image.SetWidthLine(3);
    QCOMPARE(image.GetWidthLine(), quint16(3));
    // A three-pixel lead covers the rows beside its middle line.
    QCOMPARE(image.Picture().pixel(6, 11), kPen);
    QCOMPARE(image.Picture().pixel(6, 13), kPen);
    image.SetWidthLine(0);
    QCOMPARE(image.GetWidthLine(), quint16(1));
    QCOMPARE(image.Picture().pixel(6, 12), kPen);
    // Row 11 was pen a moment ago, so this also shows that a redraw wipes the previous, thicker
    // drawing.
    QCOMPARE(image.Picture().pixel(6, 11), kBrush);
}

void TestSwitchImage::settersRedraw()
{
    TSwitchImage image;
    image.SetPenColor(0x0000FF); // 0x00BBGGRR: red
    QCOMPARE(image.Picture().pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(image.Picture().pixel(38, 25), qRgb(255, 0, 0));
    image.SetBrushColor(0xFF0000); // blue
    QCOMPARE(image.Picture().pixel(45, 45), qRgb(0, 0, 255));
    // In channel 0 the lower contact is the free one, and its centre takes the brush colour.
    QCOMPARE(image.Picture().pixel(12, 38), qRgb(0, 0, 255));
    // The pivot is filled with the pen colour whatever the brush.
    QCOMPARE(image.Picture().pixel(38, 25), qRgb(255, 0, 0));
    image.SetBrushStyle(TSwitchImage::bsClear);
    QCOMPARE(image.GetBrushStyle(), TSwitchImage::bsClear);
    image.SetPenStyle(TSwitchImage::psClear);
    QCOMPARE(image.GetPenStyle(), TSwitchImage::psClear);
    // The blade's middle is compared with an empty corner, not with a fixed colour, because the
    // brush is clear by now. Equal pixels mean that the blade left no trace.
    QCOMPARE(image.Picture().pixel(24, 18), image.Picture().pixel(45, 45));

    // A second control is needed because the first one no longer draws with its pen. ReSwitch
    // moves the blade's middle between (24, 18) and (24, 32).
    TSwitchImage toggled;
    QCOMPARE(toggled.Picture().pixel(24, 18), kPen);
    toggled.ReSwitch();
    QCOMPARE(toggled.GetChanel(), swChanel1);
    QCOMPARE(toggled.Picture().pixel(24, 18), kBrush);
    QCOMPARE(toggled.Picture().pixel(24, 32), kPen);
    toggled.ReSwitch();
    QCOMPARE(toggled.GetChanel(), swChanel0);
    QCOMPARE(toggled.Picture().pixel(24, 18), kPen);
}

void TestSwitchImage::clickRunsHandlerBeforeToggle_data()
{
    QTest::addColumn<int>("clickSwitch");
    QTest::addColumn<int>("after");
    QTest::newRow("enabled") << int(swEnable) << int(swChanel1);
    QTest::newRow("disabled") << int(swDisable) << int(swChanel0);
}

void TestSwitchImage::clickRunsHandlerBeforeToggle()
{
    QFETCH(int, clickSwitch);
    QFETCH(int, after);

    TSwitchImage image;
    image.ClickSwitch = CLICK_SWITCH(clickSwitch);
    QList<int> seen;
    QObject *sender = nullptr;
    // The handler notes the channel at the moment it is called. Channel 0 in both rows, even where
    // the control ends in channel 1, proves that the toggle comes after the handler.
    image.OnClick = [&](QObject *from) {
        sender = from;
        seen << int(image.GetChanel());
    };
    QSignalSpy clicked(&image, &TSwitchImage::clicked);
    image.Click();
    QCOMPARE(seen, QList<int>{int(swChanel0)});
    QCOMPARE(sender, &image);
    QCOMPARE(int(image.GetChanel()), after);
    // The signal is expected in both rows, so it does not depend on ClickSwitch.
    QCOMPARE(clicked.count(), 1);

    // With the handler cleared, a click must still emit the signal, while the list of seen
    // channels stays at one entry.
    image.OnClick = nullptr;
    image.Click();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(clicked.count(), 2);
}

void TestSwitchImage::mouseClickClicks()
{
    TSwitchImage image;
    int calls = 0;
    image.OnClick = [&](QObject *) { ++calls; };
    QTest::mouseClick(&image, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(calls, 1);
    QCOMPARE(image.GetChanel(), swChanel1);
    // The right button must not reach the handler, so the count stays at 1.
    QTest::mouseClick(&image, Qt::RightButton, Qt::NoModifier, QPoint(20, 20));
    QCOMPARE(calls, 1);
}

void TestSwitchImage::refusedBitmapKeepsThePicture()
{
    // Created before the failing redraw so that its message is caught; the comparison below also
    // demands that there is exactly one.
    TMessageRecorder recorder;
    TRefusingSwitch image;
    image.refuse = true;
    image.resize(80, 50);
    // The resize does not redraw, so this setter is what asks for the bitmap and is refused.
    image.SetBrushColor(0xFF0000);
    QCOMPARE(recorder.messages,
             QStringList{QStringLiteral("TSwitchImage::CanvaSizeSwitch: отказано в динамической "
                                        "памяти")});
    // The control is squared even though the bitmap is refused, while the old picture survives
    // whole, white brush included.
    QCOMPARE(image.size(), QSize(80, 80));
    QCOMPARE(image.Picture().size(), QSize(50, 50));
    QCOMPARE(image.Picture().pixel(45, 45), kBrush);

    image.refuse = false;
    // Repeating the same colour triggers the redraw that failed before. Point (70, 70) lies
    // outside the old 50 x 50 picture, so blue there shows that a new bitmap was drawn.
    image.SetBrushColor(0xFF0000);
    QCOMPARE(image.Picture().size(), QSize(80, 80));
    QCOMPARE(image.Picture().pixel(70, 70), qRgb(0, 0, 255));
}

SB_REGISTER_TEST(TestSwitchImage);

#include "tst_SwitchImage.moc"
