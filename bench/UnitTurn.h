// The settings of the numerical model: the sampling period T and the realization length N,
// taken from the two lists when the dialog closes after a change.
#pragma once

#include "DialogSupport.h"

class QComboBox;
class QGroupBox;
class QPushButton;

class TFormTurn : public TBenchDialog
{
    Q_OBJECT

public:
    explicit TFormTurn(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QComboBox *ComboBoxT;
    QGroupBox *GroupBox4;
    QComboBox *ComboBoxN;
    QPushButton *Button1;

    bool Modified = false;
    double T = 0.005; // ms
    int N = 50000;

    void FormShow() override;
    void ComboBoxTChange();
    void Button1Click();
    void FormClose() override;
};
