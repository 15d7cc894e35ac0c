// The dialog of one generator Г1 … Г10: its kind, amplitude, noise level, initial phase and
// frequency, whether anything was changed, and the one-line description of its settings.
#pragma once

#include "DialogSupport.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class TEditFloat;
class TGenerator;

class TFormGenerator : public TBenchDialog
{
    Q_OBJECT

public:
    explicit TFormGenerator(QWidget *parent = nullptr);

    // The generator this dialog edits: its settings are loaded into the controls, and the
    // controls are written back into it whenever the dialog closes.
    void SetGenerator(TGenerator *generator);
    TGenerator *Generator() const { return m_generator; }

    QGroupBox *GroupBox1;
    QComboBox *ComboBox1;
    QGroupBox *GroupBox2;
    QGroupBox *GroupBox4;
    TEditFloat *EditFloatA;
    QGroupBox *GroupBox6;
    TEditFloat *EditFloatD;
    QGroupBox *GroupBox5;
    TEditFloat *EditFloatFi;
    QCheckBox *CheckBox1;
    QGroupBox *GroupBox3;
    TEditFloat *EditFloatFr;
    QPushButton *Button1;

    bool Modified = false;
    QString Description;

    void FormShow() override;
    void ComboBox1Change();
    void CheckBox1Click();
    void EditFloatAExit(TEditFloat *field);
    void EditFloatAKeyDown(TEditFloat *field, int key);
    void Button1Click();
    void FormClose() override;

private:
    void enableForKind();
    void writeGenerator() const;

    TGenerator *m_generator = nullptr;
};
