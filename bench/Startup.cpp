/*
 * Creates the main window into Forms().Form1 and later deletes it, leaving nullptr.
 */
#include "Startup.h"

#include "Forms.h"
#include "Unit1.h"

void CreateApplicationWindows()
{
    TForms &forms = Forms();
    forms.Form1 = new TForm1;
}

void DestroyApplicationWindows()
{
    TForms &forms = Forms();
    delete forms.Form1;
    forms.Form1 = nullptr;
}
