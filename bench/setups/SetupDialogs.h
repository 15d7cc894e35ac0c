// A lab setup and the bench's dialogs: applying a setup through the dialogs' own controls (so
// every field, description, hint and enabled state is what setting it by hand gives), and the
// setup the dialogs hold now.
#pragma once

#include "Setup.h"

class TBenchController;

// Sets every control of every dialog from a valid setup, closes each dialog's edit as its
// "Готово" would (descriptions, the bench's N and T; the window renews the hints), then marks
// the readings stale. The generator dialogs must exist (after the first paint).
void ApplySetupToDialogs(TBenchController &bench, const TSetup &setup);

// The values of every dialog and the seed in force; no title, task or results.
TSetup SetupFromDialogs(const TBenchController &bench);
