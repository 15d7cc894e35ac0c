// An opt-in trace of where the time of a command goes: with SIGNALBENCH_TRACE set in the
// environment, spans and events are written to the standard error stream, one line each, with
// their start in milliseconds since the program started. Without it nothing is written.
#pragma once

#include <chrono>
#include <string>

bool TraceEnabled();
// Milliseconds since the first use of the trace clock.
double TraceNow();
// "sbtrace <start> <duration> <what> <detail>", times in milliseconds with three decimals.
std::string TraceLine(double startMs, double durationMs, const std::string &what,
                      const std::string &detail);
// An instant: a span of no duration.
void TraceEvent(const std::string &what, const std::string &detail = {});

// A span from construction to destruction; the detail is written with it.
class TTraceTimer
{
public:
    explicit TTraceTimer(const char *what, std::string detail = {});
    TTraceTimer(const char *what, int width, int height);
    ~TTraceTimer();
    TTraceTimer(const TTraceTimer &) = delete;
    TTraceTimer &operator=(const TTraceTimer &) = delete;

private:
    const char *m_what;
    std::string m_detail;
    double m_start = 0.0;
    bool m_on = false;
};
