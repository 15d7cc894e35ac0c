/*
 * Checks the plot's drawing by reading single pixels and counting colours in its picture. Each
 * test makes its own diagram of a known size, changes it through the setters, and compares the
 * picture with what the diagram itself reports: the net's edges, the last plan and the conversion
 * from values to pixels. Expected positions are therefore computed, not written down, and a
 * drawing that departs from the conversion by one pixel fails. One test switches the process-wide
 * locale and puts it back at its end.
 */
#include "DiagramTestSupport.h"
#include "TestRegistry.h"

#include <QLocale>
#include <QTest>

#include <clocale>
#include <cstring>
#include <string>

using namespace plottest;

class DiagramRenderTest : public QObject
{
    Q_OBJECT

private slots:
    void gridLandsWhereTheArithmeticSays();
    void frameAndBackgrounds();
    void smallPlotHasNoLabels();
    void printModeColours();
    void settersRedraw();
    void cornerPictures();
    void showPoint();
    void num2charIgnoresTheLocale();
    void pictureFollowsTheControlSize();
};

void DiagramRenderTest::gridLandsWhereTheArithmeticSays()
{
    auto d = MakeDiagram(788, 501);
    d->SetRangeX(0, 100);
    d->SetRangeY(-1, 1);
    const TDiagramPlan &plan = d->GetLastPlan();
    QCOMPARE(plan.layout.xb_net, d->Get_xb_net());
    QCOMPARE(plan.layout.w_out, d->Get_w_out());
    QVERIFY(plan.layout.labelsShown == 1);
    QCOMPARE(plan.x.step, 10.0);
    const int yb = d->Get_yb_net(), ye = d->Get_ye_net(), xb = d->Get_xb_net();
    for (std::size_t i = 0; i < plan.x.ticks.size(); ++i) {
        // The column comes from the public conversion, so grid, tick marks and MathToPhisX have to
        // agree to the pixel.
        const int px = d->MathToPhisX(plan.x.ticks[i]);
        QCOMPARE(PixelOf(*d, px, yb + 2), clBlack);
        QCOMPARE(PixelOf(*d, px, ye + 3), clBlack); // tick mark below the net
        QCOMPARE(PixelOf(*d, px, ye + 4), clBtnFace); // the last pixel of a line is not drawn
        // Near the right edge px + 3 would reach the frame's black column xe - 1, so the check for
        // white is left out there.
        if (px + 3 < d->Get_xe_net() - 1)
            QCOMPARE(PixelOf(*d, px + 3, yb + 2), clWhite);
    }
    for (std::size_t i = 0; i < plan.y.ticks.size(); ++i) {
        const int py = d->MathToPhisY(plan.y.ticks[i]);
        QCOMPARE(PixelOf(*d, xb + 2, py), clBlack);
        QCOMPARE(PixelOf(*d, xb - 3, py), clBlack); // tick mark left of the net
        // Dotted lines leave every other pixel; the zero line is solid.
        QCOMPARE(PixelOf(*d, xb + 3, py), plan.y.solid[i] ? clBlack : clWhite);
    }
    // With a step of 0.2 from -1, tick 5 is -1 + 5 * 0.2 = 0, the zero line.
    QVERIFY(plan.y.solid[5]);
    // Minor ticks every 2 along the bottom, two pixels long.
    const int q = d->MathToPhisX(plan.x.minorTicks[3]);
    QCOMPARE(PixelOf(*d, q, ye + 1), clBlack);
    QCOMPARE(PixelOf(*d, q, ye + 2), clBtnFace);
}

void DiagramRenderTest::frameAndBackgrounds()
{
    auto d = MakeDiagram(400, 300);
    d->SetRangeX(0.05, 0.95); // no grid line on the frame's columns
    const int xb = d->Get_xb_net(), xe = d->Get_xe_net();
    const int yb = d->Get_yb_net(), ye = d->Get_ye_net();
    const int midY = (yb + ye) / 2 + 3;
    QCOMPARE(PixelOf(*d, xb, midY), clBlack);
    QCOMPARE(PixelOf(*d, xe - 1, midY), clBlack);
    QCOMPARE(PixelOf(*d, xe, midY), clBtnFace); // the right edge is exclusive
    QCOMPARE(PixelOf(*d, xb - 1, midY), clBtnFace);
    // The bottom edge is exclusive too: row ye - 1 is the frame, row ye already the background.
    QCOMPARE(PixelOf(*d, (xb + xe) / 2, ye - 1), clBlack);
    QCOMPARE(PixelOf(*d, (xb + xe) / 2, ye), clBtnFace);
    QCOMPARE(PixelOf(*d, 0, d->height() - 1), clBtnFace);
}

void DiagramRenderTest::smallPlotHasNoLabels()
{
    auto d = MakeDiagram(70, 50);
    d->SetRangeX(-1, 1);
    d->SetPrecisionX(1);
    const TDiagramLayout &l = d->GetLastPlan().layout;
    QCOMPARE(l.labelsShown, 0);
    QCOMPARE(d->Get_xb_net(), 2);
    QCOMPARE(d->Get_yb_net(), l.half + 1);
    QCOMPARE(d->Get_w_out(), l.w_net);
    // The precision set by hand is kept although no label uses it.
    QCOMPARE(d->GetPrecisionX(), 1);
    // No tick marks below the net.
    QCOMPARE(CountColor(d->GetPicture(), QRect(0, d->Get_ye_net(), 70, 50), clBlack), 0);
}

void DiagramRenderTest::printModeColours()
{
    auto d = MakeDiagram(300, 200);
    d->SetColorBackDiagram(clLime);
    d->SetColorBackNet(clGray);
    d->SetColorNetLine(clRed);
    // Two equal samples give a flat curve, so its row is simply MathToPhisY(0.5).
    const double s[] = {0.5, 0.5};
    d->GetKeeper(0)->InitSamples(s, 2, -1, 1);
    d->GetKeeper(0)->SetColor(clBlue);
    d->ShowDiagram();
    const QRect net = NetInside(*d);
    QVERIFY(CountColor(d->GetPicture(), net, clBlue) > 0);
    QVERIFY(CountColor(d->GetPicture(), net, clRed) > 0);

    // Switching the mode redraws by itself; the picture is read without a ShowDiagram.
    d->SetPrintMode();
    const QImage &p = d->GetPicture();
    QCOMPARE(PixelOf(*d, 0, d->height() - 1), clWhite);
    // Counts are not negative, so a sum of 0 means that neither colour is left.
    QCOMPARE(CountColor(p, p.rect(), clBlue) + CountColor(p, p.rect(), clRed), 0);
    QCOMPARE(CountColor(p, p.rect(), clLime) + CountColor(p, net, clGray), 0);
    // The frame's left column, seven rows below the curve, so the series cannot be what makes it
    // black.
    QCOMPARE(PixelOf(*d, d->Get_xb_net(), d->MathToPhisY(0.5) + 7), clBlack);
    QCOMPARE(PixelOf(*d, d->MathToPhisX(0.1), d->MathToPhisY(0.5)), clBlack); // the series

    d->ResetPrintMode();
    QVERIFY(!d->GetPrintMode());
    QCOMPARE(PixelOf(*d, 0, d->height() - 1), clLime);
    QVERIFY(CountColor(d->GetPicture(), net, clBlue) > 0);
}

void DiagramRenderTest::settersRedraw()
{
    auto d = MakeDiagram(200, 150);
    long long n = d->GetRedrawCount();
    d->SetNameX(QStringLiteral("t,мс"));
    d->SetNameY(QStringLiteral("x(t),мВ"));
    d->SetNameDiagram(QStringLiteral("Осциллограф"));
    d->SetPenStyleNetLine(psSolid);
    d->SetFontNet(TFont::Make(QStringLiteral("Liberation Serif"), 12));
    d->SetBitmapX(nullptr);
    // Six setters, six redraws: clearing a bitmap with null counts as well.
    QCOMPARE(d->GetRedrawCount(), n + 6);
    QCOMPARE(d->GetNameX(), QStringLiteral("t,мс"));
    // The feeler's settings, the cursor and EnableLine leave the picture alone; after EnableLine
    // the caller has to redraw.
    n = d->GetRedrawCount();
    d->SetPenStyleFeeler(psDot);
    d->SetPenWidthFeeler(2);
    d->SetColorFeeler(clRed);
    d->EnableLine(false);
    d->NetCursor = Qt::PointingHandCursor;
    QCOMPARE(d->GetRedrawCount(), n);
    QCOMPARE(d->GetPenWidthFeeler(), 2);
}

void DiagramRenderTest::cornerPictures()
{
    auto d = MakeDiagram(300, 200);
    QImage red(5, 4, QImage::Format_RGB32);
    red.fill(ToQRgb(clRed));
    QImage blue(6, 3, QImage::Format_RGB32);
    blue.fill(ToQRgb(clBlue));
    d->SetBitmapY(&red);
    d->SetBitmapX(&blue);
    const int xb = d->Get_xb_net(), yb = d->Get_yb_net();
    const int xe = d->Get_xe_net(), ye = d->Get_ye_net();
    QCOMPARE(PixelOf(*d, xb + 3, yb + 3), clRed);
    // 5 * 4 = 20 pixels: the picture is drawn unscaled and nothing covers it.
    QCOMPARE(CountColor(d->GetPicture(), d->GetPicture().rect(), clRed), 20);
    QCOMPARE(PixelOf(*d, xe - 4, ye - 4), clBlue);
    // Columns xe - 9 to xe - 4 and rows ye - 6 to ye - 4 are exactly 6 by 3, so the two pixels
    // checked are opposite corners.
    QCOMPARE(PixelOf(*d, xe - 9, ye - 6), clBlue);
    QCOMPARE(CountColor(d->GetPicture(), d->GetPicture().rect(), clBlue), 18);
    d->SetBitmapY(nullptr);
    QCOMPARE(CountColor(d->GetPicture(), d->GetPicture().rect(), clRed), 0);
}

void DiagramRenderTest::showPoint()
{
    auto d = MakeDiagram(300, 200);
    const long long n = d->GetRedrawCount();
    d->ShowPoint(0.5, 0.5, clRed);
    QCOMPARE(PixelOf(*d, d->MathToPhisX(0.5), d->MathToPhisY(0.5)), clRed);
    // Points outside the visible ranges are dropped, not moved to the edge.
    d->ShowPoint(1.5, 0.5, clBlue);
    d->ShowPoint(0.5, -1.01, clBlue);
    QCOMPARE(CountColor(d->GetPicture(), d->GetPicture().rect(), clBlue), 0);
    // ShowPoint paints into the existing picture and is not counted as a redraw, so the next
    // ShowDiagram wipes the point.
    QCOMPARE(d->GetRedrawCount(), n);
    d->ShowDiagram();
    QCOMPARE(CountColor(d->GetPicture(), d->GetPicture().rect(), clRed), 0);
}

void DiagramRenderTest::num2charIgnoresTheLocale()
{
    // Copied into a string because a later setlocale may overwrite the text the pointer refers to.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    const QLocale savedLocale;
    std::setlocale(LC_ALL, "ru_RU.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    char buffer[32];
    QCOMPARE(TDiagram::num2char(buffer, sizeof buffer, 0.25, 2), 4);
    QCOMPARE(QString::fromLatin1(buffer), QStringLiteral("0.25"));
    // Nine decimals switch to the exponent form; the result is the length without the terminator,
    // here 13.
    QCOMPARE(TDiagram::num2char(buffer, sizeof buffer, -3.5, 9), 13);
    QCOMPARE(QString::fromLatin1(buffer), QStringLiteral("-3.500000e+00"));
    char tiny[4];
    // Four bytes hold three characters and the terminator; the result counts what was written, not
    // the five digits needed.
    QCOMPARE(TDiagram::num2char(tiny, sizeof tiny, 12345.0, 0), 3);
    QCOMPARE(QString::fromLatin1(tiny), QStringLiteral("123"));
    auto d = MakeDiagram(788, 501);
    d->SetRangeY(-1, 1);
    // The same rule seen through the axis labels: tick 1 is -1 + 0.2.
    QCOMPARE(QString::fromStdString(d->GetLastPlan().y.labels.at(1)), QStringLiteral("-0.8"));
    QLocale::setDefault(savedLocale);
    std::setlocale(LC_ALL, saved.c_str());
}

void DiagramRenderTest::pictureFollowsTheControlSize()
{
    auto d = MakeDiagram(320, 240);
    QCOMPARE(d->GetPicture().size(), QSize(320, 240));
    QCOMPARE(d->GetWidth(), 320);
    d->resize(500, 260);
    d->ShowDiagram();
    QCOMPARE(d->GetPicture().size(), QSize(500, 260));
    d->resize(0, 0);
    d->ShowDiagram();
    QVERIFY(d->GetPicture().isNull());
    // There is no picture to read here; the test passes if the call returns.
    d->MouseMove(TShiftState{}, 1, 1);
}

SB_REGISTER_TEST(DiagramRenderTest);
#include "tst_diagram_render.moc"
