// The "Что это?" texts of the dialogs' controls (Shift+F1): one line each on what the control
// does and its limits, in one table keyed by the dialog and the control's object name, and
// applied to the windows with setWhatsThis.
#pragma once

#include <QList>
#include <QString>

class QWidget;

struct TWhatsThisText
{
    QString Dialog; // the dialog's key (DialogKey)
    QString Control; // the control's object name
    QString Text;
};

const QList<TWhatsThisText> &WhatsThisTexts();

// The key of a window in the table: its object name, except the two indicator dialogs, which
// share one and are told apart as FormIndRMS and FormIndIPV.
QString DialogKey(const QWidget *window);

// Sets the texts of window's controls; the number of controls that got one.
int ApplyWhatsThis(QWidget *window);
