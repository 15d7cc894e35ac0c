/*
 * Builds the dialog of the spectral estimate and reads the segment length and the scale back as
 * TSpectrumSettings. Leaving the field or pressing Enter in it runs EditFloat1Exit, which rounds
 * the length to a power of two and shows at most one message. Accepted is cleared at each showing
 * and set by Button1Click, so it tells how the last showing ended.
 */
#include "UnitSpectrum.h"

#include "EditFloatUnit.h"
#include "Messages.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

TFormSpectrum::TFormSpectrum(QWidget *parent)
    : TBenchDialog(parent, 250, 177, bdCloseBox)
{
    setObjectName(QStringLiteral("FormSpectrum"));
    setWindowTitle(QStringLiteral("Спектральная плотность"));

    GroupBox1 = Place(new QGroupBox(QStringLiteral(" Длина сегмента, отсчётов "), this),
                      "GroupBox1", 8, 8, 233, 65);
    EditFloat1 = Place(new TEditFloat(GroupBox1), "EditFloat1", 16, 16, 201, 21);
    EditFloat1->setText(QStringLiteral("4096"));
    EditFloat1->setMaxLength(10);
    // The dialog names the limit and the length set itself.
    EditFloat1->SetCorrMsg(false);
    EditFloat1->SetMax(SpectrumMaxSegment);
    EditFloat1->SetMin(SpectrumMinSegment);
    EditFloat1->SetVal(SpectrumDefaultSegment);
    Label1 = Place(new QLabel(QStringLiteral("Окно Ханна, перекрытие 50\u00a0%"), GroupBox1),
                   "Label1", 16, 42, 201, 15);

    GroupBox2 = Place(new QGroupBox(QStringLiteral(" Шкала "), this), "GroupBox2", 8, 80, 233, 57);
    const QString linear = QStringLiteral("линейная");
    RadioButton1 = Place(new QRadioButton(linear, GroupBox2), "RadioButton1", 8, 16, 137, 17);
    RadioButton1->setChecked(true);
    RadioButton2
        = Place(new QRadioButton(QStringLiteral("дБ"), GroupBox2), "RadioButton2", 8, 35, 137, 17);
    // On this scale a tenfold density lies 10 dB higher.
    RadioButton2->setToolTip(QStringLiteral("10·lg S(f), S(f) в мВ²/кГц"));

    Button1 = Place(new QPushButton(QStringLiteral("Готово"), this), "Button1", 16, 144, 75, 25);
    Button1->setAutoDefault(false);
    Button2 = Place(new QPushButton(QStringLiteral("Отмена"), this), "Button2", 158, 144, 75, 25);
    Button2->setAutoDefault(false);
    // From here on a cancel puts back the field and the scale as they were when the dialog was
    // shown, without a correction message.
    RestoreOnCancel();

    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    WatchField(
        EditFloat1, [this] { EditFloat1Exit(); }, [this](int key) { EditFloat1KeyDown(key); });
}

TSpectrumSettings TFormSpectrum::Settings() const
{
    // The radio buttons share a parent and exclude each other, so asking one of them is enough.
    const SPECTRUM_SCALE scale = RadioButton2->isChecked() ? ssDecibel : ssLinear;
    // Rounded here as well, so the settings hold a power of two even if the field has another
    // number: 5000 gives 4096.
    return {NearestSegmentLength(EditFloat1->GetVal()), scale};
}

void TFormSpectrum::FormShow()
{
    Accepted = false;
}

// One message per commit, naming the length finally set: the limits come first, then the
// power of two.
void TFormSpectrum::EditFloat1Exit()
{
    const TFieldCommit commit = CommitField(EditFloat1);
    const double typed = EditFloat1->GetVal();
    const int length = NearestSegmentLength(typed);
    if (typed != length)
        EditFloat1->SetVal(length);
    if (commit.Correction != fcNone)
        ShowMessage(CorrectionMessage(EditFloat1, commit.Correction, QString()));
    else if (typed != length)
        ShowMessage(tr("Длина сегмента — степень двойки; установлено %1.").arg(EditFloat1->text()));
}

void TFormSpectrum::EditFloat1KeyDown(int key)
{
    if (key == KeyEnter)
        EditFloat1Exit();
}

void TFormSpectrum::Button1Click()
{
    Accepted = true;
    // accept() ends in done(), which first runs EditFloat1Exit if the field still has the focus.
    accept();
}

void TFormSpectrum::Button2Click()
{
    reject();
}
