// The main window's commands behind the dialogs: the hints they compose, the stale protocol,
// the ИПВ renewal, the indicators' decimals, the model settings and the menu bindings.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "EditFloatUnit.h"
#include "ImageControl.h"
#include "UnitAmplifier.h"
#include "UnitGenerator.h"
#include "UnitIPV.h"
#include "UnitInd.h"
#include "UnitTurn.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace {

// Plays the student in the next modal dialog: runs the action once the dialog is open, then
// closes it with its "Готово" if the action has not closed it.
template<class TDialog> void whenOpen(TDialog *dialog, std::function<void()> action = {})
{
    // The zero timer is queued before the dialog opens and fires in the dialog's own event loop.
    // So whenOpen must come directly before the command that opens the dialog: that command
    // returns only after the dialog closes. With the dialog as context, the call is dropped if the
    // dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, action] {
        if (action)
            action();
        // An action may close the dialog itself, for example through its Enter handler, and a
        // second click on the button must not follow then.
        if (dialog->isVisible())
            dialog->Button1->click();
    });
}

} // namespace

// Each test queues its input with whenOpen or a timer, opens the dialog by the window's own
// command and, once that returns, looks at the readings, hints and bench values. Most tests run
// the bench first, so that a dialog which marks the results stale can be told from one which
// leaves them current. The dialogs exist only after the first paint, which init forces.
class TestDialogCommands : public QObject
{
    Q_OBJECT

    QLocale m_locale;
    TForm1 *form = nullptr;

    // Stale means the changed status, empty labels and bare hint prefixes, all together. A failure
    // returns only from this helper, and the calling test goes on.
    void expectStale()
    {
        QCOMPARE(form->StatusText(1), QStringLiteral("Изменено"));
        QVERIFY(form->Label1->text().isEmpty());
        QVERIFY(form->Label2->text().isEmpty());
        QCOMPARE(form->Hint(15), QStringLiteral("Индикатор ИПВ: "));
        QCOMPARE(form->Hint(16), QStringLiteral("Индикатор СКО: "));
    }

    void expectCurrent(const QString &rms, const QString &ipv)
    {
        QCOMPARE(form->StatusText(1), QStringLiteral("Готово"));
        QCOMPARE(form->Label1->text(), rms);
        QCOMPARE(form->Label2->text(), ipv);
    }

private slots:
    void initTestCase()
    {
        // The default locale is shared by the whole process, so it is saved here and restored
        // after the last test. The Russian one is needed for the decimal comma typed and expected
        // below, as in 0,5.
        m_locale = QLocale();
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }
    void cleanupTestCase() { QLocale::setDefault(m_locale); }

    void init()
    {
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
    }

    void cleanup()
    {
        benchtest::StopWindows();
        form = nullptr;
    }

    void firstPaintCreatesTheDialogs()
    {
        for (int i = 0; i < 10; ++i) {
            TFormGenerator *dialog = form->FormGenerators[i];
            QVERIFY(dialog);
            // Generators count from 0 in the arrays and from 1 in captions: index 0 is Г1 and
            // index 9 is Г10.
            const QString caption = QStringLiteral("Генератор Г%1").arg(i + 1);
            QCOMPARE(dialog->windowTitle(), caption);
            QCOMPARE(dialog->Description, caption + QStringLiteral(": выключен"));
            QCOMPARE(form->GeneratorDescription(i), dialog->Description);
            // The dialog holds the address of the bench's own generator, not of a copy, so what it
            // edits is what the next run uses.
            QCOMPARE(dialog->Generator(), &form->Bench().Generators[i]);
            QVERIFY(dialog->isHidden());
        }
        QVERIFY(form->FormIndIPV && form->FormIndRMS);
        QCOMPARE(form->FormIndIPV->windowTitle(), QStringLiteral("Индикатор ИПВ"));
        QCOMPARE(form->FormIndRMS->windowTitle(), QStringLiteral("Индикатор СКО"));
        QVERIFY(Forms().FormAmplifier && Forms().FormIPV && Forms().FormTurn && Forms().FormGist);

        // A second paint creates nothing anew.
        TFormGenerator *first = form->FormGenerators[0];
        form->FormPaint();
        QCOMPARE(form->FormGenerators[0], first);
    }

    void untouchedGeneratorDialogKeepsTheReadings()
    {
        form->RunBench();
        TFormGenerator *dialog = form->FormGenerators[2];
        // The planted text shows that closing the dialog rewrites the hint even when nothing was
        // changed. Image numbers are the generator index plus 2, so image 4 belongs to index 2,
        // which is Г3.
        form->SetHint(4, QStringLiteral("old"));
        whenOpen(dialog);
        form->GeneratorImageClick(4);
        expectCurrent(QStringLiteral("0,00"), QStringLiteral("10,00"));
        QCOMPARE(form->Hint(4), QStringLiteral("Генератор Г3: выключен"));
    }

    void kindChangedAndBackMarksStale()
    {
        form->RunBench();
        TFormGenerator *dialog = form->FormGenerators[0];
        whenOpen(dialog, [dialog] {
            // The activated signal is emitted by hand because setCurrentIndex does not send it.
            // The kind ends where it began, yet the results must become stale: the change itself
            // counts, not a comparison of the values before and after.
            emit dialog->ComboBox1->activated(1);
            dialog->ComboBox1->setCurrentIndex(0);
            emit dialog->ComboBox1->activated(0);
        });
        form->GeneratorImageClick(2);
        expectStale();
        QCOMPARE(form->Hint(2), QStringLiteral("Генератор Г1: выключен"));
    }

    void generatorDescriptionBecomesTheHint()
    {
        TFormGenerator *dialog = form->FormGenerators[0];
        whenOpen(dialog, [dialog] {
            dialog->ComboBox1->setCurrentIndex(gkHarmonic);
            emit dialog->ComboBox1->activated(gkHarmonic);
            for (TEditFloat *field : {dialog->EditFloatA, dialog->EditFloatFr}) {
                // Setting the text does not count as leaving the field, so Exit is emitted for
                // each one, as when the focus moves on.
                field->setText(QStringLiteral("1"));
                emit field->Exit();
            }
        });
        form->GeneratorImageClick(2);
        const QString expected = QStringLiteral("Генератор Г1: гармонический сигнал: амплитуда "
                                                "1мВ; частота 1кГц; начальная фаза 0градус(ов)");
        QCOMPARE(form->Hint(2), expected);
        QCOMPARE(form->GeneratorDescription(0), expected);
        expectStale();

        // The next run takes the generator as the dialog left it.
        form->RunBench();
        // Amplitude 1 gives 1/√2, shown as 0,71, so the dialog's values have reached the bench.
        QCOMPARE(form->Label1->text(), QStringLiteral("0,71"));
    }

    void gainTwoMarksStale()
    {
        form->RunBench();
        TFormAmplifier *dialog = Forms().FormAmplifier;
        // First the dialog is closed untouched: the hint is composed, but the readings must
        // survive.
        whenOpen(dialog);
        form->Image12Click();
        expectCurrent(QStringLiteral("0,00"), QStringLiteral("10,00"));
        QCOMPARE(form->Hint(12), QStringLiteral("Усилитель: коэффициент усиления 1"));

        whenOpen(dialog, [dialog] {
            dialog->EditFloat1->setText(QStringLiteral("2"));
            dialog->EditFloat1KeyDown(KeyEnter);
        });
        form->Image12Click();
        expectStale();
        QCOMPARE(form->Hint(12), QStringLiteral("Усилитель: коэффициент усиления 2"));
        QCOMPARE(form->Gain(), 2.0);
    }

    void settingsApplyOnlyAfterAChange()
    {
        form->RunBench();
        TBench &bench = form->Bench();
        // The periods are set behind the dialog's back to a value other than the 0.005 it would
        // apply, so any unwanted writing shows up.
        for (TGenerator &generator : bench.Generators)
            generator.SamplingPeriod = 0.01;
        TFormTurn *dialog = Forms().FormTurn;

        whenOpen(dialog);
        form->N24Click();
        expectCurrent(QStringLiteral("0,00"), QStringLiteral("10,00"));
        QCOMPARE(bench.RealizationLength, 50000);
        QCOMPARE(bench.Generators[9].SamplingPeriod, 0.01);

        // Only the length is chosen; the period of the list goes to all ten all the same.
        whenOpen(dialog, [dialog] {
            // Index 4 of the length list stands for 100000 points. The period list is not touched,
            // yet its 0.005 must replace the 0.01 in each generator.
            dialog->ComboBoxN->setCurrentIndex(4);
            emit dialog->ComboBoxN->activated(4);
        });
        form->N24Click();
        QCOMPARE(bench.RealizationLength, 100000);
        for (const TGenerator &generator : bench.Generators)
            QCOMPARE(generator.SamplingPeriod, 0.005);
        expectStale();
    }

    void ipvCloseRunsWhenStale()
    {
        // No run comes before this, so the readings checked below can come only from the run that
        // closing the dialog starts.
        form->MarkResultsStale();
        whenOpen(Forms().FormIPV);
        form->Image13Click();
        expectCurrent(QStringLiteral("0,00"), QStringLiteral("10,00"));
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void ipvCloseRenewsOnlyTheIpvReading()
    {
        form->RunBench();
        // A change the bench has not been told of: a run would show it in the СКО reading.
        TGenerator &g1 = form->Bench().Generators[0];
        g1.Kind = gkHarmonic;
        g1.Amplitude = 1.0;
        g1.Frequency = 1.0;

        TFormIPV *dialog = Forms().FormIPV;
        whenOpen(dialog, [dialog] {
            // The window of width 0.1 around level 0.5 misses the zero signal of the last run, so
            // the density must fall from 10 to 0.
            dialog->EditFloatL->setText(QStringLiteral("0,5"));
            dialog->EditFloatLKeyDown(KeyEnter);
        });
        form->Image13Click();
        QCOMPARE(form->Hint(13),
                 QStringLiteral("Измеритель плотности вероятности: "
                                "уровень 0,5мВ; интервал 0,1мВ"));
        // Both zeros show that the old samples were used. A new run with the harmonic would give
        // 0,71 for the first reading and a density of about 0,37 for the second.
        expectCurrent(QStringLiteral("0,00"), QStringLiteral("0,00"));
        QCOMPARE(form->Label2->toolTip(), QStringLiteral("0,00"));
        QCOMPARE(form->Hint(15), QStringLiteral("Индикатор ИПВ: 0,00"));
        QCOMPARE(form->Hint(16), QStringLiteral("Индикатор СКО: 0,00"));
        QCOMPARE(form->Bench().PdfAtLevel, 0.0);
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCOMPARE(form->Level(), 0.5);
    }

    void indicatorDecimals_data()
    {
        QTest::addColumn<int>("image");
        QTest::addColumn<QString>("shownBefore");
        QTest::addColumn<QString>("after");

        // The dialog shows the reading, five spaces and the unit, while the label holds the number
        // alone, so the two expected texts differ.
        QTest::newRow("СКО, 4 decimals") << 16 << "0,00     мВ"
                                         << "0,0000";
        QTest::newRow("ИПВ, 4 decimals") << 15 << "10,00     1/мВ"
                                         << "10,0000";
    }

    void indicatorDecimals()
    {
        QFETCH(int, image);
        QFETCH(QString, shownBefore);
        QFETCH(QString, after);

        // The image number chooses the whole set below: 16 takes the СКО dialog, label, hint and
        // decimals, and 15 those of ИПВ.
        const bool rms = image == 16;
        TFormInd *dialog = rms ? form->FormIndRMS : form->FormIndIPV;
        QLabel *label = rms ? form->Label1 : form->Label2;
        const QString prefix
            = rms ? QStringLiteral("Индикатор СКО: ") : QStringLiteral("Индикатор ИПВ: ");
        const auto click = [&] { rms ? form->Image16Click() : form->Image15Click(); };

        form->RunBench();
        QString shown;
        // Capturing locals by reference is sound here because click returns only after the dialog
        // has closed, and the action runs before that.
        whenOpen(dialog, [&] {
            shown = dialog->Edit1->text();
            // The list index equals the number of decimals, so index 4 turns 0,00 into 0,0000.
            dialog->ComboBox1->setCurrentIndex(4);
        });
        click();
        QCOMPARE(shown, shownBefore);
        QCOMPARE(label->text(), after);
        QCOMPARE(label->toolTip(), after);
        QCOMPARE(form->Hint(image), prefix + after);
        QCOMPARE(rms ? form->RmsDecimals() : form->IpvDecimals(), 4);

        // Every later run keeps the new decimals.
        form->RunBench();
        QCOMPARE(label->text(), after);

        // With stale readings the dialog shows the empty reading and nothing is written.
        form->MarkResultsStale();
        whenOpen(dialog, [&] {
            shown = dialog->Edit1->text();
            dialog->ComboBox1->setCurrentIndex(1);
        });
        click();
        // With no number to show, the spaces and the unit remain.
        QCOMPARE(shown, rms ? QStringLiteral("     мВ") : QStringLiteral("     1/мВ"));
        QVERIFY(label->text().isEmpty());
        QCOMPARE(form->Hint(image), prefix);
    }

    void menuItemsOpenTheDialogs_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("dialog");

        // The items are looked up by object name, so renaming an action in the form breaks its row
        // here.
        QTest::newRow("Г1") << "N12"
                            << "Генератор Г1";
        QTest::newRow("Г5") << "N51"
                            << "Генератор Г5";
        QTest::newRow("Г10") << "N101"
                             << "Генератор Г10";
        QTest::newRow("Усилитель") << "N9"
                                   << "Усилитель";
        QTest::newRow("ИПВ") << "N10"
                             << "Измеритель плотности вероятности";
        QTest::newRow("Индикатор ИПВ") << "N27"
                                       << "Индикатор ИПВ";
        QTest::newRow("Индикатор СКО") << "N28"
                                       << "Индикатор СКО";
        QTest::newRow("Настройки") << "N24"
                                   << "Настройки численной модели";
    }

    void menuItemsOpenTheDialogs()
    {
        QFETCH(QString, item);
        QFETCH(QString, dialog);

        auto *action = form->findChild<QAction *>(item);
        QVERIFY(action);
        QString opened;
        // The timer must be set before the trigger, which blocks until the dialog is accepted. If
        // no modal dialog has opened by then, the title stays empty and the comparison fails.
        QTimer::singleShot(0, form, [&opened] {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = modal->windowTitle();
                modal->accept();
            }
        });
        action->trigger();
        QCOMPARE(opened, dialog);
    }

    void hotSpotsOpenTheDialogs_data()
    {
        QTest::addColumn<int>("image");
        QTest::addColumn<QString>("dialog");

        // The rows take both ends of the generator range, image 2 for Г1 and image 11 for Г10, to
        // catch a shift by one in the numbering.
        QTest::newRow("Image2") << 2 << "Генератор Г1";
        QTest::newRow("Image11") << 11 << "Генератор Г10";
        QTest::newRow("Image12") << 12 << "Усилитель";
        QTest::newRow("Image13") << 13 << "Измеритель плотности вероятности";
        QTest::newRow("Image15") << 15 << "Индикатор ИПВ";
        QTest::newRow("Image16") << 16 << "Индикатор СКО";
    }

    void hotSpotsOpenTheDialogs()
    {
        QFETCH(int, image);
        QFETCH(QString, dialog);

        QString opened;
        QTimer::singleShot(0, form, [&opened] {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = modal->windowTitle();
                modal->accept();
            }
        });
        // Emitting the signal directly tests the connection from the image to its dialog without
        // depending on the image's place or size on the screen.
        emit form->Image(image)->clicked();
        QCOMPARE(opened, dialog);
    }
};

SB_REGISTER_TEST(TestDialogCommands);
#include "tst_dialogcommands.moc"
