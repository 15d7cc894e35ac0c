// The plot's ranges and limits driven by fuzzed sessions on the offscreen platform: a plot of
// any size, tiny ones included, with a few series, then range, limit, precision, stepper, fit,
// line switch and resize calls with arbitrary doubles, each followed by a redraw. After every
// step the plot is drawable (finite, ordered ranges at least MinSpan wide inside finite,
// ordered limits within +-LimitBound), every call did what its rule says, the grid is bounded,
// the picture is the size of the control, no message was shown and the redraw came back soon.
#include "FuzzApplication.h"
#include "FuzzInput.h"

#include "Diagram.h"
#include "DiagramLayout.h"
#include "Keeper.h"
#include "Messages.h"

#include <QApplication>

#include <chrono>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

// Open findings, whose inputs are kept in fuzz/regressions/fuzz_diagram_ranges/. Sessions
// steer clear of them unless SIGNALBENCH_FUZZ_KNOWN is set, so that a run goes on exploring:
// - a histogram steps through every bar from the series' start to the far end of the visible
//   range, up to the drawing routine's cap of 4M bars a pass, so bars far narrower than the
//   visible span (or a visible span far wider than the series) make one redraw take seconds;
//   sessions give histograms bars at least MinBarWidth wide, a pass then draws at most 1e5.
bool g_includeKnown = false;
constexpr double MinBarWidth = 2.0;
// SIGNALBENCH_FUZZ_TRACE prints every step of a session, to read a finding.
bool g_trace = false;

constexpr double Bound = TDiagram::LimitBound;
constexpr double MinSpan = TDiagram::MinSpan;
constexpr int MaxSteps = 64;
// A redraw of at most a screen-sized plot that takes longer than this is a hang in the making.
constexpr double RedrawSecondsLimit = 5.0;

std::string show(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// One axis of the plot as the rules see it.
struct TAxis
{
    double lo, hi;       // visible range
    double limLo, limHi; // limits
    int precision;
};

TAxis axisOf(const TDiagram &d, bool vertical)
{
    if (vertical)
        return {d.GetYmin(), d.GetYmax(), d.GetLimitYmin(), d.GetLimitYmax(), d.GetPrecisionY()};
    return {d.GetXmin(), d.GetXmax(), d.GetLimitXmin(), d.GetLimitXmax(), d.GetPrecisionX()};
}

std::string showAxis(const TAxis &a)
{
    return show(a.lo) + " .. " + show(a.hi) + " in " + show(a.limLo) + " .. " + show(a.limHi)
           + " p" + std::to_string(a.precision);
}

struct TPair
{
    double lo, hi;
    bool operator==(const TPair &) const = default;
};

// The range a range call leaves: the ordered pair pulled inside the limits, or the range as it
// was when the pair is not made of numbers or is, before or after the pull, under MinSpan.
TPair expectRange(const TAxis &s, double a, double b)
{
    const TPair unchanged{s.lo, s.hi};
    if (!std::isfinite(a) || !std::isfinite(b))
        return unchanged;
    if (a > b)
        std::swap(a, b);
    if (b - a < MinSpan)
        return unchanged;
    if (b > s.limHi)
        b = s.limHi;
    if (a < s.limLo)
        a = s.limLo;
    if (!(b - a >= MinSpan))
        return unchanged;
    return {a, b};
}

// The limits a limit call leaves: the ordered pair within +-Bound, or the limits as they were
// for a pair that cannot be ordered or that ends up under MinSpan.
TPair expectLimits(const TAxis &s, double a, double b)
{
    const TPair unchanged{s.limLo, s.limHi};
    if (!(a < b) && !(a > b))
        return unchanged;
    if (a > b)
        std::swap(a, b);
    if (a < -Bound)
        a = -Bound;
    if (b > Bound)
        b = Bound;
    if (!(b - a >= MinSpan))
        return unchanged;
    return {a, b};
}

// The range after new limits: kept when it lies inside them, else pulled inside, or the whole
// limits when pulling leaves no drawable range.
TPair expectPulled(const TAxis &s, TPair limits)
{
    if (s.lo >= limits.lo && s.hi <= limits.hi)
        return {s.lo, s.hi};
    const double a = std::max(s.lo, limits.lo), b = std::min(s.hi, limits.hi);
    if (b - a >= MinSpan)
        return {a, b};
    return limits;
}

// The automatic stepper's step for a span at a precision.
double expectStep(double s, int p)
{
    if (s > 100 && s < 1000)
        return 10;
    if (s > 1000 && s < 10000)
        return 100;
    if (s > 10000 && s < 100000)
        return 1000;
    if (s > 100000 && s < 1000000)
        return 10000;
    return 1.0 / std::pow(10.0, p);
}

double fuzzDouble(TFuzzInput &in, const TAxis &near)
{
    static const double table[] = {
        0.0, -0.0, 1.0, -1.0, 0.5, 10.0, 1e-6, 1e-7, 2e-6, 9.999999e-7, 1e5, -1e5, 1e5 + 1,
        -1e5 - 1, 2e5, -2e5, 1e300, -1e300, DBL_MAX, -DBL_MAX, DBL_MIN, 5e-324, -5e-324,
        std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::quiet_NaN(), 999.0, 1000.0, 1000.5, 100000.5, 0.00001,
    };
    const std::uint8_t mode = in.byte() % 8;
    const std::uint8_t raw = in.byte();
    const double shift = double(std::int8_t(raw));
    switch (mode) {
    case 0:
        return in.rawDouble();
    case 1:
        return table[raw % (sizeof table / sizeof table[0])];
    case 2:
        return double(std::int16_t(in.range(0, 0xFFFF))) / 100.0 + shift;
    case 3:
        return near.lo + shift / 16.0 * (near.hi - near.lo);
    case 4:
        return near.lo + shift * MinSpan / 16.0;
    case 5:
        return near.hi + shift * MinSpan / 16.0;
    case 6:
        return (shift < 0 ? near.limLo : near.limHi) + double(std::int8_t(in.byte())) * MinSpan
                                                           / 16.0;
    default: {
        // A few representable steps away from one of the four values.
        const double bases[4] = {near.lo, near.hi, near.limLo, near.limHi};
        double v = bases[raw % 4];
        const int steps = std::int8_t(in.byte()) / 8;
        for (int i = 0; i < std::abs(steps); ++i)
            v = std::nextafter(v, steps < 0 ? -DBL_MAX : DBL_MAX);
        return v;
    }
    }
}

int fuzzSize(TFuzzInput &in, int max)
{
    const int v = int(in.range(0, 0xFFFF));
    return v < 64 ? v : v % (max + 1);
}

int fuzzPrecision(TFuzzInput &in)
{
    if (in.flag())
        return int(std::int8_t(in.byte()));
    return int(in.u32());
}

KeeperFunction fuzzFunction(TFuzzInput &in, double k)
{
    switch (in.byte() % 8) {
    case 0:
        return [k](double x) { return std::sin(k * x); };
    case 1:
        return [k](double x) { return k * x; };
    case 2:
        return [k](double) { return k; };
    case 3:
        return [k](double x) { return k * x * x; };
    case 4:
        return [k](double x) { return k / x; };
    case 5:
        return [](double) { return std::numeric_limits<double>::quiet_NaN(); };
    case 6:
        return [k](double x) { return std::tan(k * x); };
    default:
        return [k](double x) { return x > k ? 1e300 : -1e300; };
    }
}

class TSession
{
public:
    explicit TSession(TFuzzInput &in)
        : m_in(in)
    {
    }

    void run()
    {
        setUp();
        for (int step = 0; step < MaxSteps && !m_in.empty(); ++step)
            doStep();
    }

private:
    TAxis x() const { return axisOf(m_d, false); }
    TAxis y() const { return axisOf(m_d, true); }

    void trace(const std::string &what)
    {
        if (g_trace)
            std::fprintf(stderr, "%s | x %s | y %s\n", what.c_str(), showAxis(x()).c_str(),
                         showAxis(y()).c_str());
    }

    void setUp()
    {
        const int w = fuzzSize(m_in, 1600), h = fuzzSize(m_in, 1200);
        m_d.resize(w, h);
        const int fontHeight = m_in.byte() % 64;
        if (fontHeight > 0) {
            const QString family = QStringLiteral("Liberation Serif");
            m_d.SetFontNet(TFont::Make(family, fontHeight));
            const TFont names = TFont::Make(family, fontHeight, true, true);
            m_d.SetFontName(names);
            m_d.SetFontNameX(names);
            m_d.SetFontNameY(names);
        }
        m_d.NewKeeperList(std::uint8_t(1 + m_in.byte() % 3));
        for (TKeeper *k = m_d.GetKeeper(0); k; k = k->GetNext())
            loadSeries(*k);
        m_d.EnableLine(m_in.flag());
        m_recorder.clear();
        redraw("set up " + std::to_string(w) + "x" + std::to_string(h));
    }

    void loadSeries(TKeeper &k)
    {
        const std::uint8_t kind = m_in.byte();
        const TAxis near = x();
        switch (kind % 4) {
        case 0:
            break;
        case 1:
        case 3: {
            std::vector<double> &samples = m_samples.emplace_back(1 + m_in.byte() % 64);
            for (double &v : samples)
                v = fuzzDouble(m_in, y());
            const int count = int(m_in.range(0, std::uint32_t(samples.size())));
            const double a = fuzzDouble(m_in, near), b = fuzzDouble(m_in, near);
            k.InitSamples(samples.data(), count, a, b);
            const bool fineBars = k.GetStep() > 0.0 && k.GetStep() < MinBarWidth;
            if (kind % 4 == 3 && (g_includeKnown || !fineBars))
                k.SetHistogram();
            break;
        }
        case 2: {
            const double c = fuzzDouble(m_in, near);
            KeeperFunction f = fuzzFunction(m_in, c);
            const int count = int(m_in.range(0, 4096)) - 8;
            const double a = fuzzDouble(m_in, near), b = fuzzDouble(m_in, near);
            k.InitFunction(std::move(f), count, a, b);
            break;
        }
        }
        if (kind & 0x80)
            k.Hide();
    }

    void doStep()
    {
        const int op = m_in.byte() % 30;
        const bool vertical = op % 2 == 1;
        const TAxis before = axisOf(m_d, vertical);
        const TAxis other = axisOf(m_d, !vertical);
        switch (op) {
        case 0:
        case 1: {
            const double a = fuzzDouble(m_in, before), b = fuzzDouble(m_in, before);
            vertical ? m_d.SetRangeY(a, b) : m_d.SetRangeX(a, b);
            finish("SetRange " + show(a) + " " + show(b), vertical, before, other,
                   expectRange(before, a, b));
            break;
        }
        case 2:
        case 3:
        case 4:
        case 5: {
            // Xmin, Xmax, Ymin, Ymax: the axis by the second bit, the bound by the first.
            const bool vert = op >= 4;
            const bool upper = op % 2 == 1;
            const TAxis s = axisOf(m_d, vert), o = axisOf(m_d, !vert);
            const double v = fuzzDouble(m_in, s);
            if (vert)
                upper ? m_d.SetYmax(v) : m_d.SetYmin(v);
            else
                upper ? m_d.SetXmax(v) : m_d.SetXmin(v);
            finish(std::string(upper ? "SetMax " : "SetMin ") + show(v), vert, s, o,
                   upper ? expectRange(s, s.lo, v) : expectRange(s, v, s.hi));
            break;
        }
        case 6:
        case 7: {
            const double a = fuzzDouble(m_in, before), b = fuzzDouble(m_in, before);
            vertical ? m_d.SetLimitY(a, b) : m_d.SetLimitX(a, b);
            finishLimits("SetLimit " + show(a) + " " + show(b), vertical, before, other, a, b);
            break;
        }
        case 8:
        case 9:
        case 10:
        case 11: {
            const bool vert = op >= 10;
            const bool upper = op % 2 == 1;
            const TAxis s = axisOf(m_d, vert), o = axisOf(m_d, !vert);
            const double v = fuzzDouble(m_in, s);
            if (vert)
                upper ? m_d.SetLimitYmax(v) : m_d.SetLimitYmin(v);
            else
                upper ? m_d.SetLimitXmax(v) : m_d.SetLimitXmin(v);
            finishLimits(std::string(upper ? "SetLimitMax " : "SetLimitMin ") + show(v), vert,
                         s, o, upper ? s.limLo : v, upper ? v : s.limHi);
            break;
        }
        case 12:
        case 13: {
            const int p = fuzzPrecision(m_in);
            vertical ? m_d.SetPrecisionY(p) : m_d.SetPrecisionX(p);
            const long long wanted = std::min(std::llabs((long long)p), 7LL);
            FUZZ_CHECK(axisOf(m_d, vertical).precision >= wanted,
                       "SetPrecision " + std::to_string(p) + " left "
                           + showAxis(axisOf(m_d, vertical)));
            finish("SetPrecision " + std::to_string(p), vertical, before, other,
                   {before.lo, before.hi});
            break;
        }
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            stepper(op - 14);
            break;
        case 22:
        case 23:
        case 24:
        case 25: {
            const bool vert = op >= 24;
            const bool upper = op % 2 == 1;
            const TAxis s = axisOf(m_d, vert), o = axisOf(m_d, !vert);
            const double dv = fuzzDouble(m_in, s);
            if (vert)
                upper ? m_d.IncrementYmax(dv) : m_d.IncrementYmin(dv);
            else
                upper ? m_d.IncrementXmax(dv) : m_d.IncrementXmin(dv);
            finish(std::string(upper ? "IncrementMax " : "IncrementMin ") + show(dv), vert, s, o,
                   upper ? expectRange(s, s.lo, s.hi + dv) : expectRange(s, s.lo + dv, s.hi));
            break;
        }
        case 26:
        case 27: {
            const TPair fit = dataRange(vertical);
            vertical ? m_d.AutoRangeY() : m_d.AutoRangeX();
            finish("AutoRange " + show(fit.lo) + " " + show(fit.hi), vertical, before, other,
                   expectRange(before, fit.lo, fit.hi));
            break;
        }
        case 28: {
            const bool on = m_in.flag();
            m_d.EnableLine(on);
            FUZZ_CHECK(m_d.GetLineEnabled() == on, "EnableLine");
            finish(on ? "EnableLine on" : "EnableLine off", vertical, before, other,
                   {before.lo, before.hi});
            break;
        }
        default: {
            const int w = fuzzSize(m_in, 1600), h = fuzzSize(m_in, 1200);
            m_d.resize(w, h);
            finish("resize " + std::to_string(w) + "x" + std::to_string(h), vertical, before,
                   other,
                   {before.lo, before.hi});
            break;
        }
        }
    }

    // IncreaseXmin, ReduceXmin, IncreaseXmax, ReduceXmax, then the same for Y.
    void stepper(int which)
    {
        const bool vert = which >= 4;
        const bool upper = (which / 2) % 2 == 1;
        const bool increase = which % 2 == 0;
        const TAxis s = axisOf(m_d, vert), o = axisOf(m_d, !vert);
        const double step = expectStep(s.hi - s.lo, s.precision);
        const double dv = increase ? step : -step;
        switch (which) {
        case 0: m_d.IncreaseXmin(); break;
        case 1: m_d.ReduceXmin(); break;
        case 2: m_d.IncreaseXmax(); break;
        case 3: m_d.ReduceXmax(); break;
        case 4: m_d.IncreaseYmin(); break;
        case 5: m_d.ReduceYmin(); break;
        case 6: m_d.IncreaseYmax(); break;
        default: m_d.ReduceYmax(); break;
        }
        finish("stepper " + std::to_string(which) + " by " + show(dv), vert, s, o,
               upper ? expectRange(s, s.lo, s.hi + dv) : expectRange(s, s.lo + dv, s.hi));
    }

    // The fit: the base series and every series but the last of a longer list.
    TPair dataRange(bool vertical)
    {
        const TKeeper *k = m_d.GetKeeper(0);
        TPair r{vertical ? k->GetYmin() : k->GetXmin(), vertical ? k->GetYmax() : k->GetXmax()};
        for (; k->GetNext(); k = k->GetNext()) {
            const double lo = vertical ? k->GetYmin() : k->GetXmin();
            const double hi = vertical ? k->GetYmax() : k->GetXmax();
            if (lo < r.lo)
                r.lo = lo;
            if (hi > r.hi)
                r.hi = hi;
        }
        return r;
    }

    void finishLimits(const std::string &what, bool vertical, const TAxis &before,
                      const TAxis &other, double a, double b)
    {
        const TPair limits = expectLimits(before, a, b);
        const TAxis after = axisOf(m_d, vertical);
        FUZZ_CHECK((TPair{after.limLo, after.limHi} == limits),
                   what + ": limits " + showAxis(after) + ", expected " + show(limits.lo) + " .. "
                       + show(limits.hi) + " from " + showAxis(before));
        finish(what, vertical, before, other, expectPulled(before, limits));
    }

    // Checks the call's own axis against the expected range, the other axis untouched, then
    // redraws and checks the whole plot.
    void finish(const std::string &what, bool vertical, const TAxis &before, const TAxis &other,
                TPair expected)
    {
        const TAxis after = axisOf(m_d, vertical);
        const std::string where = std::string(vertical ? " (y)" : " (x)");
        FUZZ_CHECK((TPair{after.lo, after.hi} == expected),
                   what + where + ": " + showAxis(after) + ", expected " + show(expected.lo)
                       + " .. " + show(expected.hi) + " from " + showAxis(before));
        if (TPair{after.lo, after.hi} != TPair{before.lo, before.hi}) {
            FUZZ_CHECK(after.precision >= PrecisionForSpanOf(after),
                       what + where + ": precision " + showAxis(after));
        }
        const TAxis otherAfter = axisOf(m_d, !vertical);
        FUZZ_CHECK(otherAfter.lo == other.lo && otherAfter.hi == other.hi
                       && otherAfter.limLo == other.limLo && otherAfter.limHi == other.limHi,
                   what + where + ": the other axis moved from " + showAxis(other) + " to "
                       + showAxis(otherAfter));
        FUZZ_CHECK(m_recorder.messages.isEmpty(),
                   what + ": message " + m_recorder.messages.join(QLatin1Char('|')).toStdString());
        redraw(what);
    }

    static int PrecisionForSpanOf(const TAxis &a) { return PrecisionForSpan(a.hi - a.lo); }

    void redraw(const std::string &what)
    {
        trace(what);
        const long long count = m_d.GetRedrawCount();
        const auto start = std::chrono::steady_clock::now();
        m_d.ShowDiagram();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        FUZZ_CHECK(seconds < RedrawSecondsLimit,
                   what + ": a redraw took " + std::to_string(seconds) + " s");
        FUZZ_CHECK(m_d.GetRedrawCount() == count + 1, what + ": redraw count");
        checkDrawable(what);
    }

    void checkAxis(const std::string &what, const TAxis &a, const char *name)
    {
        const std::string note = what + ": " + name + " " + showAxis(a);
        FUZZ_CHECK(std::isfinite(a.lo) && std::isfinite(a.hi), note);
        FUZZ_CHECK(a.lo < a.hi && a.hi - a.lo >= MinSpan, note);
        FUZZ_CHECK(std::isfinite(a.limLo) && std::isfinite(a.limHi), note);
        FUZZ_CHECK(-Bound <= a.limLo && a.limLo < a.limHi && a.limHi <= Bound, note);
        FUZZ_CHECK(a.limLo <= a.lo && a.hi <= a.limHi, note);
        FUZZ_CHECK(a.precision >= 0 && a.precision <= 8, note);
    }

    void checkGrid(const std::string &what, const TAxisPlan &p, bool labels, const char *name)
    {
        const std::string note = what + ": " + name + " grid of " + std::to_string(p.ticks.size())
                                 + " ticks, step " + show(p.step);
        FUZZ_CHECK(!p.ticks.empty() && p.ticks.size() <= std::size_t(MaxGridValues), note);
        FUZZ_CHECK(p.minorTicks.size() <= std::size_t(MaxGridValues), note);
        FUZZ_CHECK(p.solid.size() == p.ticks.size(), note);
        FUZZ_CHECK(p.labels.size() == (labels ? p.ticks.size() : 0), note);
        FUZZ_CHECK(std::isfinite(p.step) && p.step > 0.0, note);
        for (const double t : p.ticks)
            FUZZ_CHECK(std::isfinite(t), note + ", tick " + show(t));
    }

    void checkDrawable(const std::string &what)
    {
        checkAxis(what, x(), "x");
        checkAxis(what, y(), "y");
        // A control with an empty side has an empty picture (QImage knows no 128 x 0).
        const QSize expected = m_d.size().isEmpty() ? QSize(0, 0) : m_d.size();
        FUZZ_CHECK(m_d.GetPicture().size() == expected,
                   what + ": picture " + std::to_string(m_d.GetPicture().width()) + "x"
                       + std::to_string(m_d.GetPicture().height()) + ", control "
                       + std::to_string(m_d.width()) + "x" + std::to_string(m_d.height()));
        const TDiagramPlan &plan = m_d.GetLastPlan();
        const bool labels = plan.layout.labelsShown != 0;
        checkGrid(what, plan.x, labels, "x");
        checkGrid(what, plan.y, labels, "y");
        FUZZ_CHECK(m_d.Get_x0_out() == plan.layout.x0_out && m_d.Get_w_out() == plan.layout.w_out
                       && m_d.Get_y0_out() == plan.layout.y0_out
                       && m_d.Get_h_out() == plan.layout.h_out,
                   what + ": layout");
        // Xmin falls on the data area's left column and Ymax on its top row.
        FUZZ_CHECK(m_d.MathToPhisX(m_d.GetXmin()) == m_d.Get_x0_out(), what + ": mapping x");
        FUZZ_CHECK(m_d.MathToPhisY(m_d.GetYmax()) == m_d.Get_y0_out(), what + ": mapping y");
        FUZZ_CHECK(m_recorder.messages.isEmpty(),
                   what + ": message " + m_recorder.messages.join(QLatin1Char('|')).toStdString());
    }

    TFuzzInput &m_in;
    TMessageRecorder m_recorder;
    // Sample arrays the series refer to; they outlive the plot, declared before it.
    std::vector<std::vector<double>> m_samples;
    TDiagram m_d;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    (void)argc;
    (void)argv;
    g_includeKnown = !qEnvironmentVariableIsEmpty("SIGNALBENCH_FUZZ_KNOWN");
    g_trace = !qEnvironmentVariableIsEmpty("SIGNALBENCH_FUZZ_TRACE");
    StartFuzzApplication("fuzz_diagram_ranges");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TFuzzInput in(data, size);
    TSession session(in);
    session.run();
    return 0;
}
