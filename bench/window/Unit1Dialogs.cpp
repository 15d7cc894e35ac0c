// The main window's commands that open the generator, instrument and settings dialogs, and
// what their closing does to the hints, the readings and the state of the results; the hot spot
// of the oscilloscope and the histogram's tool button, which run the commands of their items.
#include "Unit1.h"

#include "CommandRegistry.h"
#include "EditFloatUnit.h"
#include "Forms.h"
#include "ImageControl.h"
#include "ScreenCursor.h"
#include "UnitAmplifier.h"
#include "UnitGenerator.h"
#include "UnitIPV.h"
#include "UnitInd.h"
#include "UnitTurn.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

QString amplifierHint(const TFormAmplifier &dialog)
{
    return dialog.windowTitle() + QStringLiteral(": коэффициент усиления ")
        + dialog.EditFloat1->text();
}

QString ipvHint(const TFormIPV &dialog)
{
    return dialog.windowTitle() + QStringLiteral(": уровень ") + dialog.EditFloatL->text()
        + QStringLiteral("мВ; интервал ") + dialog.EditFloatI->text() + QStringLiteral("мВ");
}

} // namespace

void TForm1::connectDialogCommands()
{
    for (int number = 2; number <= 11; ++number) {
        const auto open = [this, number] { GeneratorImageClick(number); };
        connect(Image(number), &TImage::clicked, this, open);
        connect(GeneratorItems[number - 2], &QAction::triggered, this, open);
    }
    connect(Image(12), &TImage::clicked, this, &TForm1::Image12Click);
    connect(N9, &QAction::triggered, this, &TForm1::Image12Click);
    connect(Image(13), &TImage::clicked, this, &TForm1::Image13Click);
    connect(N10, &QAction::triggered, this, &TForm1::Image13Click);
    connect(Image(15), &TImage::clicked, this, &TForm1::Image15Click);
    connect(N27, &QAction::triggered, this, &TForm1::Image15Click);
    connect(Image(16), &TImage::clicked, this, &TForm1::Image16Click);
    connect(N28, &QAction::triggered, this, &TForm1::Image16Click);
    connect(N24, &QAction::triggered, this, &TForm1::N24Click);
    connect(Image(14), &TImage::clicked, this, &TForm1::Image14Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TForm1::SpeedButton5Click);
}

// The commands of the items, run directly as a click on the picture or the button runs them.
void TForm1::Image14Click()
{
    m_commands->Run(QStringLiteral("MenuOscilloscope"));
}

void TForm1::SpeedButton5Click()
{
    m_commands->Run(QStringLiteral("MenuHistogram"));
}

// What closing the dialogs shows, for dialogs set from outside.
void TForm1::refreshHints()
{
    for (int i = 0; i < 10; ++i)
        if (const TFormGenerator *dialog = FormGenerators[i])
            SetHint(i + 2, dialog->Description);
    if (const TFormAmplifier *amplifier = Forms().FormAmplifier)
        SetHint(12, amplifierHint(*amplifier));
    if (const TFormIPV *ipv = Forms().FormIPV)
        SetHint(13, ipvHint(*ipv));
}

void TForm1::GeneratorImageClick(int imageNumber)
{
    const int index = imageNumber - 2;
    TFormGenerator *dialog = index >= 0 && index < 10 ? FormGenerators[index] : nullptr;
    if (!dialog)
        return;
    dialog->exec();
    SetHint(imageNumber, dialog->Description);
    if (dialog->Modified)
        MarkResultsStale();
}

void TForm1::Image12Click()
{
    TFormAmplifier *dialog = Forms().FormAmplifier;
    if (!dialog)
        return;
    dialog->exec();
    SetHint(12, amplifierHint(*dialog));
    if (dialog->Modified)
        MarkResultsStale();
}

// A new level or window never makes the results stale: the ИПВ reading is renewed at once on
// the realization in hand, unless a run is due anyway.
void TForm1::Image13Click()
{
    TFormIPV *dialog = Forms().FormIPV;
    if (!dialog)
        return;
    dialog->exec();
    TCursorGuard cursor;
    SetHint(13, ipvHint(*dialog));
    if (IsStale()) {
        RunBench();
        return;
    }
    m_controller->RenewIpvReading();
}

void TForm1::Image15Click()
{
    if (!FormIndIPV)
        return;
    FormIndIPV->Edit1->setText(Label2->text() + QStringLiteral("     1/мВ"));
    FormIndIPV->exec();
    m_controller->ReformatIpvReading();
}

// An empty reading means stale results: the new decimals then wait for the next run.
void TForm1::Image16Click()
{
    if (!FormIndRMS)
        return;
    FormIndRMS->Edit1->setText(Label1->text() + QStringLiteral("     мВ"));
    FormIndRMS->exec();
    m_controller->ReformatRmsReading();
}

void TForm1::N24Click()
{
    TFormTurn *dialog = Forms().FormTurn;
    if (!dialog)
        return;
    dialog->exec();
    if (!dialog->Modified)
        return;
    Bench().RealizationLength = dialog->N;
    Bench().SetSamplingPeriod(dialog->T);
    MarkResultsStale();
}
