/*
 * Moves a setup's values into the bench's dialogs and back. ApplySetupToDialogs sets the
 * generators, then the instruments, then the model settings, and tells the controller and marks
 * the readings stale once everything is in place. SetupFromDialogs gathers its values from the
 * dialogs, the controller and the bench. A dialog that does not exist is skipped in both
 * directions.
 */
#include "SetupDialogs.h"

#include "BenchController.h"
#include "EditFloatUnit.h"
#include "Forms.h"
#include "UnitAmplifier.h"
#include "UnitGenerator.h"
#include "UnitGist.h"
#include "UnitIPV.h"
#include "UnitInd.h"
#include "UnitTurn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <algorithm>

namespace {

// The value's place in the list, or -1 when it is absent, which a QComboBox takes as no selection.
// The comparison is exact, so the value must be one of the list's own, as the file reader
// requires.
template<class TList, class TValue> int listIndex(const TList &items, TValue value)
{
    const auto at = std::find(items.begin(), items.end(), value);
    return at == items.end() ? -1 : static_cast<int>(at - items.begin());
}

void applyGenerator(int index, const TGeneratorSetup &g)
{
    TFormGenerator *dialog = Forms().FormGenerators[static_cast<std::size_t>(index)];
    if (!dialog)
        return;
    // The entries of ComboBox1 must stand in the order of TGeneratorKind: the kind serves as the
    // index here and is read back from it in SetupFromDialogs.
    dialog->ComboBox1->setCurrentIndex(static_cast<int>(g.Kind));
    dialog->EditFloatA->SetVal(g.Amplitude);
    dialog->EditFloatD->SetVal(g.Sigma);
    dialog->EditFloatFi->SetVal(g.InitialPhase);
    dialog->EditFloatFr->SetVal(g.Frequency);
    dialog->CheckBox1->setChecked(g.RandomPhase);
    // The kind's handler enables the fields (and runs the check box's for the harmonic kind);
    // the closing rebuilds the description and writes the generator.
    dialog->ComboBox1Change();
    dialog->FormClose();
}

void applyInstruments(const TSetup &setup)
{
    TForms &forms = Forms();
    if (TFormAmplifier *amplifier = forms.FormAmplifier)
        amplifier->EditFloat1->SetVal(setup.Gain);
    if (TFormIPV *ipv = forms.FormIPV) {
        ipv->EditFloatL->SetVal(setup.Level);
        ipv->EditFloatI->SetVal(setup.Interval);
    }
    if (forms.FormIndRMS)
        forms.FormIndRMS->ComboBox1->setCurrentIndex(setup.RmsDecimals);
    if (forms.FormIndIPV)
        forms.FormIndIPV->ComboBox1->setCurrentIndex(setup.IpvDecimals);
    if (TFormGist *gist = forms.FormGist) {
        gist->EditFloat1->SetVal(setup.Histogram.Width);
        gist->CheckBox1->setChecked(setup.Histogram.Auto);
        gist->CheckBox1Click();
        // Any law other than normal and uniform takes RadioButton3.
        QRadioButton *law = setup.Histogram.Law == hlNormal ? gist->RadioButton1
            : setup.Histogram.Law == hlUniform              ? gist->RadioButton2
                                                            : gist->RadioButton3;
        law->setChecked(true);
    }
}

void applyModelSettings(TBenchController &form, const TSetup &setup)
{
    TFormTurn *turn = Forms().FormTurn;
    if (!turn)
        return;
    turn->ComboBoxT->setCurrentIndex(listIndex(SetupSamplingPeriods, setup.SamplingPeriod));
    turn->ComboBoxN->setCurrentIndex(listIndex(SetupRealizationLengths, setup.RealizationLength));
    turn->SetSeedControls(setup.Seed);
    // As after a change in the dialog: both lists and the seed are taken, N and T applied.
    turn->Modified = true;
    // N and T are read from the dialog after FormClose, which takes them from the two lists;
    // before it they could still hold the former values.
    turn->FormClose();
    form.Bench().RealizationLength = turn->N;
    form.Bench().SetSamplingPeriod(turn->T);
}

} // namespace

void ApplySetupToDialogs(TBenchController &form, const TSetup &setup)
{
    for (int i = 0; i < static_cast<int>(setup.Generators.size()); ++i)
        applyGenerator(i, setup.Generators[static_cast<std::size_t>(i)]);
    applyInstruments(setup);
    applyModelSettings(form, setup);
    form.NotifyDialogsApplied();
    form.MarkResultsStale();
}

TSetup SetupFromDialogs(const TBenchController &form)
{
    TSetup setup;
    for (std::size_t i = 0; i < setup.Generators.size(); ++i) {
        const TFormGenerator *dialog = Forms().FormGenerators[i];
        if (!dialog)
            continue;
        TGeneratorSetup &g = setup.Generators[i];
        const int kind = dialog->ComboBox1->currentIndex();
        // With nothing selected the index is -1, and one past the last kind names no kind either;
        // both are read as gkOff instead of being cast to a value the enum does not have.
        g.Kind = kind >= gkOff && kind <= gkGaussNoise ? static_cast<TGeneratorKind>(kind) : gkOff;
        g.Amplitude = dialog->EditFloatA->GetVal();
        g.Sigma = dialog->EditFloatD->GetVal();
        g.InitialPhase = dialog->EditFloatFi->GetVal();
        g.Frequency = dialog->EditFloatFr->GetVal();
        g.RandomPhase = dialog->CheckBox1->isChecked();
    }
    setup.Gain = form.Gain();
    setup.Level = form.Level();
    setup.Interval = form.Interval();
    setup.RmsDecimals = form.RmsDecimals();
    setup.IpvDecimals = form.IpvDecimals();
    if (const TFormGist *gist = Forms().FormGist)
        setup.Histogram = GistSettings(*gist);
    const TBench &bench = form.Bench();
    setup.RealizationLength = bench.RealizationLength;
    // A setup has one sampling period, so the first generator's stands for the whole bench.
    setup.SamplingPeriod = bench.Generators[0].SamplingPeriod;
    if (const TFormTurn *turn = Forms().FormTurn)
        setup.Seed = turn->Seed;
    return setup;
}
