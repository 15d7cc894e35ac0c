#include "DiagramTestSupport.h"
#include "TestRegistry.h"

#include <QTest>

#include <cmath>

using namespace plottest;

namespace {

// The first column whose argument is at least x.
int columnAt(const TDiagram &d, double x)
{
    int c = d.Get_xb_net();
    while (c < d.Get_xe_net() && d.PhisToMathX(c) < x)
        ++c;
    return c;
}

int redIn(const TDiagram &d, const QRect &r)
{
    return CountColor(d.GetPicture(), r, clRed);
}

QRect columns(const TDiagram &d, int from, int to)
{
    return QRect(QPoint(from, 0), QPoint(to, d.height() - 1));
}

// A plot showing 0 .. 10 by -1 .. 1 in grey lines, its base series red.
std::unique_ptr<TDiagram> seriesPlot()
{
    auto d = MakeDiagram(420, 300);
    d->EnableLine(false);
    d->SetColorNetLine(clGray);
    d->SetRangeX(0, 10);
    d->SetRangeY(-1, 1);
    d->GetKeeper(0)->SetColor(clRed);
    d->EnableLine(true);
    return d;
}

} // namespace

class DiagramSeriesTest : public QObject
{
    Q_OBJECT

private slots:
    void analogCurveLeavesAndReentersTheNet();
    void analogOutsideTheSeriesRunsOnTheZeroRow();
    void hiddenSeriesDrawNothing();
    void radioBand();
    void histogramBarsAreClipped();
    void histogramBaseOutsideTheNet();
    void discreteStems();
};

void DiagramSeriesTest::analogCurveLeavesAndReentersTheNet()
{
    auto d = seriesPlot();
    // Above the net on 0 .. 2 and on 5 .. 7, at 0.5 elsewhere.
    d->GetKeeper(0)->InitFunction(
        [](double x) { return (x < 2.0 || (x >= 5.0 && x < 7.0)) ? 3.0 : 0.5; }, 1001, 0, 10);
    d->ShowDiagram();
    const int top = d->Get_yb_net() + 1;
    const int row = d->MathToPhisY(0.5);
    const int back1 = columnAt(*d, 2.0), leave = columnAt(*d, 5.0), back2 = columnAt(*d, 7.0);
    // Nothing while above, and no segment toward the outside point when leaving. (Left of the
    // data area the argument lies before the series, which reads 0 there.)
    QCOMPARE(redIn(*d, columns(*d, d->Get_x0_out() + 2, back1 - 3)), 0);
    QCOMPARE(PixelOf(*d, d->Get_xb_net() + 2, d->MathToPhisY(0.0)), clRed);
    QCOMPARE(redIn(*d, columns(*d, leave, back2 - 3)), 0);
    // On the way back a line runs from the band's top at the previous column.
    QVERIFY(redIn(*d, QRect(QPoint(back1 - 2, top), QPoint(back1, top))) > 0);
    QVERIFY(redIn(*d, QRect(QPoint(back2 - 2, top), QPoint(back2, top))) > 0);
    // In between, the flat part.
    QCOMPARE(PixelOf(*d, (back1 + leave) / 2, row), clRed);
    QCOMPARE(PixelOf(*d, (back2 + d->Get_xe_net()) / 2, row), clRed);
    QCOMPARE(redIn(*d, QRect(QPoint(0, 0), QPoint(d->width() - 1, top - 2))), 0);
}

void DiagramSeriesTest::analogOutsideTheSeriesRunsOnTheZeroRow()
{
    auto d = seriesPlot();
    const double s[] = {0.5, 0.5, 0.5};
    d->GetKeeper(0)->InitSamples(s, 3, 4, 6);
    d->ShowDiagram();
    const int zero = d->MathToPhisY(0.0);
    QCOMPARE(PixelOf(*d, columnAt(*d, 2.0), zero), clRed);
    QCOMPARE(PixelOf(*d, columnAt(*d, 5.0), d->MathToPhisY(0.5)), clRed);
    QCOMPARE(PixelOf(*d, columnAt(*d, 8.0), zero), clRed);
}

void DiagramSeriesTest::hiddenSeriesDrawNothing()
{
    auto d = seriesPlot();
    const double s[] = {0.5, -0.5, 0.5};
    for (const int kind : {0, 1}) {
        d->GetKeeper(0)->InitSamples(s, 3, 1, 9);
        if (kind == 1)
            d->GetKeeper(0)->SetHistogram();
        d->GetKeeper(0)->Hide();
        d->ShowDiagram();
        QCOMPARE(redIn(*d, d->GetPicture().rect()), 0);
        d->GetKeeper(0)->Show();
        d->ShowDiagram();
        QVERIFY(redIn(*d, d->GetPicture().rect()) > 0);
        d->EnableLine(false);
        d->ShowDiagram();
        QCOMPARE(redIn(*d, d->GetPicture().rect()), 0);
        d->EnableLine(true);
    }
}

void DiagramSeriesTest::radioBand()
{
    auto d = seriesPlot();
    // Reads the series through a band: type 2 is not selected by any load, so draw directly.
    const double s[] = {0.5, 0.5};
    d->GetKeeper(0)->InitSamples(s, 2, 0, 10);
    d->EnableLine(false);
    d->ShowDiagram();
    d->ShowRadio(d->GetKeeper(0));
    const int c = columnAt(*d, 5.0);
    QCOMPARE(PixelOf(*d, c, d->MathToPhisY(0.4)), clRed);
    QCOMPARE(PixelOf(*d, c, d->MathToPhisY(-0.4)), clRed);
    QCOMPARE(PixelOf(*d, c, d->MathToPhisY(0.7)), clWhite);
    // A value beyond the net is clipped to the band.
    const double big[] = {5, 5};
    d->GetKeeper(0)->InitSamples(big, 2, 0, 10);
    d->ShowDiagram();
    d->ShowRadio(d->GetKeeper(0));
    QCOMPARE(redIn(*d, QRect(0, 0, d->width(), d->Get_yb_net() + 1)), 0);
    QCOMPARE(redIn(*d, QRect(0, d->Get_ye_net() - 1, d->width(), 20)), 0);
    QCOMPARE(PixelOf(*d, c, d->Get_yb_net() + 1), clRed);
}

void DiagramSeriesTest::histogramBarsAreClipped()
{
    auto d = seriesPlot();
    d->SetRangeX(1.2, 10);
    // Bars centred on 1 .. 9, one wide; the bar at 5 is taller than the net.
    const double bins[] = {0.5, 0.5, 0.5, 0.5, 10, 0.5, 0.5, 0.5, 0.5};
    d->GetKeeper(0)->InitSamples(bins, 9, 1, 9);
    d->GetKeeper(0)->SetHistogram();
    d->ShowDiagram();
    const int top = d->Get_yb_net() + 1;
    const int r = d->MathToPhisY(0.5);
    const int L = d->Get_xb_net();
    // The tall bar: both sides reach the top row, no top.
    const int cl = d->MathToPhisX(4.5), cr = d->MathToPhisX(5.5);
    QCOMPARE(PixelOf(*d, cl, top + 2), clRed);
    QCOMPARE(PixelOf(*d, cr, top + 2), clRed);
    QCOMPARE(redIn(*d, QRect(QPoint(cl + 3, top - 1), QPoint(cr - 3, r - 3))), 0);
    // An ordinary bar has its top.
    QCOMPARE(PixelOf(*d, d->MathToPhisX(7.0), r), clRed);
    // The first bar begins left of the net: its top starts at the net's left column and it has
    // no left side.
    QCOMPARE(PixelOf(*d, L, r), clRed);
    QCOMPARE(PixelOf(*d, L + 1, r), clRed);
    QCOMPARE(PixelOf(*d, L, r + 6), clGray);
    QCOMPARE(redIn(*d, QRect(0, 0, L, d->height())), 0);
    // The zero line lies inside the net.
    QCOMPARE(PixelOf(*d, d->Get_xe_net() - 3, d->MathToPhisY(0.0)), clRed);
}

void DiagramSeriesTest::histogramBaseOutsideTheNet()
{
    auto d = seriesPlot();
    d->SetRangeY(0.2, 1); // zero below the net
    const double bins[] = {0.5, 0.8, 0.5};
    d->GetKeeper(0)->InitSamples(bins, 3, 3, 7);
    d->GetKeeper(0)->SetHistogram();
    d->ShowDiagram();
    const int base = d->Get_ye_net() - 2;
    const int side = d->MathToPhisX(2.0);
    QCOMPARE(PixelOf(*d, side, base), clRed);
    QCOMPARE(PixelOf(*d, side, base + 1) == clRed, false);
    QCOMPARE(redIn(*d, QRect(0, d->Get_ye_net(), d->width(), 30)), 0);
    // No zero line: the net's bottom rows away from the bars stay free.
    QCOMPARE(redIn(*d, QRect(QPoint(d->MathToPhisX(8.0) + 3, base - 3),
                             QPoint(d->Get_xe_net() - 2, base + 1))),
             0);
}

void DiagramSeriesTest::discreteStems()
{
    auto d = seriesPlot();
    const double s[] = {0.5, -0.5, 5.0};
    d->GetKeeper(0)->InitSamples(s, 3, 2.5, 6.5);
    d->GetKeeper(0)->SetHistogram(); // readable by sample number
    d->EnableLine(false);
    d->ShowDiagram();
    d->ShowDiscret(d->GetKeeper(0));
    const int z = d->MathToPhisY(0.0);
    const int c0 = d->MathToPhisX(2.5), c2 = d->MathToPhisX(6.5);
    QCOMPARE(PixelOf(*d, c0, d->MathToPhisY(0.4)), clRed);
    QCOMPARE(PixelOf(*d, c0, d->MathToPhisY(0.7)), clWhite);
    QCOMPARE(PixelOf(*d, d->MathToPhisX(4.5), d->MathToPhisY(-0.4)), clRed);
    QCOMPARE(PixelOf(*d, c2, d->Get_yb_net() + 2), clRed); // clipped to the band
    QCOMPARE(PixelOf(*d, c2, d->Get_yb_net()) == clRed, false);
    QCOMPARE(PixelOf(*d, d->Get_xb_net() + 5, z), clRed); // the zero line
}

SB_REGISTER_TEST(DiagramSeriesTest);
#include "tst_diagram_series.moc"
