/*
 * Builds the correlation dialog and turns its field and check box into TCorrelationSettings.
 * SetRealization moves the lag limits with the realization, and m_lagIsDefault decides whether the
 * value moves along, until an edit of the field clears it. The base class takes a snapshot when
 * the dialog is shown and puts it back on a cancel, the flag included.
 */
#include "UnitCorrelation.h"

#include "EditFloatUnit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include <algorithm>

TFormCorrelation::TFormCorrelation(QWidget *parent)
    : TBenchDialog(parent, 250, 113, bdCloseBox)
{
    setObjectName(QStringLiteral("FormCorrelation"));
    setWindowTitle(QStringLiteral("Корреляционная функция"));

    const QString lag = QStringLiteral(" Наибольший сдвиг, мс ");
    GroupBox1 = Place(new QGroupBox(lag, this), "GroupBox1", 8, 8, 233, 65);
    EditFloat1 = Place(new TEditFloat(GroupBox1), "EditFloat1", 16, 16, 201, 21);
    EditFloat1->setMaxLength(10);
    // The dialog names the limit and the value set itself.
    EditFloat1->SetCorrMsg(false);
    CheckBox1 = Place(new QCheckBox(QStringLiteral("нормированная"), GroupBox1), "CheckBox1", 16,
                      40, 201, 17);
    CheckBox1->setToolTip(QStringLiteral("Коэффициент корреляции R(τ)/R(0)"));

    Button1 = Place(new QPushButton(QStringLiteral("Готово"), this), "Button1", 16, 80, 75, 25);
    Button1->setAutoDefault(false);
    Button2 = Place(new QPushButton(QStringLiteral("Отмена"), this), "Button2", 158, 80, 75, 25);
    Button2->setAutoDefault(false);
    RestoreOnCancel();

    SetRealization(50000, 0.005);

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    WatchField(
        EditFloat1, [this] { EditFloat1Exit(); }, [this](int key) { EditFloat1KeyDown(key); });
}

void TFormCorrelation::SetRealization(int n, double samplingPeriod)
{
    const double low = samplingPeriod;
    // For 50000 samples at 0.005 ms the limits are 0.005 and 25000 × 0.005 = 125 ms. With n below
    // 2, std::max still leaves one period, so high does not fall under low.
    const double high = std::max(n / 2, 1) * samplingPeriod;
    // The order keeps Min ≤ Max at every step, so neither setter refuses.
    if (low > EditFloat1->GetMax()) {
        EditFloat1->SetMax(high);
        EditFloat1->SetMin(low);
    } else {
        EditFloat1->SetMin(low);
        EditFloat1->SetMax(high);
    }
    // A short realization caps the default: 100 samples allow 50 periods, fewer than the default
    // 200.
    if (m_lagIsDefault)
        EditFloat1->SetVal(std::min(DefaultCorrelationSettings(samplingPeriod).MaxLag, high));
}

TCorrelationSettings TFormCorrelation::Settings() const
{
    return {EditFloat1->GetVal(), CheckBox1->isChecked()};
}

void TFormCorrelation::FormShow()
{
    Accepted = false;
}

void TFormCorrelation::EditFloat1Exit()
{
    if (CommitFieldWithMessage(EditFloat1, tr("мс")))
        m_lagIsDefault = false;
}

void TFormCorrelation::KeepCancelState()
{
    // The flag is part of the snapshot: otherwise a cancelled edit would bring back the old lag
    // but stop it from following the sampling period.
    m_lagWasDefault = m_lagIsDefault;
}

void TFormCorrelation::RestoreCancelState()
{
    m_lagIsDefault = m_lagWasDefault;
}

void TFormCorrelation::EditFloat1KeyDown(int key)
{
    if (key == KeyEnter)
        EditFloat1Exit();
}

void TFormCorrelation::Button1Click()
{
    Accepted = true;
    accept();
}

void TFormCorrelation::Button2Click()
{
    reject();
}
