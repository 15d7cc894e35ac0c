// What the setup tests of the window share: the student's hand in the modal dialogs, and a
// snapshot of everything the dialogs, the schematic and the bench show, to compare whole.
#pragma once

#include "EditFloatUnit.h"
#include "Forms.h"
#include "Unit1.h"
#include "UnitAmplifier.h"
#include "UnitGenerator.h"
#include "UnitGist.h"
#include "UnitIPV.h"
#include "UnitInd.h"
#include "UnitTurn.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace setuptest {

// Runs the action once the next modal dialog is open, then presses its "Готово".
template<class TDialog> void WhenOpen(TDialog *dialog, std::function<void()> action)
{
    QTimer::singleShot(0, dialog, [dialog, action] {
        action();
        if (dialog->isVisible())
            dialog->Button1->click();
    });
}

// Types a number into a field as the student would, in the locale's notation, and presses
// Enter (which commits it through the dialog's handler).
inline void Type(TEditFloat *field, const QString &text, const std::function<void()> &enter)
{
    QString t = text;
    t.replace(QLatin1Char('.'), QLocale().decimalPoint());
    field->setText(t);
    enter();
}

inline QString colourOf(const QWidget *w)
{
    return w->palette().color(QPalette::Base).name();
}

// Every control of a dialog: its text, number, choice, check, enabled state and colour.
inline void snapDialog(const QString &name, const QWidget *dialog, QStringList &out)
{
    out << name + QStringLiteral(" caption ") + dialog->windowTitle();
    for (const QWidget *w : dialog->findChildren<QWidget *>()) {
        const QString id = name + QLatin1Char('.') + w->objectName() + QLatin1Char(' ');
        const QString on = w->isEnabled() ? QStringLiteral(" on ") : QStringLiteral(" off ");
        if (const auto *field = qobject_cast<const TEditFloat *>(w))
            out << id + field->text() + on + colourOf(w) + QLatin1Char(' ')
                    + QString::number(field->GetVal(), 'g', 17);
        else if (const auto *edit = qobject_cast<const QLineEdit *>(w)) {
            // An indicator's read-only reading is written afresh each time it opens.
            if (!edit->isReadOnly())
                out << id + edit->text() + on + colourOf(w);
        } else if (const auto *list = qobject_cast<const QComboBox *>(w))
            out << id + QString::number(list->currentIndex()) + on;
        else if (const auto *button = qobject_cast<const QAbstractButton *>(w))
            out << id + (button->isChecked() ? QStringLiteral("checked") : QStringLiteral("-"))
                    + on;
    }
}

// The dialogs, descriptions, hints, status, readings and the bench's parameters.
inline QStringList Snapshot(const TForm1 &form)
{
    QStringList out;
    for (int i = 0; i < 10; ++i) {
        const TFormGenerator *g = form.FormGenerators[i];
        snapDialog(QStringLiteral("G%1").arg(i + 1), g, out);
        out << QStringLiteral("G%1 description ").arg(i + 1) + g->Description;
        const TGenerator &p = form.Bench().Generators[i];
        out << QStringLiteral("bench G%1 %2 %3 %4 %5 %6 %7 %8")
                   .arg(i + 1)
                   .arg(int(p.Kind))
                   .arg(p.Amplitude, 0, 'g', 17)
                   .arg(p.Frequency, 0, 'g', 17)
                   .arg(p.InitialPhase, 0, 'g', 17)
                   .arg(int(p.RandomPhase))
                   .arg(p.Sigma, 0, 'g', 17)
                   .arg(p.SamplingPeriod, 0, 'g', 17);
    }
    const TForms &forms = Forms();
    snapDialog(QStringLiteral("amplifier"), forms.FormAmplifier, out);
    snapDialog(QStringLiteral("ipv"), forms.FormIPV, out);
    snapDialog(QStringLiteral("rms indicator"), form.FormIndRMS, out);
    snapDialog(QStringLiteral("ipv indicator"), form.FormIndIPV, out);
    snapDialog(QStringLiteral("gist"), forms.FormGist, out);
    snapDialog(QStringLiteral("turn"), forms.FormTurn, out);
    out << QStringLiteral("turn applied %1 %2 %3")
               .arg(forms.FormTurn->T, 0, 'g', 17)
               .arg(forms.FormTurn->N)
               .arg(forms.FormTurn->Seed ? QString::number(*forms.FormTurn->Seed)
                                         : QStringLiteral("clock"));
    for (int number = 2; number <= 16; ++number)
        out << QStringLiteral("hint %1 ").arg(number) + form.Hint(number);
    out << QStringLiteral("status ") + form.StatusText(1);
    out << QStringLiteral("readings ") + form.Label1->text() + QLatin1Char('|')
            + form.Label2->text();
    out << QStringLiteral("N %1").arg(form.Bench().RealizationLength);
    return out;
}

// Chooses a repeatable seed (or the clock, for a negative one) in the model settings.
inline void ChooseSeed(TForm1 &form, long long seed)
{
    TFormTurn *turn = Forms().FormTurn;
    WhenOpen(turn, [turn, seed] {
        if (seed < 0) {
            turn->RadioButtonClock->click();
        } else {
            turn->RadioButtonSeed->click();
            turn->EditSeed->setText(QString::number(seed));
            emit turn->EditSeed->textEdited(turn->EditSeed->text());
        }
    });
    form.N24Click();
}

} // namespace setuptest
