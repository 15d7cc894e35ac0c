/*
 * Asks for the settings of a series: how many runs, which sample counts and where the engines
 * start. The constructor sets limits and first values, and leaving a number field or pressing
 * Enter in it commits the text and rounds it to a whole number. The getters read the controls
 * directly, so the caller asks them after the dialog has closed. Whether to go on is told by
 * Accepted, cleared by FormShow and set by "Пуск".
 */
#include "UnitSeries.h"

#include "EditFloatUnit.h"
#include "Series.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

namespace {

// The field holds whole numbers only: a fraction typed in is rounded on the commit. A
// correction names the limit and the number set.
void keepWhole(TEditFloat *field)
{
    // The commit comes first: it turns the typed text into the value that is rounded next. For
    // example, 2.5 becomes 3, as std::round takes halves away from zero.
    CommitFieldWithMessage(field, QString());
    const double whole = std::round(field->GetVal());
    if (whole != field->GetVal())
        field->SetVal(whole);
}

} // namespace

TFormSeries::TFormSeries(QWidget *parent)
    : TBenchDialog(parent, 233, 265, bdCloseBox)
{
    setObjectName(QStringLiteral("FormSeries"));
    setWindowTitle(QStringLiteral("Серия опытов"));

    GroupBox1
        = Place(new QGroupBox(QStringLiteral(" Число опытов "), this), "GroupBox1", 8, 8, 217, 49);
    EditFloatM = Place(new TEditFloat(GroupBox1), "EditFloatM", 16, 18, 185, 21);
    EditFloatM->setText(QStringLiteral("100"));
    EditFloatM->setMaxLength(6);
    EditFloatM->SetCorrMsg(false);
    EditFloatM->SetMax(SeriesMaxRuns);
    EditFloatM->SetMin(SeriesMinRuns);
    EditFloatM->SetVal(100.0);

    GroupBox2 = Place(new QGroupBox(QStringLiteral(" Длина реализации "), this), "GroupBox2", 8, 64,
                      217, 65);
    RadioButtonCurrentN = Place(new QRadioButton(QStringLiteral("текущее N"), GroupBox2),
                                "RadioButtonCurrentN", 8, 18, 201, 17);
    RadioButtonCurrentN->setChecked(true);
    RadioButtonAllN = Place(new QRadioButton(QStringLiteral("все N: 10000 … 100000"), GroupBox2),
                            "RadioButtonAllN", 8, 40, 201, 17);

    GroupBox3 = Place(new QGroupBox(QStringLiteral(" Начальное значение "), this), "GroupBox3", 8,
                      136, 217, 89);
    RadioButtonClock = Place(new QRadioButton(QStringLiteral("от часов"), GroupBox3),
                             "RadioButtonClock", 8, 18, 201, 17);
    RadioButtonClock->setChecked(true);
    RadioButtonNumber = Place(new QRadioButton(QStringLiteral("число"), GroupBox3),
                              "RadioButtonNumber", 8, 40, 201, 17);
    EditFloatStart = Place(new TEditFloat(GroupBox3), "EditFloatStart", 24, 60, 177, 21);
    EditFloatStart->setText(QStringLiteral("0"));
    // Fifteen characters are exactly the digits of MaxStart.
    EditFloatStart->setMaxLength(15);
    EditFloatStart->SetCorrMsg(false);
    // MaxStart lies below 2^53, so a double holds each whole number in the range without loss.
    EditFloatStart->SetMax(MaxStart);
    EditFloatStart->SetMin(0.0);
    // The general form keeps all fifteen digits; "%g" would show six.
    EditFloatStart->SetGFormat(false);
    EditFloatStart->SetVal(0.0);
    // Matches the "от часов" choice made above; the toggled signal is not connected yet, so
    // StartKindClick has not run.
    SetFieldOn(EditFloatStart, false);

    Button1 = Place(new QPushButton(QStringLiteral("Пуск"), this), "Button1", 24, 232, 85, 25);
    // Lets Enter in a field commit the number without also pressing a button.
    Button1->setAutoDefault(false);
    Button2 = Place(new QPushButton(QStringLiteral("Отмена"), this), "Button2", 124, 232, 85, 25);
    Button2->setAutoDefault(false);
    RestoreOnCancel();

    // One connection is enough: the two buttons exclude each other inside GroupBox3, so any switch
    // between them toggles this one.
    connect(RadioButtonClock, &QRadioButton::toggled, this, [this] { StartKindClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    WatchField(
        EditFloatM, [this] { EditFloatMExit(); },
        [this](int key) {
            if (key == KeyEnter)
                EditFloatMExit();
        });
    WatchField(
        EditFloatStart, [this] { EditFloatStartExit(); },
        [this](int key) {
            if (key == KeyEnter)
                EditFloatStartExit();
        });
}

// Rounds rather than truncates, so a value a hair below a whole number does not lose a run.
int TFormSeries::Runs() const
{
    return static_cast<int>(std::lround(EditFloatM->GetVal()));
}

bool TFormSeries::AllLengths() const
{
    return RadioButtonAllN->isChecked();
}

bool TFormSeries::StartFromClock() const
{
    return RadioButtonClock->isChecked();
}

// The field's limits, 0 and MaxStart, keep the value within long long and make the cast to
// unsigned harmless.
std::uint64_t TFormSeries::StartValue() const
{
    return static_cast<std::uint64_t>(std::llround(EditFloatStart->GetVal()));
}

// A larger value is cut to MaxStart, so a seed of 10^18 becomes 999999999999999. The number is
// stored even when the clock is chosen.
void TFormSeries::SetStart(bool fromClock, std::uint64_t value)
{
    EditFloatStart->SetVal(std::min(static_cast<double>(value), MaxStart));
    if (fromClock)
        RadioButtonClock->setChecked(true);
    else
        RadioButtonNumber->setChecked(true);
    // Called outright because setChecked emits no signal when the button was already checked.
    StartKindClick();
}

// The same dialog is shown again for each series, so the "Пуск" of an earlier showing must not
// count for this one.
void TFormSeries::FormShow()
{
    Accepted = false;
}

// The number can be edited only while "число" is chosen; its value is kept when the clock is
// chosen instead.
void TFormSeries::StartKindClick()
{
    SetFieldOn(EditFloatStart, RadioButtonNumber->isChecked());
}

void TFormSeries::EditFloatMExit()
{
    keepWhole(EditFloatM);
}

// Rounding cannot leave the range here, since both limits are whole numbers.
void TFormSeries::EditFloatStartExit()
{
    keepWhole(EditFloatStart);
}

// The flag is set before accept() ends the dialog, because RunSeriesCommand reads Accepted and not
// the result of exec().
void TFormSeries::Button1Click()
{
    Accepted = true;
    accept();
}

// Accepted stays false from FormShow, and the caller stops there.
void TFormSeries::Button2Click()
{
    reject();
}
