// The teacher's commands in the window: the items under "Файл", the variants dialog filled from
// an open template and its table's faults, the variants written from the bench as it stands,
// and the check window's table (sorted, coloured by verdict) saved as CSV.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "ClassVariants.h"
#include "CommandRegistry.h"
#include "Messages.h"
#include "SaveFile.h"
#include "SetupCommands.h"
#include "TeacherCommands.h"
#include "TeacherCsv.h"
#include "TeacherDialogs.h"
#include "TemplateFile.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Works the teacher's dialogs inside the test's own process: cells and buttons are set through
// their widgets, file choices are answered by hooks, and a timer fills the dialog that opens from
// the menu. Results are then read back from the table or from the files written. init() and
// cleanup() put a fresh set of application windows around each test, and everything is reached
// through form. Hooks are process-wide and hold references to a test's local variables, so they
// have to be put back once the test is done with them.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Sets the table's row: field, then from/to/step or the list.
void setRow(TFormVariants &dialog, int row, const QString &path, const QStringList &cells)
{
    // Column 0 holds a combo box as a cell widget, while columns 1 to 4 hold ordinary items with
    // text.
    auto *field = qobject_cast<QComboBox *>(dialog.TableRules->cellWidget(row, 0));
    // The entry is found by the path stored as its data, not by the Russian label it shows. An
    // unknown path gives -1, which clears the choice.
    field->setCurrentIndex(field->findData(path));
    // Cells that the list doesn't give are emptied: three strings fill from, to and step and leave
    // the list column blank.
    for (int column = 1; column <= 4; ++column)
        dialog.TableRules->item(row, column)->setText(cells.value(column - 1));
}

} // namespace

class TestTeacherWindow : public QObject
{
    Q_OBJECT

private:
    // Belongs to the application, not to the test; valid between init() and cleanup().
    TForm1 *form = nullptr;
    // Only checkWindow fills it, when it replaces the file picker.
    TTeacherPickHook previousPick;

private slots:
    void init()
    {
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
    }

    // The picker hook goes first, since checkWindow's version refers to a temporary folder that no
    // longer exists once that test has returned.
    void cleanup()
    {
        SetTeacherPickHook(std::move(previousPick));
        benchtest::StopWindows();
        form = nullptr;
    }

    void menuItems()
    {
        QAction *variants = form->Commands().Action(QStringLiteral("MenuVariants"));
        QAction *check = form->Commands().Action(QStringLiteral("MenuCheckWork"));
        // The pointers are checked before the next line uses them; an action missing from the
        // registry fails here.
        QVERIFY(variants && check);
        QVERIFY(variants->isEnabled() && check->isEnabled());
    }

    // An empty fault marks the row whose rules must be accepted.
    void tableFaults_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("fault");
        QTest::newRow("range without a step")
            << "gain" << QStringList {"1", "2", ""}
            << "Строка 1 (Усилитель: коэффициент усиления): для диапазона нужны числа «от», «до» "
               "и «шаг»";
        QTest::newRow("beyond the limits")
            << "generators[0].sigma_mV" << QStringList {"1", "11", "1"}
            << "Строка 1 (Г1: СКО, мВ): vary.generators[0].sigma_mV.to: 11 — допустимо от 0 до 10";
        QTest::newRow("kind not known")
            << "generators[1].kind" << QStringList {"", "", "", "gauss; square"}
            << "Строка 1 (Г2: вид сигнала): vary.generators[1].kind: \"square\" — допустимо "
               "\"off\", \"harmonic\", \"uniform\", \"gauss\"";
        // The semicolon separates the values and the comma is the decimal sign, so this cell holds
        // two numbers, 0.005 and 0.01, not four.
        QTest::newRow("decimal comma in a list")
            << "model.period_ms" << QStringList {"", "", "", "0,005; 0,01"} << "";
    }

    void tableFaults()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, cells);
        QFETCH(QString, fault);
        TFormVariants &dialog = VariantsDialog(*form);
        // Rows the dialog may already have are dropped, so the one added next is row 0, which the
        // messages call "Строка 1".
        dialog.TableRules->setRowCount(0);
        dialog.AddRow();
        setRow(dialog, 0, path, cells);
        // The answer is either the list of rules or the text of the first fault. Asking std::get
        // for the one it doesn't hold throws.
        const auto rules = dialog.Rules();
        if (fault.isEmpty()) {
            QVERIFY(std::holds_alternative<std::vector<TVaryRule>>(rules));
            const TVaryRule &rule = std::get<std::vector<TVaryRule>>(rules).front();
            QCOMPARE(rule.Choices, (std::vector<TFieldValue> {0.005, 0.01}));
        } else {
            QCOMPARE(std::get<QString>(rules), fault);
        }
    }

    // A template opened in the window fills the dialog; the variants come from the bench as it
    // stands, and saving the setup keeps its rules.
    void variantsFromTheOpenTemplate()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("шаблон.sblab"));
        writeFile(path, R"({"format": "signalbench-setup", "version": 2, "title": "Работа 3",
                           "generators": [{"kind": "gauss", "sigma_mV": 1}, {}, {}, {}, {}, {},
                                          {}, {}, {}, {}],
                           "model": {"samples": 10000},
                           "vary": {"gain": {"choices": [1, 2, 3]}}})");
        // Must exist before the command reports, so that its message lands in this list.
        TMessageRecorder messages;
        TSetupCommands *setups = SetupCommandsOf(*form);
        QVERIFY(setups->OpenSetup(path));
        QCOMPARE(setups->VaryRules().size(), std::size_t(1));

        const QString folder = dir.filePath(QStringLiteral("варианты"));
        TFormVariants &dialog = VariantsDialog(*form);
        // Queued before the menu item is triggered, because trigger() returns only after the
        // dialog has closed. The dialog's own event loop runs this step, which ends it with the OK
        // button.
        QTimer::singleShot(0, &dialog, [&] {
            QCOMPARE(dialog.TableRules->rowCount(), 1);
            QCOMPARE(dialog.TableRules->item(0, 4)->text(), QStringLiteral("1; 2; 3"));
            // Three variants from three gains: each value must then be used exactly once, which
            // the sorted list below relies on.
            dialog.SpinCount->setValue(3);
            dialog.EditFolder->setText(folder);
            dialog.EditSeed->setText(QStringLiteral("11"));
            dialog.ButtonOk->click();
        });
        form->Commands().Action(QStringLiteral("MenuVariants"))->trigger();
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY2(messages.messages.first().startsWith(QStringLiteral("Вариантов записано: 3")),
                 qPrintable(messages.messages.first()));
        const TClassKey key = ReadClassKey(QDir(folder).filePath(QStringLiteral("key.csv")));
        QVERIFY(key.Fault.isEmpty());
        QCOMPARE(key.Rows.size(), std::size_t(3));
        QStringList gains;
        for (const TKeyRow &row : key.Rows) {
            gains << row.Values.first();
            QCOMPARE(row.Title, QStringLiteral("Работа 3, вариант %1").arg(row.Number));
        }
        // Which variant gets which gain depends on the seed, so the values are compared without
        // regard to order.
        gains.sort();
        QCOMPARE(gains, QStringList({"1", "2", "3"}));

        const QString saved = dir.filePath(QStringLiteral("сохранено.sblab"));
        QVERIFY(setups->SaveSetup(saved));
        // Reading the file as a template, not as a plain setup, shows that the rules were written
        // too.
        const TSetupTemplateResult back = ReadSetupTemplate(saved);
        QVERIFY(back.Setup);
        QCOMPARE(back.Vary, setups->VaryRules());
    }

    void checkWindow()
    {
        QTemporaryDir dir;
        TSetup setup;
        setup.Generators[0].Kind = gkGaussNoise;
        setup.Generators[0].Sigma = 1.0;
        setup.RealizationLength = 10000;
        setup.Seed = 3;
        // One file measured by the window's own save, one without readings, one unreadable.
        form->Commands().Controller();
        writeFile(dir.filePath(QStringLiteral("a.sblab")), SetupJson(setup));
        TSetupCommands *setups = SetupCommandsOf(*form);
        QVERIFY(setups->OpenSetup(dir.filePath(QStringLiteral("a.sblab"))));
        // Running between opening and saving is what gives measured.sblab its readings; a.sblab
        // was written from the bare setup and has none. The fixed seed lets the check repeat the
        // run.
        form->RunBench();
        QVERIFY(setups->SaveSetup(dir.filePath(QStringLiteral("measured.sblab"))));
        // An object that is never closed can't be parsed as JSON.
        writeFile(dir.filePath(QStringLiteral("broken.sblab")), "{");

        // Answers the folder question with the test's folder and any other with an empty list.
        previousPick = SetTeacherPickHook([&dir](QWidget *, TTeacherPick what) {
            return what == TTeacherPick::tpFolder ? QStringList {dir.path()} : QStringList();
        });
        TFormWorkCheck &window = WorkCheckWindow(*form);
        window.ButtonFolder->click();
        QTableWidget *table = window.TableRows;
        QCOMPARE(table->rowCount(), 3);
        QStringList shown;
        for (int r = 0; r < 3; ++r)
            shown << table->item(r, 0)->text() + QLatin1Char(':') + table->item(r, 2)->text();
        // The rows come sorted by file name. A verdict stands only where there were readings to
        // repeat; the other two files leave it blank.
        QCOMPARE(shown, QStringList({"a.sblab:", "broken.sblab:", "measured.sblab:совпадает"}));
        // Green marks readings that were confirmed, grey a file that couldn't be read.
        QCOMPARE(table->item(2, 0)->background().color(), QColor(QStringLiteral("#d9ead3")));
        QCOMPARE(table->item(1, 0)->background().color(), QColor(QStringLiteral("#e0e0e0")));
        QVERIFY(table->item(1, 10)->text().startsWith(QStringLiteral("файл не прочитан: ")));
        // Sorted by the verdict, the checked file comes last, descending first.
        table->sortItems(2, Qt::DescendingOrder);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("measured.sblab"));

        const QString csv = dir.filePath(QStringLiteral("проверка.csv"));
        // Gives the save dialog's answer without opening it. The hook refers to the local csv, so
        // the previous one is put back right after the click.
        const TFileDialogHook previous = SetFileDialogHook(
            [&csv](QWidget *, const QString &, const QStringList &) {
                return std::optional<TSaveChoice>(TSaveChoice {csv, 0});
            });
        window.ButtonCsv->click();
        SetFileDialogHook(previous);
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The header and the three files.
        QCOMPARE(ParseCsv(written.readAll()).size(), 4);
    }
};

SB_REGISTER_TEST(TestTeacherWindow);
#include "tst_teacherwindow.moc"
