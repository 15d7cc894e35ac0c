/*
 * Creates the windows into the shared Forms() record and deletes them from it in reverse order.
 */
#include "Startup.h"

#include "DesktopConventions.h"
#include "DiagramIncreaseUnit.h"
#include "Features.h"
#include "Forms.h"
#include "Unit1.h"
#include "UnitAmplifier.h"
#include "UnitGist.h"
#include "UnitIPV.h"
#include "UnitTurn.h"

// The dialogs belong to the main window, so the window manager keeps them above it.
void CreateApplicationWindows()
{
    TForms &forms = Forms();
    forms.Form1 = new TForm1;
    // The conventions assign keys by command name and add mnemonics to the form, so they come
    // after the features have registered their commands.
    InstallFeatures(forms.Form1->Commands());
    InstallDesktopConventions(*forms.Form1);
    forms.FormAmplifier = new TFormAmplifier(forms.Form1);
    forms.DiagramIncrease = new TDiagramIncrease(forms.Form1);
    forms.FormTurn = new TFormTurn(forms.Form1);
    forms.FormIPV = new TFormIPV(forms.Form1);
    forms.FormGist = new TFormGist(forms.Form1);
}

void DestroyApplicationWindows()
{
    // The dialogs are children of Form1, so they go first: deleting Form1 earlier would destroy
    // them and leave dangling pointers to delete here.
    TForms &forms = Forms();
    delete forms.FormGist;
    forms.FormGist = nullptr;
    delete forms.FormIPV;
    forms.FormIPV = nullptr;
    delete forms.FormTurn;
    forms.FormTurn = nullptr;
    delete forms.DiagramIncrease;
    forms.DiagramIncrease = nullptr;
    delete forms.FormAmplifier;
    forms.FormAmplifier = nullptr;
    delete forms.Form1;
    forms.Form1 = nullptr;
}
