/*
 * Holds two number fields, a level and the width of an interval, for the probability density
 * meter. Level() and Interval() read the fields at the moment of the call, so the dialog stores no
 * values of its own. Leaving a field or pressing Enter in it only calls GetModify on it, and the
 * button closes the dialog.
 */
#include "UnitIPV.h"

#include "EditFloatUnit.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

// Both fields can share one position because each sits in its own group box and the coordinates
// are relative to that parent. The text is read as UTF-8 and uses a decimal comma, while the value
// is passed separately as a double; the two should describe the same number.
TEditFloat *makeField(QWidget *parent, const char *name, const char *text, double min, double max,
                      double value)
{
    auto *field = Place(new TEditFloat(parent), name, 16, 24, 169, 21);
    field->setText(QString::fromUtf8(text));
    field->setMaxLength(10);
    field->SetCorrMsg(true);
    field->SetMax(max);
    field->SetMin(min);
    field->SetVal(value);
    return field;
}

} // namespace

TFormIPV::TFormIPV(QWidget *parent)
    : TBenchDialog(parent, 217, 194, bdNoIcons)
{
    setObjectName(QStringLiteral("FormIPV"));
    setWindowTitle(QStringLiteral("Измеритель плотности вероятности"));

    GroupBox1
        = Place(new QGroupBox(QStringLiteral(" Уровень, мВ "), this), "GroupBox1", 8, 8, 201, 65);
    EditFloatL = makeField(GroupBox1, "EditFloatL", "0", -100000.0, 100000.0, 0.0);
    GroupBox2
        = Place(new QGroupBox(QStringLiteral(" Интервал, мВ "), this), "GroupBox2", 8, 80, 201, 65);
    // The lower limit is above zero, unlike that of the level, because a window of zero width
    // would leave nothing to estimate a density from.
    EditFloatI = makeField(GroupBox2, "EditFloatI", "0,1", 0.001, 10000.0, 0.1);

    Button1 = Place(new QPushButton(QStringLiteral("Готово"), this), "Button1", 72, 160, 75, 25);
    Button1->setAutoDefault(false);
    SetDefaultButton(Button1);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    WatchField(
        EditFloatL, [this] { EditFloatLExit(); }, [this](int key) { EditFloatLKeyDown(key); });
    WatchField(
        EditFloatI, [this] { EditFloatIExit(); }, [this](int key) { EditFloatIKeyDown(key); });
}

double TFormIPV::Level() const
{
    return EditFloatL->GetVal();
}

double TFormIPV::Interval() const
{
    return EditFloatI->GetVal();
}

// The meter reports no change: whatever the fields hold, the reading is renewed on closing.
void TFormIPV::EditFloatLExit()
{
    EditFloatL->GetModify();
}

void TFormIPV::EditFloatIExit()
{
    EditFloatI->GetModify();
}

// Enter is treated like leaving the field; other keys are ignored here.
void TFormIPV::EditFloatLKeyDown(int key)
{
    if (key == KeyEnter)
        EditFloatLExit();
}

void TFormIPV::EditFloatIKeyDown(int key)
{
    if (key == KeyEnter)
        EditFloatIExit();
}

void TFormIPV::Button1Click()
{
    accept();
}
