// The dialog of the histogram settings: automatic or fixed bin width, the law laid over the
// bars, and whether the student asked for the histogram ("Готово") or cancelled.
#pragma once

#include "DialogSupport.h"
#include "ViewPlans.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class TEditFloat;

class TFormGist : public TBenchDialog
{
    Q_OBJECT

public:
    explicit TFormGist(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    TEditFloat *EditFloat1;
    QCheckBox *CheckBox1;
    QGroupBox *GroupBox2;
    QRadioButton *RadioButton3;
    QRadioButton *RadioButton1;
    QRadioButton *RadioButton2;
    QPushButton *Button1;
    QPushButton *Button2;

    // Set only by "Готово"; the close box and "Отмена" leave it false.
    bool Accepted = false;

    void FormShow() override;
    void CheckBox1Click();
    void EditFloat1Exit();
    void EditFloat1KeyDown(int key);
    void Button1Click();
    void Button2Click();
};

// The settings the histogram dialog holds.
THistogramSettings GistSettings(const TFormGist &gist);
