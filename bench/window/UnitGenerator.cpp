/*
 * Edits the settings of one generator through a set of controls. SetGenerator copies the
 * generator's fields into the controls, the handlers then keep Modified and the enabled fields in
 * step with the user's choices, and FormClose composes Description and copies the controls back.
 * Between those two calls the generator is not touched, so edits reach it only on closing. The
 * selected index of ComboBox1 stands for the generator kind throughout.
 */
#include "UnitGenerator.h"

#include "EditFloatUnit.h"
#include "Generator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QStringList>

namespace {

// The field starts switched off, which suits the initial kind "Выключен"; enableForKind later
// turns on the ones that the chosen kind uses.
TEditFloat *makeField(QWidget *parent, const char *name, int left, int top, int width, double min,
                      double max)
{
    auto *field = Place(new TEditFloat(parent), name, left, top, width, 21);
    field->setText(QStringLiteral("0"));
    field->setMaxLength(6);
    field->SetCorrMsg(true);
    field->SetMax(max);
    field->SetMin(min);
    field->SetVal(0.0);
    SetFieldOn(field, false);
    return field;
}

} // namespace

TFormGenerator::TFormGenerator(QWidget *parent)
    : TBenchDialog(parent, 291, 353, bdNoIcons)
{
    setObjectName(QStringLiteral("FormGenerator"));
    setWindowTitle(QStringLiteral("Генератор"));

    GroupBox1 = Place(new QGroupBox(QStringLiteral("Сигнал"), this), "GroupBox1", 8, 8, 273, 65);
    ComboBox1 = Place(new QComboBox(GroupBox1), "ComboBox1", 16, 24, 241, 21);
    // The order of these items must follow TGeneratorKind, because the index is compared with the
    // gk constants and cast to that type when the generator is written.
    ComboBox1->addItems({QStringLiteral("Выключен"), QStringLiteral("Гармонический"),
                         QStringLiteral("Шум с равномерным распределением"),
                         QStringLiteral("Гауссов шум")});
    ComboBox1->setCurrentIndex(0);

    GroupBox2
        = Place(new QGroupBox(QStringLiteral("Параметры"), this), "GroupBox2", 8, 80, 273, 225);
    GroupBox4 = Place(new QGroupBox(QStringLiteral(" Амплитуда, мВ "), GroupBox2), "GroupBox4", 8,
                      16, 129, 57);
    EditFloatA = makeField(GroupBox4, "EditFloatA", 8, 24, 100, 0.0, 10.0);
    GroupBox6 = Place(new QGroupBox(QStringLiteral("СКО, мВ "), GroupBox2), "GroupBox6", 144, 16,
                      121, 57);
    EditFloatD = makeField(GroupBox6, "EditFloatD", 8, 24, 100, 0.0, 10.0);
    GroupBox5 = Place(new QGroupBox(QStringLiteral(" Начальная фаза, градус  "), GroupBox2),
                      "GroupBox5", 8, 80, 257, 73);
    EditFloatFi = makeField(GroupBox5, "EditFloatFi", 8, 16, 233, -180.0, 180.0);
    CheckBox1 = Place(new QCheckBox(QStringLiteral("Случайная начальная фаза"), GroupBox5),
                      "CheckBox1", 16, 48, 225, 17);
    CheckBox1->setEnabled(false);
    GroupBox3 = Place(new QGroupBox(QStringLiteral(" Частота, кГц "), GroupBox2), "GroupBox3", 8,
                      160, 257, 57);
    EditFloatFr = makeField(GroupBox3, "EditFloatFr", 8, 24, 233, 0.0, 10.0);

    Button1 = Place(new QPushButton(QStringLiteral("Готово"), this), "Button1", 104, 320, 75, 25);
    Button1->setAutoDefault(false);
    SetDefaultButton(Button1);

    // Until the first FormClose the description is just the window title.
    Description = windowTitle();

    // QComboBox::activated and QCheckBox::clicked come from user actions only, so SetGenerator can
    // fill these controls without raising Modified.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    // The four fields share one pair of handlers; the field is captured by value because the loop
    // variable is gone by the time a handler runs.
    for (TEditFloat *field : {EditFloatA, EditFloatD, EditFloatFi, EditFloatFr}) {
        WatchField(
            field, [this, field] { EditFloatAExit(field); },
            [this, field](int key) { EditFloatAKeyDown(field, key); });
    }
}

// The pointer is kept for writing back on closing and is not owned here, so the generator has to
// outlive its use by the dialog. Null detaches the dialog: the controls keep what they show, and
// writeGenerator then does nothing.
void TFormGenerator::SetGenerator(TGenerator *generator)
{
    m_generator = generator;
    if (!generator)
        return;
    const int kind = static_cast<int>(generator->Kind);
    // A kind with no matching item falls back to index 0; with four items, kind 4 or -1 selects
    // "Выключен".
    ComboBox1->setCurrentIndex(kind >= 0 && kind < ComboBox1->count() ? kind : 0);
    EditFloatA->SetVal(generator->Amplitude);
    EditFloatD->SetVal(generator->Sigma);
    EditFloatFi->SetVal(generator->InitialPhase);
    EditFloatFr->SetVal(generator->Frequency);
    CheckBox1->setChecked(generator->RandomPhase);
    // Must come after the kind and the check box are loaded, since both decide which fields are
    // on, and setting them from code runs neither handler.
    enableForKind();
}

void TFormGenerator::FormShow()
{
    Modified = false;
}

void TFormGenerator::ComboBox1Change()
{
    // Choosing an item counts as a change even if it is the one already selected.
    Modified = true;
    enableForKind();
    if (ComboBox1->currentIndex() == gkHarmonic)
        CheckBox1Click();
}

void TFormGenerator::CheckBox1Click()
{
    Modified = true;
    // A random initial phase makes the entered one irrelevant, so the phase field is on only while
    // the box is unchecked.
    SetFieldOn(EditFloatFi, !CheckBox1->isChecked());
}

void TFormGenerator::EditFloatAExit(TEditFloat *field)
{
    // The flag gathers changes from all four fields: one unchanged field must not hide an earlier
    // change in another, so Modified is raised here but not lowered.
    const bool changed = field->GetModify();
    if (!Modified)
        Modified = changed;
}

void TFormGenerator::EditFloatAKeyDown(TEditFloat *field, int key)
{
    if (key == KeyEnter)
        EditFloatAExit(field);
}

void TFormGenerator::Button1Click()
{
    accept();
}

// Runs without looking at Modified, so the description and the generator are renewed on closing
// even when nothing was edited.
void TFormGenerator::FormClose()
{
    const QString caption = windowTitle();
    switch (ComboBox1->currentIndex()) {
    case gkHarmonic:
        // With the title "Генератор", amplitude text "5", frequency "1", phase "0" and the box
        // unchecked, this gives "Генератор: гармонический сигнал: амплитуда 5мВ; частота 1кГц;
        // начальная фаза 0градус(ов)". The numbers are the fields' text, whereas writeGenerator
        // takes their values through GetVal.
        Description = caption + QStringLiteral(": гармонический сигнал: амплитуда ")
            + EditFloatA->text() + QStringLiteral("мВ; частота ") + EditFloatFr->text()
            + QStringLiteral("кГц;");
        // The first letter of the random-phase wording is a Latin "c", as the bench has
        // always shown it.
        if (CheckBox1->isChecked())
            Description += QStringLiteral(" cлучайная начальная фаза");
        else
            Description += QStringLiteral(" начальная фаза ") + EditFloatFi->text()
                + QStringLiteral("градус(ов)");
        break;
    case gkUniformNoise:
        Description = caption
            + QStringLiteral(": шум с равномерным распределением: "
                             "среднеквадратическое отклонение: ")
            + EditFloatD->text() + QStringLiteral("мВ");
        break;
    case gkGaussNoise:
        Description = caption + QStringLiteral(": гауссов шум: среднеквадратическое отклонение: ")
            + EditFloatD->text() + QStringLiteral("мВ");
        break;
    default:
        Description = caption + QStringLiteral(": выключен");
        break;
    }
    writeGenerator();
}

// Amplitude and frequency belong to the harmonic signal and the deviation to both kinds of noise;
// with the generator off, all are disabled. For a harmonic signal with the box checked, only
// amplitude, frequency and the box itself are on.
void TFormGenerator::enableForKind()
{
    const int kind = ComboBox1->currentIndex();
    const bool harmonic = kind == gkHarmonic;
    const bool noise = kind == gkUniformNoise || kind == gkGaussNoise;
    SetFieldOn(EditFloatA, harmonic);
    SetFieldOn(EditFloatD, noise);
    SetFieldOn(EditFloatFr, harmonic);
    SetFieldOn(EditFloatFi, harmonic && !CheckBox1->isChecked());
    // The box keeps its check mark while it is disabled.
    CheckBox1->setEnabled(harmonic);
}

void TFormGenerator::writeGenerator() const
{
    if (!m_generator)
        return;
    const int kind = ComboBox1->currentIndex();
    // An index outside gkOff to gkGaussNoise, such as -1 for no selection, is stored as gkOff, so
    // the cast sees only values within that range.
    m_generator->Kind
        = kind >= gkOff && kind <= gkGaussNoise ? static_cast<TGeneratorKind>(kind) : gkOff;
    // Settings of the kinds not chosen are written too, so a deviation entered for noise survives
    // a switch to the harmonic signal and back.
    m_generator->Amplitude = EditFloatA->GetVal();
    m_generator->Sigma = EditFloatD->GetVal();
    m_generator->InitialPhase = EditFloatFi->GetVal();
    m_generator->Frequency = EditFloatFr->GetVal();
    m_generator->RandomPhase = CheckBox1->isChecked();
}
