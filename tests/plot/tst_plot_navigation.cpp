// Moving through a plot with the mouse (wheel, Ctrl and Shift with it, the right button's drag,
// the double click's fit), the redraws that a fast wheel coalesces, and the feeler removed
// when the pointer leaves.
#include "DiagramTestSupport.h"
#include "Navigation.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <vector>

using namespace plottest;

namespace {

void sendWheel(TDiagram &d, QPoint at, int angle, Qt::KeyboardModifiers keys,
               bool sideways = false)
{
    // The angle goes into the x part for a sideways wheel and into the y part otherwise; the pixel
    // delta stays empty, so the angle is all the diagram gets.
    const QPoint delta = sideways ? QPoint(angle, 0) : QPoint(0, angle);
    QWheelEvent e(QPointF(at), d.mapToGlobal(QPointF(at)), QPoint(), delta, Qt::NoButton, keys,
                  Qt::NoScrollPhase, false);
    // sendEvent runs the handler before returning, so whatever the diagram posts is already queued
    // when the helper ends.
    QApplication::sendEvent(&d, &e);
}

// For a press or release, button is the one that changed. For a move it is NoButton, and held
// alone tells which buttons are down.
void sendMouse(TDiagram &d, QEvent::Type type, QPoint at, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent e(type, QPointF(at), d.mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(&d, &e);
}

// What the event loop does next: the posted request of the wheel or drag.
void settle(TDiagram &d)
{
    // Delivers only queued calls addressed to this diagram. Tests can therefore look at the state
    // before and after the request without a running event loop.
    QCoreApplication::sendPostedEvents(&d, QEvent::MetaCall);
}

struct TView
{
    double xlo, xhi, ylo, yhi;
};

TView viewOf(const TDiagram &d)
{
    return {d.GetXmin(), d.GetXmax(), d.GetYmin(), d.GetYmax()};
}

} // namespace

// Each test builds its own diagram with plot(), sends it events directly, calls settle() to carry
// out the posted request and then reads the ranges back. Tests about redraws compare a counter
// taken beforehand.
class PlotNavigationTest : public QObject
{
    Q_OBJECT

private:
    // Kept in the fixture because InitSamples receives a bare pointer and the array has to exist
    // after plot() returns.
    std::vector<double> m_samples;

    // Starts from ranges well inside the limits, 50 free on either side in X and 9 in Y, so a
    // single wheel step or short drag is not clamped. The 101 samples over 0 to 100 lie one apart.
    std::unique_ptr<TDiagram> plot()
    {
        auto d = MakeDiagram(800, 500);
        m_samples.assign(101, 0.0);
        for (std::size_t i = 0; i < m_samples.size(); ++i)
            m_samples[i] = std::sin(double(i) * 0.1);
        d->GetKeeper(0)->InitSamples(m_samples.data(), 101, 0.0, 100.0);
        d->SetLimitX(-50.0, 150.0);
        d->SetLimitY(-10.0, 10.0);
        d->SetRangeX(0.0, 100.0);
        d->SetRangeY(-1.0, 1.0);
        return d;
    }

private slots:
    void wheel_data()
    {
        // The modifiers are stored as int and cast back to Qt::KeyboardModifiers in wheel().
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("keys");
        QTest::addColumn<bool>("sideways");
        QTest::addColumn<double>("share"); // where the pointer is, across the data area
        QTest::newRow("forward notch zooms in around the pointer")
            << 120 << int(Qt::NoModifier) << false << 0.25;
        QTest::newRow("back notch zooms out") << -120 << int(Qt::NoModifier) << false << 0.5;
        QTest::newRow("three notches at once") << 360 << int(Qt::NoModifier) << false << 0.75;
        QTest::newRow("Ctrl zooms the vertical range")
            << 120 << int(Qt::ControlModifier) << false << 0.25;
        QTest::newRow("Ctrl back notch") << -240 << int(Qt::ControlModifier) << false << 0.5;
        QTest::newRow("Shift forward scrolls left")
            << 120 << int(Qt::ShiftModifier) << false << 0.5;
        QTest::newRow("Shift back scrolls right")
            << -120 << int(Qt::ShiftModifier) << false << 0.5;
        QTest::newRow("a sideways wheel scrolls") << -120 << int(Qt::NoModifier) << true << 0.5;
    }

    void wheel()
    {
        QFETCH(int, angle);
        QFETCH(int, keys);
        QFETCH(bool, sideways);
        QFETCH(double, share);
        auto d = plot();
        const int X = d->Get_x0_out() + int(share * d->Get_w_out());
        const int Y = d->Get_y0_out() + int(share * d->Get_h_out());
        // The anchor is read back from the whole pixel, not computed from share, because the
        // truncation above shifts it slightly and the diagram sees only the pixel.
        const double ax = d->PhisToMathX(X), ay = d->PhisToMathY(Y);
        const TView before = viewOf(*d);
        sendWheel(*d, QPoint(X, Y), angle, Qt::KeyboardModifiers(keys), sideways);
        settle(*d);
        const TView after = viewOf(*d);
        // Signed: forward is positive. One notch forward gives f = 0.8, two back give 1.5625,
        // three forward 0.512.
        const double notches = angle / 120.0;
        const double f = std::pow(1.25, -notches);
        if (keys & Qt::ControlModifier) {
            QCOMPARE(after.xlo, before.xlo);
            QCOMPARE(after.xhi, before.xhi);
            QVERIFY(qFuzzyCompare(after.yhi - after.ylo, (before.yhi - before.ylo) * f));
            // The value under the pointer must stay where it is, so its distance to the lower
            // bound scales by f. The tolerance absorbs rounding.
            QVERIFY(qAbs(after.ylo - (ay - (ay - before.ylo) * f)) < 1e-12);
        } else if (keys & Qt::ShiftModifier || sideways) {
            QCOMPARE(after.ylo, before.ylo);
            QCOMPARE(after.yhi, before.yhi);
            QCOMPARE(after.xhi - after.xlo, before.xhi - before.xlo);
            // One notch scrolls by a tenth of the 100 wide range, so 120 moves the lower bound
            // from 0 to -10 and -120 moves it to 10.
            QCOMPARE(after.xlo, before.xlo - notches * 10.0);
        } else {
            QCOMPARE(after.ylo, before.ylo);
            QVERIFY(qFuzzyCompare(after.xhi - after.xlo, 100.0 * f));
            QVERIFY(qAbs(after.xlo - (ax - (ax - before.xlo) * f)) < 1e-9);
        }
    }

    void wheelRespectsLimitsAndLeastSpan()
    {
        auto d = plot();
        const QPoint middle(d->Get_x0_out() + d->Get_w_out() / 2, d->Get_y0_out() + 10);
        // Twenty notches back widen by about 86 times, far past the 200 the limits allow, so both
        // bounds must end exactly on them.
        for (int i = 0; i < 20; ++i)
            sendWheel(*d, middle, -120, Qt::NoModifier);
        settle(*d);
        QCOMPARE(d->GetXmin(), -50.0);
        QCOMPARE(d->GetXmax(), 150.0);
        // The vertical zoom is anchored at mid-height so that both bounds grow alike and reach
        // their limits; an anchor near the top would move the upper bound much less.
        const QPoint centre(middle.x(), d->Get_y0_out() + d->Get_h_out() / 2);
        for (int i = 0; i < 20; ++i)
            sendWheel(*d, centre, -120, Qt::ControlModifier);
        settle(*d);
        QCOMPARE(d->GetYmin(), -10.0);
        QCOMPARE(d->GetYmax(), 10.0);
        // The range already fills the limits, so scrolling has no room and must not shrink it.
        for (int i = 0; i < 40; ++i)
            sendWheel(*d, middle, -120, Qt::ShiftModifier);
        settle(*d);
        QCOMPARE(d->GetXmin(), -50.0);
        QCOMPARE(d->GetXmax(), 150.0);
        // Settles after each notch, so every step starts from a view that has been applied.
        for (int i = 0; i < 200; ++i) {
            sendWheel(*d, middle, 120, Qt::NoModifier);
            settle(*d);
        }
        QVERIFY(d->GetXmax() - d->GetXmin() >= TDiagram::MinSpan);
        // While the span is at least 1.25 times MinSpan, one more notch at 0.8 still fits. The
        // zoom therefore has to stop below that bound.
        QVERIFY(d->GetXmax() - d->GetXmin() < TDiagram::MinSpan * 1.25);
        for (int i = 0; i < 10; ++i)
            sendWheel(*d, middle, 120, Qt::ShiftModifier);
        settle(*d);
        QVERIFY(d->GetXmin() >= -50.0);
    }

    // A fast spin is drawn once, with every notch in it; nothing is drawn before.
    void fastWheelIsDrawnOnce()
    {
        auto d = plot();
        const QPoint at(d->Get_x0_out() + d->Get_w_out() / 2, d->Get_y0_out() + 10);
        // The counter is compared with this start value, since building the plot may already have
        // drawn.
        const long long redraws = d->GetRedrawCount();
        for (int i = 0; i < 5; ++i)
            sendWheel(*d, at, 120, Qt::NoModifier);
        QCOMPARE(d->GetRedrawCount(), redraws);
        settle(*d);
        QCOMPARE(d->GetRedrawCount(), redraws + 1);
        // Five notches give 100 / 1.25^5 = 32.768, so none of them was lost in the merging.
        QVERIFY(qFuzzyCompare(d->GetXmax() - d->GetXmin(), 100.0 / std::pow(1.25, 5)));
        settle(*d);
        QCOMPARE(d->GetRedrawCount(), redraws + 1);
    }

    // A stepper that moves the view before the wheel's request is drawn wins.
    void requestMadeStaleIsDropped()
    {
        auto d = plot();
        sendWheel(*d, QPoint(d->Get_x0_out() + 5, d->Get_y0_out() + 5), 120, Qt::NoModifier);
        d->IncreaseXmax();
        // Taken after the step but before the posted request runs. The comparisons below are
        // exact, so any part of the wheel's zoom that got through would show.
        const TView stepped = viewOf(*d);
        settle(*d);
        QCOMPARE(d->GetXmin(), stepped.xlo);
        QCOMPARE(d->GetXmax(), stepped.xhi);
    }

    void rightDragPansBothRanges()
    {
        auto d = plot();
        const QPoint start(d->Get_x0_out() + 100, d->Get_y0_out() + 100);
        // Value per pixel: the X range of 100 spread over the width, and the Y range of 2 over the
        // height.
        const double perColumn = 100.0 / d->Get_w_out();
        const double perRow = 2.0 / d->Get_h_out();
        const long long redraws = d->GetRedrawCount();
        sendMouse(*d, QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton);
        sendMouse(*d, QEvent::MouseMove, start + QPoint(10, 5), Qt::NoButton, Qt::RightButton);
        // The offset counts from the press, so the result is a move of 40 and 20, not the sum of
        // both moves.
        sendMouse(*d, QEvent::MouseMove, start + QPoint(40, 20), Qt::NoButton, Qt::RightButton);
        settle(*d);
        QCOMPARE(d->GetRedrawCount(), redraws + 1);
        // The picture follows the pointer. Moving right lowers both X bounds; moving down raises
        // both Y bounds, because pixel rows grow downwards.
        QVERIFY(qAbs(d->GetXmin() - (0.0 - 40 * perColumn)) < 1e-9);
        QVERIFY(qAbs(d->GetXmax() - (100.0 - 40 * perColumn)) < 1e-9);
        QVERIFY(qAbs(d->GetYmin() - (-1.0 + 20 * perRow)) < 1e-9);
        QVERIFY(qAbs(d->GetYmax() - (1.0 + 20 * perRow)) < 1e-9);
        // Far beyond the limits: the spans stay, the bounds stop at the limits.
        sendMouse(*d, QEvent::MouseMove, start + QPoint(100000, -100000), Qt::NoButton,
                  Qt::RightButton);
        // There is no settle() after the release, so the final ranges must be in place as soon as
        // it has been handled.
        sendMouse(*d, QEvent::MouseButtonRelease, start + QPoint(100000, -100000), Qt::RightButton,
                  Qt::NoButton);
        // The X span of 100 rests against -50 and the Y span of 2 against -10, which gives 50 and
        // -8 for the other ends.
        QCOMPARE(d->GetXmin(), -50.0);
        QCOMPARE(d->GetXmax(), 50.0);
        QCOMPARE(d->GetYmin(), -10.0);
        QCOMPARE(d->GetYmax(), -8.0);
        QVERIFY(!d->Dragging());
        // Moves without the button pan nothing.
        const TView after = viewOf(*d);
        sendMouse(*d, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
        settle(*d);
        QCOMPARE(d->GetXmin(), after.xlo);
        QCOMPARE(d->GetYmax(), after.yhi);
    }

    void fitToSeriesDrawsOnce()
    {
        auto d = plot();
        // Both ranges are moved off the series, so the fit has to change two axes and still draw
        // only once.
        d->SetRangeX(10.0, 20.0);
        d->SetRangeY(-5.0, 5.0);
        const long long redraws = d->GetRedrawCount();
        d->FitToSeries();
        QCOMPARE(d->GetRedrawCount(), redraws + 1);
        QCOMPARE(d->GetXmin(), 0.0);
        QCOMPARE(d->GetXmax(), 100.0);
        QCOMPARE(d->GetYmin(), d->GetKeeper(0)->GetYmin());
        QCOMPARE(d->GetYmax(), d->GetKeeper(0)->GetYmax());
    }

    void doubleClickOnTheNet()
    {
        auto d = plot();
        int raised = 0;
        // Counts the calls. Only the left double click inside the net may raise it; the corner at
        // (2, 2) and the right button must leave the count at 1.
        d->OnDoubleClick = [&raised](TDiagram *) { ++raised; };
        const QPoint inside(d->Get_xb_net() + 20, d->Get_yb_net() + 20);
        sendMouse(*d, QEvent::MouseButtonDblClick, inside, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(raised, 1);
        sendMouse(*d, QEvent::MouseButtonDblClick, QPoint(2, 2), Qt::LeftButton, Qt::LeftButton);
        sendMouse(*d, QEvent::MouseButtonDblClick, inside, Qt::RightButton, Qt::RightButton);
        QCOMPARE(raised, 1);
    }

    void leavingRemovesTheFeeler()
    {
        auto d = plot();
        // A deep copy, so later drawing into the diagram's picture cannot alter the reference.
        const QImage clean = d->GetPicture().copy();
        int left = 0;
        d->OnMouseLeave = [&left](TDiagram *) { ++left; };
        d->MouseMove(TShiftState {}, d->Get_xb_net() + 50, d->Get_yb_net() + 50);
        QVERIFY(d->GetFeelerDrawn());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(d.get(), &leave);
        QVERIFY(!d->GetFeelerDrawn());
        // Compares whole images: removing the feeler must restore every pixel it covered.
        QCOMPARE(d->GetPicture(), clean);
        QCOMPARE(left, 1);
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
SB_REGISTER_TEST(PlotNavigationTest);
#include "tst_plot_navigation.moc"
