// What the main window does as a desktop program: the shortcuts of the bench's commands (shown
// in the menus and named in the tool tips), zooming in and out through the fixed zooms, the
// mnemonics, its design size when un-maximized, and dialogs minimized and restored with it.
#pragma once

class TForm1;

// Design size of the main window, restored when it leaves the maximized state.
constexpr int MainWindowDesignWidth = 1004;
constexpr int MainWindowDesignHeight = 579;

void InstallDesktopConventions(TForm1 &form);

// The fixed zoom after the ratio in force, toward larger (step +1) or smaller (step -1)
// pictures; nothing beyond 400 % and 25 %.
void StepZoom(TForm1 &form, int step);
