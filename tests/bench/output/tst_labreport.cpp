// The lab report as a record of one run: it holds exactly the plots drawn from the run its
// readings come from (none while they are stale, read back with poppler's pdftotext and page
// images), the seed and draws that make the run again in batch mode, the title block the
// student fills in once, the PDF's metadata, Cyrillic text, page numbers and headings kept with
// what follows them.
#include "TestRegistry.h"

#include "Series.h"
#include "WindowFixture.h"

#include "BatchMode.h"
#include "DiagramIncreaseUnit.h"
#include "EditFloatUnit.h"
#include "LabReport.h"
#include "Messages.h"
#include "ReportResults.h"
#include "SaveFile.h"
#include "Setup.h"
#include "SetupCommands.h"
#include "SetupFile.h"
#include "TheoryReport.h"
#include "TheoryViews.h"
#include "UnitGenerator.h"
#include "UnitReportTitle.h"
#include "Views.h"

#include <QDir>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <cmath>

namespace {

QString tool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

QString runTool(const char *name, const QStringList &args)
{
    QProcess p;
    p.start(tool(name), args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Every run of spaces and line breaks as one blank (a no-break space stays what it is).
QString words(const QString &text)
{
    QString t = text;
    return t.replace(QRegularExpression(QStringLiteral("[ \\t\\r\\n\\f]+")), QStringLiteral(" "));
}

QString pdfWords(const QString &file)
{
    return words(runTool("pdftotext", {QStringLiteral("-layout"), file, QStringLiteral("-")}));
}

int pageCount(const QString &file)
{
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runTool("pdfinfo", {file}));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// The dark pixels of every page, drawn at a low resolution.
long long ink(const QString &file, const QString &folder)
{
    const QString prefix = QDir(folder).filePath(QFileInfo(file).baseName());
    runTool("pdftoppm",
            {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), file, prefix});
    long long dark = 0;
    for (const QFileInfo &page : QDir(folder).entryInfoList(
             {QFileInfo(file).baseName() + QStringLiteral("-*.png")}, QDir::Files)) {
        const QImage image(page.filePath());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                dark += qGray(image.pixel(x, y)) < 160 ? 1 : 0;
    }
    return dark;
}

class TReportAnswer
{
public:
    TReportAnswer(const QString &name, const TReportTitle &title)
    {
        m_previousFile = SetFileDialogHook([name](QWidget *, const QString &, const QStringList &) {
            return std::optional<TSaveChoice>(TSaveChoice {name, 0});
        });
        m_previousTitle = SetReportTitleHook([this, title](QWidget *, const TReportTitle &initial) {
            offered = initial;
            return std::optional<TReportTitle>(title);
        });
    }
    ~TReportAnswer()
    {
        SetFileDialogHook(std::move(m_previousFile));
        SetReportTitleHook(std::move(m_previousTitle));
    }
    TReportTitle offered;

private:
    TFileDialogHook m_previousFile;
    TReportTitleHook m_previousTitle;
};

} // namespace

class LabReportTest : public QObject
{
    Q_OBJECT

    TForm1 *form = nullptr;
    TViewModalHook previousHook;
    QTemporaryDir dir;
    int reports = 0;

    QString writeReport(const TReportTitle &title = {})
    {
        const QString name = dir.filePath(QStringLiteral("report%1.pdf").arg(++reports));
        TReportAnswer answer(name, title);
        TMessageRecorder messages;
        if (!SaveLabReport(form->Controller(), form) || !messages.messages.isEmpty())
            return {};
        return name;
    }

    bool havePoppler() const
    {
        return !tool("pdftotext").isEmpty() && !tool("pdfinfo").isEmpty()
            && !tool("pdftoppm").isEmpty() && !tool("pdffonts").isEmpty();
    }

    void openExample(const char *name)
    {
        TMessageRecorder messages;
        QVERIFY(SetupCommandsOf(*form)->OpenSetup(QStringLiteral(SIGNALBENCH_EXAMPLES_DIR)
                                                  + QLatin1Char('/') + QLatin1String(name)));
    }

private slots:
    void init()
    {
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        previousHook = SetViewModalHook([](TDiagramIncrease &w) {
            w.show();
            w.hide();
        });
    }

    void cleanup()
    {
        SetViewModalHook(previousHook);
        benchtest::StopWindows();
        form = nullptr;
    }

    // A plot belongs in the report only with the readings of the run that made it.
    void reportHoldsThePlotsOfItsRunOnly()
    {
        if (!havePoppler())
            QSKIP("poppler-utils are not installed");
        openExample("gauss.sblab");
        form->RunBench();
        ShowOscilloscope();
        form->RunBench();
        BuildHistogram(form->Controller(), THistogramSettings {0.1, true, hlNormal},
                       *Forms().DiagramHistogram);
        const QString name = writeReport();
        QVERIFY(!name.isEmpty());
        const QString text = pdfWords(name);
        QVERIFY2(text.contains(QStringLiteral("Рисунок 2 — Гистограмма")), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Рисунок 3")));
        QVERIFY(!text.contains(QStringLiteral("Осциллограмма")));
        QVERIFY(text.contains(QStringLiteral("График «Осциллограф» не включён: он построен по "
                                             "запуску 1, а показания получены при запуске 2.")));
        // The oscilloscope shown again after the run is the run's own; the figures come in the
        // order the windows were first shown in.
        ShowOscilloscope();
        const QString again = pdfWords(writeReport());
        QVERIFY(again.contains(QStringLiteral("Рисунок 2 — Осциллограмма")));
        QVERIFY(again.contains(QStringLiteral("Рисунок 3 — Гистограмма")));
        QVERIFY(!again.contains(QStringLiteral("не включён")));
    }

    // With the settings changed since the run there are no readings, so no plot either: the
    // text says why, and the pages hold no more ink than a report without plots.
    void staleReportHoldsNoPlot()
    {
        if (!havePoppler())
            QSKIP("poppler-utils are not installed");
        openExample("gauss.sblab");
        form->RunBench();
        form->MarkResultsStale();
        const QString without = writeReport();
        ShowOscilloscope();
        BuildHistogram(form->Controller(), THistogramSettings {0.1, true, hlNormal},
                       *Forms().DiagramHistogram);
        const QString with = writeReport();
        form->MarkResultsStale();
        const QString stale = writeReport();
        QVERIFY(!without.isEmpty() && !with.isEmpty() && !stale.isEmpty());
        const QString text = pdfWords(stale);
        QVERIFY2(text.contains(QStringLiteral("Графики не включены: параметры установки изменены "
                                              "после последнего запуска, показаний нет.")),
                 qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Рисунок 1 — Схема установки")));
        QVERIFY(!text.contains(QStringLiteral("Рисунок 2")));
        QVERIFY(pdfWords(with).contains(QStringLiteral("Рисунок 3")));
        QCOMPARE(pageCount(stale), pageCount(without));
        QTemporaryDir pages;
        const long long inkWithout = ink(without, pages.path());
        const long long inkWith = ink(with, pages.path());
        const long long inkStale = ink(stale, pages.path());
        // The plots add much ink; the stale report adds hardly any to the one without plots.
        QVERIFY2(inkWith - inkWithout > inkWithout / 5,
                 qPrintable(QStringLiteral("%1 %2").arg(inkWith).arg(inkWithout)));
        QVERIFY2(std::abs(inkStale - inkWithout) < (inkWith - inkWithout) / 10,
                 qPrintable(QStringLiteral("%1 %2 %3").arg(inkStale).arg(inkWithout).arg(inkWith)));
    }

    // The seed and the draws the report gives make the same run in batch mode, whatever the
    // runs before it were.
    void batchRepeatsTheReportedRun()
    {
        if (!havePoppler())
            QSKIP("poppler-utils are not installed");
        openExample("two-generators-task.sblab");
        TFormGenerator *g2 = form->FormGenerators[1];
        g2->EditFloatD->SetVal(2.0);
        g2->FormClose();
        form->RunBench();
        g2->EditFloatD->SetVal(0.5);
        g2->FormClose();
        form->RunBench();
        form->RunBench();
        const QString text = pdfWords(writeReport());
        const QRegularExpressionMatch m
            = QRegularExpression(QStringLiteral("--seed (\\d+) --skip (\\d+)")).match(text);
        QVERIFY2(m.hasMatch(), qPrintable(text));
        const TRunRecord &run = form->Controller().LastRun();
        QCOMPARE(m.captured(1), QString::number(run.StartSeed));
        QCOMPARE(m.captured(2), QString::number(run.DrawsBefore));
        QVERIFY(run.DrawsBefore > 0);
        QVERIFY(text.contains(QStringLiteral("Чисел датчика до этого запуска ")
                              + QString::number(run.DrawsBefore)));

        const QString setup = dir.filePath(QStringLiteral("repeat.sblab"));
        QVERIFY(WriteSetupFile(setup, SetupCommandsOf(*form)->CurrentSetup()));
        QString out, err;
        QTextStream o(&out), e(&err);
        QCOMPARE(RunBatchMode({QStringLiteral("signalbench"), QStringLiteral("--batch"), setup,
                               QStringLiteral("--seed"), m.captured(1), QStringLiteral("--skip"),
                               m.captured(2)},
                              o, e),
                 int(beDone));
        const QJsonObject json = QJsonDocument::fromJson(out.toUtf8()).object();
        QCOMPARE(json.value(QStringLiteral("rms_mV")).toDouble(), form->Bench().RmsValue);
        QCOMPARE(json.value(QStringLiteral("ipv_per_mV")).toDouble(), form->Bench().PdfAtLevel);
        QCOMPARE(json.value(QStringLiteral("rms_reading")).toString(), form->Label1->text());
        QCOMPARE(json.value(QStringLiteral("ipv_reading")).toString(), form->Label2->text());
    }

    // Creator, Author and Subject; embedded fonts; Cyrillic words only; units after a no-break
    // space; the title block and the conclusions; a page number on every page.
    void documentAndText()
    {
        if (!havePoppler())
            QSKIP("poppler-utils are not installed");
        openExample("two-generators-task.sblab");
        form->RunBench();
        ShowOscilloscope();
        const TReportTitle title {{QStringLiteral("Иванов И. И."), QStringLiteral("РТ-21"),
                                   QStringLiteral("Петров П. П.")},
                                  QStringLiteral("Показания согласуются с теорией.")};
        const QString name = writeReport(title);
        QVERIFY(!name.isEmpty());
        const QString info = runTool("pdfinfo", {name});
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+signalbench ")
                                                  + QStringLiteral(SIGNALBENCH_VERSION_TEXT))),
                 qPrintable(info));
        QVERIFY(info.contains(QRegularExpression(QStringLiteral("Author:\\s+Иванов И. И."))));
        QVERIFY(info.contains(
            QRegularExpression(QStringLiteral("Subject:\\s+Лабораторная работа 1, вариант 3"))));
        QVERIFY(info.contains(
            QRegularExpression(QStringLiteral("Title:\\s+Лабораторная работа 1, вариант 3"))));
        const QStringList fonts
            = runTool("pdffonts", {name}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString &line : fonts)
            QVERIFY2(line.contains(QRegularExpression(QStringLiteral("\\byes\\b"))),
                     qPrintable(line));

        const QString raw
            = runTool("pdftotext", {QStringLiteral("-layout"), name, QStringLiteral("-")});
        const QString text = words(raw);
        // "случайная" in Cyrillic: the Latin "c" of the generator dialog's text is not here.
        QVERIFY(text.contains(QStringLiteral("случайная начальная фаза")));
        QVERIFY(!text.contains(QStringLiteral("cлучайная")));
        for (const QString &word :
             raw.split(QRegularExpression(QStringLiteral("[^\\p{L}]+")), Qt::SkipEmptyParts)) {
            const bool latin = word.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
            const bool cyrillic = word.contains(QRegularExpression(QStringLiteral("[А-Яа-яЁё]")));
            QVERIFY2(!(latin && cyrillic), qPrintable(word));
        }
        // The no-break spaces before units keep each number with its unit on one line; the PDF
        // gives them back as spaces.
        QVERIFY(text.contains(QStringLiteral("амплитуда 1 мВ, частота 1 кГц")));
        const QString nb(QChar(0x00A0));
        TGeneratorSetup harmonic {gkHarmonic, 2.5, 1, 30, false, 0};
        QCOMPARE(GeneratorReportText(0, harmonic),
                 QStringLiteral("Генератор Г1: гармонический сигнал, амплитуда 2,5") + nb
                     + QStringLiteral("мВ, частота 1") + nb
                     + QStringLiteral("кГц, начальная фаза 30°"));
        for (const QString &expected :
             {QStringLiteral("Студент Иванов И. И."), QStringLiteral("Группа РТ-21"),
              QStringLiteral("Преподаватель Петров П. П."), QStringLiteral("Выводы"),
              QStringLiteral("Показания согласуются с теорией.")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        const int pages = pageCount(name);
        QVERIFY(pages >= 2);
        for (int page = 1; page <= pages; ++page) {
            const QString pageText = words(runTool(
                "pdftotext",
                {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                 QString::number(page), QStringLiteral("-layout"), name, QStringLiteral("-")}));
            QVERIFY2(pageText.contains(QStringLiteral("стр. %1 из %2").arg(page).arg(pages)),
                     qPrintable(pageText));
        }
    }

    // No heading ends a page: each stands on the page of what follows it.
    void headingsStayWithWhatFollows()
    {
        if (!havePoppler())
            QSKIP("poppler-utils are not installed");
        openExample("two-generators-task.sblab");
        form->RunBench();
        ShowOscilloscope();
        BuildHistogram(form->Controller(), THistogramSettings {0.1, true, hlNormal},
                       *Forms().DiagramHistogram);
        // The conclusions as text: ruled lines have none to follow their heading.
        const QString name = writeReport({{}, QStringLiteral("Выводы по работе.")});
        const QStringList headings = {QStringLiteral("Задание"),
                                      QStringLiteral("Лабораторная установка"),
                                      QStringLiteral("Результаты измерений"),
                                      QStringLiteral("Отсчёты реализации"),
                                      QStringLiteral("Рисунки"),
                                      QStringLiteral("Выводы")};
        for (int page = 1; page <= pageCount(name); ++page) {
            QStringList lines
                = runTool("pdftotext",
                          {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                           QString::number(page), name, QStringLiteral("-")})
                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            lines.removeIf([](const QString &l) {
                return l.trimmed().isEmpty() || l.trimmed().startsWith(QStringLiteral("стр. "));
            });
            QVERIFY(!lines.isEmpty());
            QVERIFY2(!headings.contains(lines.last().trimmed()), qPrintable(lines.last()));
        }
    }

    // The fields are remembered from one start of the program to the next, the conclusions
    // while it runs.
    void titleBlockIsRemembered()
    {
        const TReportTitle title {{QStringLiteral("Сидорова А. А."), QStringLiteral("ИУ-3"),
                                   QStringLiteral("Кузнецов К. К.")},
                                  QStringLiteral("Выводы работы.")};
        RememberReportTitle(title);
        QCOMPARE(LastReportTitle(), title);
        TFormReportTitle dialog(LastReportTitle());
        QCOMPARE(dialog.EditStudent->text(), title.Author.Student);
        QCOMPARE(dialog.EditConclusions->toPlainText(), title.Conclusions);
        dialog.EditGroup->setText(QStringLiteral(" ИУ-4 "));
        QCOMPARE(dialog.Title().Author.Group, QStringLiteral("ИУ-4"));
        // The dialog comes before the report, offering what was remembered.
        const QString name = dir.filePath(QStringLiteral("offered.pdf"));
        TReportAnswer answer(name, dialog.Title());
        QVERIFY(SaveLabReport(form->Controller(), form));
        QCOMPARE(answer.offered, title);
        QCOMPARE(LastReportTitle().Author.Group, QStringLiteral("ИУ-4"));
        // Cancelled, no file is asked for and none written.
        const TReportTitleHook previous = SetReportTitleHook(
            [](QWidget *, const TReportTitle &) { return std::optional<TReportTitle>(); });
        QVERIFY(!SaveLabReport(form->Controller(), form));
        SetReportTitleHook(previous);
        RememberReportTitle({});
    }

    // The expected scatter of the ИПВ reading in the report is the theory's, and a series of
    // runs of the same bench scatters by about as much.
    void ipvReadingScatter()
    {
        openExample("gauss.sblab");
        form->RunBench();
        const TTheoryReport report = CurrentTheoryReport(form->Controller());
        const double sd = IpvReadingSd(report.Theory, report.Level, report.Interval);
        QVERIFY(sd > 0.0);
        QCOMPARE(sd, report.Theory.ExpectedPdfSd(report.Level, report.Interval));
        TSeriesRequest request;
        request.Runs = 60;
        request.Lengths = {form->Bench().ValidLength()};
        request.Start = 99;
        request.Gain = form->Gain();
        request.Level = report.Level;
        request.Interval = report.Interval;
        const TSeriesResult series = RunSeries(form->Bench(), request);
        QVERIFY2(std::fabs(series.Summaries.front().Pdf.Sd / sd - 1.0) < 0.35,
                 qPrintable(QString::number(series.Summaries.front().Pdf.Sd / sd)));
        const std::vector<TReportResultRow> rows = ReportResultRows(
            {form->Bench().RmsValue, form->Label1->text(), 2, form->Bench().PdfAtLevel,
             form->Label2->text(), 2, form->Bench().ValidLength()},
            report);
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows[0].Measured, form->Label1->text());
        QVERIFY(rows[0].Within == QStringLiteral("да") || rows[0].Within == QStringLiteral("нет"));
        QCOMPARE(rows[1].ExpectedSd, ReportNumber(sd, 3));

        // After a series on this very set-up, the report quotes the series' scatter; once the
        // set-up changes, the theory's again.
        form->Controller().SetSeriesSpreads(SeriesSpreads(form->Bench(), request, series));
        const TReportData withSeries = CollectReport(form->Controller(), {});
        QCOMPARE(withSeries.Results[0].ExpectedSd,
                 ReportNumber(series.Summaries.front().Rms.Sd, 3));
        QCOMPARE(withSeries.Results[1].ExpectedSd,
                 ReportNumber(series.Summaries.front().Pdf.Sd, 3));
        QCOMPARE(withSeries.ResultsNote,
                 QStringLiteral("Ожидаемое СКО показаний — по серии из 60 опытов на этой "
                                "установке при N = 50000."));
        form->Bench().Generators[0].Sigma = 2.0;
        const TReportData changed = CollectReport(form->Controller(), {});
        QCOMPARE(changed.ResultsNote, QStringLiteral("Ожидаемое СКО показаний — по теории установки."));
    }
};

SB_REGISTER_TEST(LabReportTest);

#include "tst_labreport.moc"
