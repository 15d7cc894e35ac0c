// The generator dialog on its own: layout, the fields enabled by the kind, the change flag fed
// by commits, the description and what the dialog writes into its generator.
#include "TestRegistry.h"

#include "DialogSupport.h"
#include "EditFloatUnit.h"
#include "Generator.h"
#include "Messages.h"
#include "UnitGenerator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// A field's availability shows in two places, the enabled flag and the background colour, so the
// two are read together and compared as a pair.
struct TFieldState
{
    bool enabled;
    QColor colour;
};

// Names the Active colour group explicitly, so the answer does not change with the window being
// inactive or the field being disabled, states for which Qt would otherwise pick another group of
// the palette.
TFieldState stateOf(const QWidget *field)
{
    return {field->isEnabled(), field->palette().color(QPalette::Active, QPalette::Base)};
}

// Runs the dialog modally; the scheduled action does the student's part and clicks "Готово".
void runDialog(TFormGenerator &dialog, std::function<void()> action = {})
{
    // exec() blocks, so the student's part has to be queued before it. A zero timer fires once the
    // dialog's own event loop runs, and having the dialog as context drops the call if the dialog
    // is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, action] {
        // Calling an empty std::function throws, so this check is what lets callers omit the
        // action and simply show the dialog and close it.
        if (action)
            action();
        dialog.Button1->click();
    });
    // Returns after the dialog has closed. The caller can then check what closing wrote, and the
    // locals its action captured by reference are still alive while the action runs.
    dialog.exec();
}

} // namespace

// Each test builds its own dialog. Some call the handlers directly to check their logic, others
// send real clicks, keys and signals to check that these are connected to the handlers; runDialog
// covers the whole path from showing to closing.
class TestGeneratorDialog : public QObject
{
    Q_OBJECT

    QLocale m_locale;

private slots:
    // The expected texts use a decimal comma, such as "2,5", so the default locale is switched to
    // Russian. That default belongs to the whole process, which is why it is saved here and put
    // back in cleanupTestCase.
    void initTestCase()
    {
        // A default-constructed QLocale copies the current default, so it has to be taken before
        // setDefault replaces it.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }
    void cleanupTestCase() { QLocale::setDefault(m_locale); }

    void layout_data();
    void layout();
    void initialState();
    void fieldsByKind_data();
    void fieldsByKind();
    void checkBoxKeepsStateWhileDisabled();
    void checkBoxClickTogglesPhaseField();
    void enterCommitsIntoModified_data();
    void enterCommitsIntoModified();
    void realEnterAndExitReachTheHandlers();
    void modifiedIsClearedWhenShown();
    void untouchedShowingStaysUnmodified();
    void kindChangedAndBackIsAChange();
    void description_data();
    void description();
    void descriptionUsesTheTextAsItStands();
    void writesAndLoadsTheGenerator();
    void noCloseBoxAndEscapeIsDone();
};

// Each row gives an object name, the name of its direct parent, the rectangle in that parent's
// coordinates and a caption. For an edit field the caption column holds the initial text.
void TestGeneratorDialog::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    const QString form = QStringLiteral("FormGenerator");
    QTest::newRow("GroupBox1") << "GroupBox1" << form << QRect(8, 8, 273, 65) << "Сигнал";
    // The caption is left empty because layout() has no comparison for a combo box; its items are
    // checked in initialState.
    QTest::newRow("ComboBox1") << "ComboBox1"
                               << "GroupBox1" << QRect(16, 24, 241, 21) << "";
    QTest::newRow("GroupBox2") << "GroupBox2" << form << QRect(8, 80, 273, 225) << "Параметры";
    QTest::newRow("GroupBox4") << "GroupBox4"
                               << "GroupBox2" << QRect(8, 16, 129, 57) << " Амплитуда, мВ ";
    QTest::newRow("EditFloatA") << "EditFloatA"
                                << "GroupBox4" << QRect(8, 24, 100, 21) << "0";
    QTest::newRow("GroupBox6") << "GroupBox6"
                               << "GroupBox2" << QRect(144, 16, 121, 57) << "СКО, мВ ";
    QTest::newRow("EditFloatD") << "EditFloatD"
                                << "GroupBox6" << QRect(8, 24, 100, 21) << "0";
    QTest::newRow("GroupBox5") << "GroupBox5"
                               << "GroupBox2" << QRect(8, 80, 257, 73)
                               << " Начальная фаза, градус  ";
    QTest::newRow("EditFloatFi") << "EditFloatFi"
                                 << "GroupBox5" << QRect(8, 16, 233, 21) << "0";
    QTest::newRow("CheckBox1") << "CheckBox1"
                               << "GroupBox5" << QRect(16, 48, 225, 17)
                               << "Случайная начальная фаза";
    QTest::newRow("GroupBox3") << "GroupBox3"
                               << "GroupBox2" << QRect(8, 160, 257, 57) << " Частота, кГц ";
    QTest::newRow("EditFloatFr") << "EditFloatFr"
                                 << "GroupBox3" << QRect(8, 24, 233, 21) << "0";
    QTest::newRow("Button1") << "Button1" << form << QRect(104, 320, 75, 25) << "Готово";
}

// The search by name is recursive, so a control nested in a group box is found from the dialog
// itself and its parent is then checked separately.
void TestGeneratorDialog::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    TFormGenerator dialog;
    auto *control = dialog.findChild<QWidget *>(name);
    // QVERIFY leaves the test function on failure, so a missing control is reported here and not
    // dereferenced below.
    QVERIFY(control);
    // The rectangle is relative to the parent. EditFloatA at (8, 24) is in the right place only if
    // it sits in GroupBox4, so the parent is compared first.
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    // The control's type decides which text is compared. QAbstractButton covers both the push
    // button and the check box, and a control of none of the three types passes without a caption
    // check.
    if (auto *box = qobject_cast<QGroupBox *>(control))
        QCOMPARE(box->title(), caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        QCOMPARE(button->text(), caption);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        QCOMPARE(edit->text(), caption);
}

void TestGeneratorDialog::initialState()
{
    TFormGenerator dialog;
    QCOMPARE(dialog.size(), QSize(291, 353));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Генератор"));
    QCOMPARE(dialog.Description, QStringLiteral("Генератор"));
    QVERIFY(!dialog.Modified);

    const QStringList kinds
        = {"Выключен", "Гармонический", "Шум с равномерным распределением", "Гауссов шум"};
    // The count is compared before the loop, so an extra item at the end of the list fails too and
    // not just a wrong text. The order matters because the item index serves as the kind number.
    QCOMPARE(dialog.ComboBox1->count(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i)
        QCOMPARE(dialog.ComboBox1->itemText(i), kinds.at(i));
    QCOMPARE(dialog.ComboBox1->currentIndex(), 0);
    QVERIFY(!dialog.ComboBox1->isEditable());
    QVERIFY(!dialog.CheckBox1->isEnabled());
    QVERIFY(!dialog.CheckBox1->isChecked());
    QVERIFY(!dialog.Button1->autoDefault());

    const struct
    {
        TEditFloat *field;
        double min, max;
    } fields[] = {{dialog.EditFloatA, 0, 10},
                  {dialog.EditFloatD, 0, 10},
                  {dialog.EditFloatFi, -180, 180},
                  {dialog.EditFloatFr, 0, 10}};
    // The loop uses QVERIFY2 with the object name, since a plain failure would give the same line
    // for four fields and not tell which one is wrong. The limits are whole numbers, so exact ==
    // on doubles is fine.
    for (const auto &entry : fields) {
        const QString name = entry.field->objectName();
        QVERIFY2(entry.field->GetMin() == entry.min, qPrintable(name));
        QVERIFY2(entry.field->GetMax() == entry.max, qPrintable(name));
        QVERIFY2(entry.field->GetVal() == 0.0, qPrintable(name));
        QVERIFY2(entry.field->maxLength() == 6, qPrintable(name));
        QVERIFY2(entry.field->GetCorrMsg(), qPrintable(name));
        QVERIFY2(!entry.field->isEnabled(), qPrintable(name));
        QVERIFY2(stateOf(entry.field).colour == MenuColour(), qPrintable(name));
    }
}

// The kind column is the index in the combo box: 0 off, 1 harmonic, 2 uniform noise, 3 Gaussian
// noise. The columns a, d, fi, fr and box tell which of the amplitude, sigma, phase and frequency
// fields and the check box must be enabled.
void TestGeneratorDialog::fieldsByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("a");
    QTest::addColumn<bool>("d");
    QTest::addColumn<bool>("fi");
    QTest::addColumn<bool>("fr");
    QTest::addColumn<bool>("box");

    QTest::newRow("off") << 0 << false << false << false << false << false << false;
    QTest::newRow("off, box checked") << 0 << true << false << false << false << false << false;
    QTest::newRow("harmonic") << 1 << false << true << false << true << true << true;
    // A random phase leaves nothing to type, so the phase field is off while amplitude and
    // frequency stay on. The check box itself must remain enabled, or the choice could not be
    // undone.
    QTest::newRow("harmonic, random phase") << 1 << true << true << false << false << true << true;
    QTest::newRow("uniform noise") << 2 << false << false << true << false << false << false;
    // The noise rows are repeated with the box checked to show that the tick has no effect outside
    // the harmonic kind: sigma is still the one enabled field.
    QTest::newRow("uniform noise, box checked")
        << 2 << true << false << true << false << false << false;
    QTest::newRow("gauss noise") << 3 << false << false << true << false << false << false;
    QTest::newRow("gauss noise, box checked")
        << 3 << true << false << true << false << false << false;
}

void TestGeneratorDialog::fieldsByKind()
{
    QFETCH(int, kind);
    QFETCH(bool, checked);
    QFETCH(bool, a);
    QFETCH(bool, d);
    QFETCH(bool, fi);
    QFETCH(bool, fr);
    QFETCH(bool, box);

    TFormGenerator dialog;
    // Setting the state from code does not emit clicked() or activated(), the signals of a user's
    // action. That is why the handler is called explicitly below.
    dialog.CheckBox1->setChecked(checked);
    dialog.ComboBox1->setCurrentIndex(kind);
    dialog.FormShow();
    dialog.ComboBox1Change();

    // The "off" rows choose index 0 over index 0 and still expect the flag, so a call of the
    // handler counts as a change without comparing the old kind with the new.
    QVERIFY(dialog.Modified);
    const struct
    {
        QWidget *field;
        bool on;
    } expected[] = {{dialog.EditFloatA, a},
                    {dialog.EditFloatD, d},
                    {dialog.EditFloatFi, fi},
                    {dialog.EditFloatFr, fr}};
    for (const auto &entry : expected) {
        const QString name = entry.field->objectName();
        const TFieldState state = stateOf(entry.field);
        QVERIFY2(state.enabled == entry.on, qPrintable(name));
        // The colour must follow the enabled flag: window colour for a field that takes input,
        // menu colour for one that does not.
        QVERIFY2(state.colour == (entry.on ? WindowColour() : MenuColour()), qPrintable(name));
    }
    QCOMPARE(dialog.CheckBox1->isEnabled(), box);
    QCOMPARE(dialog.CheckBox1->isChecked(), checked);
}

// Goes from harmonic to Gaussian noise and back with the box ticked. The tick has to survive the
// time the box is disabled, and the phase field must obey it again on return.
void TestGeneratorDialog::checkBoxKeepsStateWhileDisabled()
{
    TFormGenerator dialog;
    dialog.ComboBox1->setCurrentIndex(gkHarmonic);
    dialog.ComboBox1Change();
    dialog.CheckBox1->setChecked(true);
    dialog.CheckBox1Click();
    QVERIFY(!dialog.EditFloatFi->isEnabled());

    dialog.ComboBox1->setCurrentIndex(gkGaussNoise);
    dialog.ComboBox1Change();
    QVERIFY(!dialog.CheckBox1->isEnabled());
    QVERIFY(dialog.CheckBox1->isChecked());

    dialog.ComboBox1->setCurrentIndex(gkHarmonic);
    dialog.ComboBox1Change();
    QVERIFY(dialog.CheckBox1->isEnabled());
    QVERIFY(dialog.CheckBox1->isChecked());
    // Returning to the harmonic kind must consult the check box as well. Enabling the phase field
    // by the kind alone would pass the two checks above and fail here.
    QVERIFY(!dialog.EditFloatFi->isEnabled());
    QCOMPARE(stateOf(dialog.EditFloatFi).colour, MenuColour());
}

void TestGeneratorDialog::checkBoxClickTogglesPhaseField()
{
    TFormGenerator dialog;
    dialog.ComboBox1->setCurrentIndex(gkHarmonic);
    // The harmonic kind has to be applied first, because the check box is disabled for the other
    // kinds and a disabled button ignores the mouse.
    dialog.ComboBox1Change();
    dialog.FormShow();

    // A real click goes through the signal to the handler.
    QTest::mouseClick(dialog.CheckBox1, Qt::LeftButton);
    QVERIFY(dialog.CheckBox1->isChecked());
    QVERIFY(dialog.Modified);
    QVERIFY(!dialog.EditFloatFi->isEnabled());

    // A second showing begins here, so that the flag checked after the next click belongs to that
    // click and is not left over from the first one.
    dialog.FormShow();
    QTest::mouseClick(dialog.CheckBox1, Qt::LeftButton);
    QVERIFY(!dialog.CheckBox1->isChecked());
    QVERIFY(dialog.Modified);
    QVERIFY(dialog.EditFloatFi->isEnabled());
    QCOMPARE(stateOf(dialog.EditFloatFi).colour, WindowColour());
}

// Each field starts at 0, and "modified" tells whether the commit is expected to count as a change
// from that value. "shown" is the text after the commit, rewritten from the accepted number.
void TestGeneratorDialog::enterCommitsIntoModified_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QString>("shown");

    QTest::newRow("new amplitude") << "EditFloatA"
                                   << "2,5" << true << "2,5";
    QTest::newRow("same amplitude") << "EditFloatA"
                                    << "0" << false << "0";
    // "0,0" reads as 0, equal to the value already held, so the flag stays false and the text
    // becomes "0". The comparison is therefore between numbers and not between spellings.
    QTest::newRow("same amplitude, other spelling") << "EditFloatA"
                                                    << "0,0" << false << "0";
    QTest::newRow("new phase") << "EditFloatFi"
                               << "-90" << true << "-90";
    // The amplitude limit is 10, so 15 is corrected to 10. The result still differs from the
    // initial 0 and counts as a change.
    QTest::newRow("amplitude over the limit") << "EditFloatA"
                                              << "15" << true << "10";
    QTest::newRow("new frequency") << "EditFloatFr"
                                   << "1" << true << "1";
    // A decimal point is accepted on input, but the rewritten text uses the comma of the locale.
    QTest::newRow("new sigma") << "EditFloatD"
                               << "0.5" << true << "0,5";
}

void TestGeneratorDialog::enterCommitsIntoModified()
{
    QFETCH(QString, field);
    QFETCH(QString, typed);
    QFETCH(bool, modified);
    QFETCH(QString, shown);

    // Kept alive through both commits, because a value over the limit can raise a message during
    // the commit.
    TMessageRecorder messages;
    TFormGenerator dialog;
    auto *edit = dialog.findChild<TEditFloat *>(field);
    QVERIFY(edit);
    dialog.FormShow();
    edit->setText(typed);
    // One handler serves the four number fields, so the field concerned is passed in along with
    // the key.
    dialog.EditFloatAKeyDown(edit, KeyEnter);
    QCOMPARE(dialog.Modified, modified);
    QCOMPARE(edit->text(), shown);

    // A later unchanged commit never clears the flag once set.
    dialog.EditFloatAKeyDown(edit, KeyEnter);
    // Covers both outcomes: a true flag must stay true, and in the rows with false the repeated
    // commit of the rewritten text must not raise it.
    QCOMPARE(dialog.Modified, modified);
}

void TestGeneratorDialog::realEnterAndExitReachTheHandlers()
{
    TFormGenerator dialog;
    dialog.ComboBox1->setCurrentIndex(gkHarmonic);
    // With the generator off the amplitude field is disabled, and a disabled widget does not
    // handle key presses, so the kind is set before any typing.
    dialog.ComboBox1Change();

    dialog.FormShow();
    dialog.EditFloatA->setText(QStringLiteral("3"));
    QTest::keyClick(dialog.EditFloatA, Qt::Key_Return);
    QVERIFY(dialog.Modified);
    QCOMPARE(dialog.EditFloatA->GetVal(), 3.0);
    QVERIFY(dialog.isHidden()); // Enter commits and does not close

    dialog.FormShow();
    QTest::keyClick(dialog.EditFloatA, Qt::Key_A); // no Enter: no commit
    dialog.EditFloatFr->setText(QStringLiteral("2"));
    // The dialog is not on the screen here, so there is no real loss of focus to rely on; the
    // field's own signal is emitted to test its connection to the handler.
    emit dialog.EditFloatFr->Exit();
    QVERIFY(dialog.Modified);
    QCOMPARE(dialog.EditFloatFr->GetVal(), 2.0);
}

void TestGeneratorDialog::modifiedIsClearedWhenShown()
{
    TFormGenerator dialog;
    dialog.Modified = true;
    // Starts as true so that the test fails if the action never runs, not just if the flag is
    // still set during the showing.
    bool seen = true;
    runDialog(dialog, [&] { seen = dialog.Modified; });
    QVERIFY(!seen);
    QVERIFY(!dialog.Modified);
}

// Closing without edits must still rebuild the description: "stale" is replaced by the window
// title followed by the state of the generator, while the flag stays false.
void TestGeneratorDialog::untouchedShowingStaysUnmodified()
{
    TGenerator generator;
    TFormGenerator dialog;
    dialog.SetGenerator(&generator);
    dialog.setWindowTitle(QStringLiteral("Генератор Г4"));
    dialog.Description = QStringLiteral("stale");
    runDialog(dialog);
    QVERIFY(!dialog.Modified);
    QCOMPARE(dialog.Description, QStringLiteral("Генератор Г4: выключен"));
    QCOMPARE(generator.Kind, gkOff);
}

void TestGeneratorDialog::kindChangedAndBackIsAChange()
{
    TFormGenerator dialog;
    runDialog(dialog, [&] {
        emit dialog.ComboBox1->activated(2);
        dialog.ComboBox1->setCurrentIndex(0);
        emit dialog.ComboBox1->activated(0);
    });
    // The flag records that a choice was made and not the net difference: the kind ends at 0,
    // where it began, and the dialog still reports a change.
    QVERIFY(dialog.Modified);
    QVERIFY(!dialog.EditFloatD->isEnabled());
}

// The rows share the values typed in description(): amplitude 1, frequency 1, phase 0 and sigma
// 2,5. The kind decides which of them appear in the text.
void TestGeneratorDialog::description_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("randomPhase");
    QTest::addColumn<QString>("expected");

    QTest::newRow("off") << 0 << false << "Генератор Г1: выключен";
    QTest::newRow("harmonic") << 1 << false
                              << "Генератор Г1: гармонический сигнал: амплитуда 1мВ; частота 1кГц; "
                                 "начальная фаза 0градус(ов)";
    // The escapes keep the Latin "c" apart from the Cyrillic letters that look like it. Retyping
    // the word in one alphabet would look the same and break the comparison.
    QTest::newRow("harmonic, random phase")
        << 1 << true
        << "Генератор Г1: гармонический сигнал: амплитуда 1мВ; частота 1кГц; "
           "c\u043B\u0443\u0447\u0430\u0439\u043D\u0430\u044F начальная фаза";
    QTest::newRow("uniform noise")
        << 2 << false
        << "Генератор Г1: шум с равномерным распределением: среднеквадратическое "
           "отклонение: 2,5мВ";
    // The random phase is switched on here on purpose; the expected text of a noise kind does not
    // mention it.
    QTest::newRow("gauss noise")
        << 3 << true << "Генератор Г1: гауссов шум: среднеквадратическое отклонение: 2,5мВ";
}

void TestGeneratorDialog::description()
{
    QFETCH(int, kind);
    QFETCH(bool, randomPhase);
    QFETCH(QString, expected);

    TFormGenerator dialog;
    dialog.setWindowTitle(QStringLiteral("Генератор Г1"));
    runDialog(dialog, [&] {
        dialog.ComboBox1->setCurrentIndex(kind);
        dialog.ComboBox1Change();
        if (randomPhase) {
            dialog.CheckBox1->setChecked(true);
            dialog.CheckBox1Click();
        }
        // The four fields are filled whatever the kind, including those disabled for it, so the
        // test also shows that the description leaves out values that do not belong to the chosen
        // kind.
        const struct
        {
            TEditFloat *field;
            const char *text;
        } entries[] = {{dialog.EditFloatA, "1"},
                       {dialog.EditFloatFr, "1"},
                       {dialog.EditFloatFi, "0"},
                       {dialog.EditFloatD, "2,5"}};
        for (const auto &entry : entries) {
            entry.field->setText(QString::fromUtf8(entry.text));
            dialog.EditFloatAExit(entry.field);
        }
    });
    // The description is read after runDialog returns, because it is composed when the dialog
    // closes.
    QCOMPARE(dialog.Description, expected);
    // The random-phase wording starts with a Latin letter.
    if (randomPhase && kind == gkHarmonic)
        QVERIFY(dialog.Description.contains(QStringLiteral("; cл")));
}

// The texts are set without Enter or Exit, so no commit rewrites them. The amplitude must appear
// as "1.50", with its point and trailing zero, and not as the "1,5" a commit would give.
void TestGeneratorDialog::descriptionUsesTheTextAsItStands()
{
    TFormGenerator dialog;
    dialog.setWindowTitle(QStringLiteral("Генератор Г2"));
    dialog.ComboBox1->setCurrentIndex(gkHarmonic);
    dialog.ComboBox1Change();
    dialog.EditFloatA->setText(QStringLiteral("1.50"));
    dialog.EditFloatFr->setText(QStringLiteral("7"));
    dialog.EditFloatFi->setText(QStringLiteral("-45"));
    dialog.FormClose();
    QCOMPARE(dialog.Description,
             QStringLiteral("Генератор Г2: гармонический сигнал: амплитуда 1.50мВ; частота 7кГц; "
                            "начальная фаза -45градус(ов)"));
}

void TestGeneratorDialog::writesAndLoadsTheGenerator()
{
    TGenerator generator;
    // A value the dialog does not show. It is set to something recognisable to prove that writing
    // the other fields back leaves it alone.
    generator.SamplingPeriod = 0.001;
    TFormGenerator dialog;
    dialog.SetGenerator(&generator);
    QCOMPARE(dialog.Generator(), &generator);

    runDialog(dialog, [&] {
        dialog.ComboBox1->setCurrentIndex(gkHarmonic);
        dialog.ComboBox1Change();
        const struct
        {
            TEditFloat *field;
            const char *text;
        } entries[] = {{dialog.EditFloatA, "2"},
                       {dialog.EditFloatFr, "0,5"},
                       {dialog.EditFloatFi, "30"},
                       {dialog.EditFloatD, "4"}};
        for (const auto &entry : entries) {
            entry.field->setText(QString::fromUtf8(entry.text));
            dialog.EditFloatAExit(entry.field);
        }
        dialog.CheckBox1->setChecked(true);
        dialog.CheckBox1Click();
    });
    // Values the harmonic kind does not use are written too: sigma arrives as 4, and the phase
    // stays 30 although the random phase is switched on.
    QCOMPARE(generator.Kind, gkHarmonic);
    QCOMPARE(generator.Amplitude, 2.0);
    QCOMPARE(generator.Frequency, 0.5);
    QCOMPARE(generator.InitialPhase, 30.0);
    QCOMPARE(generator.Sigma, 4.0);
    QVERIFY(generator.RandomPhase);
    QCOMPARE(generator.SamplingPeriod, 0.001); // not on this dialog

    // The opposite direction: the generator is filled first, because SetGenerator reads it at
    // once. The controls are checked without showing the dialog.
    TGenerator noise;
    noise.Kind = gkUniformNoise;
    noise.Sigma = 1.5;
    TFormGenerator other;
    other.SetGenerator(&noise);
    QCOMPARE(other.ComboBox1->currentIndex(), int(gkUniformNoise));
    QCOMPARE(other.EditFloatD->text(), QStringLiteral("1,5"));
    QVERIFY(other.EditFloatD->isEnabled());
    QVERIFY(!other.EditFloatA->isEnabled());
    // Loading values from a generator is not an edit, so it must not raise the change flag.
    QVERIFY(!other.Modified);
}

void TestGeneratorDialog::noCloseBoxAndEscapeIsDone()
{
    TFormGenerator dialog;
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowSystemMenuHint));
    // Without this hint Qt adds its default title bar buttons, so it is needed for the absence of
    // the close box and system menu to take effect.
    QVERIFY(dialog.windowFlags() & Qt::CustomizeWindowHint);

    // Without a close box Escape is "Готово": the dialog closes as by its button.
    bool stillOpen = true;
    runDialog(dialog, [&] {
        QTest::keyClick(&dialog, Qt::Key_Escape);
        stillOpen = dialog.isVisible();
        if (stillOpen)
            dialog.Button1->click();
    });
    QVERIFY(!stillOpen);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// moc code has to be included after it.
SB_REGISTER_TEST(TestGeneratorDialog);
#include "tst_generatordialog.moc"
