// The dialog of the summing amplifier: the gain of the bench, and whether it was changed.
#pragma once

#include "DialogSupport.h"

class QGroupBox;
class QPushButton;
class TEditFloat;

class TFormAmplifier : public TBenchDialog
{
    Q_OBJECT

public:
    explicit TFormAmplifier(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    TEditFloat *EditFloat1;
    QPushButton *Button1;

    bool Modified = false;

    // The gain, 0 to 10: the value of EditFloat1.
    double Gain() const;

    void FormShow() override;
    void EditFloat1Exit();
    void EditFloat1KeyDown(int key);
    void Button1Click();
};
