// The setup reader on arbitrary bytes: it gives exactly one of a setup or a fault; a setup it
// accepts is within every limit and list of the dialogs, keeps no results and no control
// character in its texts but tab and line feed; and saved with the largest results a run can
// add, it fits the file cap and reads back as the same setup, and saves again to the same bytes.
#include "FuzzInput.h"

#include "SetupFile.h"

#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

std::string faultOf(const TSetupFileResult &result)
{
    return result.Fault.toStdString();
}

bool textIsClean(const std::string &text)
{
    for (const QChar c : QString::fromStdString(text)) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n') || (u >= 0x7F && u <= 0x9F))
            return false;
    }
    return true;
}

bool noMinusZero(const TSetup &setup)
{
    for (const TGeneratorSetup &g : setup.Generators) {
        for (const double v : {g.Amplitude, g.Frequency, g.InitialPhase, g.Sigma}) {
            if (v == 0.0 && std::signbit(v))
                return false;
        }
    }
    for (const double v : {setup.Gain, setup.Level, setup.Interval, setup.Histogram.Width}) {
        if (v == 0.0 && std::signbit(v))
            return false;
    }
    return true;
}

// The largest results a save adds: numbers of 17 digits, readings of a huge value.
TSetupResults largestResults()
{
    return {-1.2345678901234567e-300,  std::string(24, '8') + ",88888",
            -1.2345678901234567e-300,  std::string(24, '8') + ",88888",
            std::uint64_t(4294967295), std::uint64_t(9007199254740992)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TSetupFileResult result = ParseSetupJson(bytes);
    FUZZ_CHECK(result.Setup.has_value() == result.Fault.isEmpty(), faultOf(result));
    if (!result.Setup)
        return 0;
    const TSetup &setup = *result.Setup;
    const std::optional<std::string> fault = FindSetupFault(setup);
    FUZZ_CHECK(!fault, fault.value_or(std::string()));
    FUZZ_CHECK(!setup.Results, "results are not read");
    FUZZ_CHECK(textIsClean(setup.Title) && textIsClean(setup.Task), "a control character");
    FUZZ_CHECK(noMinusZero(setup), "a field holds -0");

    TSetup handedIn = setup;
    handedIn.Results = largestResults();
    const QByteArray saved = SetupJson(handedIn);
    FUZZ_CHECK(saved.size() <= MaxSetupFileSize, std::to_string(saved.size()) + " bytes saved");
    const TSetupFileResult again = ParseSetupJson(saved);
    FUZZ_CHECK(again.Setup, "the saved setup is refused: " + faultOf(again));
    FUZZ_CHECK(*again.Setup == setup, "the saved setup reads back otherwise");
    FUZZ_CHECK(SetupJson(*again.Setup) == SetupJson(setup), "a second save differs");
    return 0;
}
