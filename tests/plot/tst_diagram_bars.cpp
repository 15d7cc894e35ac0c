// The bars drawn with one run per pixel column against the drawing of every side line, on the
// maximized plot's size: the same pixels and the same pen position, whatever the bars do.
#include "DiagramTestSupport.h"
#include "TestRegistry.h"

#include <QTest>

#include <cmath>
#include <vector>

using namespace plottest;

namespace {

// The bars as drawn side line by side line, through the plot's public mappings.
void drawEverySide(TDiagram &d, TKeeper *keeper)
{
    TCanvas &canvas = d.Canvas();
    canvas.Pen = TPen {keeper->GetColor(), psSolid, keeper->GetPenWidth(), pmCopy};
    const int L = d.Get_xb_net(), R = d.Get_xe_net();
    const int top = d.Get_yb_net() + 1, bottom = d.Get_ye_net() - 2;
    int z = d.MathToPhisY(0.0);
    if (d.Get_yb_net() < z && z < d.Get_ye_net()) {
        canvas.MoveTo(L, z);
        canvas.LineTo(R, z);
    }
    RaiseTo(top, z);
    LowerTo(bottom, z);
    const auto bar = [&](int n, double x, double h) {
        int r = d.MathToPhisY(keeper->GetDiscretValue(n));
        const bool raised = RaiseTo(top, r);
        const bool lowered = LowerTo(bottom, r);
        const int cl = d.MathToPhisX(x - 0.5 * h), cr = d.MathToPhisX(x + 0.5 * h);
        if (cl >= L) {
            canvas.MoveTo(cl, z);
            canvas.LineTo(cl, r);
        }
        if (!(raised || lowered)) {
            canvas.MoveTo(cl >= L ? cl : L, r);
            canvas.LineTo(cr <= R ? cr : R, r);
        }
        if (cr <= R) {
            canvas.MoveTo(cr, r);
            canvas.LineTo(cr, z);
        }
    };
    const double a = d.PhisToMathX(L), b = d.PhisToMathX(R);
    const double h = keeper->GetStep();
    double x = keeper->GetXmin();
    for (int n = 0; x - 0.5 * h <= b; ++n, x += h)
        if (!(x + 0.5 * h < a))
            bar(n, x, h);
    x = keeper->GetXmin();
    for (int n = 0; x + 0.5 * h >= a; --n, x -= h)
        if (!(x - 0.5 * h > b))
            bar(n, x, h);
}

// A bell of bars with a ripple from a fixed generator, shifted by offset.
std::vector<double> bellBins(int count, double offset)
{
    std::vector<double> bins(std::size_t(count), 0.0);
    unsigned state = 2463534242u;
    for (int i = 0; i < count; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double u = (i - 0.5 * (count - 1)) / (0.18 * count);
        const double ripple = 0.1 * (double(state % 1000) / 1000.0 - 0.5);
        bins[std::size_t(i)] = std::exp(-0.5 * u * u) * (1.0 + ripple) + offset;
    }
    return bins;
}

} // namespace

class DiagramBarsTest : public QObject
{
    Q_OBJECT

private slots:
    void sameAsEverySide_data();
    void sameAsEverySide();
};

void DiagramBarsTest::sameAsEverySide_data()
{
    QTest::addColumn<int>("bins");
    QTest::addColumn<double>("offset");
    QTest::addColumn<double>("xmin");
    QTest::addColumn<double>("xmax");
    QTest::addColumn<double>("ymin");
    QTest::addColumn<double>("ymax");
    // Bins run over -5 .. 5; a y range of 0 means the fit of the bars.
    QTest::newRow("10000 bars, several per column") << 10000 << 0.0 << -5.0 << 5.0 << 0.0 << 0.0;
    QTest::newRow("102 bars, wider than a column") << 102 << 0.0 << -5.0 << 5.0 << 0.0 << 0.0;
    QTest::newRow("cut on both sides, tops above the net")
        << 102 << 0.0 << -1.234 << 2.345 << -0.1 << 0.6;
    QTest::newRow("10000 bars above and below the base")
        << 10000 << -0.5 << -5.0 << 5.0 << 0.0 << 0.0;
    QTest::newRow("base above the net") << 10000 << -1.2 << -6.0 << 6.0 << -1.0 << -0.3;
    QTest::newRow("base below the net") << 102 << 0.0 << -6.0 << 6.0 << 0.4 << 0.9;
    QTest::newRow("one bar wider than the net") << 102 << 0.0 << 0.01 << 0.05 << 0.0 << 0.0;
}

void DiagramBarsTest::sameAsEverySide()
{
    QFETCH(int, bins);
    QFETCH(double, offset);
    QFETCH(double, xmin);
    QFETCH(double, xmax);
    QFETCH(double, ymin);
    QFETCH(double, ymax);
    const std::vector<double> values = bellBins(bins, offset);
    auto d = MakeDiagram(1884, 987);
    d->EnableLine(false);
    TKeeper *bars = d->GetKeeper(0);
    const double h = 10.0 / bins;
    bars->InitSamples(values.data(), bins, -5.0 + 0.5 * h, 5.0 - 0.5 * h);
    bars->SetHistogram();
    bars->SetColor(clBlue);
    d->SetRangeX(xmin, xmax);
    if (ymin == ymax)
        d->AutoRangeY();
    else
        d->SetRangeY(ymin, ymax);
    // Redraws until the label precisions settle, so both pictures share one layout.
    d->ShowDiagram();
    d->ShowDiagram();
    d->EnableLine(true);
    d->ShowDiagram();
    const TDiagramPlan plan = d->GetLastPlan();
    const QImage runs = d->GetPicture().copy();
    const QPoint runsPen = d->Canvas().PenPos();

    d->EnableLine(false);
    d->ShowDiagram();
    QCOMPARE(d->GetLastPlan(), plan);
    drawEverySide(*d, bars);
    const QImage &sides = d->GetPicture();

    int differing = 0;
    for (int y = 0; y < sides.height(); ++y)
        for (int x = 0; x < sides.width(); ++x)
            differing += runs.pixel(x, y) != sides.pixel(x, y) ? 1 : 0;
    QCOMPARE(differing, 0);
    QCOMPARE(runsPen, d->Canvas().PenPos());
    // The picture holds bars at all.
    QVERIFY(CountColor(runs, NetInside(*d), clBlue) > 1000);
}

SB_REGISTER_TEST(DiagramBarsTest);
#include "tst_diagram_bars.moc"
