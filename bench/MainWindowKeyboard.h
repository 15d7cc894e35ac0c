// The main window's keyboard: the shortcuts of the bench's commands (shown in the menus and
// named in the tool tips), zooming in and out through the fixed zooms, and the mnemonics.
#pragma once

class QAction;
class TForm1;

void InstallMainWindowKeyboard(TForm1 &form);

// The fixed zoom after the ratio in force, toward larger (step +1) or smaller (step -1)
// pictures; nothing beyond 400 % and 25 %.
void StepZoom(TForm1 &form, int step);
