// Every dialog with "Отмена", through one table: the student changes every control, cancels
// (the button, the close box or Escape), opens the dialog again and saves; the dialog opens as
// it was, the next command uses what it held, and the setup written is unchanged.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "SetupTestSupport.h"

#include "CommandRegistry.h"
#include "EditFloatUnit.h"
#include "Messages.h"
#include "RecentSetups.h"
#include "SecondOrderViews.h"
#include "SeriesCommand.h"
#include "SetupCommands.h"
#include "SetupFile.h"
#include "UnitCorrelation.h"
#include "UnitSeries.h"
#include "UnitSetupProperties.h"
#include "UnitSpectrum.h"
#include "Views.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// A new number inside the field's limits, other than the one it holds.
QString otherNumber(const TEditFloat *field)
{
    // Takes the point at 3/8 of the range, or at 5/8 if the field holds exactly that: for limits 0
    // and 100, 37.5 or else 62.5.
    const double low = field->GetMin(), high = field->GetMax();
    double v = low + (high - low) * 0.375;
    if (v == field->GetVal())
        v = low + (high - low) * 0.625;
    QString text = QString::number(v, 'g', 6);
    // The text is to be typed, so it needs the default locale's decimal sign; under the Russian
    // locale set for these tests 37.5 becomes "37,5".
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

// The student's hand on every control of a dialog: each check box toggled, another radio
// button chosen in each group, another list item, another number typed (and Enter), other text.
void changeEveryControl(QWidget *dialog)
{
    // click rather than setChecked, so that handlers of a click run as they do for the student;
    // they may enable or disable controls changed further down.
    for (QCheckBox *box : dialog->findChildren<QCheckBox *>())
        if (box->isEnabled())
            box->click();
    for (QGroupBox *group : dialog->findChildren<QGroupBox *>()) {
        for (QRadioButton *radio : group->findChildren<QRadioButton *>()) {
            if (!radio->isChecked() && radio->isEnabled()) {
                radio->click();
                // Going on would click each later button as well: with the third of three chosen,
                // it would end on the third again and change nothing.
                break;
            }
        }
    }
    for (QComboBox *list : dialog->findChildren<QComboBox *>()) {
        const int next = (list->currentIndex() + 1) % list->count();
        list->setCurrentIndex(next);
        // setCurrentIndex does not send activated, which Qt keeps for the user's own choice, so it
        // is sent by hand.
        emit list->activated(next);
    }
    for (TEditFloat *field : dialog->findChildren<TEditFloat *>()) {
        if (!field->isEnabled())
            continue;
        field->setFocus();
        field->setText(otherNumber(field));
        QTest::keyClick(field, Qt::Key_Return);
    }
    for (QLineEdit *line : dialog->findChildren<QLineEdit *>()) {
        // A TEditFloat is also a QLineEdit and has had its number; the line edit inside an
        // editable combo box belongs to the list.
        if (qobject_cast<TEditFloat *>(line) || line->isReadOnly() || !line->isEnabled()
            || qobject_cast<QComboBox *>(line->parentWidget()))
            continue;
        line->setText(line->text() + QStringLiteral(" изменено"));
    }
    for (QPlainTextEdit *memo : dialog->findChildren<QPlainTextEdit *>())
        if (!memo->isReadOnly())
            memo->setPlainText(memo->toPlainText() + QStringLiteral("\nизменено"));
}

// The state of the dialog's controls as text lines, so that two states can be compared as lists;
// the memos' text is added here separately.
QStringList controlsOf(const QWidget *dialog)
{
    QStringList out;
    setuptest::snapDialog(QStringLiteral("dialog"), dialog, out);
    for (const QPlainTextEdit *memo : dialog->findChildren<QPlainTextEdit *>())
        out << memo->objectName() + QLatin1Char(' ') + memo->toPlainText();
    return out;
}

// Any name other than the first two means the Escape key.
void cancel(QDialog *dialog, const QString &how)
{
    if (how == QLatin1String("button")) {
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QStringLiteral("Отмена"))
                button->click();
    } else if (how == QLatin1String("close box")) {
        dialog->close();
    } else {
        QTest::keyClick(dialog, Qt::Key_Escape);
    }
}

} // namespace

class TestDialogCancel : public QObject
{
    Q_OBJECT

    QLocale m_locale;
    TForm1 *form = nullptr;
    std::unique_ptr<QTemporaryDir> dir;
    TViewModalHook m_previousViewHook;
    // Plot windows shown since init; a cancelled command must leave it at 0.
    int m_plotsShown = 0;

    // The dialog of a row and the command that opens it.
    struct TRow
    {
        // Stays null for an unknown name, which the test checks.
        QDialog *Dialog = nullptr;
        // Returns only after the dialog is closed, so the answer must be queued before the call.
        std::function<void()> Open;
        // What the command takes from the dialog, as text.
        std::function<QString()> Held;
    };

    // The returned functions refer to the windows of the current test and must not be called after
    // its cleanup. The dialog must exist already when the row is made, because the test attaches
    // its timer to it before opening.
    TRow row(const QString &name)
    {
        TRow r;
        TCommandRegistry &commands = form->Commands();
        if (name == QLatin1String("histogram")) {
            TFormGist *gist = Forms().FormGist;
            r.Dialog = gist;
            r.Open = [this] { form->SpeedButton5Click(); };
            r.Held = [gist] {
                const THistogramSettings s = GistSettings(*gist);
                return QStringLiteral("%1 %2 %3").arg(s.Auto).arg(s.Width).arg(int(s.Law));
            };
        } else if (name == QLatin1String("correlation")) {
            TFormCorrelation *dialog = SecondOrderViews(*form)->FormCorrelation();
            r.Dialog = dialog;
            r.Open = [&commands] { commands.Action(QStringLiteral("MenuCorrelation"))->trigger(); };
            r.Held = [dialog] {
                const TCorrelationSettings s = dialog->Settings();
                // 17 significant digits tell any two doubles apart, so even the slightest change
                // of the lag shows.
                return QStringLiteral("%1 %2").arg(s.MaxLag, 0, 'g', 17).arg(s.Normalized);
            };
        } else if (name == QLatin1String("spectrum")) {
            TFormSpectrum *dialog = SecondOrderViews(*form)->FormSpectrum();
            r.Dialog = dialog;
            r.Open = [&commands] { commands.Action(QStringLiteral("MenuSpectrum"))->trigger(); };
            r.Held = [dialog] {
                const TSpectrumSettings s = dialog->Settings();
                return QStringLiteral("%1 %2").arg(s.SegmentLength).arg(int(s.Scale));
            };
        } else if (name == QLatin1String("properties")) {
            TSetupCommands *setups = SetupCommandsOf(*form);
            setups->SetTitleAndTask("Вариант 3", "Измерьте СКО.");
            // The dialog is made here if the command has not yet done so, since the row needs it
            // before the first opening.
            if (!setups->FormProperties)
                setups->FormProperties = new TFormSetupProperties(form);
            r.Dialog = setups->FormProperties;
            r.Open = [&commands] { commands.Action(QStringLiteral("MenuProperties"))->trigger(); };
            r.Held = [this] {
                return QString::fromStdString(form->Controller().SetupTitle() + "|"
                                              + form->Controller().SetupTask())
                    + QLatin1Char('|') + form->windowTitle();
            };
        } else if (name == QLatin1String("series")) {
            TFormSeries *dialog = &SeriesDialog(*form);
            r.Dialog = dialog;
            r.Open = [&commands] { commands.Action(QStringLiteral("MenuSeries"))->trigger(); };
            r.Held = [this, dialog] {
                const TSeriesRequest q = SeriesRequestFor(form->Controller(), *dialog, 1);
                return QStringLiteral("%1 %2 %3").arg(q.Runs).arg(q.Lengths.size()).arg(q.Start);
            };
        }
        return r;
    }

private slots:
    void initTestCase()
    {
        // The default locale is shared by the whole process, so it is kept and given back in
        // cleanupTestCase.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
        m_previousViewHook = SetViewModalHook([this](TDiagramIncrease &) { ++m_plotsShown; });
    }

    void cleanupTestCase()
    {
        SetViewModalHook(m_previousViewHook);
        QLocale::setDefault(m_locale);
    }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        // Set before the windows start, so the test's recent setups go to the temporary folder and
        // not to the user's own list.
        SetRecentSetupsFile(dir->filePath(QStringLiteral("recent.ini")));
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        m_plotsShown = 0;
    }

    void cleanup()
    {
        // The windows go first and the folder last, so nothing still running uses a file in a
        // folder already removed.
        benchtest::StopWindows();
        form = nullptr;
        SetRecentSetupsFile(QString());
        dir.reset();
    }

    void cancelKeepsWhatTheDialogHeld_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("how");
        // Five dialogs by three ways of cancelling: 15 rows.
        for (const char *dialog : {"histogram", "correlation", "spectrum", "series", "properties"})
            for (const char *how : {"button", "close box", "escape"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(dialog, how)))
                    << QString::fromLatin1(dialog) << QString::fromLatin1(how);
    }

    void cancelKeepsWhatTheDialogHeld()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, how);
        const TRow r = row(dialog);
        QVERIFY(r.Dialog);
        TSetupCommands *setups = SetupCommandsOf(*form);
        // Comes after row(), which gives the properties dialog a title and task and so may change
        // the setup; from here on, only the cancelled dialogs could mark it unsaved.
        form->Controller().MarkSetupSaved();
        const QByteArray savedBefore = SetupJson(setups->CurrentSetup());
        const QString heldBefore = r.Held();
        TMessageRecorder messages;

        QStringList atOpen, changed;
        bool shown = false;
        // Queued now, run by the dialog's own event loop once it is open. With the dialog as
        // context the timer is dropped if the dialog is destroyed.
        QTimer::singleShot(0, r.Dialog, [&] {
            shown = r.Dialog->isVisible();
            atOpen = controlsOf(r.Dialog);
            changeEveryControl(r.Dialog);
            changed = controlsOf(r.Dialog);
            cancel(r.Dialog, how);
        });
        r.Open();
        QVERIFY(shown);
        QVERIFY(r.Dialog->isHidden());
        // Without a visible change the later comparisons would hold even if cancelling restored
        // nothing.
        QVERIFY(changed != atOpen);
        QCOMPARE(m_plotsShown, 0);

        QStringList reopened;
        // The second opening changes nothing itself: it reads the controls, which must match the
        // first opening and not the changed state.
        QTimer::singleShot(0, r.Dialog, [&] {
            reopened = controlsOf(r.Dialog);
            cancel(r.Dialog, QStringLiteral("button"));
        });
        r.Open();
        QCOMPARE(reopened, atOpen);
        QCOMPARE(r.Held(), heldBefore);
        QCOMPARE(SetupJson(setups->CurrentSetup()), savedBefore);
        QVERIFY(!form->Controller().HasUnsavedChanges());
        QCOMPARE(m_plotsShown, 0);
    }
};

SB_REGISTER_TEST(TestDialogCancel);
#include "tst_dialogcancel.moc"
