/*
 * Checks the arithmetic behind a diagram's visible range: how range, limit, precision, step and
 * fit calls change the bounds and the decimals, and how values map to pixels and back. Most tests
 * use a plot of 60 by 40, too small for labels, because labels may refine the precision that the
 * range alone calls for. A refused call has to leave range and precision as they were and must not
 * redraw. Redraws are measured as a difference of GetRedrawCount, read after the setup calls,
 * since those may redraw as well.
 */
#include "DiagramTestSupport.h"
#include "TestRegistry.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace plottest;

class DiagramRangesTest : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    // Qt Test runs a slot ending in _data first and then its namesake once per row. The names and
    // types in QFETCH must match the columns added there.
    void setRange_data();
    void setRange();
    void precisionForSpan_data();
    void precisionForSpan();
    void setPrecision();
    void limits_data();
    void limits();
    void verticalLimitPullsTheRange();
    void steppers_data();
    void steppers();
    void steppersUseTheRefinedPrecision();
    void autoRange();
    void mapping();
};

void DiagramRangesTest::defaults()
{
    TDiagram d;
    QCOMPARE(d.GetXmin(), -1.0);
    QCOMPARE(d.GetXmax(), 1.0);
    QCOMPARE(d.GetYmin(), -1.0);
    QCOMPARE(d.GetYmax(), 1.0);
    QCOMPARE(d.GetLimitXmin(), -100000.0);
    QCOMPARE(d.GetLimitYmax(), 100000.0);
    QVERIFY(d.GetShowFeeler());
    QVERIFY(d.GetLineEnabled());
    QCOMPARE(d.GetColorBackDiagram(), clBtnFace);
    QCOMPARE(d.GetColorBackNet(), clWhite);
    QCOMPARE(d.GetPenStyleNetLine(), psDot);
    QCOMPARE(d.GetNameDiagram(), QStringLiteral("График"));
    QCOMPARE(d.GetPicture().size(), d.size());
    // Construction alone draws exactly once. The LL suffix gives the literal the counter's type,
    // which QCOMPARE needs.
    QCOMPARE(d.GetRedrawCount(), 1LL);
}

// Every row starts from a small plot (no labels, so no refinement) showing -1 .. 1.
void DiagramRangesTest::setRange_data()
{
    QTest::addColumn<double>("limitLo");
    QTest::addColumn<double>("limitHi");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("precision");
    QTest::addColumn<bool>("redrawn");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Bounds in the wrong order are sorted, not refused.
    QTest::newRow("reversed pair") << -1e5 << 1e5 << 5.0 << 2.0 << 2.0 << 5.0 << 1 << true;
    QTest::newRow("equal bounds") << -1e5 << 1e5 << 3.0 << 3.0 << -1.0 << 1.0 << 1 << false;
    QTest::newRow("closer than MinSpan")
        << -1e5 << 1e5 << 3.0 << 3.0000005 << -1.0 << 1.0 << 1 << false;
    QTest::newRow("cut by the limit") << -1e5 << 10.0 << 0.0 << 20.0 << 0.0 << 10.0 << 0 << true;
    // The span is judged after the cut: 10 - 5e-7 .. 20 becomes 10 - 5e-7 .. 10, which is 5e-7
    // wide and too narrow, so the call is refused although the pair itself was wide enough.
    QTest::newRow("squeezed under MinSpan by the limit")
        << -1e5 << 10.0 << 10.0 - 5e-7 << 20.0 << -1.0 << 1.0 << 1 << false;
    // Both bounds are cut to 100000, which leaves no span.
    QTest::newRow("squeezed empty by the limits")
        << -1e5 << 1e5 << 200000.0 << 300000.0 << -1.0 << 1.0 << 1 << false;
    // A comparison with NaN is false, so plain order checks would let it through; it needs a check
    // of its own.
    QTest::newRow("not a number") << -1e5 << 1e5 << nan << 3.0 << -1.0 << 1.0 << 1 << false;
    QTest::newRow("infinite") << -1e5 << 1e5 << 0.0 << inf << -1.0 << 1.0 << 1 << false;
}

void DiagramRangesTest::setRange()
{
    QFETCH(double, limitLo);
    QFETCH(double, limitHi);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, precision);
    QFETCH(bool, redrawn);
    // Both axes must behave alike. Each gets a fresh diagram, so the first pass leaves nothing
    // behind for the second.
    for (const bool vertical : {false, true}) {
        auto d = MakeDiagram(60, 40);
        if (vertical)
            d->SetLimitY(limitLo, limitHi);
        else
            d->SetLimitX(limitLo, limitHi);
        const long long before = d->GetRedrawCount();
        if (vertical)
            d->SetRangeY(a, b);
        else
            d->SetRangeX(a, b);
        QCOMPARE(vertical ? d->GetYmin() : d->GetXmin(), min);
        QCOMPARE(vertical ? d->GetYmax() : d->GetXmax(), max);
        QCOMPARE(vertical ? d->GetPrecisionY() : d->GetPrecisionX(),
                 precision);
        QCOMPARE(d->GetRedrawCount() > before, redrawn);
    }
}

void DiagramRangesTest::precisionForSpan_data()
{
    QTest::addColumn<double>("span");
    QTest::addColumn<int>("precision");
    // Below a span of 10 each power of ten adds a decimal: 9.99 has one, 0.5 two, 0.00001 six.
    // From 10 upwards there are none. The rows at 10 and 9.99 hold the border between the two
    // cases.
    QTest::newRow("0.5") << 0.5 << 2;
    QTest::newRow("10") << 10.0 << 0;
    QTest::newRow("9.99") << 9.99 << 1;
    QTest::newRow("0.00001") << 0.00001 << 6;
    QTest::newRow("0.000005") << 0.000005 << 7;
    QTest::newRow("1000") << 1000.0 << 0;
}

void DiagramRangesTest::precisionForSpan()
{
    QFETCH(double, span);
    QFETCH(int, precision);
    auto d = MakeDiagram(60, 40);
    d->SetRangeX(0, span);
    QCOMPARE(d->GetPrecisionX(), precision);
    d->SetRangeY(0, span);
    QCOMPARE(d->GetPrecisionY(), precision);
}

void DiagramRangesTest::setPrecision()
{
    auto d = MakeDiagram(60, 40);
    const long long before = d->GetRedrawCount();
    // The sign is dropped, and results above 7 are cut to 7.
    d->SetPrecisionX(-3);
    QCOMPARE(d->GetPrecisionX(), 3);
    d->SetPrecisionY(12);
    QCOMPARE(d->GetPrecisionY(), 7);
    // The smallest int has no positive counterpart, so negating it overflows. It must end at the
    // upper bound.
    d->SetPrecisionX(std::numeric_limits<int>::min());
    QCOMPARE(d->GetPrecisionX(), 7);
    QCOMPARE(d->GetRedrawCount(), before + 3);
}

// From -1 .. 100 horizontally with the default limits, one limit call.
void DiagramRangesTest::limits_data()
{
    QTest::addColumn<int>("call"); // 0: SetLimitX(a, b), 1: SetLimitXmin(a), 2: SetLimitXmax(a)
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<double>("limitMin");
    QTest::addColumn<double>("limitMax");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("redrawn");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The pair is cut to the absolute bounds, which are the limits already in force; with nothing
    // changed there is no redraw.
    QTest::newRow("beyond the absolute bounds")
        << 0 << -200000.0 << 300000.0 << -1e5 << 1e5 << -1.0 << 100.0 << false;
    // Calls 1 and 2 take one argument, so b is a filler in their rows.
    QTest::newRow("lower limit pulls the range")
        << 1 << 0.0 << 0.0 << 0.0 << 1e5 << 0.0 << 100.0 << true;
    QTest::newRow("upper limit outside the range")
        << 2 << 1000.0 << 0.0 << -1e5 << 1000.0 << -1.0 << 100.0 << false;
    // Sorted to -50 .. 50, after which the upper end of the range comes down from 100 to 50.
    QTest::newRow("reversed pair") << 0 << 50.0 << -50.0 << -50.0 << 50.0 << -1.0 << 50.0 << true;
    QTest::newRow("equal limits") << 0 << 5.0 << 5.0 << -1e5 << 1e5 << -1.0 << 100.0 << false;
    QTest::newRow("closer than MinSpan")
        << 0 << 0.0 << 1e-7 << -1e5 << 1e5 << -1.0 << 100.0 << false;
    QTest::newRow("wholly above the bound")
        << 0 << 200000.0 << 300000.0 << -1e5 << 1e5 << -1.0 << 100.0 << false;
    QTest::newRow("not a number") << 0 << nan << 3.0 << -1e5 << 1e5 << -1.0 << 100.0 << false;
    // The range would be squeezed to 200 .. 200: the plot shows the whole limits instead.
    QTest::newRow("range left outside")
        << 1 << 200.0 << 0.0 << 200.0 << 1e5 << 200.0 << 1e5 << true;
    // Cut to the absolute bound of 100000, the new lower limit equals the upper one. No span is
    // left, so the old limits stay.
    QTest::newRow("lower limit above the upper one")
        << 1 << 200000.0 << 0.0 << -1e5 << 1e5 << -1.0 << 100.0 << false;
}

void DiagramRangesTest::limits()
{
    QFETCH(int, call);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(double, limitMin);
    QFETCH(double, limitMax);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, redrawn);
    auto d = MakeDiagram(60, 40);
    d->SetRangeX(-1, 100);
    const long long before = d->GetRedrawCount();
    if (call == 0)
        d->SetLimitX(a, b);
    else if (call == 1)
        d->SetLimitXmin(a);
    else
        d->SetLimitXmax(a);
    QCOMPARE(d->GetLimitXmin(), limitMin);
    QCOMPARE(d->GetLimitXmax(), limitMax);
    QCOMPARE(d->GetXmin(), min);
    QCOMPARE(d->GetXmax(), max);
    QCOMPARE(d->GetRedrawCount() > before, redrawn);
    // Holds in every row, refused or not: the mapping divides by the span, which must not be zero.
    QVERIFY(d->GetXmin() < d->GetXmax());
}

void DiagramRangesTest::verticalLimitPullsTheRange()
{
    auto d = MakeDiagram(60, 40);
    const long long before = d->GetRedrawCount();
    d->SetLimitYmin(0);
    QCOMPARE(d->GetYmin(), 0.0);
    QCOMPARE(d->GetYmax(), 1.0);
    QCOMPARE(d->GetPrecisionY(), 1);
    QVERIFY(d->GetRedrawCount() > before);
    // A new lower limit above the upper one exchanges their roles.
    d->SetLimitY(0, 5);
    // 8 and the upper limit 5 are sorted to 5 .. 8. The range shown before, at most 0 .. 1, lies
    // wholly outside, so it has to be replaced and not just cut.
    d->SetLimitYmin(8);
    QCOMPARE(d->GetLimitYmin(), 5.0);
    QCOMPARE(d->GetLimitYmax(), 8.0);
    QVERIFY(d->GetYmin() >= 5.0 && d->GetYmax() <= 8.0 && d->GetYmin() < d->GetYmax());
}

// A small plot without labels, so the precision stays as set before the step.
void DiagramRangesTest::steppers_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("precision"); // -1: the one the range calls for
    // 0 IncreaseXmin, 1 IncreaseXmax, 2 ReduceXmin, 3 ReduceXmax (or the same of Y)
    QTest::addColumn<int>("op");
    QTest::addColumn<double>("newMin");
    QTest::addColumn<double>("newMax");
    // One decimal means a step of 0.1: 9.95 + 0.1 = 10.05 passes the upper bound 10, and the two
    // are exchanged. The precision is given because this narrow range would call for more decimals
    // and a finer step.
    QTest::newRow("bounds change roles") << 9.95 << 10.0 << 1 << 0 << 10.0 << 10.05;
    // A span of exactly 1000 steps by 1, while 999 steps by 10 and 1000.5 by 100. Changing a
    // comparison at this border changes these results.
    QTest::newRow("span 1000 by 1") << 0.0 << 1000.0 << -1 << 1 << 0.0 << 1001.0;
    QTest::newRow("span 1000.5 by 100") << 0.0 << 1000.5 << -1 << 1 << 0.0 << 1100.5;
    QTest::newRow("span 999 by 10") << 0.0 << 999.0 << -1 << 2 << -10.0 << 999.0;
    QTest::newRow("span 5 by 0.1") << 0.0 << 5.0 << -1 << 3 << 0.0 << 4.9;
    QTest::newRow("span 50 by 1") << 0.0 << 50.0 << -1 << 0 << 1.0 << 50.0;
    QTest::newRow("span 500 by 10") << 0.0 << 500.0 << -1 << 0 << 10.0 << 500.0;
    // The bound stays where it is, yet the call still redraws, as the check at the end of the test
    // demands in every row.
    QTest::newRow("stopped at the limit") << 0.0 << 100000.0 << -1 << 1 << 0.0 << 100000.0;
}

void DiagramRangesTest::steppers()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, precision);
    QFETCH(int, op);
    QFETCH(double, newMin);
    QFETCH(double, newMax);
    for (const bool vertical : {false, true}) {
        auto d = MakeDiagram(60, 40);
        if (vertical)
            d->SetRangeY(min, max);
        else
            d->SetRangeX(min, max);
        // Has to follow the range, because setting a range works out the precision anew.
        if (precision >= 0) {
            if (vertical)
                d->SetPrecisionY(precision);
            else
                d->SetPrecisionX(precision);
        }
        const long long before = d->GetRedrawCount();
        switch (op) {
        case 0:
            vertical ? d->IncreaseYmin() : d->IncreaseXmin();
            break;
        case 1:
            vertical ? d->IncreaseYmax() : d->IncreaseXmax();
            break;
        case 2:
            vertical ? d->ReduceYmin() : d->ReduceXmin();
            break;
        default:
            vertical ? d->ReduceYmax() : d->ReduceXmax();
            break;
        }
        QCOMPARE(vertical ? d->GetYmin() : d->GetXmin(), newMin);
        QCOMPARE(vertical ? d->GetYmax() : d->GetXmax(), newMax);
        QVERIFY(d->GetRedrawCount() > before);
    }
}

// A wide plot refines -1 .. 1 to two decimals; the next step uses them.
void DiagramRangesTest::steppersUseTheRefinedPrecision()
{
    auto d = MakeDiagram(1900, 300);
    d->SetRangeX(-1, 1);
    // Labels 0.05 apart need two decimals, while the span of 2 alone calls for one. The step is
    // then 0.01 and gives -0.99; without the refinement it would be 0.1 and give -0.9.
    QCOMPARE(d->GetLastPlan().x.step, 0.05);
    QCOMPARE(d->GetPrecisionX(), 2);
    d->IncreaseXmin();
    QCOMPARE(d->GetXmin(), -0.99);
}

void DiagramRangesTest::autoRange()
{
    auto d = MakeDiagram(60, 40);
    const double base[] = {-2, 3};
    const double second[] = {-10, 1};
    const double third[] = {0, 50};
    d->GetKeeper(0)->InitSamples(base, 2, 5, 7);
    // With a single series that one is fitted, although it is also the last.
    d->AutoRangeY();
    QCOMPARE(d->GetYmin(), -2.0);
    QCOMPARE(d->GetYmax(), 3.0);
    d->AutoRangeX();
    QCOMPARE(d->GetXmin(), 5.0);
    QCOMPARE(d->GetXmax(), 7.0);

    TKeeper *k1 = d->PNewKeeper();
    k1->InitSamples(second, 2, 0, 20);
    k1->Hide();
    d->AutoRangeY();
    QCOMPARE(d->GetYmin(), -2.0); // the last series is left out
    QCOMPARE(d->GetYmax(), 3.0);

    // Now this series is the last, so its 50 is ignored and the hidden second one counts: the
    // lowest value is -10 and the highest is 3, from the first.
    d->PNewKeeper()->InitSamples(third, 2, 0, 1);
    d->AutoRangeY();
    QCOMPARE(d->GetYmin(), -10.0); // hidden series count
    QCOMPARE(d->GetYmax(), 3.0);
    d->AutoRangeX();
    QCOMPARE(d->GetXmin(), 0.0);
    QCOMPARE(d->GetXmax(), 20.0);

    // An all-zero series is widened by the load, so the fit gives 0 .. 1e-5.
    d->DeleteKeeperList();
    // Series 0 can still be asked for after the list is deleted. The pointer k1 belongs to the old
    // list and is not used again.
    const double zeros[] = {0, 0, 0};
    d->GetKeeper(0)->InitSamples(zeros, 3, 0, 1);
    d->AutoRangeY();
    QCOMPARE(d->GetYmin(), 0.0);
    QCOMPARE(d->GetYmax(), 1e-5);
    QCOMPARE(d->GetPrecisionY(), 6);
}

void DiagramRangesTest::mapping()
{
    auto d = MakeDiagram(788, 501);
    d->SetRangeX(0, 100);
    d->SetRangeY(-1, 1);
    const int x0 = d->Get_x0_out(), w = d->Get_w_out();
    const int y0 = d->Get_y0_out(), h = d->Get_h_out();
    QCOMPARE(d->MathToPhisX(0), x0);
    // The upper end maps to x0 + w itself, so the range covers w steps and w + 1 columns.
    // Vertically the order is reversed: the largest value lies at y0.
    QCOMPARE(d->MathToPhisX(100), x0 + w);
    QCOMPARE(d->MathToPhisY(1), y0);
    QCOMPARE(d->MathToPhisY(-1), y0 + h);
    QCOMPARE(d->PhisToMathX(x0), 0.0);
    QCOMPARE(d->PhisToMathX(x0 + w), 100.0);
    QCOMPARE(d->PhisToMathY(y0 + h), -1.0);
    // Truncation toward zero: 12.9 gives 12 and -0.7 gives 0.
    const double at129 = 100.0 * (12.9 - x0) / w;
    QCOMPARE(d->MathToPhisX(at129), 12);
    const double atMinus07 = 100.0 * (-0.7 - x0) / w;
    // Rounding down would give -1 here. Pixels between -1 and 1 thus share column 0, and -1.7
    // below gives -1, not -2.
    QCOMPARE(d->MathToPhisX(atMinus07), 0);
    const double atMinus17 = 100.0 * (-1.7 - x0) / w;
    QCOMPARE(d->MathToPhisX(atMinus17), -1);
    // Converting a double beyond the range of int is undefined, so such values have to be bounded
    // first. The side must survive: large values go far up, to negative rows, and small ones far
    // down.
    QVERIFY(d->MathToPhisY(1e300) < -1000000);
    QVERIFY(d->MathToPhisY(-1e300) > 1000000);
}

SB_REGISTER_TEST(DiagramRangesTest);
#include "tst_diagram_ranges.moc"
