// TEditFloat under a comma locale and a point locale: the key filter on typed characters, the
// commit with its corrections and messages, the display format and the limits.
#include "EditFloatUnit.h"
#include "Messages.h"
#include "TestRegistry.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLocale>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

// The messages are compared whole, so the blanks around each line break count. The texts ending in
// "Произведена коррекция." belong to CorrType true, where the value is replaced; the
// "восстановлено" texts belong to CorrType false, where the held value comes back.
const QString kUnreadableCorrected = QStringLiteral(
    "Строка ввода имеет некорректный формат или пуста. \n Произведена коррекция.");
const QString kUnreadableRestored = QStringLiteral(
    "Строка ввода имеет некорректный формат или пуста. \n Значение параметра восстановлено.");
const QString kBelowCorrected = QStringLiteral(
    "Введённое значение параметра меньше минимально-допустимого.\n Произведена коррекция.");
const QString kBelowRestored = QStringLiteral("Введённое значение параметра меньше "
                                              "минимально-допустимого.\n Прежнее значение "
                                              "параметра восстановлено.");
const QString kAboveCorrected = QStringLiteral(
    "Введённое значение параметра больше максимально-допустимого.\n Произведена коррекция.");
const QString kAboveRestored = QStringLiteral("Введённое значение параметра больше "
                                              "максимально-допустимого.\n Прежнее значение "
                                              "параметра восстановлено.");
// These two come from the limit setters, not from a commit, and are expected whether CorrMsg is on
// or off.
const QString kMaxBelowMin =
    QStringLiteral("TEditInt: Максимальное значение должно быть больше минимального.");
const QString kMinAboveMax =
    QStringLiteral("TEditInt: Минимальное значение должно быть меньше максимального.");

// Each name serves twice: as the value of the "locale" column and as the prefix of the row's name
// in the test output.
const QString kComma = QStringLiteral("comma");
const QString kPoint = QStringLiteral("point");

// Any name other than kComma gives the point locale, so a third locale needs its own branch here.
QLocale localeNamed(const QString &name)
{
    return name == kComma ? QLocale(QLocale::Russian, QLocale::Russia)
                          : QLocale(QLocale::English, QLocale::UnitedStates);
}

// Sets the default QLocale for one test row and restores the previous one.
class LocaleScope
{
public:
    // The previous default is saved in the initializer list, before the body replaces it; taken
    // later it would be the new locale, and the destructor would restore nothing. The scope has to
    // be declared ahead of the widget and of any withSeparator call that depends on the row's
    // locale.
    explicit LocaleScope(const QString &name)
        : m_previous(QLocale())
    {
        QLocale::setDefault(localeNamed(name));
    }
    ~LocaleScope() { QLocale::setDefault(m_previous); }
    // A copy would restore the saved locale a second time, possibly in the middle of another
    // scope.
    LocaleScope(const LocaleScope &) = delete;
    LocaleScope &operator=(const LocaleScope &) = delete;

private:
    QLocale m_previous;
};

// In the rows, '#' stands for the separator of the row's locale; '.' and ',' are literal.
QString withSeparator(QString text)
{
    // The separator is read from the default locale at the moment of the call, so this gives the
    // row's separator only while its LocaleScope is alive. "1#5e-05" becomes "1,5e-05" under the
    // comma locale and "1.5e-05" under the point locale.
    return text.replace(QLatin1Char('#'), QLocale().decimalPoint());
}

// One row for each locale, named by the locale.
template<typename... Values>
void bothLocales(const char *name, const Values &...values)
{
    // The locale goes in ahead of the values, so a data function using this must declare "locale"
    // as its first column and pass the rest in column order. Qt Test checks each value against its
    // column's type while the row is filled, which is why the rows spell out 0.0 for a double and
    // QString("5") for a text.
    for (const QString &locale : {kComma, kPoint}) {
        QTestData &row = QTest::addRow("%s: %s", qPrintable(locale), name) << locale;
        (row << ... << values);
    }
}

// Reads up to the terminating zero, so a text containing U+0000 would be cut there. The char16_t
// literals fix the exact code units, whatever the encoding of the source file.
QString text16(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Types a script into the widget: ⌫ Backspace, ⌦ Delete, ← and → the cursor keys, any other
// character typed as itself.
void play(QWidget *widget, const QString &script)
{
    // Walks UTF-16 units, which is enough because each of the four key symbols is a single unit.
    // Every step is a full key click, so a refused character does not stop the ones after it.
    for (QChar ch : script) {
        switch (ch.unicode()) {
        case 0x232B:
            QTest::keyClick(widget, Qt::Key_Backspace);
            break;
        case 0x2326:
            QTest::keyClick(widget, Qt::Key_Delete);
            break;
        case 0x2190:
            QTest::keyClick(widget, Qt::Key_Left);
            break;
        case 0x2192:
            QTest::keyClick(widget, Qt::Key_Right);
            break;
        default:
            QTest::keyClicks(widget, QString(ch));
            break;
        }
    }
}

} // namespace

// Each private slot is a test, run by Qt Test once for every row of the slot with the same name
// and the suffix _data, if there is one. GetModify is the commit and not a plain getter: it reads
// the text, corrects it, rewrites the display and tells whether the held value changed. The tests
// therefore call it before they look at GetVal and text, and exactly as often as they mean to
// commit.
class TestEditFloat : public QObject
{
    Q_OBJECT

private slots:
    void defaults();

    void keyFilter_data();
    void keyFilter();
    void negativeNumberRetypedAfterSelectAll();
    void keyboardEditingChordsChangeNothing_data();
    void keyboardEditingChordsChangeNothing();
    void copyChordStillCopies();
    void contextMenuPasteIsCheckedAtCommit();
    void pasteIsCutToTheLengthLimit();
    void keyTextsAreTypedThroughTheFilter_data();
    void keyTextsAreTypedThroughTheFilter();
    void inputMethodTextIsFiltered_data();
    void inputMethodTextIsFiltered();
    void writingTheTextDropsThePreedit();

    void commit_data();
    void commit();
    void secondCommitReadsTheShownText();
    void typedPointBecomesLocaleSeparatorAtCommit_data();
    void typedPointBecomesLocaleSeparatorAtCommit();

    void writtenValueCarriesDisplayPrecision_data();
    void writtenValueCarriesDisplayPrecision();
    void writingValCorrects();
    void writtenValueReadingBeyondALimitHoldsTheLimit_data();
    void writtenValueReadingBeyondALimitHoldsTheLimit();

    void lowerMaxDropsValueSilently();
    void crossingLimitsAreRefusedWithMessage_data();
    void crossingLimitsAreRefusedWithMessage();
    void equalLimitsAreAllowed();
    void layoutOrderEndsInDisplayText();

    void enterCommitsThroughKeyDown_data();
    void enterCommitsThroughKeyDown();
    void keyDownComesBeforeTheFilter();
    void focusLossSignalsExit_data();
    void focusLossSignalsExit();
};

void TestEditFloat::defaults()
{
    TMessageRecorder recorder;
    TEditFloat edit;
    QCOMPARE(edit.text(), QStringLiteral("0"));
    QCOMPARE(edit.GetVal(), 0.0);
    QCOMPARE(edit.GetMin(), 0.0);
    QCOMPARE(edit.GetMax(), 1.0);
    QVERIFY(edit.GetCorrType());
    QVERIFY(!edit.GetCorrMsg());
    QVERIFY(!edit.GetExpInp());
    QVERIFY(edit.GetGFormat());
    // This commits the untouched field. The text is compared again afterwards to show that the
    // commit neither changed the value nor rewrote "0" differently.
    QVERIFY(!edit.GetModify());
    QCOMPARE(edit.text(), QStringLiteral("0"));
    QVERIFY(recorder.messages.isEmpty());
}

void TestEditFloat::keyFilter_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("min");
    QTest::addColumn<bool>("expInp");
    // 0 stands for no limit, as the rows that type several characters with it show. A limit holds
    // back typed characters; it does not shorten a text the program sets.
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLength"); // 0: the caret at selStart
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");

    const QString none;
    // The minus is dropped and the 5 after it still arrives. With Min at 0 no negative number
    // could be valid, so the sign is refused at the key already.
    bothLocales("minus refused while Min is 0", 0.0, false, 0, none, 0, 0, QString("-5"),
                QString("5"));
    bothLocales("minus refused over a selection while Min is 0", 0.0, false, 0, QString("5"), 0,
                1, QString("-"), QString("5"));
    bothLocales("minus refused after position 0", -180.0, false, 0, QString("5"), 1, 0,
                QString("-"), QString("5"));
    bothLocales("minus accepted at position 0", -180.0, false, 0, QString("5"), 0, 0,
                QString("-"), QString("-5"));
    bothLocales("second minus refused", -180.0, false, 0, QString("-5"), 0, 0, QString("-"),
                QString("-5"));
    // The first minus lands at position 0; the second comes at position 2 and is dropped, which
    // leaves "-12".
    bothLocales("minus typed once among digits", -180.0, false, 0, none, 0, 0, QString("-1-2"),
                QString("-12"));
    bothLocales("minus replaces a selection from 0", -180.0, false, 0, QString("-5"), 0, 2,
                QString("-"), QString("-"));
    // The selection covers "1#5" and leaves "e-05". The minus goes in at position 0 although
    // another minus remains in the exponent, giving "-e-05"; the 2 then follows at position 1,
    // giving "-2e-05".
    bothLocales("minus replaces a selection from 0 beside an exponent's minus", -180.0, false, 0,
                QString("1#5e-05"), 0, 3, QString("-2"), QString("-2e-05"));
    bothLocales("minus refused over a selection from 1", -180.0, false, 0, QString("-5"), 1, 1,
                QString("-"), QString("-5"));
    bothLocales("digit refused in front of a minus", -180.0, false, 0, QString("-5"), 0, 0,
                QString("3"), QString("-5"));
    // Only position 0 is closed to digits; at caret 1 the 3 goes between the sign and the 5.
    bothLocales("digit accepted after a minus", -180.0, false, 0, QString("-5"), 1, 0,
                QString("3"), QString("-35"));
    bothLocales("digit replaces a selected negative number", -180.0, false, 0, QString("-180"),
                0, 4, QString("7"), QString("7"));
    bothLocales("backspace clears a selected negative number", -180.0, false, 0,
                QString("-180"), 0, 4, QString("⌫"), none);
    bothLocales("digit replaces a selected minus", -180.0, false, 0, QString("-5"), 0, 1,
                QString("3"), QString("35"));
    // Same selection as in the minus row above, but a digit is judged more strictly: it would land
    // at position 0 while the text still holds a minus, and the exponent's minus counts too.
    // Nothing is replaced, so the selected characters stay as well.
    bothLocales("digit refused over a selection from 0 that leaves a minus", -180.0, false, 0,
                QString("1#5e-05"), 0, 3, QString("7"), QString("1#5e-05"));
    bothLocales("backspace refused at position 0 before a minus", -180.0, false, 0,
                QString("-5"), 0, 0, QString("⌫"), QString("-5"));
    bothLocales("delete works over everything with a minus", -180.0, false, 0, QString("-5"), 0,
                2, QString("⌦"), none);
    // Delete is free of the position rule that stops digits in front of a minus, so the sign can
    // be removed from either side.
    bothLocales("delete works in front of a minus", -180.0, false, 0, QString("-5"), 0, 0,
                QString("⌦"), QString("5"));
    bothLocales("backspace removes a minus from behind", -180.0, false, 0, QString("-5"), 1, 0,
                QString("⌫"), QString("5"));
    bothLocales("backspace without a minus", 0.0, false, 0, QString("12"), 2, 0, QString("⌫"),
                QString("1"));
    // Both separators are taken in both locales and stay in the text as typed. Only the commit
    // turns them into the locale's own.
    bothLocales("point inserted as typed", 0.0, false, 0, none, 0, 0, QString("1.5"),
                QString("1.5"));
    bothLocales("comma inserted as typed", 0.0, false, 0, none, 0, 0, QString("1,5"),
                QString("1,5"));
    bothLocales("separators refused after the separator", 0.0, false, 0, QString("0#1"), 3, 0,
                QString(",."), QString("0#1"));
    bothLocales("separators refused in front of the separator", 0.0, false, 0, QString("0#1"),
                0, 0, QString(",."), QString("0#1"));
    // Refused although the typed comma would replace the only separator: the check looks at the
    // whole text, including the part that is selected.
    bothLocales("separator refused over a selected separator", 0.0, false, 0, QString("0#1"), 0,
                3, QString(","), QString("0#1"));
    // The script types a comma and then the locale's separator; a separator of either kind already
    // in the text blocks both kinds.
    bothLocales("a typed point blocks a comma", 0.0, false, 0, QString("1.5"), 3, 0,
                QString(",#"), QString("1.5"));
    bothLocales("a typed comma blocks a point", 0.0, false, 0, QString("1,5"), 3, 0,
                QString(".#"), QString("1,5"));
    bothLocales("letters, blanks, plus and e refused", 0.0, false, 0, none, 0, 0,
                QString("a +e1"), QString("1"));
    // From caret 2 the two left steps reach 0, the 9 makes "912" with the caret at 1, the right
    // step moves it to 2, and the 0 lands there: "9102".
    bothLocales("cursor keys move the insertion", 0.0, false, 0, QString("12"), 2, 0,
                QString("←←9→0"), QString("9102"));
    bothLocales("typing stops at the length limit", 0.0, false, 6, none, 0, 0,
                QString("12345678"), QString("123456"));
    // The limit is measured against what would remain after the selection is replaced, so a full
    // field can still be typed over.
    bothLocales("a selection can be typed over at the length limit", 0.0, false, 6,
                QString("123456"), 0, 6, QString("7"), QString("7"));
    // The display text has 11 characters against a limit of 10. It is kept whole when it is set,
    // and the next digit is refused.
    bothLocales("a display text over the limit takes no more", 0.0, false, 10,
                QString("1#23457e+06"), 11, 0, QString("5"), QString("1#23457e+06"));
    // Exponent input lifts the rules on position and repetition, so unreadable texts such as "--1"
    // can be typed and are left for the commit to judge. Letters other than e and E, and blanks,
    // stay out even here.
    bothLocales("exponent input takes an exponent", 0.0, true, 0, none, 0, 0, QString("1e-3"),
                QString("1e-3"));
    bothLocales("exponent input takes signs anywhere", 0.0, true, 0, none, 0, 0, QString("--1"),
                QString("--1"));
    bothLocales("exponent input takes separators repeatedly", 0.0, true, 0, none, 0, 0,
                QString("+.,eE.,#"), QString("+.,eE.,#"));
    bothLocales("exponent input types in front of a minus", -180.0, true, 0, QString("-5"), 0, 0,
                QString("3"), QString("3-5"));
    bothLocales("exponent input still refuses letters and blanks", 0.0, true, 0, none, 0, 0,
                QString("x1 a"), QString("1"));
    bothLocales("exponent input takes backspace", 0.0, true, 0, QString("-5"), 0, 2,
                QString("⌫"), none);
}

void TestEditFloat::keyFilter()
{
    QFETCH(QString, locale);
    QFETCH(double, min);
    QFETCH(bool, expInp);
    QFETCH(int, maxLength);
    QFETCH(QString, text);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    const LocaleScope scope(locale);

    TMessageRecorder recorder;
    TEditFloat edit;
    // The defaults are 0 and 1, so the range is widened before anything is typed. The text is set
    // after the setters, which may write a text of their own, and setText places it without
    // passing the key filter.
    edit.SetMax(180);
    edit.SetMin(min);
    edit.SetExpInp(expInp);
    edit.setMaxLength(maxLength);
    edit.setText(withSeparator(text));
    // With no selection the caret is placed explicitly; setText would leave it at the end of the
    // text.
    if (selLength > 0)
        edit.setSelection(selStart, selLength);
    else
        edit.setCursorPosition(selStart);
    play(&edit, withSeparator(keys));
    QCOMPARE(edit.text(), withSeparator(expected));
    // Nothing here commits, so the filter has to refuse keys silently.
    QVERIFY(recorder.messages.isEmpty());
}

// The student's way to a whole selection: Ctrl+A, then a digit or Backspace.
void TestEditFloat::negativeNumberRetypedAfterSelectAll()
{
    TMessageRecorder recorder;
    TEditFloat edit;
    edit.SetMax(180);
    edit.SetMin(-180);
    edit.SetVal(-180);
    // The caret is put in the middle of "-180", so a pass depends on Ctrl+A reaching the line edit
    // and really selecting everything. Without it the 4 would go in between the digits.
    edit.setCursorPosition(2);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&edit, QStringLiteral("45"));
    QCOMPARE(edit.text(), QStringLiteral("45"));
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QString());
    QVERIFY(recorder.messages.isEmpty());
}

void TestEditFloat::keyboardEditingChordsChangeNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // The single modifier is wrapped because the column holds the flags type; the bare enumerator
    // would have a different type and be rejected by Qt Test. Two modifiers joined with | already
    // give the flags type.
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Shift+Insert") << int(Qt::Key_Insert)
                                  << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl+X") << int(Qt::Key_X) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Shift+Delete") << int(Qt::Key_Delete)
                                  << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Z") << int(Qt::Key_Z)
                                  << (Qt::ControlModifier | Qt::ShiftModifier);
    QTest::newRow("Ctrl+Y") << int(Qt::Key_Y) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace)
                                    << Qt::KeyboardModifiers(Qt::ControlModifier);
    // Ctrl+K, Ctrl+U, Ctrl+D and Ctrl+H are deletion shortcuts of the line edit on some platforms,
    // so they are checked like cut and undo.
    QTest::newRow("Ctrl+K") << int(Qt::Key_K) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+U") << int(Qt::Key_U) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+D") << int(Qt::Key_D) << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Ctrl+H") << int(Qt::Key_H) << Qt::KeyboardModifiers(Qt::ControlModifier);
}

void TestEditFloat::keyboardEditingChordsChangeNothing()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    // The setup makes every chord visible if it gets through. With "2" selected in "12" and "7" on
    // the clipboard, a paste would give "17" and a cut would leave "1" and put "2" on the
    // clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    TEditFloat edit;
    edit.SetMax(100);
    edit.clear();
    // Typed rather than set with setText, because setText clears the undo history and Ctrl+Z would
    // then have nothing to undo.
    QTest::keyClicks(&edit, QStringLiteral("12"));
    edit.setSelection(1, 1);
    QTest::keyClick(&edit, Qt::Key(key), modifiers);
    QCOMPARE(edit.text(), QStringLiteral("12"));
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("7"));
}

void TestEditFloat::copyChordStillCopies()
{
    // The clipboard starts with a different text, so finding "25" there proves that the copy
    // happened.
    QGuiApplication::clipboard()->setText(QStringLiteral("7"));
    TEditFloat edit;
    edit.SetMax(100);
    edit.SetVal(25);
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("25"));
    QCOMPARE(edit.text(), QStringLiteral("25"));
}

void TestEditFloat::contextMenuPasteIsCheckedAtCommit()
{
    const LocaleScope scope(kComma);
    TMessageRecorder recorder;
    // The clipboard is filled before the menu is built, since the menu's Paste is enabled only
    // when there is something to paste.
    QGuiApplication::clipboard()->setText(QStringLiteral("1a"));
    TEditFloat edit;
    edit.SetMax(10);
    edit.SetCorrMsg(true);
    // The caller owns the menu that createStandardContextMenu returns, hence the unique_ptr.
    const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QAction *paste = nullptr;
    for (QAction *action : menu->actions()) {
        // The action is found by its untranslated label, so the test depends on Qt's own English
        // texts being in use.
        if (action->text().startsWith(QStringLiteral("&Paste")))
            paste = action;
    }
    QVERIFY(paste);
    QVERIFY(paste->isEnabled());
    paste->trigger();
    // The menu's paste goes around the key filter: "1a" is added behind the default "0", letter
    // included, and nothing is reported yet.
    QCOMPARE(edit.text(), QStringLiteral("01a"));
    QVERIFY(recorder.messages.isEmpty());

    // The commit finds "01a" unreadable and, with CorrType on by default, takes the middle of the
    // limits, (0 + 10) / 2 = 5. The held value was 0, so this counts as a change.
    QVERIFY(edit.GetModify());
    QCOMPARE(edit.GetVal(), 5.0);
    QCOMPARE(edit.text(), QStringLiteral("5"));
    QCOMPARE(recorder.messages, QStringList{kUnreadableCorrected});
}

void TestEditFloat::pasteIsCutToTheLengthLimit()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("123456789"));
    TEditFloat edit;
    edit.setMaxLength(6);
    edit.setText(QStringLiteral("12"));
    edit.setCursorPosition(1);
    edit.paste();
    // Two characters are present, so the limit of 6 leaves room for four: "1" + "1234" + "2". The
    // pasted text is cut and the old text behind the caret is kept; the caret ends behind the
    // inserted part, at 1 + 4 = 5.
    QCOMPARE(edit.text(), QStringLiteral("112342"));
    QCOMPARE(edit.cursorPosition(), 5);
}

// Key texts as platforms deliver them, whatever the key code: each character goes through the
// filter as if typed alone; a text of control characters is left to the line edit, which acts
// on the key (and passes Enter and Escape on to the dialog); a chord inserts nothing.
void TestEditFloat::keyTextsAreTypedThroughTheFilter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("passedOn"); // left unaccepted for the dialog

    const int unknown = Qt::Key_unknown;
    const Qt::KeyboardModifiers plain = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrlAlt = Qt::ControlModifier | Qt::AltModifier;
    const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    // One character that is not a control character makes the whole text count as typed. The event
    // is then accepted even if the filter drops everything, so the dialog does not see it.
    QTest::newRow("letter then a control character")
        << unknown << plain << text16(u"a\u0085") << 2 << QString("12") << false;
    QTest::newRow("digit then a control character")
        << unknown << plain << text16(u"5\u0085") << 2 << QString("125") << false;
    QTest::newRow("right-to-left mark")
        << unknown << plain << text16(u"\u200f") << 2 << QString("12") << false;
    QTest::newRow("zero-width non-joiner")
        << unknown << plain << text16(u"\u200c") << 2 << QString("12") << false;
    QTest::newRow("private use")
        << unknown << plain << text16(u"\ue000") << 2 << QString("12") << false;
    // This arrives as a surrogate pair, two units in the text; neither half may get into the
    // field. The next row sends one half alone.
    QTest::newRow("beyond 16 bits")
        << unknown << plain << QString::fromUcs4(U"\U0001F600") << 2 << QString("12") << false;
    QTest::newRow("lone surrogate")
        << unknown << plain << QString(QChar(0xD83D)) << 2 << QString("12") << false;
    QTest::newRow("digits around a right-to-left mark")
        << unknown << plain << text16(u"3\u200f4") << 2 << QString("1234") << false;
    // The characters act in order: the 3 makes "123" and the backspace code takes it away again.
    QTest::newRow("digit then the backspace code")
        << unknown << plain << QString("3\b") << 2 << QString("12") << false;
    // The code alone deletes the 2, even though the key itself is unknown.
    QTest::newRow("backspace code without the Backspace key")
        << unknown << plain << QString("\b") << 2 << QString("1") << false;
    QTest::newRow("lone control character")
        << unknown << plain << text16(u"\u0085") << 2 << QString("12") << true;
    // Key and text both say Delete here, and only one character may go: "12" becomes "2", the same
    // result as in the next row without a text.
    QTest::newRow("Delete with its code")
        << int(Qt::Key_Delete) << plain << QString("\x7f") << 0 << QString("2") << false;
    QTest::newRow("Delete without text")
        << int(Qt::Key_Delete) << plain << QString() << 0 << QString("2") << false;
    QTest::newRow("Return") << int(Qt::Key_Return) << plain << QString("\r") << 2
                            << QString("12") << true;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << plain << QString("\x1b") << 2
                            << QString("12") << true;
    // A chord inserts nothing, not even a digit the filter would accept, and stays unaccepted so
    // that a shortcut elsewhere can use it.
    QTest::newRow("Ctrl+Alt with a letter")
        << unknown << ctrlAlt << QString("x") << 2 << QString("12") << true;
    QTest::newRow("Ctrl+Alt with a digit")
        << unknown << ctrlAlt << QString("5") << 2 << QString("12") << true;
    QTest::newRow("Ctrl+Shift with a format character")
        << unknown << ctrlShift << text16(u"\u200c") << 2 << QString("12") << true;
    QTest::newRow("Meta with a private-use character")
        << unknown << Qt::KeyboardModifiers(Qt::MetaModifier) << text16(u"\ue000") << 2
        << QString("12") << true;
    // The text is a lone control character, so the line edit goes by the key: it moves the caret,
    // accepts the event and leaves the text alone.
    QTest::newRow("Ctrl+Left moves by words, Ctrl+A's code with it")
        << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ControlModifier) << QString("\x01")
        << 2 << QString("12") << false;
}

void TestEditFloat::keyTextsAreTypedThroughTheFilter()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, keyText);
    QFETCH(int, caret);
    QFETCH(QString, expected);
    QFETCH(bool, passedOn);

    TMessageRecorder recorder;
    TEditFloat edit;
    edit.SetMax(100);
    edit.setText(QStringLiteral("12"));
    edit.setCursorPosition(caret);
    // The event is built by hand so that key code and text can disagree, which an ordinary
    // simulated click does not allow.
    QKeyEvent press(QEvent::KeyPress, key, modifiers, keyText);
    QCoreApplication::sendEvent(&edit, &press);
    QCOMPARE(edit.text(), expected);
    // The edit has no parent that could take the event further, so the flag is the one the edit
    // itself left.
    QCOMPARE(!press.isAccepted(), passedOn);
    QVERIFY(recorder.messages.isEmpty());
}

void TestEditFloat::inputMethodTextIsFiltered_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("expected");

    // With Min at 0 and a comma locale: a and the minus are dropped, 1, the comma and 5 go in, the
    // point is refused after the comma, x is dropped and 7 goes in, giving "1,57".
    QTest::newRow("signs, separators and letters") << QString() << QString("a-1,5.x7")
                                                   << QString("1,57");
    // Unlike in a key text, a backspace code in committed text deletes nothing; it is dropped like
    // any other control character.
    QTest::newRow("backspace code alone") << QString("7") << QString("\b") << QString("7");
    QTest::newRow("backspace code among digits") << QString("7") << QString("1\b2")
                                                 << QString("712");
    QTest::newRow("tab, return and a next line") << QString("7") << text16(u"\t3\r\u0085")
                                                 << QString("73");
}

void TestEditFloat::inputMethodTextIsFiltered()
{
    QFETCH(QString, before);
    QFETCH(QString, committed);
    QFETCH(QString, expected);

    const LocaleScope scope(kComma);
    TEditFloat edit;
    edit.SetMax(100);
    edit.setText(before);
    // The preedit part is empty, so the event only commits text. It goes in behind the existing
    // text, where setText left the caret.
    QInputMethodEvent event(QString(), {});
    event.setCommitString(committed);
    QCoreApplication::sendEvent(&edit, &event);
    QCOMPARE(edit.text(), expected);
}

// A commit while an input method composes: the field's own text replaces the composition, so
// the caret stays within the text and typing goes on at its end.
void TestEditFloat::writingTheTextDropsThePreedit()
{
    TEditFloat edit;
    edit.SetMax(100);
    edit.clear();
    // One event commits "5" and goes on composing "89"; text() returns the committed part only.
    QInputMethodEvent compose(QStringLiteral("89"), {});
    compose.setCommitString(QStringLiteral("5"));
    QCoreApplication::sendEvent(&edit, &compose);
    QCOMPARE(edit.text(), QStringLiteral("5"));

    QVERIFY(edit.GetModify());
    QCOMPARE(edit.text(), QStringLiteral("5"));
    QTest::keyClicks(&edit, QStringLiteral("3"));
    // The caret already stands at the end of "53", so Right must leave it at 2. Composition text
    // still in the field would give it somewhere to go.
    QTest::keyClick(&edit, Qt::Key_Right);
    QCOMPARE(edit.cursorPosition(), 2);
    QTest::keyClicks(&edit, QStringLiteral("4"));
    QCOMPARE(edit.text(), QStringLiteral("534"));
}

void TestEditFloat::commit_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("corrType");
    QTest::addColumn<double>("held");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<double>("val");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message"); // shown only with CorrMsg on; empty: none

    const QString none;
    // The middle of the limits replaces a text that cannot be read: (0.01 + 100) / 2 = 50.005.
    // With CorrType off, as in the next row, the held 0.1 comes back and the commit reports no
    // change.
    bothLocales("empty text replaced by the middle", 0.01, 100.0, true, 0.1, none, true,
                50.005, QString("50#005"), kUnreadableCorrected);
    bothLocales("empty text restored", 0.01, 100.0, false, 0.1, none, false, 0.1,
                QString("0#1"), kUnreadableRestored);
    bothLocales("two minus signs unreadable", -180.0, 180.0, true, 5.0, QString("--1"), true,
                0.0, QString("0"), kUnreadableCorrected);
    bothLocales("two separators unreadable", 0.0, 10.0, false, 2.0, QString("1.2,3"), false,
                2.0, QString("2"), kUnreadableRestored);
    bothLocales("lone separator unreadable", 0.0, 10.0, true, 2.0, QString("#"), true, 5.0,
                QString("5"), kUnreadableCorrected);
    bothLocales("lone minus unreadable", -10.0, 10.0, true, 2.0, QString("-"), true, 0.0,
                QString("0"), kUnreadableCorrected);
    bothLocales("exponent without digits unreadable", 0.0, 10.0, true, 2.0, QString("1e"), true,
                5.0, QString("5"), kUnreadableCorrected);
    bothLocales("blank inside unreadable", 0.0, 10000.0, false, 2.0, QString("1 000"), false,
                2.0, QString("2"), kUnreadableRestored);
    bothLocales("infinity text unreadable", 0.0, 10.0, true, 2.0, QString("inf"), true, 5.0,
                QString("5"), kUnreadableCorrected);
    // A number too large for a double is still a readable number, so it is treated as above Max
    // and gives 10, not the middle 5 that an unreadable text would give.
    bothLocales("beyond the double range replaced by Max", 0.0, 10.0, true, 2.0,
                QString("1e999"), true, 10.0, QString("10"), kAboveCorrected);
    bothLocales("beyond the double range restored", 0.0, 10.0, false, 2.0, QString("1e5000"),
                false, 2.0, QString("2"), kAboveRestored);
    // The exponent has to be judged together with the mantissa: 0.0002e312 is 2e308, just above
    // the largest double of about 1.8e308.
    bothLocales("long mantissa beyond the double range", 0.0, 10.0, true, 2.0,
                QString("0#0002e312"), true, 10.0, QString("10"), kAboveCorrected);
    bothLocales("negative beyond the double range replaced by Min", -180.0, 180.0, true, 2.0,
                QString("-1e400"), true, -180.0, QString("-180"), kBelowCorrected);
    // The exponent itself does not fit an integer type, and the text must still read as too large
    // rather than as unreadable.
    bothLocales("exponent with many digits beyond the range", 0.0, 10.0, true, 2.0,
                QString("1e99999999999999999999"), true, 10.0, QString("10"), kAboveCorrected);
    bothLocales("above Max replaced by Max", 0.01, 100.0, true, 0.1, QString("150"), true,
                100.0, QString("100"), kAboveCorrected);
    bothLocales("above Max restored", 0.01, 100.0, false, 0.1, QString("150"), false, 0.1,
                QString("0#1"), kAboveRestored);
    bothLocales("below Min replaced by Min", -180.0, 180.0, true, 0.0, QString("-200"), true,
                -180.0, QString("-180"), kBelowCorrected);
    bothLocales("below Min restored", -180.0, 180.0, false, 30.0, QString("-200"), false, 30.0,
                QString("30"), kBelowRestored);
    bothLocales("unchanged number", 0.0, 10.0, true, 1.0, QString("1"), false, 1.0,
                QString("1"), none);
    // Reading accepts a comma and a point in either locale. The value equals the held 1, so no
    // change is reported, but the text is still rewritten as "1".
    bothLocales("1,0 over a held 1", 0.0, 10.0, true, 1.0, QString("1,0"), false, 1.0,
                QString("1"), none);
    bothLocales("1.0 over a held 1", 0.0, 10.0, true, 1.0, QString("1.0"), false, 1.0,
                QString("1"), none);
    bothLocales("locale separator", 0.0, 10.0, true, 0.0, QString("2#25"), true, 2.25,
                QString("2#25"), none);
    bothLocales("leading separator", 0.0, 10.0, true, 0.0, QString("#5"), true, 0.5,
                QString("0#5"), none);
    bothLocales("trailing separator", 0.0, 10.0, true, 0.0, QString("5#"), true, 5.0,
                QString("5"), none);
    // Blanks around the number are ignored, while the blank inside "1 000" further up makes the
    // text unreadable.
    bothLocales("blanks around", 0.0, 10.0, true, 0.0, QString(" 2#5 "), true, 2.5,
                QString("2#5"), none);
    bothLocales("plus sign", 0.0, 10.0, true, 0.0, QString("+2"), true, 2.0, QString("2"), none);
    bothLocales("negative number", -180.0, 180.0, true, 0.0, QString("-45#5"), true, -45.5,
                QString("-45#5"), none);
    bothLocales("small exponent", 0.0, 10.0, true, 0.0, QString("1e-3"), true, 0.001,
                QString("0#001"), none);
    bothLocales("capital exponent with a plus", 0.0, 100.0, true, 0.0, QString("2E+1"), true,
                20.0, QString("20"), none);
    // Too small for a double is not an error: the value becomes 0 without a message. The change is
    // reported because the field held 1.
    bothLocales("underflowing exponent reads as zero", 0.0, 10.0, true, 1.0, QString("1e-999"),
                true, 0.0, QString("0"), none);
    bothLocales("exponent beyond any long double reads as zero", 0.0, 10.0, true, 1.0,
                QString("1e-5000"), true, 0.0, QString("0"), none);
    bothLocales("negative number too small reads as zero", -10.0, 10.0, true, 1.0,
                QString("-3e-99999999999999999999"), true, 0.0, QString("0"), none);
    bothLocales("small mantissa with a large exponent", 0.0, 10.0, true, 1.0,
                QString("0#00001e-400"), true, 0.0, QString("0"), none);
    // A commit keeps the number as typed and rounds only the display. SetVal differs here: it
    // holds what the display shows.
    bothLocales("full precision held, six digits shown", 0.0, 1e7, true, 0.0,
                QString("1234567"), true, 1234567.0, QString("1#23457e+06"), none);
}

void TestEditFloat::commit()
{
    QFETCH(QString, locale);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(bool, corrType);
    QFETCH(double, held);
    QFETCH(QString, text);
    QFETCH(bool, changed);
    QFETCH(double, val);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    const LocaleScope scope(locale);

    // Each row runs with messages off and on; value, text and result must be the same, and only
    // the recorded message may differ.
    for (const bool corrMsg : {false, true}) {
        TMessageRecorder recorder;
        TEditFloat edit;
        edit.SetMax(max);
        edit.SetMin(min);
        edit.SetVal(held);
        edit.SetCorrType(corrType);
        edit.SetCorrMsg(corrMsg);
        edit.setText(withSeparator(text));
        // Drops whatever the setup may have raised, so that the comparison below sees the commit
        // alone.
        recorder.clear();

        // This call does the commit, so it has to come before the checks of value and text.
        QCOMPARE(edit.GetModify(), changed);
        QCOMPARE(edit.GetVal(), val);
        QCOMPARE(edit.text(), withSeparator(shown));
        const QStringList expected = corrMsg && !message.isEmpty() ? QStringList{message}
                                                                   : QStringList{};
        QCOMPARE(recorder.messages, expected);
    }
}

void TestEditFloat::secondCommitReadsTheShownText()
{
    for (const QString &locale : {kComma, kPoint}) {
        const LocaleScope scope(locale);
        TEditFloat edit;
        // The display text written by the commit is 11 characters long and must not be cut to this
        // limit of 10.
        edit.setMaxLength(10);
        edit.SetMax(1e7);
        edit.clear();
        QTest::keyClicks(&edit, QStringLiteral("1234567"));
        QVERIFY(edit.GetModify());
        QCOMPARE(edit.GetVal(), 1234567.0);
        QCOMPARE(edit.text(), withSeparator(QStringLiteral("1#23457e+06")));
        // The field now shows "1#23457e+06", and the second commit reads that text: 1234570
        // instead of the held 1234567, so it reports a change although nobody typed. From then on
        // text and value agree, and the third commit reports none.
        QVERIFY(edit.GetModify());
        QCOMPARE(edit.GetVal(), 1234570.0);
        QVERIFY(!edit.GetModify());
    }
}

void TestEditFloat::typedPointBecomesLocaleSeparatorAtCommit_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("min");
    QTest::addColumn<bool>("expInp");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("val");
    QTest::addColumn<QString>("shown");

    bothLocales("point", 0.0, false, QString("1.5"), 1.5, QString("1#5"));
    bothLocales("comma", 0.0, false, QString("1,5"), 1.5, QString("1#5"));
    bothLocales("negative", -180.0, false, QString("-12.25"), -12.25, QString("-12#25"));
    bothLocales("exponent input", 0.0, true, QString("1e-3"), 0.001, QString("0#001"));
}

void TestEditFloat::typedPointBecomesLocaleSeparatorAtCommit()
{
    QFETCH(QString, locale);
    QFETCH(double, min);
    QFETCH(bool, expInp);
    QFETCH(QString, typed);
    QFETCH(double, val);
    QFETCH(QString, shown);
    const LocaleScope scope(locale);

    TEditFloat edit;
    edit.SetMax(180);
    edit.SetMin(min);
    edit.SetExpInp(expInp);
    edit.clear();
    QTest::keyClicks(&edit, typed);
    // Checked before the commit, to show that the typed separator is not replaced while typing.
    QCOMPARE(edit.text(), typed);
    QVERIFY(edit.GetModify());
    QCOMPARE(edit.GetVal(), val);
    QCOMPARE(edit.text(), withSeparator(shown));
}

void TestEditFloat::writtenValueCarriesDisplayPrecision_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("gFormat");
    QTest::addColumn<double>("written");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("held");

    // The held column is what the shown text reads back as. With GFormat on that means six
    // significant digits, so 3.14159265 is held as 3.14159; with it off up to fifteen digits are
    // shown, and the same number survives whole.
    bothLocales("zero", true, 0.0, QString("0"), 0.0);
    bothLocales("one tenth", true, 0.1, QString("0#1"), 0.1);
    bothLocales("one thousandth", true, 0.001, QString("0#001"), 0.001);
    bothLocales("pi", true, 3.14159265, QString("3#14159"), 3.14159);
    bothLocales("seven digits", true, 1234567.0, QString("1#23457e+06"), 1234570.0);
    bothLocales("small exponent", true, 0.00001, QString("1e-05"), 0.00001);
    bothLocales("negative", true, -2.5, QString("-2#5"), -2.5);
    bothLocales("six digit integer", true, 100000.0, QString("100000"), 100000.0);
    bothLocales("one million", true, 1e6, QString("1e+06"), 1e6);
    bothLocales("rounded to six digits", true, 123456.7, QString("123457"), 123457.0);
    bothLocales("general form: pi", false, 3.14159265, QString("3#14159265"), 3.14159265);
    bothLocales("general form: seven digits", false, 1234567.0, QString("1234567"), 1234567.0);
    bothLocales("general form: one tenth", false, 0.1, QString("0#1"), 0.1);
}

void TestEditFloat::writtenValueCarriesDisplayPrecision()
{
    QFETCH(QString, locale);
    QFETCH(bool, gFormat);
    QFETCH(double, written);
    QFETCH(QString, shown);
    QFETCH(double, held);
    const LocaleScope scope(locale);
    // The text must not follow the C library's locale, which Qt sets from the environment.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // Gives null when the system lacks this locale. The name of the previous one was copied into a
    // string first, because the storage behind setlocale's result may be overwritten by this call.
    const bool russianC = std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;

    TEditFloat edit;
    edit.SetMax(1e7);
    edit.SetMin(-1e7);
    edit.SetGFormat(gFormat);
    edit.SetVal(written);
    // Text and value are taken and the C locale is put back before anything is compared. A failing
    // QCOMPARE returns at once, and the tests after it would otherwise run under the changed
    // locale.
    const QString text = edit.text();
    const double val = edit.GetVal();
    std::setlocale(LC_ALL, previous.c_str());

    // Without the Russian C locale the row would pass while checking nothing of its effect, so its
    // absence is a failure.
    QVERIFY(russianC);
    QCOMPARE(text, withSeparator(shown));
    QCOMPARE(val, held);
}

void TestEditFloat::writingValCorrects()
{
    const LocaleScope scope(kComma);
    TMessageRecorder recorder;
    TEditFloat edit;
    edit.SetCorrMsg(true);
    edit.SetVal(0.25);
    // Max is 1 by default, so 5 is replaced by 1. After CorrType is switched off, -3 is refused
    // and that 1 stays.
    edit.SetVal(5);
    QCOMPARE(edit.GetVal(), 1.0);
    QCOMPARE(edit.text(), QStringLiteral("1"));
    edit.SetCorrType(false);
    edit.SetVal(-3);
    QCOMPARE(edit.GetVal(), 1.0);
    // NaN leaves the held value alone and adds no message, so the list below has two entries, not
    // three.
    edit.SetVal(std::numeric_limits<double>::quiet_NaN());
    QCOMPARE(edit.GetVal(), 1.0);
    QCOMPARE(edit.text(), QStringLiteral("1"));
    // The parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(recorder.messages, (QStringList{kAboveCorrected, kBelowRestored}));
}

// The display rounds to six (or fifteen) digits; a number that close to a limit reads back
// beyond it, and the field then holds the limit, whose display is the same text. A commit of
// that text keeps it and reports no change in either correction mode.
void TestEditFloat::writtenValueReadingBeyondALimitHoldsTheLimit_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("gFormat");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("written");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("held");

    // Max 0.1234567 is shown as 0.123457, which reads back above Max; the field therefore holds
    // Max itself. A value just below it, as in the next row, rounds to the same text and ends at
    // the same limit.
    bothLocales("Max itself", true, 0.0, 0.1234567, 0.1234567, QString("0#123457"), 0.1234567);
    bothLocales("just below Max", true, 0.0, 0.1234567, 0.1234566, QString("0#123457"),
                0.1234567);
    bothLocales("Min itself", true, 0.1234563, 1.0, 0.1234563, QString("0#123456"), 0.1234563);
    // For a negative Max the rounding toward zero is what crosses the limit: -0.123456 is greater
    // than -0.1234563.
    bothLocales("negative Max", true, -1.0, -0.1234563, -0.1234563, QString("-0#123456"),
                -0.1234563);
    bothLocales("large Max", true, 0.0, 1234567.0, 1234567.0, QString("1#23457e+06"),
                1234567.0);
    bothLocales("general form", false, 0.0, 0.1234567890123456, 0.1234567890123456,
                QString("0#123456789012346"), 0.1234567890123456);
    // The control case: 0.1234561 is shown as 0.123456, which lies within the limits, so the
    // rounded number is held as usual.
    bothLocales("nothing to hold back", true, 0.0, 0.1234567, 0.1234561, QString("0#123456"),
                0.123456);
}

void TestEditFloat::writtenValueReadingBeyondALimitHoldsTheLimit()
{
    QFETCH(QString, locale);
    QFETCH(bool, gFormat);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, written);
    QFETCH(QString, shown);
    QFETCH(double, held);
    const LocaleScope scope(locale);

    for (const bool corrType : {true, false}) {
        TMessageRecorder recorder;
        TEditFloat edit;
        // Min goes down first because the row with Max -0.1234563 would otherwise set a Max below
        // the default Min of 0 and be refused. The row's own Min follows once Max is in place.
        edit.SetMin(std::min(min, 0.0));
        edit.SetMax(max);
        edit.SetMin(min);
        edit.SetGFormat(gFormat);
        edit.SetCorrType(corrType);
        edit.SetVal(written);
        QCOMPARE(edit.GetVal(), held);
        QCOMPARE(edit.text(), withSeparator(shown));
        QVERIFY(recorder.messages.isEmpty());

        // The shown text alone would read as a number beyond the limit; the commit has to
        // recognize it as the display of the held value, neither correcting it nor reporting a
        // change.
        QVERIFY(!edit.GetModify());
        QCOMPARE(edit.GetVal(), held);
        QCOMPARE(edit.text(), withSeparator(shown));
    }
}

void TestEditFloat::lowerMaxDropsValueSilently()
{
    const LocaleScope scope(kComma);
    TMessageRecorder recorder;
    TEditFloat edit;
    edit.SetCorrMsg(true);
    edit.SetVal(0.8);
    // The held 0.8 no longer fits and moves to the new Max. CorrMsg is on, yet the list stays
    // empty to the end: moving a limit corrects without a message.
    edit.SetMax(0.5);
    QCOMPARE(edit.GetMax(), 0.5);
    QCOMPARE(edit.GetVal(), 0.5);
    QCOMPARE(edit.text(), QStringLiteral("0,5"));
    // 0.5 is still inside 0.2 to 0.5, so a limit that does not touch the value leaves it alone.
    edit.SetMin(0.2);
    QCOMPARE(edit.GetVal(), 0.5);
    edit.SetMin(0.4);
    edit.SetMax(0.45);
    QCOMPARE(edit.GetVal(), 0.45);
    edit.SetVal(0.4);
    // The same from below: 0.4 rises to the new Min of 0.42.
    edit.SetMin(0.42);
    QCOMPARE(edit.GetVal(), 0.42);
    // The setters have already rewritten the text, so the commit finds nothing new.
    QVERIFY(!edit.GetModify());
    QVERIFY(recorder.messages.isEmpty());
}

void TestEditFloat::crossingLimitsAreRefusedWithMessage_data()
{
    // Chooses the setter under test: SetMax when true, SetMin when false.
    QTest::addColumn<bool>("setMax");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("message");

    QTest::newRow("Max below Min") << true << -1.0 << kMaxBelowMin;
    // Every ordered comparison with NaN is false, so a plain test for "less than Min" would let it
    // through; it has to be refused like a crossing limit.
    QTest::newRow("Max NaN") << true << std::numeric_limits<double>::quiet_NaN() << kMaxBelowMin;
    QTest::newRow("Min above Max") << false << 2.0 << kMinAboveMax;
    QTest::newRow("Min NaN") << false << std::numeric_limits<double>::quiet_NaN()
                             << kMinAboveMax;
}

void TestEditFloat::crossingLimitsAreRefusedWithMessage()
{
    QFETCH(bool, setMax);
    QFETCH(double, value);
    QFETCH(QString, message);

    for (const bool corrMsg : {false, true}) {
        TMessageRecorder recorder;
        TEditFloat edit;
        // Unlike the messages of a commit, the refusal is reported in both settings.
        edit.SetCorrMsg(corrMsg);
        edit.SetVal(0.5);
        if (setMax)
            edit.SetMax(value);
        else
            edit.SetMin(value);
        QCOMPARE(recorder.messages, QStringList{message});
        // A refused limit changes nothing: both limits keep their defaults and the value stays at
        // 0.5.
        QCOMPARE(edit.GetMin(), 0.0);
        QCOMPARE(edit.GetMax(), 1.0);
        QCOMPARE(edit.GetVal(), 0.5);
    }
}

void TestEditFloat::equalLimitsAreAllowed()
{
    TMessageRecorder recorder;
    TEditFloat edit;
    // Equal to the default Max of 1, so this is not a crossing; it leaves 1 as the only possible
    // value, and the held 0 moves there.
    edit.SetMin(1);
    QCOMPARE(edit.GetMin(), 1.0);
    QCOMPARE(edit.GetVal(), 1.0);
    edit.clear();
    // The emptied field is unreadable and takes the middle of 1 and 1, which is the held value, so
    // no change is reported. CorrMsg is off by default, hence no message either.
    QVERIFY(!edit.GetModify());
    QCOMPARE(edit.GetVal(), 1.0);
    QVERIFY(recorder.messages.isEmpty());
}

void TestEditFloat::layoutOrderEndsInDisplayText()
{
    for (const QString &locale : {kComma, kPoint}) {
        const LocaleScope scope(locale);
        TEditFloat edit;
        // This text lies outside the default limits and must leave no trace: the SetVal at the end
        // decides both text and value.
        edit.setText(QStringLiteral("7"));
        edit.SetCorrType(true);
        edit.SetCorrMsg(true);
        edit.SetMax(100);
        edit.SetMin(0.01);
        edit.SetVal(0.1);
        QCOMPARE(edit.text(), withSeparator(QStringLiteral("0#1")));
        QCOMPARE(edit.GetVal(), 0.1);
    }
}

void TestEditFloat::enterCommitsThroughKeyDown_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void TestEditFloat::enterCommitsThroughKeyDown()
{
    QFETCH(int, key);
    const LocaleScope scope(kComma);
    TMessageRecorder recorder;
    TEditFloat edit;
    edit.SetMax(10);
    edit.SetCorrMsg(true);
    bool modified = false;
    connect(&edit, &TEditFloat::KeyDown, &edit, [&](int down, Qt::KeyboardModifiers) {
        // KeyDown comes for the typed digits as well, so the commit is made for the Enter keys
        // only; otherwise it would rewrite the text in the middle of typing.
        if (TEditFloat::IsEnterKey(down))
            modified = edit.GetModify() || modified;
    });
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("2.5"));
    QVERIFY(!modified);
    QTest::keyClick(&edit, Qt::Key(key));
    QVERIFY(modified);
    QCOMPARE(edit.GetVal(), 2.5);
    QCOMPARE(edit.text(), QStringLiteral("2,5"));
    modified = false;
    // Enter on the text that was just committed reads the same 2.5 and reports no change.
    QTest::keyClick(&edit, Qt::Key(key));
    QVERIFY(!modified);
    QVERIFY(recorder.messages.isEmpty());
}

void TestEditFloat::keyDownComesBeforeTheFilter()
{
    TEditFloat edit;
    QStringList seen;
    connect(&edit, &TEditFloat::KeyDown, &edit,
            [&](int, Qt::KeyboardModifiers) { seen << edit.text(); });
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("7a"));
    // The 7 is announced while the field is still empty and the a while it holds "7". The refused
    // letter is announced too, so a handler sees every key, with the text as it was before that
    // key.
    QCOMPARE(seen, (QStringList{QString(), QStringLiteral("7")}));
    QCOMPARE(edit.text(), QStringLiteral("7"));
}

void TestEditFloat::focusLossSignalsExit_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("exits");

    QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("Backtab") << int(Qt::BacktabFocusReason) << true;
    QTest::newRow("mouse") << int(Qt::MouseFocusReason) << true;
    QTest::newRow("other") << int(Qt::OtherFocusReason) << true;
    // In these last two cases the focus usually comes back to the same field, so leaving the
    // window or opening the context menu does not count as leaving the field.
    QTest::newRow("window deactivated") << int(Qt::ActiveWindowFocusReason) << false;
    QTest::newRow("context menu") << int(Qt::PopupFocusReason) << false;
}

void TestEditFloat::focusLossSignalsExit()
{
    QFETCH(int, reason);
    QFETCH(bool, exits);

    TEditFloat edit;
    QSignalSpy spy(&edit, &TEditFloat::Exit);
    // Sent straight to the widget, so the test needs neither a visible window nor real keyboard
    // focus.
    QFocusEvent event(QEvent::FocusOut, Qt::FocusReason(reason));
    QCoreApplication::sendEvent(&edit, &event);
    QCOMPARE(spy.count(), exits ? 1 : 0);
}

SB_REGISTER_TEST(TestEditFloat);

#include "tst_EditFloat.moc"
