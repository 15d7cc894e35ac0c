/*
 * Edits the settings of the numerical model and remembers how plot windows are shown. T, N and
 * Seed are plain fields that change only in FormClose, and only if Modified was raised since the
 * last FormShow. The plot-window choice takes a separate path: it lives in the radio buttons once
 * the dialog exists and in QSettings otherwise, and the two free functions hide that difference
 * from their callers.
 */
#include "UnitTurn.h"

#include "Forms.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>

#include <array>

const char *const PlotWindowsKey = "plotWindows";

namespace {

// Looked up by the index of ComboBoxT, whose item texts are typed out separately in the
// constructor, so both lists must keep the same order and length. The lengths below have no such
// twin, as their items are made from the array.
constexpr std::array<double, 4> SamplingPeriods = {0.0005, 0.001, 0.005, 0.01};
constexpr std::array<int, 5> RealizationLengths = {10000, 25000, 50000, 75000, 100000};

const QString IndependentValue = QStringLiteral("independent");
const QString ModalValue = QStringLiteral("modal");

QSettings programSettings()
{
    return QSettings(QStringLiteral("signalbench"), QStringLiteral("signalbench"));
}

bool rememberedIndependent()
{
    // A missing key gives an empty string, so that or any unknown value counts as modal.
    return programSettings().value(QString::fromLatin1(PlotWindowsKey)).toString()
        == IndependentValue;
}

// Written only when the choice differs from what is remembered: a fresh start writes nothing.
void rememberPlotWindows(bool independent)
{
    if (independent == rememberedIndependent())
        return;
    // The temporary QSettings ends with this statement, and its destructor writes out the pending
    // change.
    programSettings().setValue(QString::fromLatin1(PlotWindowsKey),
                               independent ? IndependentValue : ModalValue);
}

} // namespace

bool PlotWindowsIndependent()
{
    // An existing dialog wins over the stored value, so a choice made in it takes effect before
    // FormClose has saved it.
    if (const TFormTurn *turn = Forms().FormTurn)
        return turn->RadioButtonIndependent->isChecked();
    return rememberedIndependent();
}

void SetPlotWindowsIndependent(bool independent)
{
    // Checking one button of the pair unchecks the other. Without a dialog only the stored value
    // changes, and createPlotWindowsGroup picks it up later.
    if (TFormTurn *turn = Forms().FormTurn)
        (independent ? turn->RadioButtonIndependent : turn->RadioButtonModal)->setChecked(true);
    rememberPlotWindows(independent);
}

void TFormTurn::createPlotWindowsGroup()
{
    GroupBoxPlots
        = Place(new QGroupBox(tr(" Окна графиков "), this), "GroupBoxPlots", 8, 256, 235, 45);
    RadioButtonModal = Place(new QRadioButton(tr("модальные"), GroupBoxPlots), "RadioButtonModal",
                             8, 20, 105, 17);
    RadioButtonIndependent = Place(new QRadioButton(tr("независимые"), GroupBoxPlots),
                                   "RadioButtonIndependent", 118, 20, 109, 17);
    RadioButtonIndependent->setToolTip(
        tr("Окна графиков открыты рядом с установкой и друг с другом; F5 в окне — обновить"));
    (rememberedIndependent() ? RadioButtonIndependent : RadioButtonModal)->setChecked(true);
}

// Wider and taller than the two lists alone need: the random source's and the plot windows'
// groups sit below them.
TFormTurn::TFormTurn(QWidget *parent)
    : TBenchDialog(parent, 251, 341, bdNoIcons)
{
    setObjectName(QStringLiteral("FormTurn"));
    setWindowTitle(QStringLiteral("Настройки численной модели"));

    GroupBox1 = Place(new QGroupBox(QStringLiteral(" Период дискретизации, мс "), this),
                      "GroupBox1", 8, 8, 161, 65);
    ComboBoxT = Place(new QComboBox(GroupBox1), "ComboBoxT", 16, 24, 129, 21);
    ComboBoxT->addItems({QStringLiteral("0,0005"), QStringLiteral("0,001"), QStringLiteral("0,005"),
                         QStringLiteral("0,01")});
    // Index 2 is 0.005 ms here and 50000 for the length below, the same as the initial T and N.
    // They must agree, because closing without a change leaves T and N as they are, whatever the
    // lists show.
    ComboBoxT->setCurrentIndex(2);

    GroupBox4 = Place(new QGroupBox(QStringLiteral(" Длина реализации "), this), "GroupBox4", 8, 80,
                      160, 65);
    ComboBoxN = Place(new QComboBox(GroupBox4), "ComboBoxN", 16, 24, 129, 21);
    for (int length : RealizationLengths)
        ComboBoxN->addItem(QString::number(length));
    ComboBoxN->setCurrentIndex(2);

    createSeedGroup();
    createPlotWindowsGroup();

    Button1 = Place(new QPushButton(QStringLiteral("Готово"), this), "Button1", 88, 309, 75, 25);
    Button1->setAutoDefault(false);
    SetDefaultButton(Button1);

    // Both lists share one handler, as it only marks a change; activated is not emitted when an
    // index is set from code.
    connect(ComboBoxT, &QComboBox::activated, this, [this] { ComboBoxTChange(); });
    connect(ComboBoxN, &QComboBox::activated, this, [this] { ComboBoxTChange(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TFormTurn::FormShow()
{
    Modified = false;
}

void TFormTurn::ComboBoxTChange()
{
    Modified = true;
}

void TFormTurn::Button1Click()
{
    accept();
}

void TFormTurn::FormClose()
{
    // Comes before the Modified test because the plot-window buttons do not raise that flag; after
    // it, a change of this choice alone would be lost.
    rememberPlotWindows(RadioButtonIndependent->isChecked());
    if (!Modified)
        return;
    const int t = ComboBoxT->currentIndex();
    const int n = ComboBoxN->currentIndex();
    // With no item selected the index is -1 and the old value stays; index 3 gives T = 0.01.
    if (t >= 0 && t < static_cast<int>(SamplingPeriods.size()))
        T = SamplingPeriods[static_cast<std::size_t>(t)];
    if (n >= 0 && n < static_cast<int>(RealizationLengths.size()))
        N = RealizationLengths[static_cast<std::size_t>(n)];
    // Cleared first, so that the clock as source leaves no seed from an earlier choice.
    Seed = std::nullopt;
    if (RadioButtonSeed->isChecked()) {
        // A field left empty keeps the seed it showed last.
        if (!EditedSeed())
            SetSeedControls(m_lastSeed);
        // Read again because the controls may just have been refilled: with a last seed of 7 and
        // an emptied field, 7 is put back and used.
        Seed = EditedSeed();
        m_lastSeed = Seed.value_or(m_lastSeed);
    }
}
