/*
 * Collects the histogram settings: a bin width that is automatic or typed in, and a law to lay
 * over the bars. FormShow clears Accepted and only Button1Click sets it, so after closing the flag
 * tells a confirmed dialog from a cancelled one. GistSettings turns the controls into a
 * THistogramSettings but does not look at Accepted, which leaves that check to its caller.
 */
#include "UnitGist.h"

#include "EditFloatUnit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

TFormGist::TFormGist(QWidget *parent)
    : TBenchDialog(parent, 194, 200, bdCloseBox)
{
    setObjectName(QStringLiteral("FormGist"));
    setWindowTitle(QStringLiteral("Гистограмма"));

    GroupBox1
        = Place(new QGroupBox(QStringLiteral(" Интервал "), this), "GroupBox1", 8, 8, 177, 65);
    EditFloat1 = Place(new TEditFloat(GroupBox1), "EditFloat1", 16, 16, 145, 21);
    EditFloat1->setText(QStringLiteral("0,1"));
    EditFloat1->setMaxLength(10);
    EditFloat1->SetCorrMsg(true);
    EditFloat1->SetMax(100.0);
    EditFloat1->SetMin(0.01);
    EditFloat1->SetVal(0.1);
    // Has to agree with the check box ticked below: setChecked does not emit clicked, so
    // CheckBox1Click does not run to switch the field off.
    SetFieldOn(EditFloat1, false);
    CheckBox1
        = Place(new QCheckBox(QStringLiteral("Авто"), GroupBox1), "CheckBox1", 16, 40, 81, 17);
    CheckBox1->setChecked(true);

    GroupBox2
        = Place(new QGroupBox(QStringLiteral(" Наложить"), this), "GroupBox2", 8, 80, 177, 81);
    RadioButton3 = Place(new QRadioButton(QStringLiteral("Только гистограмма"), GroupBox2),
                         "RadioButton3", 8, 16, 137, 17);
    RadioButton3->setChecked(true);
    RadioButton1 = Place(new QRadioButton(QStringLiteral("Нормальный закон "), GroupBox2),
                         "RadioButton1", 8, 35, 129, 17);
    RadioButton2 = Place(new QRadioButton(QStringLiteral("Равномерный закон"), GroupBox2),
                         "RadioButton2", 8, 56, 129, 17);

    Button1 = Place(new QPushButton(QStringLiteral("Готово"), this), "Button1", 16, 168, 75, 25);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter in the width
    // field could then press one of them.
    Button1->setAutoDefault(false);
    Button2 = Place(new QPushButton(QStringLiteral("Отмена"), this), "Button2", 104, 168, 75, 25);
    Button2->setAutoDefault(false);
    RestoreOnCancel();

    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    WatchField(
        EditFloat1, [this] { EditFloat1Exit(); }, [this](int key) { EditFloat1KeyDown(key); });
}

void TFormGist::FormShow()
{
    Accepted = false;
}

void TFormGist::CheckBox1Click()
{
    // The typed width counts only without "Авто", so ticking the box disables the field but leaves
    // its value in place.
    SetFieldOn(EditFloat1, !CheckBox1->isChecked());
}

void TFormGist::EditFloat1Exit()
{
    // The answer is dropped because this dialog reports acceptance, not changes.
    EditFloat1->GetModify();
}

void TFormGist::EditFloat1KeyDown(int key)
{
    if (key == KeyEnter)
        EditFloat1Exit();
}

void TFormGist::Button1Click()
{
    // Set before accept() so that anything run by the closing already sees the flag.
    Accepted = true;
    accept();
}

void TFormGist::Button2Click()
{
    reject();
}

THistogramSettings GistSettings(const TFormGist &gist)
{
    THistogramSettings settings;
    // The width is filled in even when Auto is true, so a reader of the settings has to look at
    // Auto first.
    settings.Width = gist.EditFloat1->GetVal();
    settings.Auto = gist.CheckBox1->isChecked();
    // The radio buttons exclude one another as children of one group box. RadioButton3 needs no
    // test: if neither law is checked, the result is hlHistogramOnly.
    if (gist.RadioButton1->isChecked())
        settings.Law = hlNormal;
    else if (gist.RadioButton2->isChecked())
        settings.Law = hlUniform;
    else
        settings.Law = hlHistogramOnly;
    return settings;
}
