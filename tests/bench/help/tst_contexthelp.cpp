// Context help without the windows knowing of it: F1 in each dialog and plot window opens its
// page at its section (F1 over a hot spot of the schematic, its instrument's), the title bar's
// "?" does the same, Shift+F1 on a control shows its one line, every control of the dialogs has
// one, the hot spots' tool tips end with the help's key while their hints stay as they are, and
// a dialog modal to the main window leaves the help window free.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "CommandRegistry.h"
#include "ContextHelp.h"
#include "DiagramIncreaseUnit.h"
#include "ExportDialog.h"
#include "EditFloatUnit.h"
#include "HelpCommands.h"
#include "HelpPages.h"
#include "HelpWindow.h"
#include "ImageControl.h"
#include "SecondOrderViews.h"
#include "SeriesCommand.h"
#include "SeriesResults.h"
#include "TeacherCommands.h"
#include "TeacherDialogs.h"
#include "UnitAmplifier.h"
#include "UnitCorrelation.h"
#include "UnitGenerator.h"
#include "UnitGist.h"
#include "UnitIPV.h"
#include "UnitInd.h"
#include "UnitReportTitle.h"
#include "UnitSeries.h"
#include "UnitSetupProperties.h"
#include "UnitSpectrum.h"
#include "UnitStatistics.h"
#include "UnitTask.h"
#include "UnitTurn.h"
#include "WhatsThisTexts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWhatsThis>
#include <QWindow>

#include <memory>

namespace {

// The windows of the bench by a name of the test's own; the stack-made ones are kept in made.
QWidget *windowNamed(const QString &name, TForm1 *form, std::vector<std::unique_ptr<QWidget>> &made)
{
    // Windows come from three places: the shared Forms(), accessors that take the main form, and
    // objects made here. The last kind belong to made, so the caller has to keep that vector alive
    // as long as it uses the pointer.
    TForms &forms = Forms();
    if (name == QLatin1String("FormAmplifier"))
        return forms.FormAmplifier;
    if (name == QLatin1String("FormTurn"))
        return forms.FormTurn;
    if (name == QLatin1String("FormIPV"))
        return forms.FormIPV;
    if (name == QLatin1String("FormGist"))
        return forms.FormGist;
    if (name == QLatin1String("FormIndRMS"))
        return forms.FormIndRMS;
    if (name == QLatin1String("FormIndIPV"))
        return forms.FormIndIPV;
    // One of the ten generator dialogs stands for them all.
    if (name == QLatin1String("FormGenerator"))
        return forms.FormGenerators[2];
    if (name == QLatin1String("DiagramIncrease"))
        return forms.DiagramIncrease;
    if (name == QLatin1String("DiagramHistogram"))
        return forms.DiagramHistogram;
    // Reached only when the name is none of the windows above, so tests of those do not ask for
    // the second-order views.
    TSecondOrderViews *views = SecondOrderViews(*form);
    if (name == QLatin1String("FormCorrelation"))
        return views->FormCorrelation();
    if (name == QLatin1String("DiagramCorrelation"))
        return views->DiagramCorrelation();
    if (name == QLatin1String("FormSpectrum"))
        return views->FormSpectrum();
    if (name == QLatin1String("DiagramSpectrum"))
        return views->DiagramSpectrum();
    if (name == QLatin1String("FormSeries"))
        return &SeriesDialog(*form);
    if (name == QLatin1String("FormSeriesResults"))
        return &SeriesResultsWindow(*form);
    if (name == QLatin1String("DiagramSeries"))
        return SeriesResultsWindow(*form).DiagramSeries;
    if (name == QLatin1String("FormStatistics")) {
        made.push_back(std::make_unique<TFormStatistics>(form));
        return made.back().get();
    }
    if (name == QLatin1String("FormTask")) {
        made.push_back(std::make_unique<TFormTask>(form));
        return made.back().get();
    }
    if (name == QLatin1String("FormSetupProperties")) {
        made.push_back(std::make_unique<TFormSetupProperties>(form));
        return made.back().get();
    }
    if (name == QLatin1String("FormReportTitle")) {
        made.push_back(std::make_unique<TFormReportTitle>(TReportTitle {}, form));
        return made.back().get();
    }
    if (name == QLatin1String("FormExport")) {
        // The oscilloscope plot is handed over as the dialog's last argument, and the expected
        // topic in the F1 table is that plot's, not one of the export dialog's own.
        made.push_back(std::make_unique<TFormExport>(TExportSettings {}, QSize(800, 500), 10.0,
                                                     forms.DiagramIncrease));
        return made.back().get();
    }
    if (name == QLatin1String("FormVariants"))
        return &VariantsDialog(*form);
    if (name == QLatin1String("FormWorkCheck"))
        return &WorkCheckWindow(*form);
    if (name == QLatin1String("message in FormIPV")) {
        // The box has FormIPV as its Qt parent and is owned by made as well. That works as long as
        // made is destroyed first: the box then removes itself from its parent, and nothing
        // deletes it twice.
        made.push_back(std::make_unique<QMessageBox>(QMessageBox::Information, QString(),
                                                     QStringLiteral("Сообщение"),
                                                     QMessageBox::Ok, forms.FormIPV));
        return made.back().get();
    }
    // An unknown name ends here; the tests check for null before they use the window.
    return nullptr;
}

// Key presses and focus depend on the window being active, hence the wait. QVERIFY returns only
// from this helper: on a timeout the test is marked as failed, but its remaining lines still run.
void activate(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Gives an empty topic when the help window does not exist yet or is hidden, so a comparison fails
// with a readable message instead of following a null pointer.
THelpTopic shownTopic(TForm1 *form)
{
    const TFormHelp *window = HelpOf(*form)->Window();
    if (!window || !window->isVisible())
        return {};
    return {window->CurrentPage(), window->CurrentSection()};
}

// The event is delivered at once and straight to the widget, so the real position of the mouse
// plays no part.
void sendTo(QWidget *widget, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(widget, &event);
}

// The controls a student works with: buttons, lists, fields, tables.
QList<QWidget *> controlsOf(QWidget *window)
{
    // The search covers all nested children, and the filters below narrow it down to the widgets
    // the dialog itself names.
    QList<QWidget *> controls;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Leaves out children that belong to another window, such as a dialog parented to this
        // one, widgets without a name, and Qt's inner parts, for example the line edit inside a
        // spin box, which is named qt_spinbox_lineedit.
        if (w->window() != window || w->objectName().isEmpty()
            || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // A cast gives null for any other class, so labels, frames and group boxes are not
        // expected to have a line of help.
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractItemView *>(w)
            || qobject_cast<QPlainTextEdit *>(w))
            controls << w;
    }
    return controls;
}

} // namespace

// Tests that need the bench start its windows themselves and call FormPaint() before using them;
// cleanup() takes everything down again, so no test relies on what an earlier one left open. A
// function ending in _data supplies the rows for the test of the same name.
class TestContextHelp : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this after every test function and every data row, also after a failed check.
    // The What's This bubble and the tool tip are top-level windows of their own: a bubble left
    // over would be found by the search in shiftF1ShowsTheLine(). It also runs after tests that
    // started no windows.
    void cleanup()
    {
        QWhatsThis::hideText();
        QToolTip::hideText();
        benchtest::StopWindows();
    }

    // Each row gives a window name for windowNamed() and the page and section expected for it.
    // Several windows may share a topic, as a dialog and its plot do for correlation and spectrum.
    void f1InEveryWindow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("section");
        QTest::newRow("amplifier") << "FormAmplifier" << "amplifier" << "gain";
        QTest::newRow("model settings") << "FormTurn" << "amplifier" << "sampling";
        QTest::newRow("ИПВ meter") << "FormIPV" << "ipv" << "window";
        QTest::newRow("histogram dialog") << "FormGist" << "histogram" << "dialog";
        QTest::newRow("СКО indicator") << "FormIndRMS" << "rms" << "indicator";
        QTest::newRow("ИПВ indicator") << "FormIndIPV" << "ipv" << "indicator";
        // A freshly started bench has this generator off, so the general section about kinds is
        // expected; the other kinds are covered by generatorSectionFollowsTheKind().
        QTest::newRow("generator switched off") << "FormGenerator" << "generators" << "kinds";
        QTest::newRow("oscilloscope") << "DiagramIncrease" << "amplifier" << "oscilloscope";
        QTest::newRow("histogram window") << "DiagramHistogram" << "histogram" << "window";
        QTest::newRow("correlation dialog") << "FormCorrelation" << "secondorder" << "correlation";
        QTest::newRow("correlation window")
            << "DiagramCorrelation" << "secondorder" << "correlation";
        QTest::newRow("spectrum dialog") << "FormSpectrum" << "secondorder" << "spectrum";
        QTest::newRow("spectrum window") << "DiagramSpectrum" << "secondorder" << "spectrum";
        QTest::newRow("series dialog") << "FormSeries" << "series" << "dialog";
        QTest::newRow("series results") << "FormSeriesResults" << "series" << "results";
        QTest::newRow("series plot") << "DiagramSeries" << "series" << "results";
        QTest::newRow("statistics") << "FormStatistics" << "theory" << "statistics";
        QTest::newRow("task") << "FormTask" << "files" << "task";
        QTest::newRow("setup properties") << "FormSetupProperties" << "files" << "task";
        QTest::newRow("report title") << "FormReportTitle" << "files" << "report";
        // Windows without a topic of their own take it from the one they were opened over: the
        // export dialog from the oscilloscope, the message box below from the ИПВ dialog.
        QTest::newRow("plot export: its plot's page") << "FormExport" << "amplifier"
                                                      << "oscilloscope";
        QTest::newRow("variants") << "FormVariants" << "files" << "teacher";
        QTest::newRow("work check") << "FormWorkCheck" << "files" << "teacher";
        QTest::newRow("a message over a dialog") << "message in FormIPV" << "ipv" << "window";
    }

    // Checks the whole path from the key press to the visible page, and then the lookup behind it.
    void f1InEveryWindow()
    {
        QFETCH(QString, window);
        QFETCH(QString, page);
        QFETCH(QString, section);
        TForm1 *form = benchtest::StartWindows();
        form->FormPaint();
        // Has to outlive the checks below, since shown may point into it. It is destroyed when the
        // function returns, before cleanup() stops the windows that serve as parents.
        std::vector<std::unique_ptr<QWidget>> made;
        QWidget *shown = windowNamed(window, form, made);
        QVERIFY(shown);
        activate(shown);
        // The key goes to the control that would have the keyboard, so the test also shows that a
        // focused field does not swallow F1. A window without a focus widget gets the key itself.
        QWidget *focus = shown->focusWidget() ? shown->focusWidget() : shown;
        QTest::keyClick(focus, Qt::Key_F1);
        QCOMPARE(shownTopic(form), (THelpTopic {page, section}));
        // Asks the mapping directly, so a failure tells a wrong topic apart from a key that never
        // arrived.
        QCOMPARE(TopicForWindow(shown), (THelpTopic {page, section}));
        shown->hide();
    }

    // The kinds travel as int because the test uses each both as a list index and, cast back, as a
    // TGeneratorKind. This relies on the list having the order of the enumeration.
    void generatorSectionFollowsTheKind_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("section");
        QTest::newRow("off") << int(gkOff) << "kinds";
        QTest::newRow("harmonic") << int(gkHarmonic) << "harmonic";
        QTest::newRow("uniform") << int(gkUniformNoise) << "uniform";
        QTest::newRow("gauss") << int(gkGaussNoise) << "gauss";
    }

    // Two sources are checked: an open dialog goes by its list, even before the choice is applied,
    // while a hot spot goes by the generator stored in the bench.
    void generatorSectionFollowsTheKind()
    {
        QFETCH(int, kind);
        QFETCH(QString, section);
        TForm1 *form = benchtest::StartWindows();
        form->FormPaint();
        TFormGenerator *dialog = Forms().FormGenerators[4];
        // The list as the student sets it, before the dialog writes the generator.
        dialog->ComboBox1->setCurrentIndex(kind);
        QCOMPARE(TopicForWindow(dialog), (THelpTopic {QStringLiteral("generators"), section}));
        // A hot spot tells about its generator as it is set.
        form->Bench().Generators[7].Kind = static_cast<TGeneratorKind>(kind);
        // Hot spots of generators are numbered from 2, so index 7 belongs to hot spot 7 + 2 = 9,
        // just as Г1 at index 0 belongs to hot spot 2.
        QCOMPARE(TopicForHotSpot(9), (THelpTopic {QStringLiteral("generators"), section}));
    }

    // The number 0 stands for a pointer over no hot spot; an empty section means the page is
    // opened without one.
    void f1InTheMainWindow_data()
    {
        QTest::addColumn<int>("hotSpot");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("section");
        QTest::newRow("nowhere: the contents") << 0 << "bench" << "";
        QTest::newRow("amplifier") << 12 << "amplifier" << "gain";
        QTest::newRow("ИПВ meter") << 13 << "ipv" << "window";
        QTest::newRow("oscilloscope") << 14 << "amplifier" << "oscilloscope";
        QTest::newRow("ИПВ indicator") << 15 << "ipv" << "indicator";
        QTest::newRow("СКО indicator") << 16 << "rms" << "indicator";
        QTest::newRow("Г1") << 2 << "generators" << "kinds";
    }

    void f1InTheMainWindow()
    {
        QFETCH(int, hotSpot);
        QFETCH(QString, page);
        QFETCH(QString, section);
        TForm1 *form = benchtest::StartWindows();
        form->FormPaint();
        activate(form);
        // Entering the image is what tells the help which instrument is meant; the key itself goes
        // to the main window in every row.
        if (hotSpot)
            sendTo(form->Image(hotSpot), QEvent::Enter);
        QTest::keyClick(form, Qt::Key_F1);
        QCOMPARE(shownTopic(form), (THelpTopic {page, section}));
        if (hotSpot) {
            // Once the pointer has left, F1 opens the contents again.
            sendTo(form->Image(hotSpot), QEvent::Leave);
            // Hiding the help first makes sure that the topic compared below comes from a new
            // opening, since shownTopic() is empty for a hidden window. The main window is
            // activated again because the help may have taken the focus.
            HelpOf(*form)->Window()->hide();
            activate(form);
            QTest::keyClick(form, Qt::Key_F1);
            QCOMPARE(shownTopic(form), (THelpTopic {HelpStartPage(), QString()}));
        }
    }

    void questionMarkOfTheTitleBar()
    {
        TForm1 *form = benchtest::StartWindows();
        form->FormPaint();
        // Checks windows that exist from the start, two dialogs and a plot, before one that is
        // made on demand.
        QVERIFY(Forms().FormIPV->windowFlags() & Qt::WindowContextHelpButtonHint);
        QVERIFY(Forms().FormGenerators[0]->windowFlags() & Qt::WindowContextHelpButtonHint);
        QVERIFY(Forms().DiagramHistogram->windowFlags() & Qt::WindowContextHelpButtonHint);
        // A dialog made later has it too once the event loop has seen it.
        TFormCorrelation *later = SecondOrderViews(*form)->FormCorrelation();
        // The button is added from the event loop, so the flag may still be missing right after
        // the dialog is made.
        QCoreApplication::processEvents();
        QVERIFY(later->windowFlags() & Qt::WindowContextHelpButtonHint);
        activate(Forms().FormIPV);
        // This is the mode the title bar's button switches on. The page is expected at once, with
        // no click on a control.
        QWhatsThis::enterWhatsThisMode();
        QCOMPARE(shownTopic(form), (THelpTopic {QStringLiteral("ipv"), QStringLiteral("window")}));
        // Leaving the mode may take a turn of the event loop, so it is checked only after pending
        // events have run. If it stayed on, the next click would be taken as a question.
        QCoreApplication::processEvents();
        QVERIFY(!QWhatsThis::inWhatsThisMode());
    }

    // Lists dialogs and result windows, not the plots or the message box. The name serves as the
    // row's label too, so a failure says which window it was.
    void whatsThisOnEveryControl_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name :
             {"FormGenerator", "FormAmplifier", "FormIPV", "FormIndRMS", "FormIndIPV", "FormGist",
              "FormTurn", "FormCorrelation", "FormSpectrum", "FormSeries", "FormSeriesResults",
              "FormTask", "FormStatistics", "FormSetupProperties", "FormReportTitle", "FormExport",
              "FormVariants", "FormWorkCheck"})
            QTest::newRow(name) << name;
    }

    // Compares dialog and table both ways: each control has a text, and each text has a control.
    void whatsThisOnEveryControl()
    {
        QFETCH(QString, window);
        TForm1 *form = benchtest::StartWindows();
        form->FormPaint();
        std::vector<std::unique_ptr<QWidget>> made;
        QWidget *dialog = windowNamed(window, form, made);
        QVERIFY(dialog);
        dialog->show();
        const QList<QWidget *> controls = controlsOf(dialog);
        // Without this an empty list would let the loop below pass without checking anything.
        QVERIFY(!controls.isEmpty());
        for (QWidget *control : controls)
            QVERIFY2(!control->whatsThis().isEmpty(), qPrintable(control->objectName()));
        // Every line of the table lands on a control.
        int lines = 0;
        // Counts the table's lines for this dialog by the key that DialogKey() gives it.
        for (const TWhatsThisText &text : WhatsThisTexts())
            lines += text.Dialog == DialogKey(dialog) ? 1 : 0;
        // The result has to equal that count. A line whose control was renamed or removed finds no
        // target, so five lines would give four and the test fails.
        QCOMPARE(ApplyWhatsThis(dialog), lines);
        dialog->hide();
    }

    // Checks the table alone, without starting the bench. The failure message names the control or
    // shows the text, as the loop would otherwise not say which line broke a rule.
    void whatsThisTextsAreOneLine()
    {
        // Finds a hyphen used as a minus: before a digit at the start, after white space or after
        // a bracket. "(-5" matches, a range such as "1-5" does not.
        static const QRegularExpression hyphenMinus(QStringLiteral("(^|[\\s(])-\\d"));
        // The pattern holds an ordinary space, so "5 мВ" matches when a line could break between
        // number and unit; with a no-break space it does not.
        static const QRegularExpression breakingUnit(
            QStringLiteral("\\d (мВ|кГц|мс|градус|дБ|%)"));
        for (const TWhatsThisText &text : WhatsThisTexts()) {
            QVERIFY2(!text.Text.contains(QLatin1Char('\n')), qPrintable(text.Control));
            QVERIFY2(text.Text.endsWith(QLatin1Char('.')), qPrintable(text.Control));
            // Counted in characters of the QString, the full stop included.
            QVERIFY2(text.Text.size() <= 120, qPrintable(text.Control));
            QVERIFY2(!hyphenMinus.match(text.Text).hasMatch(), qPrintable(text.Text));
            QVERIFY2(!breakingUnit.match(text.Text).hasMatch(), qPrintable(text.Text));
        }
    }

    void shiftF1ShowsTheLine()
    {
        TForm1 *form = benchtest::StartWindows();
        form->FormPaint();
        TFormAmplifier *dialog = Forms().FormAmplifier;
        activate(dialog);
        // What's This help is shown for the control with the focus, so the field needs it before
        // the key is pressed.
        dialog->EditFloat1->setFocus();
        QTest::keyClick(dialog->EditFloat1, Qt::Key_F1, Qt::ShiftModifier);
        QWidget *shown = nullptr;
        // The bubble is a private class of Qt, QWhatsThat, that cannot be named in a cast, so it
        // is recognised by its class name among the visible top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && QLatin1String(w->metaObject()->className()) == "QWhatsThat")
                shown = w;
        }
        QVERIFY(shown);
        // Shift+F1 is not F1: no page opens.
        QVERIFY(!HelpOf(*form)->Window());
    }

    void hotSpotTipNamesTheKey()
    {
        TForm1 *form = benchtest::StartWindows();
        form->FormPaint();
        activate(form);
        TImage *amplifier = form->Image(12);
        // Taken before the event, so that the checks below can show the tip was extended without
        // changing the stored hint.
        const QString hint = amplifier->toolTip();
        QVERIFY(!hint.isEmpty());
        const QPoint at = amplifier->rect().center();
        // Sending the event directly replaces hovering and the delay before a tip. It needs the
        // point twice, in the widget's own coordinates and in those of the screen.
        QHelpEvent event(QEvent::ToolTip, at, amplifier->mapToGlobal(at));
        QApplication::sendEvent(amplifier, &event);
        QVERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), hint + QStringLiteral("\nF1 — справка"));
        // The hint itself, which the status bar shows and the tests compare, is as it was.
        QCOMPARE(amplifier->toolTip(), hint);
        // The function that builds the text is checked on its own too, with a hint that does not
        // depend on the schematic.
        QCOMPARE(HotSpotToolTip(QStringLiteral("Осциллограф")),
                 QStringLiteral("Осциллограф\nF1 — справка"));
    }

    // The help window stays free while a dialog is modal to the main window, which stays
    // blocked.
    void helpStaysFreeBesideAModalDialog()
    {
        TForm1 *form = benchtest::StartWindows();
        form->FormPaint();
        activate(form);
        TFormAmplifier *dialog = Forms().FormAmplifier;
        // These three are filled inside the dialog's event loop and compared after it has ended.
        // The lambda holds them by reference, which is sound because exec() returns before they go
        // out of scope.
        QString typed;
        Qt::WindowModality modality = Qt::NonModal;
        bool mainBlocked = false;
        // exec() does not return until the dialog closes, so the steps are queued beforehand and
        // run in its event loop. The lambda records results instead of checking them: a failed
        // QVERIFY would return before reject() and leave exec() waiting.
        QTimer::singleShot(0, dialog, [&] {
            QTest::keyClick(dialog->EditFloat1, Qt::Key_F1);
            TFormHelp *help = HelpOf(*form)->Window();
            // Read while the dialog is on screen, since this is the modality the window system was
            // given.
            modality = dialog->windowHandle()->modality();
            help->EditSearch->setFocus();
            QApplication::setActiveWindow(help);
            // The keys go to the window, not to the field, so they take the route of real input,
            // where a modal dialog can block them. Typed letters therefore prove that the help
            // window is free.
            for (const Qt::Key key : {Qt::Key_A, Qt::Key_B, Qt::Key_C})
                QTest::keyClick(help->windowHandle(), key);
            typed = help->EditSearch->text();
            // F5 would start a run in a free main window. An unchanged count means the key was
            // blocked: if it was 1 before, it must still be 1.
            const int runs = form->RunCount();
            QTest::keyClick(form->windowHandle(), Qt::Key_F5);
            mainBlocked = form->RunCount() == runs;
            // Ends exec(); without it the test would not finish.
            dialog->reject();
        });
        dialog->exec();
        // The dialog has to block only the window it belongs to. Application modality would block
        // the help window too, and no modality would free the main window.
        QCOMPARE(modality, Qt::WindowModal);
        QVERIFY(dialog->isModal());
        QCOMPARE(typed, QStringLiteral("abc"));
        QVERIFY(mainBlocked);
        QCOMPARE(shownTopic(form).Page, QStringLiteral("amplifier"));
    }

    // Covers the three cases of KeepHelpReachable(): without a parent nothing changes, with a
    // parent application modality becomes window modality, and a window that is not modal stays
    // so.
    void windowsWithoutAParentKeepTheirModality()
    {
        QDialog parentless;
        parentless.setWindowModality(Qt::ApplicationModal);
        KeepHelpReachable(&parentless);
        QCOMPARE(parentless.windowModality(), Qt::ApplicationModal);
        // Declared before its dialogs, so it is destroyed after them. The other way round it would
        // try to delete children that live on the stack.
        QWidget owner;
        QDialog owned(&owner);
        owned.setWindowModality(Qt::ApplicationModal);
        KeepHelpReachable(&owned);
        QCOMPARE(owned.windowModality(), Qt::WindowModal);
        QDialog free(&owner);
        KeepHelpReachable(&free);
        QCOMPARE(free.windowModality(), Qt::NonModal);
    }
};

// The include of the moc file has to stay below the class, because a Q_OBJECT class defined in a
// source file gets its generated code from there.
SB_REGISTER_TEST(TestContextHelp);
#include "tst_contexthelp.moc"
