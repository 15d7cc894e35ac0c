// The bench's results out of the main window: the schematic as pictures with its readings, the
// readings as tab-separated text, and the lab report in PDF (read back with poppler's tools).
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "Clipboard.h"
#include "DiagramIncreaseUnit.h"
#include "EditFloatUnit.h"
#include "Keeper.h"
#include "LabReport.h"
#include "Messages.h"
#include "PictureExport.h"
#include "PlotDataTable.h"
#include "Reading.h"
#include "ResultsExport.h"
#include "SaveFile.h"
#include "Schematic.h"
#include "SecondOrderViews.h"
#include "SetupCommands.h"
#include "TheoryViews.h"
#include "UnitGenerator.h"
#include "UnitReportTitle.h"
#include "Views.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <optional>

namespace {

// Answers both dialogs that saving can open, so a test runs without a user. The constructor swaps
// the hooks in and keeps the ones they replace; the destructor puts those back. The object must
// therefore live across the whole save call, and since the file hook holds its address, it must
// stay where it was built.
class TDialogAnswer
{
public:
    TDialogAnswer(const QString &name, int filter)
    {
        m_previous = SetFileDialogHook(
            [this, name, filter](QWidget *, const QString &initial, const QStringList &) {
                // Noted before the answer is given, so a test can check which name the program
                // proposed.
                initialName = initial;
                return std::optional<TSaveChoice>(TSaveChoice {name, filter});
            });
        // The report's title dialog accepts what it offers.
        m_previousTitle = SetReportTitleHook(
            [](QWidget *, const TReportTitle &initial) { return std::optional(initial); });
    }
    // The hooks are moved out, as the members that held them are about to go.
    ~TDialogAnswer()
    {
        SetFileDialogHook(std::move(m_previous));
        SetReportTitleHook(std::move(m_previousTitle));
    }
    QString initialName;

private:
    TFileDialogHook m_previous;
    TReportTitleHook m_previousTitle;
};

QString tool(const char *name)
{
    // Empty when the program is not on the search path; havePoppler() relies on that.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Gives only the standard output, waiting at most a minute. A tool that does not start gives an
// empty string, which the callers' checks for expected text then turn into a failure.
QString runTool(const char *name, const QStringList &args)
{
    QProcess p;
    p.start(tool(name), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF with every run of white space as one blank, so wrapped lines still match.
QString pdfWords(const QString &file)
{
    // The final "-" sends the text to standard output, and -layout keeps the cells of a table row
    // side by side. The form feed in the pattern is what pdftotext puts between pages.
    return runTool("pdftotext", {QStringLiteral("-layout"), file, QStringLiteral("-")})
        .replace(QRegularExpression(QStringLiteral("[ \\t\\r\\n\\f]+")), QStringLiteral(" "));
}

// One string for each group that holds text: the text elements inside a g are joined and handed
// over when the g closes. Thus a g with the texts "0," and "5" gives "0,5", and a whole reading
// can be looked up even if it was drawn in pieces. Broken XML ends the loop early with what was
// collected so far.
QStringList svgTexts(const QByteArray &svg)
{
    QStringList texts;
    QString group;
    QXmlStreamReader xml(svg);
    while (!xml.atEnd()) {
        xml.readNext();
        // readElementText() also consumes the closing tag of the text element, so the next end tag
        // seen here belongs to something around it.
        if (xml.isStartElement() && xml.name() == QLatin1String("text"))
            group += xml.readElementText();
        else if (xml.isEndElement() && xml.name() == QLatin1String("g") && !group.isEmpty())
            texts << std::exchange(group, QString());
    }
    return texts;
}

// The code block of the given language after `from` in the README, its list indent removed.
QString readmeBlock(const QByteArray &readme, const QByteArray &language, qsizetype &from)
{
    const QByteArray fence = "```" + language + "\n";
    const qsizetype at = readme.indexOf(fence, from);
    const qsizetype end = readme.indexOf("```", at + fence.size());
    if (at < 0 || end < 0)
        return {};
    // Moves the caller's position past the closing fence, so the next call with the same language
    // finds the following block. When no block is found the position stays as it was.
    from = end + 3;
    // The body ends with a line break and then the indent of the closing fence, so the split
    // leaves that indent as a last, extra line. For "  a\\n  b\\n  " the parts are "  a", "  b"
    // and "  "; dropping the last and two characters from each other one gives "a\\nb\\n".
    QStringList lines = QString::fromUtf8(readme.mid(at + fence.size(), end - at - fence.size()))
                            .split(QLatin1Char('\n'));
    lines.removeLast();
    for (QString &line : lines)
        line = line.mid(2);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// A file that cannot be opened reads as empty, so callers need a check that an empty result fails.
QByteArray readFile(const QString &name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test calls init() and cleanup() around each test and each data row, so the windows are
// started anew every time, while the temporary folder is shared by all of them and goes with the
// test object.
class ResultsExportTest : public QObject
{
    Q_OBJECT

    TForm1 *form = nullptr;
    // The hook found by init(), which cleanup() puts back.
    TViewModalHook previousHook;
    QTemporaryDir dir;

    // Г1 as Gaussian noise and Г2 as a harmonic signal, set through their dialogs.
    void setGenerators()
    {
        // reportOfARun() looks for these very values in the report: a deviation of 2 mV, an
        // amplitude of 3 mV and a frequency of 1 kHz. The phase is not set here and is expected as
        // 0°.
        TFormGenerator *g1 = form->FormGenerators[0];
        g1->ComboBox1->setCurrentIndex(gkGaussNoise);
        g1->EditFloatD->SetVal(2.0);
        g1->FormClose();
        TFormGenerator *g2 = form->FormGenerators[1];
        g2->ComboBox1->setCurrentIndex(gkHarmonic);
        g2->EditFloatA->SetVal(3.0);
        g2->EditFloatFr->SetVal(1.0);
        g2->FormClose();
    }

    // Returns the written file's name, or an empty string if saving failed, the proposed name was
    // not the expected one, or a message appeared. The answer is given without an extension, so
    // the returned name holds only if saving adds ".pdf" itself.
    QString writeReport()
    {
        const QString name = dir.filePath(QStringLiteral("report"));
        TDialogAnswer answer(name, 0);
        TMessageRecorder messages;
        // The save must come first in this condition: the other two parts read what the hook and
        // the recorder took down while it ran.
        if (!SaveLabReport(form->Controller(), form)
            || answer.initialName != QStringLiteral("Отчёт.pdf") || !messages.messages.isEmpty())
            return {};
        return name + QStringLiteral(".pdf");
    }

    bool havePoppler() const { return !tool("pdftotext").isEmpty() && !tool("pdfinfo").isEmpty(); }

private slots:
    void init()
    {
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        // The plot windows are shown and hidden again instead of running their modal loop.
        previousHook = SetViewModalHook([](TDiagramIncrease &w) {
            w.show();
            w.hide();
        });
    }

    // Runs after a failed or skipped test as well, so the hook does not leak into the next one.
    void cleanup()
    {
        SetViewModalHook(previousHook);
        benchtest::StopWindows();
        form = nullptr;
    }

    // One run, three plots of it, then the report. The schematic is figure 1, so the plots take 2
    // to 4 and a figure 5 must not appear.
    void reportOfARun()
    {
        if (!havePoppler())
            QSKIP("poppler-utils are not installed");
        setGenerators();
        // The run comes before the plots: a plot drawn from an earlier run than the readings is
        // left out of the report.
        form->RunBench();
        ShowOscilloscope();
        BuildHistogram(form->Controller(), THistogramSettings {0.1, true, hlNormal},
                       *form->DiagramHistogram);
        // A view added later is collected as any plot window.
        ShowCorrelation(form->Controller(), TCorrelationSettings {},
                        *SecondOrderViews(*form)->DiagramCorrelation());
        const QString name = writeReport();
        QVERIFY(!name.isEmpty());

        const QString info = runTool("pdfinfo", {name});
        // A4 is 595.28 by 841.89 points; the pattern takes a height of 841 or 842 with any
        // decimals, so rounding does not matter.
        QVERIFY2(info.contains(QRegularExpression(
                     QStringLiteral("Page size:\\s+595[.\\d]* x 84[12][.\\d]* pts"))),
                 qPrintable(info));
        const QString fonts = runTool("pdffonts", {name});
        // pdffonts heads its table with two lines, the column names and a rule; mid(2) leaves the
        // font rows alone.
        const QStringList fontLines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fontLines.isEmpty());
        for (const QString &line : fontLines)
            QVERIFY2(line.contains(QRegularExpression(QStringLiteral("\\byes\\b"))),
                     qPrintable(line));

        const QString text = pdfWords(name);
        // The no-break spaces before units come back from the PDF as spaces.
        const QString nb(QLatin1Char(' '));
        for (const QString &expected :
             {QStringLiteral("Отчёт о лабораторной работе"), QStringLiteral("Дата "),
              QStringLiteral("Генератор Г1: гауссов шум, среднеквадратическое отклонение 2")
                  + nb + QStringLiteral("мВ"),
              QStringLiteral("Генератор Г2: гармонический сигнал, амплитуда 3") + nb
                  + QStringLiteral("мВ, частота 1") + nb
                  + QStringLiteral("кГц, начальная фаза 0°"),
              QStringLiteral("Число отсчётов N 50000"), QStringLiteral("Осциллограф"),
              QStringLiteral("Рисунок 2 — Осциллограмма реализации"),
              QStringLiteral("Рисунок 3 — Гистограмма, ширина интервала "),
              QStringLiteral("мВ, нормальный закон, σ") + nb + QLatin1Char('=') + nb,
              QStringLiteral("Рисунок 4 — Корреляционная функция"),
              QStringLiteral("Пределы: t,мс от 0 до 5;"), QStringLiteral("w(x),1/мВ")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
        // Only Г1 and Г2 were switched on, and a generator that is off gets no line.
        QVERIFY(!text.contains(QStringLiteral("Г3:")));
        QVERIFY(!text.contains(QStringLiteral("Рисунок 5")));
        // Each reading beside the theory with the indicator's decimals.
        const TBenchTheory &theory = CurrentTheory(form->Controller());
        // Formatted with the indicator's own number of decimals, as the report is expected to do,
        // so the strings can be compared exactly.
        const QString rmsTheory
            = QString::fromStdString(FormatReading(form->RmsDecimals(), theory.RmsReading));
        const QString ipvTheory = QString::fromStdString(FormatReading(
            form->IpvDecimals(), theory.ExpectedPdf(form->Level(), form->Interval())));
        // The blank after the theory's value closes the number: without it "2,0" would also match
        // the start of "2,05".
        QVERIFY2(text.contains(QStringLiteral("Показание СКО, мВ ") + form->Label1->text()
                               + QLatin1Char(' ') + rmsTheory + QLatin1Char(' ')),
                 qPrintable(text));
        // The ИПВ row's name wraps in its cell; its numbers stand together.
        const qsizetype ipvRow = text.indexOf(QStringLiteral("Показание ИПВ"));
        // The search for the numbers starts at the row's name, so the same digits earlier in the
        // report do not count.
        QVERIFY(ipvRow >= 0);
        const QString ipvNumbers
            = form->Label2->text() + QLatin1Char(' ') + ipvTheory + QLatin1Char(' ');
        QVERIFY2(text.indexOf(ipvNumbers, ipvRow) > ipvRow, qPrintable(text));
    }

    // The open setup's title and task head the report; its seed is the one the runs take.
    void reportOfAnOpenSetup()
    {
        if (!havePoppler())
            QSKIP("poppler-utils are not installed");
        TSetupCommands *setup = SetupCommandsOf(*form);
        QVERIFY(setup);
        TMessageRecorder messages;
        QVERIFY(setup->OpenSetup(QStringLiteral(SIGNALBENCH_EXAMPLES_DIR)
                                 + QStringLiteral("/two-generators-task.sblab")));
        form->RunBench();
        const QString name = writeReport();
        QVERIFY(!name.isEmpty());
        const QString text = pdfWords(name);
        // All but the last of these come from the setup file; its N of 100000 differs from the
        // 50000 of the tests that open no setup, which shows that the file's value was used.
        for (const QString &expected :
             {QStringLiteral("Лабораторная работа 1, вариант 3"), QStringLiteral("Задание"),
              QStringLiteral("Измерьте СКО суммы"), QStringLiteral("Число отсчётов N 100000"),
              QStringLiteral("СКО, мВ ") + form->Label1->text()})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" in ") + text));
    }

    // State 0 has no run at all, state 1 has a run and a plot that then go stale, and state 2 has
    // a second run after the plot was drawn.
    void reportSaysWhatIsMissing_data()
    {
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing run") << 0 << "Установка ещё не запускалась: показаний нет.";
        QTest::newRow("changed since the run")
            << 1 << "Параметры установки изменены после последнего запуска";
        QTest::newRow("plots opened before the last run")
            << 2 << "График «Осциллограф» не включён: он построен по запуску 1, а показания "
                    "получены при запуске 2.";
    }

    void reportSaysWhatIsMissing()
    {
        QFETCH(int, state);
        QFETCH(QString, expected);
        if (!havePoppler())
            QSKIP("poppler-utils are not installed");
        if (state >= 1) {
            setGenerators();
            form->RunBench();
            ShowOscilloscope();
        }
        if (state == 1)
            form->MarkResultsStale();
        // The oscilloscope still shows run 1 while the readings are now those of run 2, which is
        // what the expected sentence names.
        if (state == 2)
            form->RunBench();
        const QString name = writeReport();
        QVERIFY(!name.isEmpty());
        const QString text = pdfWords(name);
        QVERIFY2(text.contains(expected), qPrintable(text));
        // This state skips setGenerators(), so no generator is on.
        if (state == 0)
            QVERIFY(text.contains(QStringLiteral("Все генераторы выключены.")));
        QVERIFY(text.contains(QStringLiteral("Схема установки")));
    }

    // The dialog is answered with a path in a folder that was never created. Saving must return
    // false, show exactly one error that names the folder, and not create the folder itself.
    void reportThatCannotBeWritten()
    {
        const QString folder = dir.filePath(QStringLiteral("missing"));
        TDialogAnswer answer(folder + QStringLiteral("/report.pdf"), 0);
        TMessageRecorder messages;
        QVERIFY(!SaveLabReport(form->Controller(), form));
        QCOMPARE(messages.errors.size(), 1);
        QVERIFY(messages.errors.first().contains(QDir::toNativeSeparators(folder)));
        QVERIFY(!QFileInfo::exists(folder));
    }

    // The format doubles as the index of the filter chosen in the file dialog, so the two PNG rows
    // differ by that index alone and not by file name.
    void schematicPictures_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("png") << int(pfPng) << "s.png";
        QTest::newRow("png at 2x") << int(pfPng2x) << "s.png";
        QTest::newRow("svg") << int(pfSvg) << "s.svg";
        QTest::newRow("pdf") << int(pfPdf) << "s.pdf";
    }

    void schematicPictures()
    {
        QFETCH(int, format);
        QFETCH(QString, file);
        setGenerators();
        form->RunBench();
        const QString name = dir.filePath(file);
        TDialogAnswer answer(name, format);
        QVERIFY(ExportSchematic(form->Controller(), form));
        // The proposed name is the PNG one in every row, as the format is chosen only in the
        // dialog.
        QCOMPARE(answer.initialName, QStringLiteral("Рисунок.png"));
        const QByteArray bytes = readFile(name);
        if (format == pfPng || format == pfPng2x) {
            const QImage image = QImage::fromData(bytes, "PNG");
            // At 2x both sides double, so the picture has four times the pixels.
            QCOMPARE(image.size(), SchematicPictureSize * (format == pfPng2x ? 2 : 1));
        } else if (format == pfSvg) {
            QSvgRenderer renderer(bytes);
            QVERIFY(renderer.isValid());
            const QStringList texts = svgTexts(bytes);
            // The readings must be present as text elements; drawn as outlines they would not be
            // found here.
            QVERIFY(texts.contains(form->Label1->text()));
            QVERIFY(texts.contains(form->Label2->text()));
        } else {
            QVERIFY(bytes.startsWith("%PDF"));
        }
    }

    // Stale readings leave the boxes empty, as the labels are.
    void staleSchematicHasEmptyBoxes()
    {
        setGenerators();
        form->RunBench();
        // Taken before the results go stale, since the label is emptied then.
        const QString rms = form->Label1->text();
        form->MarkResultsStale();
        const QString name = dir.filePath(QStringLiteral("stale.svg"));
        TDialogAnswer answer(name, pfSvg);
        QVERIFY(ExportSchematic(form->Controller(), form));
        QVERIFY(!svgTexts(readFile(name)).contains(rms));
        // Shows that the file was written and has text, as the check above would also pass on an
        // empty one.
        QVERIFY(svgTexts(readFile(name)).contains(QStringLiteral("Осциллограф")));
    }

    // The README's examples of the data formats are what the code writes.
    void readmeExamples()
    {
        QFile file(QStringLiteral(SIGNALBENCH_README));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray readme = file.readAll();
        qsizetype from = readme.indexOf("## Getting results out");
        QVERIFY(from >= 0);
        // The four calls share one position and so must follow the README's order: two csv blocks,
        // then two tsv blocks.
        const QString csv = readmeBlock(readme, "csv", from);
        const QString spreadsheet = readmeBlock(readme, "csv", from);
        const QString tsv = readmeBlock(readme, "tsv", from);
        const QString readings = readmeBlock(readme, "tsv", from);

        const double bins[] = {0.25, 2.5, 0.25};
        TKeeper bars;
        bars.InitSamples(bins, 3, -0.1, 0.1);
        bars.SetHistogram();
        bars.SetColumnNames("x_mV", "bars_per_mV");
        TKeeper law;
        law.InitFunction([](double) { return 0.1; }, 2, -0.1, 0.1);
        law.SetColumnNames("law_x_mV", "law_per_mV");
        bars.SetNext(&law);
        // The range asked for, -0.5 to 0.5, is wider than the data's -0.1 to 0.1, so it cuts
        // nothing off. The law is reached through the link set on the bars.
        TSeriesTable table = VisibleSeriesTable(&bars, -0.5, 0.5, "x,мВ", "w(x),1/мВ");
        table.comment = "title \"Вариант 3\"; seed 5; skip 0; N 50000; T_ms 0.005; run 1";
        QCOMPARE(csv, QString::fromStdString(FormatSeriesCsv(table)));
        // The file starts with a byte order mark, which the README does not show.
        const QByteArray sheet = QByteArray::fromStdString(FormatSpreadsheetCsv(table));
        QVERIFY(sheet.startsWith("\xEF\xBB\xBF"));
        // Skips the three bytes of the mark before comparing.
        QCOMPARE(QString::fromUtf8(sheet.mid(3)), spreadsheet);
        QCOMPARE(tsv, QString::fromStdString(FormatSeriesTsv(table, U',')));

        setGenerators();
        form->RunBench();
        // The noise makes the readings differ from the README's, so only the heading line is
        // compared in full; the line of values is checked for its six fields.
        const QStringList lines = readings.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0] + QLatin1Char('\n'),
                 ReadingsText(form->Controller()).section(QLatin1Char('\n'), 0, 0)
                     + QLatin1Char('\n'));
        QCOMPARE(lines[1].split(QLatin1Char('\t')).size(), 6);
    }

    void readingsAsTabSeparatedText()
    {
        setGenerators();
        form->RunBench();
        QString copied;
        // Takes the text in place of the system clipboard and reports success, so the test neither
        // needs nor changes what the user has copied.
        const TClipboardTextHook previous = SetClipboardTextHook([&copied](const QString &t) {
            copied = t;
            return true;
        });
        QVERIFY(CopyReadings(form->Controller()));
        SetClipboardTextHook(previous);
        // Level and interval come from the same functions the program offers for them, while N and
        // T are written out: 50000 readings at 0,005 ms.
        QCOMPARE(copied,
                 QStringLiteral("СКО, мВ\tИПВ, 1/мВ\tУровень, мВ\tИнтервал, мВ\tN\tT, мс\n")
                     + form->Label1->text() + QLatin1Char('\t') + form->Label2->text()
                     + QLatin1Char('\t') + LevelText(form->Controller()) + QLatin1Char('\t')
                     + IntervalText(form->Controller()) + QStringLiteral("\t50000\t0,005\n"));
        QCOMPARE(IntervalText(form->Controller()),
                 QStringLiteral("0") + QLocale().decimalPoint() + QStringLiteral("1"));
        // The indicators show a decimal comma, and the copied text repeats them unchanged.
        QVERIFY(form->Label1->text().contains(QLatin1Char(',')));
    }
};

SB_REGISTER_TEST(ResultsExportTest);

#include "tst_resultsexport.moc"
