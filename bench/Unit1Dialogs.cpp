// The main window's commands that open the generator, instrument and settings dialogs, and
// what their closing does to the hints, the readings and the state of the results.
#include "Unit1.h"

#include "EditFloatUnit.h"
#include "Forms.h"
#include "ImageControl.h"
#include "Reading.h"
#include "ScreenCursor.h"
#include "TheoryViews.h"
#include "UnitAmplifier.h"
#include "UnitGenerator.h"
#include "UnitIPV.h"
#include "UnitInd.h"
#include "UnitTurn.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString IpvIndicatorPrefix = QStringLiteral("Индикатор ИПВ: ");
const QString RmsIndicatorPrefix = QStringLiteral("Индикатор СКО: ");

QString readingText(int decimals, double value)
{
    return QString::fromStdString(FormatReading(decimals, value));
}

} // namespace

// Ties each picture of the schematic and its menu item to one handler, so both ways of opening a
// dialog have the same after-effects.
void TForm1::connectDialogCommands()
{
    // Pictures 2 to 11 are the ten generators, and the menu array starts at zero: picture 2 goes
    // with item 0, picture 11 with item 9. The number is captured by value because the loop
    // variable is gone when a click comes.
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
}

void TForm1::GeneratorImageClick(int imageNumber)
{
    const int index = imageNumber - 2;
    // A number outside 2 to 11, or a generator whose dialog has not been created, gives null and
    // the click does nothing.
    TFormGenerator *dialog = index >= 0 && index < 10 ? FormGenerators[index] : nullptr;
    if (!dialog)
        return;
    dialog->exec();
    // The hint is renewed after every closing, but the results become stale only if the dialog
    // reports a change.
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
    SetHint(12,
            dialog->windowTitle() + QStringLiteral(": коэффициент усиления ")
                + dialog->EditFloat1->text());
    // Modified is read after exec returns, when the dialog has closed and its answer is final.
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
    // Created after the dialog has closed, so the guard covers only the work that follows, a full
    // run included.
    TCursorGuard cursor;
    SetHint(13,
            dialog->windowTitle() + QStringLiteral(": уровень ") + dialog->EditFloatL->text()
                + QStringLiteral("мВ; интервал ") + dialog->EditFloatI->text()
                + QStringLiteral("мВ"));
    // Stale results leave no current realization to estimate from, so the whole bench runs instead
    // and the partial update below is skipped.
    if (IsStale()) {
        RunBench();
        return;
    }
    // The estimate must come before the label is set, since the text is made from the PdfAtLevel
    // it leaves in the bench.
    m_bench.EstimateAtLevel(Level(), Interval());
    setReading(Label2, readingText(IpvDecimals(), m_bench.PdfAtLevel));
    // Read after setReading, so the hint repeats the tool tip that goes with the new reading.
    SetHint(15, IpvIndicatorPrefix + Label2->toolTip());
}

void TForm1::Image15Click()
{
    // The theory is set before showIndicator, because the dialog opened there blocks until it is
    // closed.
    SetIpvIndicatorTheory(*this);
    showIndicator(FormIndIPV, Label2, QStringLiteral("     1/мВ"), m_bench.PdfAtLevel, 15,
                  IpvIndicatorPrefix);
}

void TForm1::Image16Click()
{
    SetRmsIndicatorTheory(*this);
    showIndicator(FormIndRMS, Label1, QStringLiteral("     мВ"), m_bench.RmsValue, 16,
                  RmsIndicatorPrefix);
}

// An empty label means stale readings: the new decimals then wait for the next run.
void TForm1::showIndicator(TFormInd *dialog, QLabel *label, const QString &unit, double value,
                           int imageNumber, const QString &hintPrefix)
{
    if (!dialog)
        return;
    // With an empty label only the unit appears in the field.
    dialog->Edit1->setText(label->text() + unit);
    dialog->exec();
    if (label->text().isEmpty())
        return;
    // Formatted again from the bench's number, not from the label's text, so more decimals bring
    // back real digits: 1.234 shown with one decimal regains the other two when three are chosen.
    setReading(label, readingText(dialog->Decimals(), value));
    SetHint(imageNumber, hintPrefix + label->toolTip());
}

void TForm1::N24Click()
{
    TFormTurn *dialog = Forms().FormTurn;
    if (!dialog)
        return;
    dialog->exec();
    // Closing without a change keeps the present results valid.
    if (!dialog->Modified)
        return;
    // N and T are copied into the bench here. The seed needs no copy, as TSetupCommands::BeforeRun
    // takes it from the dialog at each run.
    m_bench.RealizationLength = dialog->N;
    m_bench.SetSamplingPeriod(dialog->T);
    MarkResultsStale();
}
