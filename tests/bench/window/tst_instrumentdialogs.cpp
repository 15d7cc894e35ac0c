// The amplifier, ИПВ meter, indicator, histogram and model settings dialogs on their own:
// layout and borders, the change flags, "Авто", Accepted and the values taken on closing.
#include "TestRegistry.h"

#include "DialogSupport.h"
#include "EditFloatUnit.h"
#include "Messages.h"
#include "UnitAmplifier.h"
#include "UnitGist.h"
#include "UnitIPV.h"
#include "UnitInd.h"
#include "UnitTurn.h"
#include "WindowPlacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLocale>
#include <QMainWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Builds a dialog from the name used in the data rows and passes ownership to the caller. A name
// that matches none of the four comparisons yields TFormTurn, so a misspelled row shows up as a
// wrong object name or a missing control.
std::unique_ptr<TBenchDialog> makeDialog(const QString &kind)
{
    if (kind == QLatin1String("FormAmplifier"))
        return std::make_unique<TFormAmplifier>();
    if (kind == QLatin1String("FormIPV"))
        return std::make_unique<TFormIPV>();
    if (kind == QLatin1String("FormInd"))
        return std::make_unique<TFormInd>();
    if (kind == QLatin1String("FormGist"))
        return std::make_unique<TFormGist>();
    return std::make_unique<TFormTurn>();
}

// Shows the dialog modally; the scheduled action plays the student and must close it.
void runDialog(QDialog &dialog, std::function<void()> action)
{
    // Queued before exec(), which blocks, and run by the dialog's own event loop. Nothing here
    // closes the dialog afterwards, so an action that leaves it open would keep the test waiting.
    QTimer::singleShot(0, &dialog, std::move(action));
    dialog.exec();
}

// Reads the Active group by name, so that a disabled field or an inactive window does not switch
// the lookup to another colour group.
QColor baseOf(const QWidget *widget)
{
    return widget->palette().color(QPalette::Active, QPalette::Base);
}

} // namespace

// The data-driven tests at the top go through makeDialog and reach controls by object name, which
// lets one body serve the five dialogs. The later tests create a concrete dialog and use its
// members and handlers.
class TestInstrumentDialogs : public QObject
{
    Q_OBJECT

    QLocale m_locale;

private slots:
    void initTestCase()
    {
        // Saved before the switch to Russian, whose decimal comma the expected texts rely on. The
        // default locale is shared by the process, so cleanupTestCase puts it back.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }
    void cleanupTestCase() { QLocale::setDefault(m_locale); }

    void forms_data();
    void forms();
    void layout_data();
    void layout();
    void fields_data();
    void fields();
    void lists_data();
    void lists();
    void centredOnTheMainWindow();

    void amplifierModified_data();
    void amplifierModified();
    void amplifierUntouchedShowing();
    void ipvValues();
    void indicatorDecimals();
    void gistAutoKeepsTheBinWidth();
    void gistAccepted_data();
    void gistAccepted();
    void turnAppliesOnlyWhenModified_data();
    void turnAppliesOnlyWhenModified();
    void turnUntouchedShowing();
};

// The closeBox column drives more than the window flags: forms() also derives from it whether
// "Готово" must be the default button. It is true for the histogram alone, the one dialog here
// that has "Отмена".
void TestInstrumentDialogs::forms_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("closeBox");

    QTest::newRow("amplifier") << "FormAmplifier"
                               << "Усилитель" << QSize(187, 116) << false;
    QTest::newRow("ipv") << "FormIPV"
                         << "Измеритель плотности вероятности" << QSize(217, 194) << false;
    QTest::newRow("indicator") << "FormInd"
                               << "Индикатор" << QSize(218, 153) << false;
    QTest::newRow("histogram") << "FormGist"
                               << "Гистограмма" << QSize(194, 200) << true;
    QTest::newRow("settings") << "FormTurn"
                              << "Настройки численной модели" << QSize(251, 341) << false;
}

void TestInstrumentDialogs::forms()
{
    QFETCH(QString, form);
    QFETCH(QString, caption);
    QFETCH(QSize, size);
    QFETCH(bool, closeBox);

    auto dialog = makeDialog(form);
    QCOMPARE(dialog->objectName(), form);
    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->size(), size);
    // The minimum and maximum equal the size, so the user cannot resize the dialog. This is
    // checked before showing, when the size is still the designed one.
    QCOMPARE(dialog->minimumSize(), size);
    QCOMPARE(dialog->maximumSize(), size);
    QVERIFY(dialog->isModal());
    // The masked flags are converted to bool, because the raw result is a flag value and would not
    // compare directly with the expected true or false.
    QCOMPARE(bool(dialog->windowFlags() & Qt::WindowCloseButtonHint), closeBox);
    QCOMPARE(bool(dialog->windowFlags() & Qt::WindowSystemMenuHint), closeBox);
    QVERIFY(!(dialog->windowFlags() & Qt::WindowMinMaxButtonsHint));
    // "Готово" of a dialog without "Отмена" is its default button, which Enter and Escape
    // press; a dialog with "Отмена" has none.
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        // Push buttons inside a QDialog are auto-default unless told otherwise, and one of them
        // could then take an Enter meant to commit a field.
        QVERIFY2(!button->autoDefault(), qPrintable(button->text()));
        // For the amplifier closeBox is false, so Button1 must be the default. For the histogram
        // it is true, so the expression is false for both of its buttons.
        QCOMPARE(button->isDefault(),
                 !closeBox && button->objectName() == QLatin1String("Button1"));
    }

    // Escape leaves every dialog: one with a close box as "Отмена" does, the others as
    // "Готово" does. Shown, each is wide enough for its whole title.
    bool open = true;
    QSize shown;
    runDialog(*dialog, [&] {
        // The size is read while the dialog is on the screen and before Escape, because showing
        // may widen it beyond the designed width.
        shown = dialog->size();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        open = dialog->isVisible();
        // A way out in case Escape did not work: exec() ends and the failure is reported by the
        // check below instead of the test hanging.
        if (open)
            dialog->accept();
    });
    QVERIFY(!open);
    QCOMPARE(shown.height(), size.height());
    // The amplifier, for instance, stays 187 wide if its title fits and otherwise takes the width
    // the title needs. The height must not change in either case.
    QCOMPARE(shown.width(), std::max(size.width(), TitleBarWidth(caption)));
}

// Names such as GroupBox1 and Button1 recur in several dialogs, so each row names its form, and
// the row tags carry a short prefix to keep them distinct.
void TestInstrumentDialogs::layout_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    QTest::newRow("amp GroupBox1")
        << "FormAmplifier"
        << "GroupBox1"
        << "FormAmplifier" << QRect(8, 8, 169, 57) << " Коэффициент усиления ";
    QTest::newRow("amp EditFloat1") << "FormAmplifier"
                                    << "EditFloat1"
                                    << "GroupBox1" << QRect(16, 16, 137, 21) << "1";
    QTest::newRow("amp Button1") << "FormAmplifier"
                                 << "Button1"
                                 << "FormAmplifier" << QRect(56, 80, 75, 25) << "Готово";

    QTest::newRow("ipv GroupBox1") << "FormIPV"
                                   << "GroupBox1"
                                   << "FormIPV" << QRect(8, 8, 201, 65) << " Уровень, мВ ";
    QTest::newRow("ipv EditFloatL") << "FormIPV"
                                    << "EditFloatL"
                                    << "GroupBox1" << QRect(16, 24, 169, 21) << "0";
    QTest::newRow("ipv GroupBox2") << "FormIPV"
                                   << "GroupBox2"
                                   << "FormIPV" << QRect(8, 80, 201, 65) << " Интервал, мВ ";
    QTest::newRow("ipv EditFloatI") << "FormIPV"
                                    << "EditFloatI"
                                    << "GroupBox2" << QRect(16, 24, 169, 21) << "0,1";
    QTest::newRow("ipv Button1") << "FormIPV"
                                 << "Button1"
                                 << "FormIPV" << QRect(72, 160, 75, 25) << "Готово";

    QTest::newRow("ind GroupBox2") << "FormInd"
                                   << "GroupBox2"
                                   << "FormInd" << QRect(8, 8, 201, 49) << " Показания ";
    QTest::newRow("ind Edit1") << "FormInd"
                               << "Edit1"
                               << "GroupBox2" << QRect(16, 16, 161, 21) << "0,0";
    QTest::newRow("ind GroupBox1")
        << "FormInd"
        << "GroupBox1"
        << "FormInd" << QRect(8, 64, 201, 49) << " Количество знаков после запятой ";
    // Combo boxes have an empty caption here since layout() does not compare one; their items are
    // covered by lists().
    QTest::newRow("ind ComboBox1") << "FormInd"
                                   << "ComboBox1"
                                   << "GroupBox1" << QRect(16, 16, 161, 21) << "";
    QTest::newRow("ind Button1") << "FormInd"
                                 << "Button1"
                                 << "FormInd" << QRect(72, 120, 75, 25) << "Готово";

    QTest::newRow("gist GroupBox1") << "FormGist"
                                    << "GroupBox1"
                                    << "FormGist" << QRect(8, 8, 177, 65) << " Интервал ";
    QTest::newRow("gist EditFloat1") << "FormGist"
                                     << "EditFloat1"
                                     << "GroupBox1" << QRect(16, 16, 145, 21) << "0,1";
    QTest::newRow("gist CheckBox1") << "FormGist"
                                    << "CheckBox1"
                                    << "GroupBox1" << QRect(16, 40, 81, 17) << "Авто";
    QTest::newRow("gist GroupBox2") << "FormGist"
                                    << "GroupBox2"
                                    << "FormGist" << QRect(8, 80, 177, 81) << " Наложить";
    QTest::newRow("gist RadioButton3")
        << "FormGist"
        << "RadioButton3"
        << "GroupBox2" << QRect(8, 16, 137, 17) << "Только гистограмма";
    QTest::newRow("gist RadioButton1")
        << "FormGist"
        << "RadioButton1"
        << "GroupBox2" << QRect(8, 35, 129, 17) << "Нормальный закон ";
    QTest::newRow("gist RadioButton2")
        << "FormGist"
        << "RadioButton2"
        << "GroupBox2" << QRect(8, 56, 129, 17) << "Равномерный закон";
    QTest::newRow("gist Button1") << "FormGist"
                                  << "Button1"
                                  << "FormGist" << QRect(16, 168, 75, 25) << "Готово";
    QTest::newRow("gist Button2") << "FormGist"
                                  << "Button2"
                                  << "FormGist" << QRect(104, 168, 75, 25) << "Отмена";

    QTest::newRow("turn GroupBox1")
        << "FormTurn"
        << "GroupBox1"
        << "FormTurn" << QRect(8, 8, 161, 65) << " Период дискретизации, мс ";
    QTest::newRow("turn ComboBoxT") << "FormTurn"
                                    << "ComboBoxT"
                                    << "GroupBox1" << QRect(16, 24, 129, 21) << "";
    QTest::newRow("turn GroupBox4") << "FormTurn"
                                    << "GroupBox4"
                                    << "FormTurn" << QRect(8, 80, 160, 65) << " Длина реализации ";
    QTest::newRow("turn ComboBoxN") << "FormTurn"
                                    << "ComboBoxN"
                                    << "GroupBox4" << QRect(16, 24, 129, 21) << "";
    QTest::newRow("turn Button1") << "FormTurn"
                                  << "Button1"
                                  << "FormTurn" << QRect(88, 309, 75, 25) << "Готово";
    QTest::newRow("turn GroupBoxSeed") << "FormTurn"
                                       << "GroupBoxSeed"
                                       << "FormTurn" << QRect(8, 152, 235, 97)
                                       << " Датчик случайных чисел ";
    QTest::newRow("turn RadioButtonClock") << "FormTurn"
                                           << "RadioButtonClock"
                                           << "GroupBoxSeed" << QRect(8, 20, 219, 17)
                                           << "От часов";
    QTest::newRow("turn RadioButtonSeed") << "FormTurn"
                                          << "RadioButtonSeed"
                                          << "GroupBoxSeed" << QRect(8, 42, 219, 17)
                                          << "Повторяемый, начальное значение:";
    QTest::newRow("turn EditSeed") << "FormTurn"
                                   << "EditSeed"
                                   << "GroupBoxSeed" << QRect(26, 64, 129, 21) << "0";
    QTest::newRow("turn GroupBoxPlots")
        << "FormTurn"
        << "GroupBoxPlots"
        << "FormTurn" << QRect(8, 256, 235, 45) << " Окна графиков ";
    QTest::newRow("turn RadioButtonModal")
        << "FormTurn"
        << "RadioButtonModal"
        << "GroupBoxPlots" << QRect(8, 20, 105, 17) << "модальные";
    QTest::newRow("turn RadioButtonIndependent")
        << "FormTurn"
        << "RadioButtonIndependent"
        << "GroupBoxPlots" << QRect(118, 20, 109, 17) << "независимые";
}

// Finds the control by name anywhere in the dialog, then checks its direct parent, because the
// rectangle is given in the parent's coordinates.
void TestInstrumentDialogs::layout()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    auto dialog = makeDialog(form);
    auto *control = dialog->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    // Picks the text to compare by the control's type. Radio buttons, check boxes and push buttons
    // share the QAbstractButton branch, and for an edit field the caption is its initial text.
    if (auto *box = qobject_cast<QGroupBox *>(control))
        QCOMPARE(box->title(), caption);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        QCOMPARE(button->text(), caption);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        QCOMPARE(edit->text(), caption);
}

// Gives the range, the initial value, the input length and the initial availability of each number
// field.
void TestInstrumentDialogs::fields_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<bool>("enabled");

    QTest::newRow("gain") << "FormAmplifier"
                          << "EditFloat1" << 0.0 << 10.0 << 1.0 << 6 << true;
    QTest::newRow("level") << "FormIPV"
                           << "EditFloatL" << -100000.0 << 100000.0 << 0.0 << 10 << true;
    // The interval and the bin width below have lower limits above zero, 0.001 and 0.01, so zero
    // is outside the range of either width.
    QTest::newRow("interval") << "FormIPV"
                              << "EditFloatI" << 0.001 << 10000.0 << 0.1 << 10 << true;
    // Disabled at the start because "Авто" is ticked in a new histogram dialog, which
    // gistAutoKeepsTheBinWidth confirms.
    QTest::newRow("bin width") << "FormGist"
                               << "EditFloat1" << 0.01 << 100.0 << 0.1 << 10 << false;
}

void TestInstrumentDialogs::fields()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, value);
    QFETCH(int, maxLength);
    QFETCH(bool, enabled);

    auto dialog = makeDialog(form);
    auto *field = dialog->findChild<TEditFloat *>(name);
    QVERIFY(field);
    QCOMPARE(field->GetMin(), min);
    QCOMPARE(field->GetMax(), max);
    QCOMPARE(field->GetVal(), value);
    QCOMPARE(field->maxLength(), maxLength);
    QVERIFY(field->GetCorrMsg());
    QCOMPARE(field->isEnabled(), enabled);
    // Only a disabled field has its colour checked here; the colour of the enabled bin width field
    // is checked once "Авто" is switched off.
    if (!enabled)
        QCOMPARE(baseOf(field), MenuColour());
}

// The order of the items matters as well as their text, because other tests choose a value by its
// index.
void TestInstrumentDialogs::lists_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("decimals") << "FormInd"
                              << "ComboBox1" << QStringList {"0", "1", "2", "3", "4", "5"};
    QTest::newRow("period") << "FormTurn"
                            << "ComboBoxT" << QStringList {"0,0005", "0,001", "0,005", "0,01"};
    QTest::newRow("length") << "FormTurn"
                            << "ComboBoxN"
                            << QStringList {"10000", "25000", "50000", "75000", "100000"};
}

void TestInstrumentDialogs::lists()
{
    QFETCH(QString, form);
    QFETCH(QString, name);
    QFETCH(QStringList, items);

    auto dialog = makeDialog(form);
    auto *list = dialog->findChild<QComboBox *>(name);
    QVERIFY(list);
    QVERIFY(!list->isEditable());
    QStringList actual;
    for (int i = 0; i < list->count(); ++i)
        actual << list->itemText(i);
    QCOMPARE(actual, items);
    // The three lists start at their third item: 2 decimals, a period of 0,005 and a length of
    // 50000. Inserting an item before it would silently change the initial setting.
    QCOMPARE(list->currentIndex(), 2);
}

void TestInstrumentDialogs::centredOnTheMainWindow()
{
    // The position is taken inside the running dialog, since it is placed when shown, and the
    // dialog is then closed so that exec() returns the control.
    const auto centreWhenShown = [](QDialog &dialog) {
        QPoint centre;
        runDialog(dialog, [&] {
            centre = dialog.frameGeometry().center();
            dialog.accept();
        });
        return centre;
    };
    // Allows for rounding when halves of odd sizes are taken. The horizontal and vertical offsets
    // are added, so (1, 1) passes and (2, 1) does not.
    const auto near = [](QPoint a, QPoint b) { return (a - b).manhattanLength() <= 2; };

    QMainWindow host;
    host.setGeometry(100, 50, 800, 600);
    // The host is not shown yet, so the expected centre comes from its geometry alone. A dialog
    // with an explicit parent must be centred on it even then.
    const QPoint expected = host.frameGeometry().center();

    TFormAmplifier child(&host);
    QVERIFY(near(centreWhenShown(child), expected));
    // Moved away by the student, it comes back to the centre at the next showing.
    child.move(0, 0);
    QVERIFY(near(centreWhenShown(child), expected));

    // Without a parent the dialog finds the application's main window.
    host.show();
    // Created after the host is shown, as it has no parent to be placed by. The host's frame is
    // read again below because showing the window may have changed it.
    TFormTurn orphan;
    QVERIFY(near(centreWhenShown(orphan), host.frameGeometry().center()));
}

// The gain starts at 1. "enter" chooses between committing by the Enter key and by the field's
// Exit signal, which must lead to the same result.
void TestInstrumentDialogs::amplifierModified_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("enter");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<double>("gain");

    QTest::newRow("gain 2 by Enter") << "2" << true << true << 2.0;
    QTest::newRow("gain 2 by leaving") << "2" << false << true << 2.0;
    QTest::newRow("same gain") << "1" << true << false << 1.0;
    // "1,0" is the same number as the initial 1, so it is committed without counting as a change.
    QTest::newRow("same gain, other spelling") << "1,0" << true << false << 1.0;
    // 12 is over the limit of 10 and is corrected to 10. That still differs from 1, so the flag is
    // set.
    QTest::newRow("gain over the limit") << "12" << true << true << 10.0;
}

void TestInstrumentDialogs::amplifierModified()
{
    QFETCH(QString, typed);
    QFETCH(bool, enter);
    QFETCH(bool, modified);
    QFETCH(double, gain);

    TMessageRecorder messages;
    TFormAmplifier dialog;
    runDialog(dialog, [&] {
        dialog.EditFloat1->setText(typed);
        if (enter)
            QTest::keyClick(dialog.EditFloat1, Qt::Key_Return);
        else
            emit dialog.EditFloat1->Exit();
        // The commit has already happened through Enter or Exit; the button is clicked to end
        // exec().
        dialog.Button1->click();
    });
    QCOMPARE(dialog.Modified, modified);
    QCOMPARE(dialog.Gain(), gain);
    // A gain of 10 occurs only in the over-the-limit row, so it marks the one case where a
    // correction message is expected. Accepted values must produce none.
    QCOMPARE(messages.messages.size(), gain == 10.0 ? 1 : 0);
}

void TestInstrumentDialogs::amplifierUntouchedShowing()
{
    TFormAmplifier dialog;
    // Set beforehand so that the check below proves the showing clears a flag left from earlier
    // and does not just find it at its initial false.
    dialog.Modified = true;
    runDialog(dialog, [&] { dialog.Button1->click(); });
    QVERIFY(!dialog.Modified);
    QCOMPARE(dialog.Gain(), 1.0);
    QCOMPARE(dialog.EditFloat1->text(), QStringLiteral("1"));
}

// Commits the level through its key handler and the interval through the Exit signal, so that both
// routes are covered in one showing.
void TestInstrumentDialogs::ipvValues()
{
    TFormIPV dialog;
    QCOMPARE(dialog.Level(), 0.0);
    QCOMPARE(dialog.Interval(), 0.1);
    runDialog(dialog, [&] {
        dialog.EditFloatL->setText(QStringLiteral("0.5"));
        dialog.EditFloatLKeyDown(KeyEnter);
        dialog.EditFloatI->setText(QStringLiteral("0,25"));
        emit dialog.EditFloatI->Exit();
        dialog.Button1->click();
    });
    QCOMPARE(dialog.Level(), 0.5);
    // The text typed with a point was rewritten with the comma of the locale, which shows that the
    // commit went through the field and not just through the number.
    QCOMPARE(dialog.EditFloatL->text(), QStringLiteral("0,5"));
    QCOMPARE(dialog.Interval(), 0.25);

    // A typed text is taken when the dialog closes with the focus still in the field.
    runDialog(dialog, [&] {
        // The handler is called directly, so no click moves the focus and no Enter is sent. The
        // level must still become -3, which leaves closing itself to take the text.
        dialog.EditFloatL->setFocus();
        dialog.EditFloatL->setText(QStringLiteral("-3"));
        dialog.Button1Click();
    });
    QCOMPARE(dialog.Level(), -3.0);
}

// The list runs from "0" to "5", so the index equals the number of decimals: choosing index 4
// gives 4. The reading itself is read-only and has the menu colour.
void TestInstrumentDialogs::indicatorDecimals()
{
    TFormInd dialog;
    QVERIFY(dialog.Edit1->isReadOnly());
    QCOMPARE(baseOf(dialog.Edit1), MenuColour());
    QCOMPARE(dialog.Decimals(), 2);
    runDialog(dialog, [&] {
        dialog.ComboBox1->setCurrentIndex(4);
        dialog.Button1->click();
    });
    QCOMPARE(dialog.Decimals(), 4);
}

void TestInstrumentDialogs::gistAutoKeepsTheBinWidth()
{
    TMessageRecorder messages;
    TFormGist dialog;
    QVERIFY(dialog.CheckBox1->isChecked());
    QVERIFY(dialog.RadioButton3->isChecked());
    QVERIFY(!dialog.RadioButton1->isChecked() && !dialog.RadioButton2->isChecked());
    QVERIFY(!dialog.EditFloat1->isEnabled());

    // Starts from "Авто" ticked, so this real click unticks it and must open the bin width field
    // for input.
    QTest::mouseClick(dialog.CheckBox1, Qt::LeftButton);
    QVERIFY(!dialog.CheckBox1->isChecked());
    QVERIFY(dialog.EditFloat1->isEnabled());
    QCOMPARE(baseOf(dialog.EditFloat1), WindowColour());

    dialog.EditFloat1->setText(QStringLiteral("0,5"));
    // Commits 0,5 in place of the initial 0,1, so that the later checks can tell a kept value from
    // a reset one.
    dialog.EditFloat1KeyDown(KeyEnter);
    QCOMPARE(dialog.EditFloat1->GetVal(), 0.5);

    dialog.CheckBox1->setChecked(true);
    // setChecked does not emit clicked(), so the handler is called by hand to apply the new state
    // to the field.
    dialog.CheckBox1Click();
    QVERIFY(!dialog.EditFloat1->isEnabled());
    QCOMPARE(baseOf(dialog.EditFloat1), MenuColour());
    // Switching "Авто" on disables the field but must not touch its number or its text, so the
    // student's width is still there when it is switched off again.
    QCOMPARE(dialog.EditFloat1->GetVal(), 0.5);
    QCOMPARE(dialog.EditFloat1->text(), QStringLiteral("0,5"));

    // The radio buttons are one group.
    QTest::mouseClick(dialog.RadioButton1, Qt::LeftButton);
    QVERIFY(dialog.RadioButton1->isChecked());
    QVERIFY(!dialog.RadioButton3->isChecked());
    // 0,5 lies between the limits 0.01 and 100, and disabling the field is not a correction, so no
    // message may have been raised.
    QVERIFY(messages.messages.isEmpty());
}

// Lists four ways to leave the dialog. Only "Готово" may set the flag; the other three count as
// giving up.
void TestInstrumentDialogs::gistAccepted_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("Готово") << "done" << true;
    QTest::newRow("Отмена") << "cancel" << false;
    QTest::newRow("close box") << "close" << false;
    QTest::newRow("Escape") << "escape" << false;
}

void TestInstrumentDialogs::gistAccepted()
{
    QFETCH(QString, how);
    QFETCH(bool, accepted);

    TFormGist dialog;
    QVERIFY(!dialog.Accepted);
    // A former acceptance does not carry over into the next showing.
    dialog.Accepted = true;
    // Starts as true, so the test fails if the action never runs as well as if the old acceptance
    // is still visible during the showing.
    bool atShow = true;
    runDialog(dialog, [&] {
        atShow = dialog.Accepted;
        if (how == QLatin1String("done"))
            dialog.Button1->click();
        else if (how == QLatin1String("cancel"))
            dialog.Button2->click();
        else if (how == QLatin1String("close"))
            dialog.close();
        else
            QTest::keyClick(&dialog, Qt::Key_Escape);
    });
    // The flag must already be false while the dialog is open, not just after it closes, since the
    // cancelling rows would otherwise hide a late reset.
    QVERIFY(!atShow);
    QVERIFY(dialog.isHidden());
    QCOMPARE(dialog.Accepted, accepted);
}

// "period" and "length" are list indexes, "t" and "n" the values expected from them: period 2 and
// length 3 give 0.005 and 75000.
void TestInstrumentDialogs::turnAppliesOnlyWhenModified_data()
{
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("n");

    QTest::newRow("0,0005 / 10000") << 0 << 0 << true << 0.0005 << 10000;
    QTest::newRow("0,001 / 25000") << 1 << 1 << true << 0.001 << 25000;
    QTest::newRow("0,005 / 75000") << 2 << 3 << true << 0.005 << 75000;
    QTest::newRow("0,01 / 100000") << 3 << 4 << true << 0.01 << 100000;
    QTest::newRow("only the length") << 2 << 4 << true << 0.005 << 100000;
    // The lists are moved to their first items without a choice being signalled, so the initial
    // 0.005 and 50000 must stay in force.
    QTest::newRow("set without a choice") << 0 << 0 << false << 0.005 << 50000;
}

void TestInstrumentDialogs::turnAppliesOnlyWhenModified()
{
    QFETCH(int, period);
    QFETCH(int, length);
    QFETCH(bool, chosen);
    QFETCH(double, t);
    QFETCH(int, n);

    TFormTurn dialog;
    runDialog(dialog, [&] {
        dialog.ComboBoxT->setCurrentIndex(period);
        dialog.ComboBoxN->setCurrentIndex(length);
        // setCurrentIndex does not emit activated(), so the user's choice is signalled separately.
        // The signal of the length list alone is enough for closing to take both values, the
        // period included.
        if (chosen)
            emit dialog.ComboBoxN->activated(length);
        dialog.Button1->click();
    });
    // The flag and the values are checked together: T and N are taken over on closing only if a
    // choice was signalled during that showing.
    QCOMPARE(dialog.Modified, chosen);
    QCOMPARE(dialog.T, t);
    QCOMPARE(dialog.N, n);
}

void TestInstrumentDialogs::turnUntouchedShowing()
{
    TFormTurn dialog;
    runDialog(dialog, [&] {
        emit dialog.ComboBoxT->activated(2);
        dialog.Button1->click();
    });
    // The flag left by this first showing also prepares the second one, which has to clear it.
    QVERIFY(dialog.Modified); // choosing the same item again counts as a change

    dialog.T = 1.0; // marks what the next closing must leave alone
    runDialog(dialog, [&] { dialog.Button1->click(); });
    QVERIFY(!dialog.Modified);
    // 1.0 is not in the period list, so it can survive only if closing did not write T from the
    // selected item, which would have given 0.005.
    QCOMPARE(dialog.T, 1.0);
}

// Q_OBJECT is used in a source file here, so the generated moc code is included after the class.
SB_REGISTER_TEST(TestInstrumentDialogs);
#include "tst_instrumentdialogs.moc"
