#include "EditFloatUnit.h"

#include "Messages.h"
#include "NumberText.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>

#include <charconv>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

const QString kUnreadableCorrected = QStringLiteral(
    "Строка ввода имеет некорректный формат или пуста. \n Произведена коррекция.");
const QString kUnreadableRestored = QStringLiteral(
    "Строка ввода имеет некорректный формат или пуста. \n Значение параметра восстановлено.");
const QString kBelowCorrected = QStringLiteral(
    "Введённое значение параметра меньше минимально-допустимого.\n Произведена коррекция.");
const QString kBelowRestored
    = QStringLiteral("Введённое значение параметра меньше минимально-допустимого.\n"
                     " Прежнее значение параметра восстановлено.");
const QString kAboveCorrected = QStringLiteral(
    "Введённое значение параметра больше максимально-допустимого.\n Произведена коррекция.");
const QString kAboveRestored
    = QStringLiteral("Введённое значение параметра больше максимально-допустимого.\n"
                     " Прежнее значение параметра восстановлено.");
const QString kMaxBelowMin
    = QStringLiteral("TEditInt: Максимальное значение должно быть больше минимального.");
const QString kMinAboveMax
    = QStringLiteral("TEditInt: Минимальное значение должно быть меньше максимального.");

constexpr QChar kBackspace(8);
constexpr qsizetype kCorrectTextScanLimit = 3001;

bool isAsciiDigit(QChar ch)
{
    return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
}

// The decimal exponent of the first significant digit of a number written as an optional
// minus, digits with an optional point and an optional exponent ("0.05e3" gives 1, "120" gives
// 2); the exponent saturates, so any number of exponent digits is read. Zero gives a large
// negative value.
long long decimalMagnitude(const std::string &ascii)
{
    std::size_t i = ascii.front() == '-' ? 1 : 0;
    const std::size_t end = std::min(ascii.find('e'), ascii.size());
    const std::size_t point = std::min(ascii.find('.'), end);
    constexpr long long saturated = 1LL << 40;
    long long magnitude = -saturated;
    for (; i < end; ++i) {
        if (ascii[i] != '.' && ascii[i] != '0') {
            magnitude = i < point ? static_cast<long long>(point - i) - 1
                                  : -static_cast<long long>(i - point);
            break;
        }
    }
    if (end == ascii.size())
        return magnitude;
    std::size_t e = end + 1;
    const bool negative = e < ascii.size() && ascii[e] == '-';
    if (e < ascii.size() && (ascii[e] == '-' || ascii[e] == '+'))
        ++e;
    long long exponent = 0;
    for (; e < ascii.size(); ++e)
        exponent = std::min(saturated, exponent * 10 + (ascii[e] - '0'));
    return magnitude + (negative ? -exponent : exponent);
}

// A decimal number in the locale's notation: blanks around it, an optional sign, digits with at
// most one separator, an optional exponent. The grammar is checked here so that nothing else
// (group separators, "inf", hexadecimal) slips through the conversion.
bool parseLocaleNumber(const QString &text, QChar separator, double &result)
{
    const QString t = text.trimmed();
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(t.size()));
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        if (t[i] == QLatin1Char('-'))
            ascii += '-';
        ++i;
    }
    int mantissaDigits = 0;
    bool separatorSeen = false;
    for (; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (isAsciiDigit(ch)) {
            ascii += char(ch.unicode());
            ++mantissaDigits;
        } else if (ch == separator && !separatorSeen) {
            ascii += '.';
            separatorSeen = true;
        } else {
            break;
        }
    }
    if (mantissaDigits == 0)
        return false;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ascii += 'e';
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ascii += char(t[i++].unicode());
        int exponentDigits = 0;
        for (; i < t.size() && isAsciiDigit(t[i]); ++i, ++exponentDigits)
            ascii += char(t[i].unicode());
        if (exponentDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;

    const char *first = ascii.data();
    const char *last = first + ascii.size();
    double value = 0.0;
    const auto parsed = std::from_chars(first, last, value);
    if (parsed.ec == std::errc() && parsed.ptr == last) {
        result = value;
        return true;
    }
    if (parsed.ec != std::errc::result_out_of_range)
        return false;
    // Out of the double range: a number too small to represent reads as the nearest double
    // (a subnormal, or zero whatever its exponent); one too large reads as the largest double
    // of its sign, which lies beyond any limit and is corrected as such.
    const bool negative = ascii.front() == '-';
    if (decimalMagnitude(ascii) < 0) {
        long double wide = 0.0L;
        const auto parsedWide = std::from_chars(first, last, wide);
        result = parsedWide.ec == std::errc() ? static_cast<double>(wide) : 0.0;
        // Zero without a sign, so that it shows as "0".
        if (result == 0.0)
            result = 0.0;
        return true;
    }
    const double largest = std::numeric_limits<double>::max();
    result = negative ? -largest : largest;
    return true;
}

// A key text that types no character: empty, or only control characters other than the
// Backspace code (Enter, Escape, Delete, the chords' codes). The line edit inserts none of
// them and acts on the key alone.
bool typesNoCharacter(const QString &text)
{
    for (QChar ch : text) {
        if (ch.category() != QChar::Other_Control || ch == kBackspace)
            return false;
    }
    return true;
}

// Keys that the platform's edit control turns into control characters, which the filter
// refuses: the keyboard's clipboard, undo and word-deletion chords. Copying and selecting
// all change nothing and stay available; Delete and the cursor keys are no characters.
bool isRefusedChord(const QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo))
        return true;
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll))
        return false;
    const int key = event->key();
    return key == Qt::Key_Backspace || (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde);
}

} // namespace

TEditFloat::TEditFloat(QWidget *parent)
    : QLineEdit(parent)
{
    m_changed = false;
    ValToText();
    // Text placed other than by typing (context-menu paste, middle-button paste, drops) is
    // cut to the length limit like the typed text; it is validated at the next commit.
    connect(this, &QLineEdit::textEdited, this, [this] { limitEditedText(); });
    connect(this, &QLineEdit::textChanged, this, [this] { m_lastText = text(); });
    m_lastText = text();
}

void TEditFloat::SetVal(double value)
{
    SetVal0(value);
    TextToVal();
    // The display rounds, and a number close to a limit may read back beyond it. The limit
    // itself has that same display, so holding it keeps both the range and the text.
    if (Val > Max)
        Val = Max;
    else if (Val < Min)
        Val = Min;
}

void TEditFloat::SetVal0(double value)
{
    double v = value;
    // A NaN lies within no limits; the held number stays.
    if (std::isnan(v))
        v = Val;
    if (v < Min) {
        if (CorrType) {
            v = Min;
            if (CorrMsg)
                ShowMessage(kBelowCorrected);
        } else {
            v = Val;
            if (CorrMsg)
                ShowMessage(kBelowRestored);
        }
    }
    if (v > Max) {
        if (CorrType) {
            v = Max;
            if (CorrMsg)
                ShowMessage(kAboveCorrected);
        } else {
            v = Val;
            if (CorrMsg)
                ShowMessage(kAboveRestored);
        }
    }
    if (v != Val) {
        m_changed = true;
        Val = v;
    } else {
        m_changed = false;
    }
    ValToText();
}

void TEditFloat::SetMax(double value)
{
    if (!(value >= Min)) {
        ShowMessage(kMaxBelowMin);
        return;
    }
    Max = value;
    if (Val > Max)
        SetVal0(Max);
}

void TEditFloat::SetMin(double value)
{
    if (!(value <= Max)) {
        ShowMessage(kMinAboveMax);
        return;
    }
    Min = value;
    if (Val < Min)
        SetVal0(Min);
}

bool TEditFloat::GetModify()
{
    const double old = Val;
    double next = old;
    if (TextToVal()) {
        next = Val;
    } else if (CorrType) {
        if (CorrMsg)
            ShowMessage(kUnreadableCorrected);
        next = (Min + Max) * 0.5;
        if (!std::isfinite(next))
            next = Min * 0.5 + Max * 0.5;
    } else {
        if (CorrMsg)
            ShowMessage(kUnreadableRestored);
    }
    Val = old;
    SetVal0(next);
    return m_changed;
}

void TEditFloat::ValToText()
{
    if (GFormat) {
        writeText(QString::fromStdString(PrintfG(Val, 6)));
        CorrectText();
    } else {
        writeText(WithLocaleSeparator(PrintfG(Val, 15)));
    }
}

bool TEditFloat::TextToVal()
{
    CorrectText();
    double value = 0.0;
    if (!parseLocaleNumber(text(), LocaleDecimalPoint(), value))
        return false;
    Val = value;
    return true;
}

void TEditFloat::CorrectText()
{
    QString t = text();
    const qsizetype scanned = std::min(t.size(), kCorrectTextScanLimit);
    for (qsizetype i = 0; i < scanned; ++i) {
        if (t[i] == QLatin1Char('.') || t[i] == QLatin1Char(',')) {
            t[i] = LocaleDecimalPoint();
            break;
        }
    }
    writeText(t);
}

bool TEditFloat::AcceptsChar(QChar ch) const
{
    const QChar separator = LocaleDecimalPoint();
    const bool isSeparator = ch == QLatin1Char('.') || ch == QLatin1Char(',') || ch == separator;
    if (ExpInp) {
        if (isSeparator || ch == QLatin1Char('-') || ch == QLatin1Char('+')
            || ch == QLatin1Char('e') || ch == QLatin1Char('E'))
            return true;
        return ch == kBackspace || isAsciiDigit(ch);
    }

    const QString t = text();
    const qsizetype start = hasSelectedText() ? selectionStart() : cursorPosition();
    const bool hasMinus = t.contains(QLatin1Char('-'));
    if (ch == QLatin1Char('-') && Min < 0) {
        if (start != 0)
            return false;
        if (hasSelectedText())
            return true;
        return !hasMinus;
    }
    if (isSeparator) {
        return !(t.contains(QLatin1Char('.')) || t.contains(QLatin1Char(','))
                 || t.contains(separator));
    }
    // Judged on the text as it will be once the key has replaced the selection: typing over a
    // selected "-180" is typing into an empty field.
    QString rest = t;
    if (hasSelectedText())
        rest.remove(selectionStart(), selectedText().size());
    if (start == 0 && rest.contains(QLatin1Char('-')))
        return false;
    return ch == kBackspace || isAsciiDigit(ch);
}

void TEditFloat::setMaxLength(int length)
{
    m_maxLength = std::max(0, length);
}

void TEditFloat::keyPressEvent(QKeyEvent *event)
{
    emit KeyDown(event->key(), event->modifiers());

    if (isRefusedChord(event)) {
        event->accept();
        return;
    }
    const bool chord = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    if (event->key() == Qt::Key_Backspace && !chord) {
        if (AcceptsChar(kBackspace))
            QLineEdit::keyPressEvent(event);
        else
            event->accept();
        return;
    }
    const QString typed = event->text();
    if (typesNoCharacter(typed)) {
        // Cursor keys, Delete, Enter and Escape for the dialog, the copy and select-all chords.
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (chord) {
        // A chord inserts nothing, whatever text it carries; the line edit acts on its key.
        QKeyEvent keyOnly(QEvent::KeyPress, event->key(), event->modifiers(), QString(),
                          event->isAutoRepeat());
        QLineEdit::keyPressEvent(&keyOnly);
        event->setAccepted(keyOnly.isAccepted());
        return;
    }
    // Any other text is typed character by character through the filter, whatever the key
    // and the modifiers: the line edit would insert a whole text whose first character it
    // takes for input (format and private-use characters, surrogate pairs included).
    for (QChar ch : typed)
        typeChar(ch, event->isAutoRepeat());
    event->accept();
}

void TEditFloat::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    m_preeditShown = !event->preeditString().isEmpty();
    const QString committed = event->commitString();
    if (committed.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Characters composed by an input method are typed characters too; the Backspace code
    // among them is no key, and no control character is inserted.
    QInputMethodEvent clearPreedit;
    QLineEdit::inputMethodEvent(&clearPreedit);
    for (QChar ch : committed) {
        if (ch != kBackspace && AcceptsChar(ch) && hasRoomForOne())
            insert(QString(ch));
    }
    QInputMethodEvent preedit(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&preedit);
    event->accept();
}

void TEditFloat::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the window (another application, a message box, the context menu) is not
    // leaving the field.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        emit Exit();
}

void TEditFloat::typeChar(QChar ch, bool autoRepeat)
{
    if (ch == kBackspace) {
        if (AcceptsChar(kBackspace)) {
            QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier, QString(ch),
                           autoRepeat);
            QLineEdit::keyPressEvent(&back);
        }
        return;
    }
    if (!AcceptsChar(ch) || !hasRoomForOne())
        return;
    // No key code and no modifiers, so that the line edit inserts the character and nothing
    // else.
    QKeyEvent one(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch), autoRepeat);
    QLineEdit::keyPressEvent(&one);
}

void TEditFloat::writeText(const QString &text)
{
    // The line edit keeps an input method's pre-edit across setText, and its caret can then
    // move past the end of the new text; the text written here replaces the composition.
    if (m_preeditShown) {
        m_preeditShown = false;
        QInputMethodEvent clearPreedit;
        QLineEdit::inputMethodEvent(&clearPreedit);
    }
    setText(text);
}

bool TEditFloat::hasRoomForOne() const
{
    return m_maxLength <= 0 || text().size() - selectedText().size() + 1 <= m_maxLength;
}

void TEditFloat::limitEditedText()
{
    const QString now = text();
    const QString before = m_lastText;
    if (m_maxLength <= 0 || now.size() <= m_maxLength || now.size() <= before.size())
        return;
    // The edit replaced before[prefix, before.size() - suffix) by the inserted text.
    qsizetype prefix = 0;
    while (prefix < before.size() && prefix < now.size() && before[prefix] == now[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < before.size() - prefix && suffix < now.size() - prefix
           && before[before.size() - 1 - suffix] == now[now.size() - 1 - suffix])
        ++suffix;
    const qsizetype kept = prefix + suffix;
    const qsizetype inserted = now.size() - kept;
    const qsizetype room = std::clamp<qsizetype>(m_maxLength - kept, 0, inserted);
    const QString limited = now.left(prefix) + now.mid(prefix, room) + now.right(suffix);
    setText(limited);
    setCursorPosition(int(prefix + room));
}
