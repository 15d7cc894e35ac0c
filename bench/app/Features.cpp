/*
 * Walks a fixed table of named registration functions and hands each the same command registry, so
 * the order of the table is the order in which commands are registered.
 */
#include "Features.h"

#include "HelpCommands.h"
#include "OutputCommands.h"
#include "SecondOrderViews.h"
#include "SeriesCommand.h"
#include "SetupCommands.h"
#include "TeacherCommands.h"
#include "TheoryViews.h"
#include "Views.h"

namespace {

struct TFeature
{
    const char *Name;
    // A plain function pointer keeps the table constexpr; the entries written as lambdas must
    // capture nothing, or they would not convert to it.
    void (*Register)(TCommandRegistry &commands);
};

// A feature that names another's item as its place comes after it.
constexpr TFeature FeatureTable[] = {
    {"views", &RegisterViewCommands},
    {"secondorder", [](TCommandRegistry &c) { RegisterSecondOrderViews(c); }},
    {"setups", [](TCommandRegistry &c) { RegisterSetupCommands(c); }},
    {"output", &RegisterOutputCommands},
    {"theory", &RegisterTheoryViews},
    {"series", &RegisterSeriesCommands},
    {"help", [](TCommandRegistry &c) { RegisterHelpCommands(c); }},
    {"teacher", &RegisterTeacherCommands},
};

} // namespace

void InstallFeatures(TCommandRegistry &commands)
{
    for (const TFeature &feature : FeatureTable)
        feature.Register(commands);
}
