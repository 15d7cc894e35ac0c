// Value/pixel mapping, visible ranges, limits, precisions and fitting of TDiagram.
#include "Diagram.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Truncation toward zero; values beyond any picture are held far outside it instead of
// overflowing the integer.
int toPixel(double v)
{
    constexpr double far = 1 << 30;
    if (!(v > -far))
        return -(1 << 30);
    if (v > far)
        return 1 << 30;
    return int(v);
}

} // namespace

int TDiagram::MathToPhisX(double x) const
{
    return toPixel(w_out * (x - Xmin) / (Xmax - Xmin) + x0_out);
}

int TDiagram::MathToPhisY(double y) const
{
    return toPixel(h_out * (y - Ymax) / (Ymin - Ymax) + y0_out);
}

namespace {

// Far beyond any picture, where a coordinate only gives a line its direction.
double heldNear(double v)
{
    constexpr double far = 1e7;
    return std::isnan(v) ? v : std::clamp(v, -far, far);
}

} // namespace

double TDiagram::MathToPhisXF(double x) const
{
    return heldNear(w_out * (x - Xmin) / (Xmax - Xmin) + x0_out);
}

double TDiagram::MathToPhisYF(double y) const
{
    return heldNear(h_out * (y - Ymax) / (Ymin - Ymax) + y0_out);
}

double TDiagram::PhisToMathXF(double px) const
{
    if (w_out == 0)
        return Xmin;
    return Xmin + (Xmax - Xmin) * (px - x0_out) / w_out;
}

double TDiagram::PhisToMathX(int px) const
{
    if (w_out == 0)
        return Xmin;
    return Xmin + (Xmax - Xmin) * (px - x0_out) / w_out;
}

double TDiagram::PhisToMathY(int py) const
{
    if (h_out == 0)
        return Ymax;
    return Ymax + (Ymin - Ymax) * (py - y0_out) / h_out;
}

// The ordered pair a, b pulled inside the limits becomes the range lo, hi. A pair closer than
// MinSpan is refused, and so is one that the limits squeeze under MinSpan, empty or reversed,
// or one that is not made of numbers: the plot keeps a range it can draw.
bool TDiagram::acceptRange(double &lo, double &hi, double a, double b, double limitLo,
                           double limitHi)
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    Order(a, b);
    if (b - a < MinSpan)
        return false;
    LowerTo(limitHi, b);
    RaiseTo(limitLo, a);
    if (!(b - a >= MinSpan))
        return false;
    lo = a;
    hi = b;
    return true;
}

void TDiagram::SetRangeX(double a, double b)
{
    if (acceptRange(Xmin, Xmax, a, b, LimitXmin, LimitXmax))
        SetPrecisionX(PrecisionForSpan(Xmax - Xmin));
}

void TDiagram::SetRangeY(double a, double b)
{
    if (acceptRange(Ymin, Ymax, a, b, LimitYmin, LimitYmax))
        SetPrecisionY(PrecisionForSpan(Ymax - Ymin));
}

void TDiagram::SetPrecisionX(int p)
{
    PrecisionX = int(std::min(std::llabs((long long)p), 7LL));
    ShowDiagram();
}

void TDiagram::SetPrecisionY(int p)
{
    PrecisionY = int(std::min(std::llabs((long long)p), 7LL));
    ShowDiagram();
}

// Pulls the range lo, hi inside new limits; true when a bound moved. A range that lies wholly
// outside the limits, or that pulling leaves narrower than MinSpan, becomes the whole limits.
bool TDiagram::pullInside(double &lo, double &hi, double limitLo, double limitHi)
{
    double a = lo, b = hi;
    const bool raised = RaiseTo(limitLo, a);
    const bool lowered = LowerTo(limitHi, b);
    if (!raised && !lowered)
        return false;
    if (!acceptRange(lo, hi, a, b, limitLo, limitHi)) {
        lo = limitLo;
        hi = limitHi;
    }
    return true;
}

void TDiagram::SetLimitX(double a, double b)
{
    if (!Order(a, b))
        return;
    RaiseTo(-LimitBound, a);
    LowerTo(LimitBound, b);
    // A pair wholly beyond one absolute bound would leave the lower limit above the upper one,
    // and limits closer than MinSpan would hold no range the plot accepts.
    if (!(b - a >= MinSpan))
        return;
    LimitXmin = a;
    LimitXmax = b;
    if (pullInside(Xmin, Xmax, LimitXmin, LimitXmax))
        SetPrecisionX(PrecisionForSpan(Xmax - Xmin));
}

void TDiagram::SetLimitY(double a, double b)
{
    if (!Order(a, b))
        return;
    RaiseTo(-LimitBound, a);
    LowerTo(LimitBound, b);
    if (!(b - a >= MinSpan))
        return;
    LimitYmin = a;
    LimitYmax = b;
    if (pullInside(Ymin, Ymax, LimitYmin, LimitYmax))
        SetPrecisionY(PrecisionForSpan(Ymax - Ymin));
}

void TDiagram::AutoRangeX()
{
    double low = m_base.GetXmin(), high = m_base.GetXmax();
    for (const TKeeper *k = &m_base; k->GetNext(); k = k->GetNext()) {
        if (k->GetXmin() < low)
            low = k->GetXmin();
        if (k->GetXmax() > high)
            high = k->GetXmax();
    }
    SetRangeX(low, high);
}

void TDiagram::AutoRangeY()
{
    double low = m_base.GetYmin(), high = m_base.GetYmax();
    for (const TKeeper *k = &m_base; k->GetNext(); k = k->GetNext()) {
        if (k->GetYmin() < low)
            low = k->GetYmin();
        if (k->GetYmax() > high)
            high = k->GetYmax();
    }
    SetRangeY(low, high);
}
