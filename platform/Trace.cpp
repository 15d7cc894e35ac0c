/*
 * Writes timing lines to stderr when tracing is on. TTraceTimer notes the clock at construction
 * and prints the span at destruction, TraceEvent prints at once, and both build their text with
 * TraceLine.
 */
#include "Trace.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace {

std::chrono::steady_clock::time_point traceOrigin()
{
    static const std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
    return origin;
}

} // namespace

bool TraceEnabled()
{
    // The environment is read once, at the first call, and the answer holds for the rest of the
    // run. Unset, empty and "0" mean off; any other value means on.
    static const bool enabled = [] {
        const char *value = std::getenv("SIGNALBENCH_TRACE");
        return value && *value && std::string(value) != "0";
    }();
    return enabled;
}

double TraceNow()
{
    const auto elapsed = std::chrono::steady_clock::now() - traceOrigin();
    return std::chrono::duration<double, std::milli>(elapsed).count();
}

std::string TraceLine(double startMs, double durationMs, const std::string &what,
                      const std::string &detail)
{
    // A decimal point whatever the locale.
    const auto ms = [](double v) {
        char buffer[48];
        const auto end
            = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 3);
        return std::string(buffer, end.ptr);
    };
    std::string line = "sbtrace " + ms(startMs) + " " + ms(durationMs) + " " + what;
    if (!detail.empty())
        line += " " + detail;
    return line;
}

void TraceEvent(const std::string &what, const std::string &detail)
{
    if (!TraceEnabled())
        return;
    // The newline is joined on first so that the whole line goes out in a single fputs.
    const std::string line = TraceLine(TraceNow(), 0.0, what, detail) + "\n";
    std::fputs(line.c_str(), stderr);
}

// The pointer what is kept, not its text, so it must outlive the timer, as a string literal does.
TTraceTimer::TTraceTimer(const char *what, std::string detail)
    : m_what(what)
    , m_detail(std::move(detail))
    , m_on(TraceEnabled())
{
    if (m_on)
        m_start = TraceNow();
}

TTraceTimer::TTraceTimer(const char *what, int width, int height)
    : TTraceTimer(
        what, TraceEnabled() ? std::to_string(width) + "x" + std::to_string(height) : std::string())
{
}

TTraceTimer::~TTraceTimer()
{
    if (!m_on)
        return;
    const double end = TraceNow();
    const std::string line = TraceLine(m_start, end - m_start, m_what, m_detail) + "\n";
    std::fputs(line.c_str(), stderr);
}
