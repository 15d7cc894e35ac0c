// The settings of the numerical model: the sampling period T, the realization length N and
// the random source of the runs (from the clock or a repeatable seed), taken from the controls
// when the dialog closes after a change; and how the plot windows are shown (modal, or
// independent beside the bench), remembered from one start to the next once changed.
#pragma once

#include "DialogSupport.h"

#include <cstdint>
#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFormTurn : public TBenchDialog
{
    Q_OBJECT

public:
    explicit TFormTurn(QWidget *parent = nullptr);

    QGroupBox *GroupBox1;
    QComboBox *ComboBoxT;
    QGroupBox *GroupBox4;
    QComboBox *ComboBoxN;
    QGroupBox *GroupBoxSeed; // "Датчик случайных чисел"
    QRadioButton *RadioButtonClock;
    QRadioButton *RadioButtonSeed;
    QLineEdit *EditSeed; // whole numbers 0 … 4294967295
    QGroupBox *GroupBoxPlots; // "Окна графиков"
    QRadioButton *RadioButtonModal;
    QRadioButton *RadioButtonIndependent;
    QPushButton *Button1;

    bool Modified = false;
    double T = 0.005; // ms
    int N = 50000;
    // The seed every run starts from; none: the source goes on from the clock's seed.
    std::optional<std::uint32_t> Seed;

    void FormShow() override;
    void ComboBoxTChange();
    // Either radio button of the random source clicked, or the seed edited.
    void RadioButtonSeedClick();
    void Button1Click();
    void FormClose() override;

    // The seed field's number; none while its text is empty.
    std::optional<std::uint32_t> EditedSeed() const;
    // Puts a seed choice into the controls, as the student would set them.
    void SetSeedControls(std::optional<std::uint32_t> seed);

private:
    void createSeedGroup();
    void createPlotWindowsGroup();
    void enableSeedField();
    std::uint32_t m_lastSeed = 0; // shown again when the field is left empty
};

// The settings' key of the plot windows' kind and its two values.
extern const char *const PlotWindowsKey; // "plotWindows": "modal" or "independent"

// Whether the plot windows are shown beside the bench instead of modally: the choice in the
// model settings, or the one remembered before they exist (modal at a fresh start).
bool PlotWindowsIndependent();
// Chooses the kind as the student would in the dialog, and remembers it.
void SetPlotWindowsIndependent(bool independent);
