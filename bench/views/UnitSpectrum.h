// The dialog of the spectral density view: the segment length of the Welch estimate (a power
// of two from 256 to 16384, corrected with a message otherwise) and the linear or dB scale;
// "Готово" or "Отмена".
#pragma once

#include "DialogSupport.h"

#include "SecondOrderPlans.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class TEditFloat;

class TFormSpectrum : public TBenchDialog
{
    Q_OBJECT

public:
    explicit TFormSpectrum(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    TEditFloat *EditFloat1; // the segment length, samples
    QLabel *Label1; // the window and the overlap
    QGroupBox *GroupBox2;
    QRadioButton *RadioButton1; // "линейная"
    QRadioButton *RadioButton2; // "дБ"
    QPushButton *Button1;
    QPushButton *Button2;

    // Set only by "Готово"; the close box and "Отмена" leave it false.
    bool Accepted = false;

    TSpectrumSettings Settings() const;

    void FormShow() override;
    // Commits the field; a length that is no power of two becomes the nearest one.
    void EditFloat1Exit();
    void EditFloat1KeyDown(int key);
    void Button1Click();
    void Button2Click();
};
