// A lab setup and the bench's dialogs: applying a setup through the dialogs' own controls (so
// every field, description, hint and enabled state is what setting it by hand gives), and the
// setup the dialogs hold now.
#pragma once

#include "Setup.h"

class TForm1;

// Sets every control of every dialog from a valid setup, closes each dialog's edit as its
// "Готово" would (descriptions, hints, the bench's N and T), then marks the readings stale.
// The generator dialogs must exist (after the first paint).
void ApplySetupToDialogs(TForm1 &form, const TSetup &setup);

// The values of every dialog and the seed in force; no title, task or results.
TSetup SetupFromDialogs(const TForm1 &form);
