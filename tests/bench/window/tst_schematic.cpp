// The schematic picture: its size and background, and every drawn box lined up under the hot
// spot that stands for it.
#include "TestRegistry.h"

#include "Schematic.h"

#include <QImage>
#include <QTest>

namespace {

bool isInk(QRgb pixel)
{
    return qGray(pixel) < 110;
}

// The first dark pixel from `from` moving by `step`, at most `limit` pixels; -1 when none.
int firstInk(const QImage &picture, QPoint from, QPoint step, int limit)
{
    QPoint at = from;
    for (int k = 0; k <= limit; ++k, at += step) {
        if (!picture.rect().contains(at))
            return -1;
        if (isInk(picture.pixel(at)))
            return k;
    }
    return -1;
}

QRect inPicture(int imageNumber)
{
    return SchematicImageRect(imageNumber).translated(-SchematicImageRect(1).topLeft());
}

} // namespace

class TestSchematic : public QObject
{
    Q_OBJECT

private slots:
    void picture()
    {
        const QImage picture = DrawSchematic();
        QCOMPARE(picture.size(), QSize(768, 275));
        QCOMPARE(picture.format(), QImage::Format_RGB32);
        for (QPoint corner : {QPoint(0, 0), QPoint(767, 0), QPoint(0, 274), QPoint(767, 274)})
            QCOMPARE(picture.pixel(corner), qRgb(255, 255, 255));
        // Drawn from nothing but our own code: the same at every call.
        QCOMPARE(DrawSchematic(), picture);
    }

    void layoutMatchesTheDesign()
    {
        QCOMPARE(PanelDesignSize, QSize(770, 278));
        QCOMPARE(SchematicImageRect(1), QRect(QPoint(1, 2), SchematicPictureSize));
        QCOMPARE(SchematicImageRect(0), QRect());
        QCOMPARE(SchematicImageRect(17), QRect());
        const QRect panel(QPoint(0, 0), PanelDesignSize);
        for (int number = 1; number <= SchematicImageCount; ++number)
            QVERIFY(panel.contains(SchematicImageRect(number)));
        QVERIFY(SchematicImageRect(16).contains(SchematicLabel1Rect()));
        QVERIFY(SchematicImageRect(15).contains(SchematicLabel2Rect()));
    }

    // Each box's left and top edges lie just inside its hot spot, not outside it; the row and
    // column probed miss the arrows that run into the box.
    void boxesUnderTheirHotSpots_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("rowFromTop");
        for (int number = 2; number <= 11; ++number)
            QTest::addRow("Image%d generator", number) << number << 12;
        QTest::newRow("Image12 amplifier") << 12 << 12;
        QTest::newRow("Image13 meter") << 13 << 8;
        QTest::newRow("Image14 oscilloscope") << 14 << 8;
        QTest::newRow("Image15 ИПВ indicator") << 15 << 8;
        QTest::newRow("Image16 СКО indicator") << 16 << 8;
    }

    void boxesUnderTheirHotSpots()
    {
        QFETCH(int, number);
        QFETCH(int, rowFromTop);
        const QImage picture = DrawSchematic();
        const QRect spot = inPicture(number);
        constexpr int margin = 6;

        const int left = firstInk(picture, QPoint(spot.left(), spot.top() + rowFromTop),
                                  QPoint(1, 0), spot.width());
        QVERIFY2(left >= 0 && left <= margin, qPrintable(QString::number(left)));
        const QPoint justOutside(spot.left() - 1, spot.top() + rowFromTop);
        const int outside = firstInk(picture, justOutside, QPoint(-1, 0), 3);
        QCOMPARE(outside, -1);

        if (number == 12)
            return; // the triangle has no top edge
        const int column = spot.left() + spot.width() / 4;
        const int top = firstInk(picture, QPoint(column, spot.top()), QPoint(0, 1), spot.height());
        QVERIFY2(top >= 0 && top <= margin, qPrintable(QString::number(top)));
        const int right = firstInk(picture, QPoint(spot.right(), spot.top() + rowFromTop),
                                   QPoint(-1, 0), spot.width());
        QVERIFY2(right >= 0 && right <= margin, qPrintable(QString::number(right)));
    }

    // The readings sit in a clear window of their indicator.
    void indicatorWindowsAreClear()
    {
        const QImage picture = DrawSchematic();
        for (const QRect &label : {SchematicLabel1Rect(), SchematicLabel2Rect()}) {
            const QRect inside = label.translated(-SchematicImageRect(1).topLeft());
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    QVERIFY(!isInk(picture.pixel(x, y)));
        }
    }
};

SB_REGISTER_TEST(TestSchematic);
#include "tst_schematic.moc"
