// The dialog of the probability density meter (ИПВ): the level and the width of the window
// around it at which the density of the signal is estimated.
#pragma once

#include "DialogSupport.h"

class QGroupBox;
class QPushButton;
class TEditFloat;

class TFormIPV : public TBenchDialog
{
    Q_OBJECT

public:
    explicit TFormIPV(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    TEditFloat *EditFloatL;
    QGroupBox *GroupBox2;
    TEditFloat *EditFloatI;
    QPushButton *Button1;

    // The level and the window width in mV: the values of EditFloatL and EditFloatI.
    double Level() const;
    double Interval() const;

    void EditFloatLExit();
    void EditFloatIExit();
    void EditFloatLKeyDown(int key);
    void EditFloatIKeyDown(int key);
    void Button1Click();
};
