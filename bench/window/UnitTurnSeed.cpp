// The random source group of the model settings: "От часов" keeps the start-up's clock seed
// running on; a repeatable seed restarts every run from the same number.
#include "UnitTurn.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QValidator>

#include <limits>

namespace {

// Builds the seed controls and carries an optional 32-bit seed to and from them, where no value on
// loading selects the clock. User clicks and typing share one handler, which marks the form
// modified and matches the field's state to the chosen button. createSeedGroup must run first,
// since the other methods use its widgets.
constexpr std::uint32_t MaxSeedValue = std::numeric_limits<std::uint32_t>::max();

// Digits only, and never a number above the largest seed; an empty text is a pause.
class TSeedValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        // Invalid here would stop the user from deleting the last digit before typing a new
        // number.
        if (input.isEmpty())
            return Intermediate;
        // Ten digits always fit in 64 bits, so the conversion below cannot overflow; 4294967295
        // passes and 4294967296 is refused.
        if (input.size() > 10)
            return Invalid;
        for (const QChar ch : input) {
            if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
                return Invalid;
        }
        return input.toULongLong() <= MaxSeedValue ? Acceptable : Invalid;
    }
};

} // namespace

void TFormTurn::createSeedGroup()
{
    GroupBoxSeed = Place(new QGroupBox(QStringLiteral(" Датчик случайных чисел "), this),
                         "GroupBoxSeed", 8, 152, 235, 97);
    RadioButtonClock = Place(new QRadioButton(QStringLiteral("От часов"), GroupBoxSeed),
                             "RadioButtonClock", 8, 20, 219, 17);
    RadioButtonClock->setChecked(true);
    RadioButtonSeed
        = Place(new QRadioButton(QStringLiteral("Повторяемый, начальное значение:"), GroupBoxSeed),
                "RadioButtonSeed", 8, 42, 219, 17);
    EditSeed = Place(new QLineEdit(QStringLiteral("0"), GroupBoxSeed), "EditSeed", 26, 64, 129, 21);
    EditSeed->setMaxLength(10);
    EditSeed->setValidator(new TSeedValidator(EditSeed));
    enableSeedField();

    // clicked and textEdited fire only on user action, so SetSeedControls does not set Modified
    // and must call enableSeedField itself.
    connect(RadioButtonClock, &QRadioButton::clicked, this, [this] { RadioButtonSeedClick(); });
    connect(RadioButtonSeed, &QRadioButton::clicked, this, [this] { RadioButtonSeedClick(); });
    connect(EditSeed, &QLineEdit::textEdited, this, [this] { RadioButtonSeedClick(); });
}

void TFormTurn::RadioButtonSeedClick()
{
    Modified = true;
    enableSeedField();
}

void TFormTurn::enableSeedField()
{
    SetFieldOn(EditSeed, RadioButtonSeed->isChecked());
}

// Reads the text whichever button is checked; an empty field gives nullopt, not seed 0.
std::optional<std::uint32_t> TFormTurn::EditedSeed() const
{
    const QString text = EditSeed->text();
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    if (text.isEmpty() || !ok || value > MaxSeedValue)
        return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

void TFormTurn::SetSeedControls(std::optional<std::uint32_t> seed)
{
    if (seed) {
        m_lastSeed = *seed;
        EditSeed->setText(QString::number(*seed));
        RadioButtonSeed->setChecked(true);
    } else {
        // The field's text and m_lastSeed keep their earlier values here.
        RadioButtonClock->setChecked(true);
    }
    enableSeedField();
}
