// The dialog of the correlation view: the largest lag in ms, whose limits follow the sampling
// period and the realization length, and the normalized form; "Готово" or "Отмена".
#pragma once

#include "DialogSupport.h"

#include "SecondOrderPlans.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class TEditFloat;

class TFormCorrelation : public TBenchDialog
{
    Q_OBJECT

public:
    explicit TFormCorrelation(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    TEditFloat *EditFloat1; // the largest lag, ms
    QCheckBox *CheckBox1; // "нормированная"
    QPushButton *Button1;
    QPushButton *Button2;

    // Set only by "Готово"; the close box and "Отмена" leave it false.
    bool Accepted = false;

    // The lag runs from one period to half the realization; until the student changes it, it
    // stays at the default of 200 periods of the period in force.
    void SetRealization(int n, double samplingPeriod);
    TCorrelationSettings Settings() const;

    void FormShow() override;
    void EditFloat1Exit();
    void EditFloat1KeyDown(int key);
    void Button1Click();
    void Button2Click();

protected:
    void KeepCancelState() override;
    void RestoreCancelState() override;

private:
    bool m_lagIsDefault = true;
    bool m_lagWasDefault = true; // as the dialog was shown
};
