/*
 * Draws on small white pictures through TCanvas and checks the result pixel by pixel. A canvas
 * works directly on the image it is given, so the tests change its pen and brush, draw, and then
 * read the same image through the helpers at() and count(). The expected counts follow from
 * half-open shapes: a line omits its end point, and a box omits its right column and bottom row.
 * Drawing outside the image, or with no image at all, is covered too.
 */
#include "Canvas.h"
#include "TestRegistry.h"

#include <QImage>
#include <QTest>

namespace {

// The default 40 by 30 size is built into the expected numbers of several tests, such as the
// clipped fill and the bitmap at the corner.
QImage whiteImage(int w = 40, int h = 30)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(ToQRgb(clWhite));
    return image;
}

TColor at(const QImage &image, int x, int y)
{
    return FromQRgb(image.pixel(x, y));
}

// Counts exact matches, so a pixel blended by smoothing would be missing from the total.
int count(const QImage &image, TColor c)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += at(image, x, y) == c ? 1 : 0;
    return n;
}

} // namespace

class CanvasTest : public QObject
{
    Q_OBJECT

private slots:
    void colourValues();
    void lineLeavesOutItsLastPixel_data();
    void lineLeavesOutItsLastPixel();
    void dottedAndWidePens();
    void notXorDrawnTwiceRestores();
    void rectanglesExcludeRightAndBottom();
    void ellipseStaysInItsBox();
    void pixelsAndBitmaps();
    void opaqueText();
    void farCoordinatesAreSafe();
};

void CanvasTest::colourValues()
{
    QCOMPARE(ToQRgb(clBlue), qRgb(0, 0, 255));
    QCOMPARE(ToQRgb(clRed), qRgb(255, 0, 0));
    // A TColor keeps red in its lowest byte and blue in the third, the reverse of QRgb: 0x00336699
    // has red 0x99 and blue 0x33.
    QCOMPARE(ToQRgb(0x00336699), qRgb(0x99, 0x66, 0x33));
    QCOMPARE(FromQRgb(qRgb(1, 2, 3)), TColor(0x030201));
    QCOMPARE(RGBColor(1, 2, 3), TColor(0x030201));
}

void CanvasTest::lineLeavesOutItsLastPixel_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // The count is the larger of the two coordinate differences: the steep line spans 3 across and
    // 22 down, hence 22 pixels.
    QTest::addColumn<int>("pixels");
    QTest::newRow("horizontal") << QPoint(2, 5) << QPoint(12, 5) << 10;
    QTest::newRow("leftward") << QPoint(12, 5) << QPoint(2, 5) << 10;
    QTest::newRow("vertical") << QPoint(3, 2) << QPoint(3, 20) << 18;
    QTest::newRow("diagonal") << QPoint(1, 1) << QPoint(9, 9) << 8;
    QTest::newRow("steep") << QPoint(5, 25) << QPoint(8, 3) << 22;
    QTest::newRow("zero length") << QPoint(4, 4) << QPoint(4, 4) << 0;
}

void CanvasTest::lineLeavesOutItsLastPixel()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, pixels);
    QImage image = whiteImage();
    TCanvas c(&image);
    c.Pen.Color = clBlack;
    c.MoveTo(from.x(), from.y());
    c.LineTo(to.x(), to.y());
    // The pen stands on the end point although that pixel is unpainted, so a following LineTo
    // starts there and joined lines do not paint a corner twice.
    QCOMPARE(c.PenPos(), to);
    QCOMPARE(count(image, clBlack), pixels);
    if (pixels > 0) {
        QCOMPARE(at(image, from.x(), from.y()), clBlack);
        QCOMPARE(at(image, to.x(), to.y()), clWhite);
    }
}

void CanvasTest::dottedAndWidePens()
{
    QImage image = whiteImage();
    TCanvas c(&image);
    c.Pen.Style = psDot;
    c.MoveTo(0, 3);
    c.LineTo(10, 3);
    // Of the pixels 0 to 9 the dotted pen paints every second one: 0, 2, 4, 6 and 8.
    QCOMPARE(count(image, clBlack), 5);
    QCOMPARE(at(image, 0, 3), clBlack);
    QCOMPARE(at(image, 1, 3), clWhite);
    QCOMPARE(at(image, 2, 3), clBlack);

    image.fill(ToQRgb(clWhite));
    c.Pen = TPen{clRed, psDot, 2, pmCopy}; // wide pens draw solid
    c.MoveTo(5, 10);
    c.LineTo(5, 20);
    // Two columns of ten rows. A width of 2 at x = 5 covers columns 4 and 5, and row 20 is left
    // out.
    QCOMPARE(count(image, clRed), 20);
    QCOMPARE(at(image, 4, 12), clRed);
    QCOMPARE(at(image, 5, 12), clRed);
    QCOMPARE(at(image, 6, 12), clWhite);
}

void CanvasTest::notXorDrawnTwiceRestores()
{
    QImage image = whiteImage();
    // The row under the line gets a different colour at each x, so restoring is tested on more
    // than a white ground.
    for (int x = 0; x < 40; ++x)
        image.setPixel(x, 7, qRgb(x * 5, 100, 200));
    const QImage before = image.copy();
    TCanvas c(&image);
    for (const int width : {1, 3}) {
        c.Pen = TPen{clBlack, width == 1 ? psDot : psSolid, width, pmNotXor};
        // Not-XOR stores ~(picture ^ pen); applying it again with the same pen cancels the first
        // pass, provided both passes touch the same pixels equally often.
        for (int pass = 0; pass < 2; ++pass) {
            c.MoveTo(0, 7);
            c.LineTo(39, 7);
            c.MoveTo(3, 0);
            c.LineTo(30, 29);
        }
        QCOMPARE(image, before);
    }
    c.Pen = TPen{clBlack, psSolid, 1, pmNotXor};
    c.MoveTo(0, 7);
    c.LineTo(2, 7);
    // With black the colour is simply inverted: (5, 100, 200) becomes (250, 155, 55). The alpha
    // byte must stay 0xFF, so it is set back in the expected value.
    QCOMPARE(image.pixel(1, 7), ~before.pixel(1, 7) | 0xFF000000u);
    c.Pen.Color = clWhite; // not-XOR with white leaves the picture alone
    c.MoveTo(0, 9);
    c.LineTo(20, 9);
    QCOMPARE(at(image, 5, 9), clWhite);
}

void CanvasTest::rectanglesExcludeRightAndBottom()
{
    QImage image = whiteImage();
    TCanvas c(&image);
    c.Brush.Color = clBlue;
    c.FillRect(2, 3, 6, 5);
    // Columns 2 to 5 by rows 3 and 4 make 4 * 2 = 8 pixels; FillRect uses the brush and adds no
    // border.
    QCOMPARE(count(image, clBlue), 8);
    QCOMPARE(at(image, 5, 4), clBlue);
    QCOMPARE(at(image, 6, 4), clWhite);
    QCOMPARE(at(image, 5, 5), clWhite);

    image.fill(ToQRgb(clWhite));
    c.Pen = TPen{clRed, psSolid, 1, pmCopy};
    c.Brush.Color = clBlue;
    // Gives the pen a known position, to show that Rectangle leaves it unchanged.
    c.MoveTo(1, 1);
    c.Rectangle(10, 10, 20, 16);
    QCOMPARE(c.PenPos(), QPoint(1, 1));
    // The box is 10 by 6 pixels. The border takes two rows of 10 and two sides of 4, and the brush
    // fills the 8 by 4 inside.
    QCOMPARE(count(image, clRed), 2 * 10 + 2 * 4);
    QCOMPARE(count(image, clBlue), 8 * 4);
    QCOMPARE(at(image, 19, 15), clRed);
    QCOMPARE(at(image, 20, 15), clWhite);
    QCOMPARE(at(image, 19, 16), clWhite);

    image.fill(ToQRgb(clWhite));
    c.FillRect(-10, -10, 100, 100); // clipped to the picture
    QCOMPARE(count(image, clBlue), 40 * 30);
}

void CanvasTest::ellipseStaysInItsBox()
{
    QImage image = whiteImage();
    TCanvas c(&image);
    c.Pen = TPen{clBlack, psSolid, 1, pmCopy};
    c.Brush.Color = clRed;
    c.Ellipse(10, 10, 17, 17);
    // Starting values outside the picture make the comparisons fail if nothing was drawn.
    int minX = 100, maxX = -1, minY = 100, maxY = -1;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (at(image, x, y) != clWhite) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    QCOMPARE(minX, 10);
    // The right bound 17 is excluded, so the shape spans columns 10 to 16, seven pixels with the
    // centre at 13.
    QCOMPARE(maxX, 16);
    QCOMPARE(minY, 10);
    QCOMPARE(maxY, 16);
    QCOMPARE(at(image, 13, 13), clRed);
}

void CanvasTest::pixelsAndBitmaps()
{
    QImage image = whiteImage();
    TCanvas c(&image);
    c.SetPixel(3, 4, clLime);
    QCOMPARE(c.Pixel(3, 4), clLime);
    // Writes beyond either edge are ignored, and reading outside the picture gives black.
    c.SetPixel(-1, 4, clLime);
    c.SetPixel(40, 4, clLime);
    QCOMPARE(count(image, clLime), 1);
    QCOMPARE(c.Pixel(100, 100), clBlack);
    QImage bitmap(3, 2, QImage::Format_RGB32);
    bitmap.fill(ToQRgb(clBlue));
    // Columns 38 and 39 of row 29 are all that fits of the 3 by 2 bitmap, hence two blue pixels.
    c.Draw(38, 29, bitmap); // partly outside
    QCOMPARE(count(image, clBlue), 2);
    c.Draw(0, 0, QImage());
    // A canvas without an image must accept drawing calls and still be able to measure text.
    TCanvas none;
    none.MoveTo(0, 0);
    none.LineTo(5, 5);
    none.TextOut(0, 0, QStringLiteral("x"));
    QVERIFY(none.TextWidth(QStringLiteral("xx")) > 0);
}

void CanvasTest::opaqueText()
{
    QImage image = whiteImage(120, 40);
    TCanvas c(&image);
    c.SetFont(TFont::Make(QStringLiteral("Liberation Serif"), 16, false, false, clBlack));
    c.Brush.Color = clLime;
    const QString text = QStringLiteral("1.5");
    const int w = c.TextWidth(text), h = c.TextHeight(text);
    QVERIFY(w > 0 && h >= 16);
    // Equal advances without rounding drift: two digits are exactly twice as wide as one.
    QCOMPARE(c.TextWidth(QStringLiteral("00")), 2 * c.TextWidth(QStringLiteral("0")));
    c.TextOut(10, 5, text);
    // The brush fills the whole w by h box behind the text, so its corners are lime and the pixels
    // just outside stay white.
    QCOMPARE(at(image, 10, 5), clLime);
    QCOMPARE(at(image, 10 + w - 1, 5 + h - 1), clLime);
    QCOMPARE(at(image, 10 + w, 5), clWhite);
    QCOMPARE(at(image, 9, 5), clWhite);
    int ink = 0;
    for (int y = 5; y < 5 + h; ++y)
        for (int x = 10; x < 10 + w; ++x)
            ink += at(image, x, y) != clLime ? 1 : 0;
    QVERIFY(ink > 0);
    const TFont f = TFont::Make(QStringLiteral("Liberation Serif"), 16);
    // 16 * 72 / 96 = 12, the pixel height converted to points at 96 dots per inch.
    QCOMPARE(f.PointSize(), 12.0);
}

void CanvasTest::farCoordinatesAreSafe()
{
    QImage image = whiteImage();
    TCanvas c(&image);
    c.Pen.Width = 2;
    // The ends are 4,000,000,000 apart, more than a 32-bit int holds, so their difference cannot
    // be taken in int; the visible part must still be drawn.
    c.MoveTo(-2000000000, 5);
    c.LineTo(2000000000, 5);
    QCOMPARE(at(image, 20, 5), clBlack);
    c.MoveTo(20, -1000000000);
    c.LineTo(20, 1000000000);
    QCOMPARE(at(image, 20, 29), clBlack);
}

SB_REGISTER_TEST(CanvasTest);
#include "tst_canvas.moc"
