// The dialog of a series of experiments: the number of runs M, the sample counts (the current N
// or all five) and the start value of the engines (from the clock or a whole number), with
// whether the student asked for the series ("Пуск") or cancelled.
#pragma once

#include "DialogSupport.h"

#include <cstdint>

class QGroupBox;
class QPushButton;
class QRadioButton;
class TEditFloat;

class TFormSeries : public TBenchDialog
{
    Q_OBJECT

public:
    explicit TFormSeries(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    TEditFloat *EditFloatM;
    QGroupBox *GroupBox2;
    QRadioButton *RadioButtonCurrentN;
    QRadioButton *RadioButtonAllN;
    QGroupBox *GroupBox3;
    QRadioButton *RadioButtonClock;
    QRadioButton *RadioButtonNumber;
    TEditFloat *EditFloatStart;
    QPushButton *Button1;
    QPushButton *Button2;

    // Set only by "Пуск"; the close box and "Отмена" leave it false.
    bool Accepted = false;

    // The largest start value the field holds: every whole number up to it is exact.
    static constexpr double MaxStart = 999999999999999.0;

    int Runs() const;
    bool AllLengths() const;
    bool StartFromClock() const;
    std::uint64_t StartValue() const;
    // Chooses "от часов" or the number given.
    void SetStart(bool fromClock, std::uint64_t value);

    void FormShow() override;
    void StartKindClick();
    void EditFloatMExit();
    void EditFloatStartExit();
    void Button1Click();
    void Button2Click();
};
