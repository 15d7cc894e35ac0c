// The dialog of an indicator (ИПВ or СКО): the reading with its unit, and the number of
// decimals the reading is shown with.
#pragma once

#include "DialogSupport.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

class TFormInd : public TBenchDialog
{
    Q_OBJECT

public:
    explicit TFormInd(QWidget *parent = nullptr);

    QGroupBox *GroupBox2;
    QLineEdit *Edit1;
    QGroupBox *GroupBox1;
    QComboBox *ComboBox1;
    QPushButton *Button1;

    // The decimals of the reading, 0 to 5: the item index of ComboBox1.
    int Decimals() const;

    void Button1Click();
};
