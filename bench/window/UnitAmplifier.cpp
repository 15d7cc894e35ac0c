/*
 * Builds a dialog with one number field for the gain and records whether that field was edited.
 * Leaving the field or pressing Enter in it leads to EditFloat1Exit, which raises Modified, and
 * FormShow lowers the flag for the next showing. Gain() reads the field itself, so there is no
 * second copy to keep in step.
 */
#include "UnitAmplifier.h"

#include "EditFloatUnit.h"

#include <QGroupBox>
#include <QPushButton>

TFormAmplifier::TFormAmplifier(QWidget *parent)
    : TBenchDialog(parent, 187, 116, bdNoIcons)
{
    setObjectName(QStringLiteral("FormAmplifier"));
    setWindowTitle(QStringLiteral("Усилитель"));

    GroupBox1 = Place(new QGroupBox(QStringLiteral(" Коэффициент усиления "), this), "GroupBox1", 8,
                      8, 169, 57);
    EditFloat1 = Place(new TEditFloat(GroupBox1), "EditFloat1", 16, 16, 137, 21);
    EditFloat1->setText(QStringLiteral("1"));
    EditFloat1->setMaxLength(6);
    EditFloat1->SetCorrMsg(true);
    EditFloat1->SetMax(10.0);
    EditFloat1->SetMin(0.0);
    EditFloat1->SetVal(1.0);

    Button1 = Place(new QPushButton(QStringLiteral("Готово"), this), "Button1", 56, 80, 75, 25);
    Button1->setAutoDefault(false);
    SetDefaultButton(Button1);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    WatchField(
        EditFloat1, [this] { EditFloat1Exit(); }, [this](int key) { EditFloat1KeyDown(key); });
}

double TFormAmplifier::Gain() const
{
    return EditFloat1->GetVal();
}

void TFormAmplifier::FormShow()
{
    Modified = false;
}

void TFormAmplifier::EditFloat1Exit()
{
    // GetModify is asked on each exit, even when Modified is already up; a later exit without a
    // change cannot lower the flag.
    const bool changed = EditFloat1->GetModify();
    if (!Modified)
        Modified = changed;
}

void TFormAmplifier::EditFloat1KeyDown(int key)
{
    if (key == KeyEnter)
        EditFloat1Exit();
}

void TFormAmplifier::Button1Click()
{
    accept();
}
