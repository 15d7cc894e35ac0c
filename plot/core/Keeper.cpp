/*
 * Loads a series from an array or a function and reads it back by argument or by sample number.
 * Both loaders go through Init, which checks the bounds, resets the state and lays the uniform
 * grid; they set the source and the vertical extremes after it, because the reset overwrites both.
 * The readers then branch on FSource, while FType decides which reader applies: the wrong one
 * sends a message and gives 0. Loading returns the type to analog, so SetHistogram has to follow
 * it.
 */
#include "Keeper.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double InvPi = 0.3183098861837907;

const char *const ZeroCountText =
    "Keeper: Hулевое значение числа отсчётов при инициализации "
    "графика. Инициализация не выполнена.";
const char *const EqualBoundsText =
    "DiagramKeeper: Неверно заданы минимальное и максимальное \n "
    "значения аргумента при инициализации графика.";
const char *const DiscreteAsAnalogText =
    "Keeper:Попытка считать дискретный график как непрерывный";
const char *const AnalogAsDiscreteText =
    "Keeper:Попытка считать непрерывный график как дискретный";

// A static local is built on first use, so a sink can be set even while other static objects are
// still being constructed.
TKeeperMessageSink &sink()
{
    static TKeeperMessageSink s;
    return s;
}

void message(const char *text)
{
    if (sink())
        sink()(text);
    else
        std::fprintf(stderr, "%s\n", text);
}

} // namespace

// Passing an empty function brings back output to the standard error stream, and the returned sink
// lets a caller restore the previous one later.
TKeeperMessageSink SetKeeperMessageSink(TKeeperMessageSink s)
{
    return std::exchange(sink(), std::move(s));
}

TKeeper::~TKeeper()
{
    Clear();
}

// Colour, legend, column names, symmetry and the link to the next series survive. The old array
// pointer stays too, but is not read while FSource is ksConstant.
void TKeeper::Clear()
{
    FSource = ksConstant;
    FConstant = 0.0;
    FCount = 0;
    FXmin = -1.0;
    FXmax = 1.0;
    FYmin = -1.0;
    FYmax = 1.0;
    FPeriod = 0.0;
    FStep = 0.1;
    FGain = 1.0;
    FType = kpAnalog;
}

bool TKeeper::Init(int count, double xmin, double xmax)
{
    if (count <= 0) {
        message(ZeroCountText);
        return false;
    }
    // Bounds that cannot be ordered (equal, or not numbers at all) give no grid.
    if (!Order(xmin, xmax) || !std::isfinite(xmin) || !std::isfinite(xmax)) {
        message(EqualBoundsText);
        return false;
    }
    // Resetting only after the checks means that a refused call leaves the previous series intact.
    // Reversed bounds are not refused, since Order has swapped them by now.
    Clear();
    FCount = count;
    FXmin = xmin;
    FXmax = xmax;
    // A grid of one sample has no spacing; a zero step keeps every lookup finite.
    FStep = count > 1 ? (FXmax - FXmin) / (count - 1) : 0.0;
    return true;
}

void TKeeper::InitSamples(const double *samples, int count, double xmin, double xmax)
{
    if (!samples || !Init(count, xmin, xmax))
        return;
    FSource = ksSamples;
    FSamples = samples;
    MinMax(samples, FCount, FYmin, FYmax);
    // A flat series still needs a vertical range above zero: samples all equal to 3 give 3 to
    // 3.00001.
    if (FYmax - FYmin < 1e-6)
        FYmax = FYmin + 1e-5;
}

void TKeeper::InitFunction(KeeperFunction f, int count, double xmin, double xmax)
{
    if (!f || !Init(count, xmin, xmax))
        return;
    // The extremes are taken before f is moved into the member, as f is empty or unspecified
    // afterwards.
    FunctionMinMax(f, FXmin, FXmax, FCount, FYmin, FYmax);
    FFunction = std::move(f);
    FSource = ksFunction;
    if (FYmax - FYmin < 1e-6)
        FYmax = FYmin + 1e-5;
}

double TKeeper::GetSample(int index) const
{
    // Zero outside the grid lets the interpolation ask for neighbours beyond either end without
    // checks of its own.
    if (index < 0 || index >= FCount)
        return 0.0;
    if (FSource == ksSamples && FSamples)
        return FSamples[index];
    return 0.0;
}

double TKeeper::GetAnalogValue(double x) const
{
    if (FType == kpDiscret || FType == kpDiscretPeriodic) {
        message(DiscreteAsAnalogText);
        return 0.0;
    }
    double sign = 1.0;
    // Arguments left of FXmin are mirrored onto the grid: with FXmin = 1, x = -2 is read at 4.
    if (FSymmetry == smEven && x <= FXmin) {
        x = 2.0 * FXmin - x;
    } else if (FSymmetry == smOdd && x <= FXmin) {
        x = 2.0 * FXmin - x;
        sign = -1.0;
    }
    // Without a period there is nothing to repeat: the plain lookup applies.
    if ((FType == kpAnalogPeriodic || FType == kpRadioPeriodic) && FPeriod != 0.0) {
        // The arctangent of the tangent drops whole periods and leaves the position within one.
        // With FXmin = 0, a period of 2 and x = 5, u is 2, the arctangent gives 0 and x becomes 1.
        const double u = (x - FXmin) / FPeriod - 0.5;
        x = (std::atan(std::tan(u * Pi)) * InvPi + 0.5) * FPeriod + FXmin;
        // Rounding can put the reduced argument just outside the bounds, where the range test
        // below would turn it into 0.
        RaiseTo(FXmin, x);
        LowerTo(FXmax, x);
    }
    if (!(x >= FXmin && x <= FXmax))
        return 0.0;
    switch (FSource) {
    case ksConstant:
        return FGain * FConstant * sign;
    case ksFunction:
        return FFunction ? FFunction(x) * FGain * sign : 0.0;
    case ksSamples:
        break;
    }
    const double d = x - FXmin;
    if (FStep == 0.0)
        return GetSample(0) * FGain * sign;
    const double q = std::floor(d / FStep);
    // Beyond the grid the neighbours are all outside it and contribute nothing.
    if (!(q > -2.0 && q < double(FCount) + 1.0))
        return 0.0;
    // The cast is defined because q was bounded first. For d = 0.25 and a step of 0.1, m is 2 and
    // samples 1, 2 and 3 are weighed.
    const int m = int(q);
    double v = 0.0;
    for (int i = m - 1; i <= m + 1; ++i)
        v += GetSample(i) * InterpWeight(i, d, FStep, FInterp);
    return v * FGain * sign;
}

double TKeeper::GetDiscretValue(int n)
{
    if (FType != kpDiscret && FType != kpDiscretPeriodic && FType != kpHistogram) {
        message(AnalogAsDiscreteText);
        return 0.0;
    }
    double sign = 1.0;
    // -n of the most negative int has no value; it lies outside every series anyway.
    if (FSymmetry != smNone && n < 0 && n > -2147483647 - 1) {
        if (FSymmetry == smOdd)
            sign = -1.0;
        n = -n;
    }
    // The periodic reduction needs a period of at least one sample to advance. It jumps
    // straight to where the repeated subtraction would stop, so a far sample costs no more.
    if (FType == kpDiscretPeriodic && FPeriod >= 1.0) {
        // The jump uses the whole part of the period but stops below the full period: 10 with
        // period 4 goes to 2, and 7 with period 2.5 goes down by twos to 1. The two loops correct
        // a rounded quotient.
        const long long p = (long long)FPeriod;
        long long k = n;
        if (double(k) >= FPeriod) {
            k -= ((long long)std::floor((double(k) - FPeriod) / double(p)) + 1) * p;
            while (double(k) >= FPeriod)
                k -= p;
            while (double(k + p) < FPeriod)
                k += p;
        }
        // Negative numbers are lifted by the fewest whole periods that reach 0 or more: -3 with
        // period 4 becomes 1.
        if (k < 0)
            k += (-k + p - 1) / p * p;
        n = int(k);
    }
    // GetMarkers reads this flag, so it reflects the latest lookup that passed the type check.
    FOutOfRange = false;
    if (n < 0 || n > FCount - 1) {
        FOutOfRange = true;
        return 0.0;
    }
    switch (FSource) {
    case ksConstant:
        return FGain * FConstant * sign;
    case ksFunction:
        return FFunction ? FFunction(n * FStep + FXmin) * FGain * sign : 0.0;
    case ksSamples:
        return GetSample(n) * FGain * sign;
    }
    return 0.0;
}
