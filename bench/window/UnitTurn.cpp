#include "UnitTurn.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

constexpr std::array<double, 4> SamplingPeriods = {0.0005, 0.001, 0.005, 0.01};
constexpr std::array<int, 5> RealizationLengths = {10000, 25000, 50000, 75000, 100000};

} // namespace

// Wider and taller than the two lists alone need: the random source's group sits below them.
TFormTurn::TFormTurn(QWidget *parent)
    : TBenchDialog(parent, 251, 290, bdNoIcons)
{
    setObjectName(QStringLiteral("FormTurn"));
    setWindowTitle(QStringLiteral("Настройки численной модели"));

    GroupBox1 = Place(new QGroupBox(QStringLiteral(" Период дискретизации, мс "), this),
                      "GroupBox1", 8, 8, 161, 65);
    ComboBoxT = Place(new QComboBox(GroupBox1), "ComboBoxT", 16, 24, 129, 21);
    ComboBoxT->addItems({QStringLiteral("0,0005"), QStringLiteral("0,001"), QStringLiteral("0,005"),
                         QStringLiteral("0,01")});
    ComboBoxT->setCurrentIndex(2);

    GroupBox4 = Place(new QGroupBox(QStringLiteral(" Длина реализации "), this), "GroupBox4", 8, 80,
                      160, 65);
    ComboBoxN = Place(new QComboBox(GroupBox4), "ComboBoxN", 16, 24, 129, 21);
    for (int length : RealizationLengths)
        ComboBoxN->addItem(QString::number(length));
    ComboBoxN->setCurrentIndex(2);

    createSeedGroup();

    Button1 = Place(new QPushButton(QStringLiteral("Готово"), this), "Button1", 88, 258, 75, 25);
    Button1->setAutoDefault(false);
    SetDefaultButton(Button1);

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
    if (!Modified)
        return;
    const int t = ComboBoxT->currentIndex();
    const int n = ComboBoxN->currentIndex();
    if (t >= 0 && t < static_cast<int>(SamplingPeriods.size()))
        T = SamplingPeriods[static_cast<std::size_t>(t)];
    if (n >= 0 && n < static_cast<int>(RealizationLengths.size()))
        N = RealizationLengths[static_cast<std::size_t>(n)];
    Seed = std::nullopt;
    if (RadioButtonSeed->isChecked()) {
        // A field left empty keeps the seed it showed last.
        if (!EditedSeed())
            SetSeedControls(m_lastSeed);
        Seed = EditedSeed();
        m_lastSeed = Seed.value_or(m_lastSeed);
    }
}
