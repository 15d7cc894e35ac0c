// The four drawing routines of TDiagram's series: curve, stems, band and bars, each clipped to
// a band of rows inside the net.
#include "Diagram.h"

#include "SeriesPoints.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Stems and bars step through the sample grid; a pass never takes more steps than this, so
// a grid far finer than the pixels (or one that stops advancing) cannot hang the redraw.
constexpr long long MaxSeriesSteps = 1LL << 22;

} // namespace

void TDiagram::seriesPen(const TKeeper *keeper)
{
    m_canvas.Pen
        = TPen{PrintMode ? clBlack : keeper->GetColor(), psSolid, keeper->GetPenWidth(), pmCopy};
}

void TDiagram::ShowAnalog(TKeeper *keeper)
{
    flushPicture();
    if (!keeper || !keeper->GetShow())
        return;
    seriesPen(keeper);
    if (m_envelope && keeper->GetSamples() && keeper->GetType() == kpAnalog) {
        showEnvelope(keeper);
        return;
    }
    if (keeper->GetDataOnly()) {
        showAnalogDataOnly(keeper);
        return;
    }
    const int top = yb_net + 1, bottom = Get_ye_net() - 1;
    int c = xb_net;
    int r = MathToPhisY(keeper->GetAnalogValue(PhisToMathX(c)));
    RaiseTo(top, r);
    LowerTo(bottom, r);
    m_canvas.MoveTo(c, r);
    for (c = xb_net + 1; c <= Get_xe_net(); ++c) {
        r = MathToPhisY(keeper->GetAnalogValue(PhisToMathX(c)));
        if (r < top)
            m_canvas.MoveTo(c, top);
        else if (r > bottom)
            m_canvas.MoveTo(c, bottom);
        else
            m_canvas.LineTo(c, r);
    }
}

void TDiagram::showEnvelope(TKeeper *keeper)
{
    const int top = yb_net + 1, bottom = Get_ye_net() - 1;
    // The columns xb_net … xe_net of the screen's curve, each the arguments up to the next.
    const TColumnGrid columns {PhisToMathX(xb_net), (Xmax - Xmin) / std::max(1, w_out), w_net + 1};
    const std::vector<TPlotPoint> points = analogPoints(keeper, columns);
    bool first = true;
    for (const TPlotPoint &p : points) {
        const int c = MathToPhisX(p.x);
        int r = MathToPhisY(p.y);
        if (first) {
            RaiseTo(top, r);
            LowerTo(bottom, r);
            m_canvas.MoveTo(c, r);
            first = false;
        } else if (r < top) {
            m_canvas.MoveTo(c, top);
        } else if (r > bottom) {
            m_canvas.MoveTo(c, bottom);
        } else {
            m_canvas.LineTo(c, r);
        }
    }
}

void TDiagram::showAnalogDataOnly(TKeeper *keeper)
{
    const int top = yb_net + 1, bottom = Get_ye_net() - 1;
    const double lo = keeper->GetXmin(), hi = keeper->GetXmax();
    bool down = false;
    for (int c = xb_net; c <= Get_xe_net(); ++c) {
        const double x = PhisToMathX(c);
        if (x < lo || x > hi) {
            down = false;
            continue;
        }
        int r = MathToPhisY(keeper->GetAnalogValue(x));
        if (!down) {
            RaiseTo(top, r);
            LowerTo(bottom, r);
            m_canvas.MoveTo(c, r);
            down = true;
        } else if (r < top) {
            m_canvas.MoveTo(c, top);
        } else if (r > bottom) {
            m_canvas.MoveTo(c, bottom);
        } else {
            m_canvas.LineTo(c, r);
        }
    }
}

void TDiagram::ShowRadio(TKeeper *keeper)
{
    flushPicture();
    if (!keeper || !keeper->GetShow())
        return;
    seriesPen(keeper);
    const int top = yb_net + 1, bottom = Get_ye_net() - 2;
    for (int c = xb_net + 1; c <= Get_xe_net(); ++c) {
        const double v = keeper->GetAnalogValue(PhisToMathX(c));
        int r1 = MathToPhisY(v);
        int r2 = MathToPhisY(-v);
        RaiseTo(top, r1);
        LowerTo(bottom, r1);
        RaiseTo(top, r2);
        LowerTo(bottom, r2);
        m_canvas.MoveTo(c, r1);
        m_canvas.LineTo(c, r2);
    }
}

void TDiagram::drawStem(TKeeper *keeper, int n, double x, int z)
{
    const int top = yb_net + 1, bottom = Get_ye_net() - 2;
    const double v = keeper->GetDiscretValue(n);
    const int r0 = MathToPhisY(v);
    int r = r0;
    RaiseTo(top, r);
    LowerTo(bottom, r);
    const int c = MathToPhisX(x);
    m_canvas.MoveTo(c, z);
    m_canvas.LineTo(c, r);
    if (keeper->GetMarkers() && top < r0 && r0 < bottom)
        m_canvas.Ellipse(c - 3, r - 3, c + 3, r + 3);
}

// The zero line when row 0 lies inside the net, then the base row of stems and bars.
static int baseRow(TDiagram &d, TCanvas &canvas)
{
    int z = d.MathToPhisY(0.0);
    if (d.Get_yb_net() < z && z < d.Get_ye_net()) {
        canvas.MoveTo(d.Get_xb_net(), z);
        canvas.LineTo(d.Get_xe_net(), z);
    }
    RaiseTo(d.Get_yb_net() + 1, z);
    LowerTo(d.Get_ye_net() - 2, z);
    return z;
}

void TDiagram::ShowDiscret(TKeeper *keeper)
{
    flushPicture();
    if (!keeper || !keeper->GetShow())
        return;
    seriesPen(keeper);
    const double a = PhisToMathX(xb_net), b = PhisToMathX(Get_xe_net());
    const int z = baseRow(*this, m_canvas);
    const double step = keeper->GetStep();
    // A grid without spacing has its one sample at the start.
    if (!(step > 0.0) || !std::isfinite(step)) {
        const double x = keeper->GetXmin();
        if (a <= x && x <= b)
            drawStem(keeper, 0, x, z);
        return;
    }
    double x = keeper->GetXmin();
    int n = 0;
    for (long long i = 0; x <= b && i < MaxSeriesSteps; ++i) {
        if (!(x < a))
            drawStem(keeper, n, x, z);
        x += step;
        ++n;
    }
    x = keeper->GetXmin();
    n = 0;
    for (long long i = 0; x >= a && i < MaxSeriesSteps; ++i) {
        if (!(x > b))
            drawStem(keeper, n, x, z);
        x -= step;
        --n;
    }
}

// The sides of the bars, gathered per edge column: every side runs from the base row up or
// down to its bar's top, so the sides of one column form one run above the base and one below
// it. Drawing each run once paints the same pixels as drawing every side (one pen, copy mode).
class TBarSides
{
public:
    TBarSides(int left, int right, int base)
        : m_left(left)
        , m_base(base)
        , m_runs(std::size_t(std::max(0, right - left + 1)))
    {
    }

    // The side the pen would draw from (c, from) to (c, to), end row excluded.
    void Add(int c, int from, int to)
    {
        if (from == to)
            return;
        const int lo = from < to ? from : to + 1;
        const int hi = from < to ? to - 1 : from;
        TRun &run = m_runs[std::size_t(c - m_left)];
        TSpan &span = (from < m_base || to < m_base) ? run.above : run.below;
        span.lo = std::min(span.lo, lo);
        span.hi = std::max(span.hi, hi);
    }

    void Draw(TCanvas &canvas) const
    {
        for (std::size_t i = 0; i < m_runs.size(); ++i) {
            const int c = m_left + int(i);
            for (const TSpan &span : {m_runs[i].above, m_runs[i].below}) {
                if (span.lo > span.hi)
                    continue;
                canvas.MoveTo(c, span.lo);
                canvas.LineTo(c, span.hi + 1);
            }
        }
    }

private:
    struct TSpan
    {
        int lo = std::numeric_limits<int>::max();
        int hi = std::numeric_limits<int>::min();
    };
    struct TRun
    {
        TSpan above, below;
    };

    int m_left;
    int m_base;
    std::vector<TRun> m_runs;
};

// The sides go to the gathered runs; the top is drawn at once. penAt follows where the pen
// would stand had every line been drawn.
void TDiagram::drawBar(TKeeper *keeper, int n, double x, double h, int z, TBarSides &sides,
                       QPoint &penAt)
{
    const int L = xb_net, R = Get_xe_net();
    const int top = yb_net + 1, bottom = Get_ye_net() - 2;
    const double v = keeper->GetDiscretValue(n);
    int r = MathToPhisY(v);
    // Both clamps must run: no short-circuit.
    const bool raised = RaiseTo(top, r);
    const bool lowered = LowerTo(bottom, r);
    const bool clipped = raised || lowered;
    const int cl = MathToPhisX(x - 0.5 * h);
    const int cr = MathToPhisX(x + 0.5 * h);
    const bool leftIn = cl >= L, rightIn = cr <= R;
    if (leftIn) {
        sides.Add(cl, z, r);
        penAt = QPoint(cl, r);
    }
    if (!clipped) {
        m_canvas.MoveTo(leftIn ? cl : L, r);
        m_canvas.LineTo(rightIn ? cr : R, r);
        penAt = m_canvas.PenPos();
    }
    if (rightIn) {
        sides.Add(cr, r, z);
        penAt = QPoint(cr, z);
    }
}

void TDiagram::ShowHistogram(TKeeper *keeper)
{
    flushPicture();
    if (!keeper || !keeper->GetShow())
        return;
    seriesPen(keeper);
    const double a = PhisToMathX(xb_net), b = PhisToMathX(Get_xe_net());
    const int z = baseRow(*this, m_canvas);
    TBarSides sides(xb_net, Get_xe_net(), z);
    QPoint penAt = m_canvas.PenPos();
    const double h = keeper->GetStep();
    if (!(h > 0.0) || !std::isfinite(h)) {
        const double x = keeper->GetXmin();
        if (a <= x && x <= b)
            drawBar(keeper, 0, x, 0.0, z, sides, penAt);
    } else {
        double x = keeper->GetXmin();
        int n = 0;
        for (long long i = 0; x - 0.5 * h <= b && i < MaxSeriesSteps; ++i) {
            if (!(x + 0.5 * h < a))
                drawBar(keeper, n, x, h, z, sides, penAt);
            x += h;
            ++n;
        }
        x = keeper->GetXmin();
        n = 0;
        for (long long i = 0; x + 0.5 * h >= a && i < MaxSeriesSteps; ++i) {
            if (!(x - 0.5 * h > b))
                drawBar(keeper, n, x, h, z, sides, penAt);
            x -= h;
            --n;
        }
    }
    sides.Draw(m_canvas);
    m_canvas.MoveTo(penAt.x(), penAt.y());
}
