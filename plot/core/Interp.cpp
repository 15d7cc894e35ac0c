#include "Interp.h"

#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;

} // namespace

double InterpWeight(int i, double x, double h, INTERP_KIND kind)
{
    return InterpKernel(x - i * h, h, kind);
}

double InterpKernel(double t, double h, INTERP_KIND kind)
{
    if (h == 0.0)
        return 0.0;
    const double at = std::fabs(t);
    const double ah = std::fabs(h);
    const double u = std::fabs(t / h);
    switch (kind) {
    case ipLinear:
        return at < ah ? 1.0 - at / ah : 0.0;
    case ipQuartic:
        if (u <= 0.5)
            return 1.0 - 3.0 * u * u + 4.0 * u * u * u * u;
        if (u <= 1.5)
            return 4.5 * u - 10.5 * u * u + 8.0 * u * u * u - 2.0 * u * u * u * u;
        return 0.0;
    case ipQuintic:
        if (u <= 1.0)
            return 1.0 - u * u - 4.5 * u * u * u + 7.5 * u * u * u * u - 3.0 * u * u * u * u * u;
        if (u <= 2.0)
            return -4.0 + 18.0 * u - 29.0 * u * u + 21.5 * u * u * u - 7.5 * u * u * u * u
                   + u * u * u * u * u;
        return 0.0;
    case ipSinc: {
        if (t == 0.0)
            return 1.0;
        const double a = Pi * t / h;
        return std::sin(a) / a;
    }
    case ipNearest:
        return at < 0.5 * ah ? 1.0 : 0.0;
    case ipBox:
        // A box over [0, h): the sample at or just left of the argument carries it alone, so
        // the three-sample sum reads a step function like the nearest-sample kernel does.
        return (t >= 0.0 && t < ah) ? 1.0 : 0.0;
    case ipPulse:
        return at <= 0.5 * (0.99 * ah) ? 1.0 : 0.0;
    }
    return 0.0;
}
