// The numeric field driven by fuzzed sessions on the offscreen platform: typed characters and
// keys, selections, pasted and assigned text, input-method commits, limit changes, writes by
// code, both correction modes and both decimal separators. After every commit the number lies
// within the limits, the text is the display format of the number, the changed flag tells
// whether the number changed and a correction is announced at most once, and only when asked.
#include "FuzzApplication.h"
#include "FuzzInput.h"

#include "EditFloatUnit.h"
#include "Messages.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <locale.h>
#include <string>

namespace {

// SIGNALBENCH_FUZZ_KNOWN lets sessions into what is left to Qt's line edit: it keeps an input
// method's pre-edit text across a setText by its host, and a caret moved into it then inserts
// blanks. An input method takes the keys while it composes and ends its composition when the
// field loses the focus or its text is set, so sessions end it before such steps; when the
// field writes its own text (commits, limits, writes of Val) it drops the pre-edit itself.
bool g_includeKnown = false;
// SIGNALBENCH_FUZZ_TRACE prints every step of a session, to read a finding.
bool g_trace = false;

const QString kMaxBelowMin =
    QStringLiteral("TEditInt: Максимальное значение должно быть больше минимального.");
const QString kMinAboveMax =
    QStringLiteral("TEditInt: Минимальное значение должно быть меньше максимального.");

// The text with every character outside printable ASCII as \uXXXX.
std::string show(const QString &s)
{
    std::string out;
    for (QChar ch : s) {
        const char16_t u = ch.unicode();
        if (u >= 0x20 && u < 0x7F) {
            out += char(u);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04x", unsigned(u));
            out += code;
        }
    }
    return out;
}

std::string show(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

QChar localeSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QLatin1Char('.') : point.at(0);
}

// printf's own "%.<precision>g" in the "C" locale, apart from the field's formatting code,
// with the point turned into the locale's separator.
QString displayFormat(double v, bool gFormat)
{
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    const locale_t previous = uselocale(cLocale);
    char text[64];
    std::snprintf(text, sizeof text, gFormat ? "%.6g" : "%.15g", v);
    uselocale(previous);
    QString result = QString::fromLatin1(text);
    const qsizetype dot = result.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        result[dot] = localeSeparator();
    return result;
}

double fuzzDouble(TFuzzInput &in)
{
    static const double table[] = {
        0.0, -0.0, 1.0, -1.0, 0.5, 100.0, -180.0, 180.0, 0.01, 0.0005, 10.0, 1e-300, -1e-300,
        1e300, -1e300, DBL_MAX, -DBL_MAX, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
        0.1234567, 1234567.0, 5e-324, 0.9999999, 1.0000001, 3.14159265, 1e-5, 50.005, 2.5,
    };
    if (in.byte() % 4 == 0)
        return in.rawDouble();
    return table[in.byte() % (sizeof table / sizeof table[0])];
}

// Characters a student might type, or any code unit.
QChar fuzzChar(TFuzzInput &in)
{
    static const char16_t alphabet[] =
        u"0123456789.,-+eE a\t\x0435\x066b\xff0e\x2212\x200f\xe000";
    const std::uint8_t b = in.byte();
    if (b < 0xF0)
        return QChar(alphabet[b % (sizeof alphabet / sizeof alphabet[0] - 1)]);
    return QChar(char16_t(in.range(0, 0xFFFF)));
}

QString fuzzText(TFuzzInput &in, int maxLength)
{
    QString text;
    const int n = int(in.range(0, std::uint32_t(maxLength)));
    for (int i = 0; i < n && !in.empty(); ++i)
        text += fuzzChar(in);
    return text;
}

int keyFor(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u >= 'a' && u <= 'z')
        return u - 'a' + Qt::Key_A;
    if (u >= 0x20 && u < 0x7F)
        return u;
    return Qt::Key_unknown;
}

void sendKey(TEditFloat &field, int key, Qt::KeyboardModifiers modifiers, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&field, &release);
}

// Counts of the characters the key filter rules on, to check what typing may add.
struct TCharCounts
{
    int Separators = 0; // '.', ',' or the locale's separator
    int Minus = 0;
    int ExponentOnly = 0; // '+', 'e', 'E': only with exponent input
    int Foreign = 0;      // anything the filter never admits

    explicit TCharCounts(const QString &text)
    {
        const QChar separator = localeSeparator();
        for (QChar ch : text) {
            if (ch == QLatin1Char('.') || ch == QLatin1Char(',') || ch == separator)
                ++Separators;
            else if (ch == QLatin1Char('-'))
                ++Minus;
            else if (ch == QLatin1Char('+') || ch == QLatin1Char('e') || ch == QLatin1Char('E'))
                ++ExponentOnly;
            else if (!(ch >= QLatin1Char('0') && ch <= QLatin1Char('9')))
                ++Foreign;
        }
    }

};

class TSession
{
    static constexpr int kComposeStep = 8;

public:
    explicit TSession(TFuzzInput &in)
        : m_in(in)
    {
        FUZZ_CHECK(m_field.text() == QLatin1String("0"), show(m_field.text()));
        FUZZ_CHECK(m_field.GetVal() == 0.0 && m_field.GetMin() == 0.0
                       && m_field.GetMax() == 1.0,
                   "initial state");
    }

    void run()
    {
        for (int step = 0; step < 256 && !m_in.empty(); ++step) {
            const int op = m_in.byte() % 16;
            if (g_trace)
                std::fprintf(stderr, "op %2d\n", op);
            if (m_composing && !leavesTheTextAlone(op) && !g_includeKnown) {
                QInputMethodEvent end;
                QCoreApplication::sendEvent(&m_field, &end);
                m_composing = false;
            }
            operation(op);
            if (!g_includeKnown)
                FUZZ_CHECK(m_field.cursorPosition() <= m_field.text().size(),
                           show(m_field.text()) + " cursor "
                               + std::to_string(m_field.cursorPosition()));
            if (g_trace) {
                std::fprintf(stderr, "  -> text \"%s\" cursor %d selection %d+%d val %s"
                             " limits %s..%s\n", show(m_field.text()).c_str(),
                             m_field.cursorPosition(), int(m_field.selectionStart()),
                             int(m_field.selectedText().size()), show(m_field.GetVal()).c_str(),
                             show(m_field.GetMin()).c_str(), show(m_field.GetMax()).c_str());
            }
        }
        commit();
    }

private:
    // Steps in which only the field itself writes the text, or nothing does.
    static bool leavesTheTextAlone(int op) { return op == kComposeStep || (op >= 9 && op <= 14); }

    // The field wrote its own text, which ends a composition: the steps that follow go on
    // without ending it again, so they see a pre-edit the field failed to drop.
    void fieldWroteItsText() { m_composing = false; }

    void operation(int op)
    {
        switch (op) {
        case 0:
        case 1:
        case 2:
            typeChars(1);
            break;
        case 3:
            typeChars(int(m_in.range(2, 6)));
            break;
        case 4:
            typeBackspace();
            break;
        case 5:
            pressKey();
            break;
        case 6:
            select();
            break;
        case 7:
            pasteOrAssign();
            break;
        case kComposeStep:
            composeWithInputMethod();
            break;
        case 9:
        case 10:
            commit();
            return; // keeps the run of commits going
        case 11:
            setLimit();
            break;
        case 12:
            writeByCode();
            break;
        case 13:
            setFlag();
            break;
        case 14:
            m_field.setMaxLength(int(m_in.range(0, 24)) - 2);
            break;
        default:
            typeChars(1);
            break;
        }
        m_commitsInRow = 0;
    }

    // The text before a typing step, with whether a selection from the start was typed over.
    QString textBeforeTyping()
    {
        m_selectedFromStart = m_field.hasSelectedText() && m_field.selectionStart() == 0;
        return m_field.text();
    }

    // A typed text goes through the key filter; what it may add is bounded by the filter's
    // rules whatever the caret and the selection.
    void checkTyped(const QString &before, int messagesBefore)
    {
        const QString after = m_field.text();
        FUZZ_CHECK(m_recorder.messages.size() == messagesBefore, "typing showed a message");
        if (m_field.maxLength() > 0)
            FUZZ_CHECK(after.size() <= std::max<qsizetype>(before.size(), m_field.maxLength()),
                       show(before) + " -> " + show(after));
        const TCharCounts was(before);
        const TCharCounts now(after);
        FUZZ_CHECK(now.Foreign <= was.Foreign, show(before) + " -> " + show(after));
        if (!m_field.GetExpInp()) {
            FUZZ_CHECK(now.ExponentOnly <= was.ExponentOnly, show(before) + " -> " + show(after));
            FUZZ_CHECK(now.Separators <= std::max(was.Separators, 1)
                           && (was.Separators == 0 || now.Separators <= was.Separators),
                       show(before) + " -> " + show(after));
            // A minus goes in at the start only, once, and beside another one only over a
            // selection from the start (a display text may hold one in its exponent).
            const bool minusAdded = now.Minus > was.Minus;
            FUZZ_CHECK(now.Minus <= was.Minus + 1
                           && (!minusAdded
                               || (after.startsWith(QLatin1Char('-'))
                                   && (was.Minus == 0 || m_selectedFromStart))),
                       show(before) + " -> " + show(after));
            if (m_field.GetMin() >= 0.0)
                FUZZ_CHECK(now.Minus <= was.Minus, show(before) + " -> " + show(after));
        }
    }

    void typeChars(int count)
    {
        const QString before = textBeforeTyping();
        const int messages = int(m_recorder.messages.size());
        QString text;
        for (int i = 0; i < count; ++i)
            text += fuzzChar(m_in);
        sendKey(m_field, count == 1 ? keyFor(text[0]) : Qt::Key_unknown, Qt::NoModifier, text);
        checkTyped(before, messages);
    }

    void typeBackspace()
    {
        const QString before = textBeforeTyping();
        const int messages = int(m_recorder.messages.size());
        sendKey(m_field, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
        FUZZ_CHECK(m_field.text().size() <= before.size(), show(m_field.text()));
        checkTyped(before, messages);
    }

    // Keys that type no character: caret moves, selection, deletion, Enter, Escape, and the
    // clipboard, undo and word chords.
    void pressKey()
    {
        struct TKey
        {
            int Key;
            Qt::KeyboardModifiers Modifiers;
        };
        static const TKey keys[] = {
            {Qt::Key_Left, Qt::NoModifier},       {Qt::Key_Right, Qt::NoModifier},
            {Qt::Key_Home, Qt::NoModifier},       {Qt::Key_End, Qt::NoModifier},
            {Qt::Key_Left, Qt::ShiftModifier},    {Qt::Key_Right, Qt::ShiftModifier},
            {Qt::Key_Home, Qt::ShiftModifier},    {Qt::Key_End, Qt::ShiftModifier},
            {Qt::Key_Delete, Qt::NoModifier},     {Qt::Key_A, Qt::ControlModifier},
            {Qt::Key_V, Qt::ControlModifier},     {Qt::Key_X, Qt::ControlModifier},
            {Qt::Key_Z, Qt::ControlModifier},     {Qt::Key_Y, Qt::ControlModifier},
            {Qt::Key_Backspace, Qt::ControlModifier}, {Qt::Key_Delete, Qt::ControlModifier},
            {Qt::Key_Left, Qt::ControlModifier},  {Qt::Key_Return, Qt::NoModifier},
            {Qt::Key_Escape, Qt::NoModifier},     {Qt::Key_Insert, Qt::ShiftModifier},
            {Qt::Key_K, Qt::ControlModifier},     {Qt::Key_5, Qt::ControlModifier},
        };
        const TKey &key = keys[m_in.byte() % (sizeof keys / sizeof keys[0])];
        const QString before = textBeforeTyping();
        const int messages = int(m_recorder.messages.size());
        QString text;
        if (key.Modifiers & Qt::ControlModifier && key.Key >= Qt::Key_A && key.Key <= Qt::Key_Z)
            text = QChar(char16_t(key.Key - Qt::Key_A + 1));
        else if (key.Key == Qt::Key_Return)
            text = QStringLiteral("\r");
        else if (key.Key == Qt::Key_Escape)
            text = QChar(char16_t(27));
        sendKey(m_field, key.Key, key.Modifiers, text);
        // None of these adds a character.
        FUZZ_CHECK(m_field.text().size() <= before.size(), show(before) + " -> "
                                                                + show(m_field.text()));
        checkTyped(before, messages);
    }

    void select()
    {
        const int length = int(m_field.text().size());
        switch (m_in.byte() % 4) {
        case 0:
            m_field.selectAll();
            break;
        case 1:
            m_field.deselect();
            break;
        case 2:
            m_field.setCursorPosition(int(m_in.range(0, std::uint32_t(length))));
            break;
        default: {
            const int start = int(m_in.range(0, std::uint32_t(length)));
            const int span = int(m_in.range(0, std::uint32_t(2 * length))) - length;
            m_field.setSelection(start, span);
            break;
        }
        }
    }

    // Text placed without typing: a paste at the caret (cut to the length limit) or text
    // written by code; both are checked only at the next commit.
    void pasteOrAssign()
    {
        const QString text = fuzzText(m_in, 16);
        const QString before = m_field.text();
        if (m_in.flag()) {
            m_field.insert(text);
            if (m_field.maxLength() > 0)
                FUZZ_CHECK(m_field.text().size()
                               <= std::max<qsizetype>(before.size(), m_field.maxLength()),
                           show(before) + " + " + show(text) + " -> " + show(m_field.text()));
        } else {
            m_field.setText(text);
        }
    }

    void composeWithInputMethod()
    {
        const QString before = textBeforeTyping();
        const int messages = int(m_recorder.messages.size());
        const QString preedit = fuzzText(m_in, 3);
        const QString committed = fuzzText(m_in, 6);
        m_composing = !preedit.isEmpty();
        QInputMethodEvent event(preedit, {});
        event.setCommitString(committed);
        QCoreApplication::sendEvent(&m_field, &event);
        checkTyped(before, messages);
    }

    void checkHeldNumber(const std::string &context)
    {
        const double val = m_field.GetVal();
        FUZZ_CHECK(!std::isnan(val), context);
        FUZZ_CHECK(m_field.GetMin() <= val && val <= m_field.GetMax(),
                   context + ": " + show(m_field.GetMin()) + " <= " + show(val)
                       + " <= " + show(m_field.GetMax()));
    }

    void checkDisplayed(const std::string &context)
    {
        const QString expected = displayFormat(m_field.GetVal(), m_field.GetGFormat());
        FUZZ_CHECK(m_field.text() == expected,
                   context + ": text " + show(m_field.text()) + ", display of "
                       + show(m_field.GetVal()) + " is " + show(expected));
    }

    void commit()
    {
        const double old = m_field.GetVal();
        const QString before = m_field.text();
        const int messages = int(m_recorder.messages.size());
        const bool changed = m_field.GetModify();
        fieldWroteItsText();
        const std::string context = "commit of " + show(before) + " over " + show(old);
        checkHeldNumber(context);
        checkDisplayed(context);
        FUZZ_CHECK(changed == (m_field.GetVal() != old),
                   context + " -> " + show(m_field.GetVal()));
        const int shown = int(m_recorder.messages.size()) - messages;
        FUZZ_CHECK(shown <= (m_field.GetCorrMsg() ? 1 : 0), context);
        FUZZ_CHECK(m_recorder.errors.isEmpty(), context);
        // The text a commit leaves reads back to a number whose display is that same text,
        // so from the third commit in a row nothing changes any more.
        if (++m_commitsInRow >= 3)
            FUZZ_CHECK(!changed && m_field.text() == before, context);
    }

    void setLimit()
    {
        const bool upper = m_in.flag();
        const double x = fuzzDouble(m_in);
        const double min = m_field.GetMin();
        const double max = m_field.GetMax();
        const double val = m_field.GetVal();
        const QString text = m_field.text();
        const int messages = int(m_recorder.messages.size());
        const std::string context =
            (upper ? "SetMax(" : "SetMin(") + show(x) + ") on " + show(min) + ".." + show(max)
            + " holding " + show(val);
        const bool refused = upper ? !(x >= min) : !(x <= max);
        if (upper)
            m_field.SetMax(x);
        else
            m_field.SetMin(x);
        if (refused) {
            FUZZ_CHECK(m_field.GetMin() == min && m_field.GetMax() == max
                           && m_field.GetVal() == val && m_field.text() == text,
                       context);
            FUZZ_CHECK(m_recorder.messages.size() == messages + 1, context);
            FUZZ_CHECK(m_recorder.messages.constLast() == (upper ? kMaxBelowMin : kMinAboveMax),
                       context);
            return;
        }
        FUZZ_CHECK(m_recorder.messages.size() == messages, context);
        FUZZ_CHECK((upper ? m_field.GetMax() : m_field.GetMin()) == x, context);
        checkHeldNumber(context);
        const bool crossed = upper ? val > x : val < x;
        if (crossed) {
            fieldWroteItsText();
            FUZZ_CHECK(m_field.GetVal() == x, context);
            checkDisplayed(context);
        } else {
            FUZZ_CHECK(m_field.GetVal() == val && m_field.text() == text, context);
        }
    }

    // Writes by code: SetVal0 stores with the range check; SetVal stores and reads the
    // number back from its own text.
    void writeByCode()
    {
        const bool readBack = m_in.flag();
        const double x = fuzzDouble(m_in);
        const std::string context = (readBack ? "SetVal(" : "SetVal0(") + show(x) + ")";
        const int messages = int(m_recorder.messages.size());
        if (readBack) {
            m_field.SetVal(x);
        } else {
            m_field.SetVal0(x);
        }
        fieldWroteItsText();
        checkHeldNumber(context);
        checkDisplayed(context);
        FUZZ_CHECK(m_recorder.messages.size() - messages <= (m_field.GetCorrMsg() ? 2 : 0),
                   context);
    }

    void setFlag()
    {
        const bool value = m_in.flag();
        switch (m_in.byte() % 4) {
        case 0:
            m_field.SetCorrType(value);
            break;
        case 1:
            m_field.SetCorrMsg(value);
            break;
        case 2:
            m_field.SetExpInp(value);
            break;
        default:
            m_field.SetGFormat(value);
            break;
        }
    }

    TFuzzInput &m_in;
    TMessageRecorder m_recorder;
    TEditFloat m_field;
    int m_commitsInRow = 0;
    bool m_composing = false;
    bool m_selectedFromStart = false;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    (void)argc;
    (void)argv;
    g_includeKnown = !qEnvironmentVariableIsEmpty("SIGNALBENCH_FUZZ_KNOWN");
    g_trace = !qEnvironmentVariableIsEmpty("SIGNALBENCH_FUZZ_TRACE");
    StartFuzzApplication("fuzz_editfloat");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TFuzzInput in(data, size);
    // The decimal separator of the session: a point or a comma.
    QLocale::setDefault(in.flag() ? QLocale(QLocale::Russian, QLocale::Russia) : QLocale::c());
    TSession session(in);
    session.run();
    return 0;
}
