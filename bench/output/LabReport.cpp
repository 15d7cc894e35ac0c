/*
 * Gathers the bench's state into a TReportData, has RenderLabReport turn that into PDF bytes and
 * writes them to the chosen file. Settings are collected in any state, while results, moments, fit
 * and plots are added only when a run exists and is not stale. Plots are matched by run number, so
 * a picture from another run becomes a line of explanation.
 */
#include "LabReport.h"

#include "BenchController.h"
#include "BenchTexts.h"
#include "BmpFile.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "PlotWindows.h"
#include "Random31.h"
#include "ReportResults.h"
#include "SaveFile.h"
#include "Setup.h"
#include "TheoryViews.h"
#include "UnitReportTitle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {

constexpr int ReportPlotWidth = 900;

QString tr(const char *text)
{
    return QCoreApplication::translate("LabReport", text);
}

// The values are passed by position, so their order has to follow TGeneratorSetup.
TGeneratorSetup setupOf(const TGenerator &g)
{
    return {g.Kind, g.Amplitude, g.Frequency, g.InitialPhase, g.RandomPhase, g.Sigma};
}

// The seed and draws of the last run, and how the batch mode repeats it.
void seedRows(const TBenchController &bench, std::vector<TReportRow> &rows, QString &repeat)
{
    const QString seedName = tr("Начальное число датчика случайных чисел");
    // LastRun() is read only past this check. Before the first run, repeat stays empty and the
    // report leaves the command out.
    if (bench.RunCount() == 0) {
        const std::optional<std::uint32_t> seed = bench.Seed();
        rows.push_back(
            {seedName,
             seed ? QString::number(*seed)
                  : QString::number(Random31Seed()) + tr(" (от часов при запуске программы)")});
        return;
    }
    const TRunRecord &run = bench.LastRun();
    rows.push_back({seedName,
                    QString::number(run.StartSeed)
                        + (run.Seed ? tr(" (повторяемое, каждый запуск начинается с него)")
                                    : tr(" (от часов при запуске программы)"))});
    rows.push_back({tr("Запуск с начала работы программы"), QString::number(run.Number)});
    rows.push_back({tr("Чисел датчика до этого запуска"), QString::number(run.DrawsBefore)});
    // Only the file name is kept, without its folder, so the command suits a shell opened in the
    // setup's folder.
    const QString file = bench.SetupPath().isEmpty() ? tr("УСТАНОВКА.sblab")
                                                     : QFileInfo(bench.SetupPath()).fileName();
    repeat = QStringLiteral("signalbench --batch %1 --seed %2 --skip %3")
                 .arg(file)
                 .arg(run.StartSeed)
                 .arg(run.DrawsBefore);
}

void collectPlots(const TBenchController &form, TReportData &d)
{
    const int run = form.LastRun().Number;
    for (TDiagramIncrease *window : ShownPlotWindows()) {
        // The paint callback stored below outlives this loop. QPointer turns null if the diagram
        // is destroyed first, and the callback then draws nothing.
        const QPointer<TDiagram> diagram = window->Diagram1;
        const TPlotSource &source = diagram->GetSource();
        const QString name = window->Caption();
        // A positive Run names another run; any other mismatch is worded as a plot not made by a
        // run of the bench.
        if (source.Run != run) {
            d.PlotsLeftOut
                << (source.Run > 0
                        ? tr("График «%1» не включён: он построен по запуску %2, а показания "
                             "получены при запуске %3.")
                              .arg(name)
                              .arg(source.Run)
                              .arg(run)
                        : tr("График «%1» не включён: он построен не по запуску установки.")
                              .arg(name));
            continue;
        }
        // A picture wider than ReportPlotWidth is drawn at that width (the plot's
        // proportions kept), so its text stays readable on the page.
        QSize size = diagram->size();
        // Integer scaling: 1800 x 1000 becomes 900 x 500. A flat 2000 x 2 would get height 0, and
        // TReportWriter::Picture skips empty sizes, hence the minimum of 1.
        if (size.width() > ReportPlotWidth)
            size = QSize(ReportPlotWidth,
                         std::max(1, size.height() * ReportPlotWidth / size.width()));
        d.Plots.push_back(
            {source.Figure.isEmpty() ? name : source.Figure,
             PlotRangesText(diagram->GetNameX(), diagram->GetXmin(), diagram->GetXmax(),
                            diagram->GetNameY(), diagram->GetYmin(), diagram->GetYmax()),
             size, [diagram, size](QPainter &p) {
                 if (diagram)
                     diagram->RenderPrint(p, size);
             }});
    }
}

} // namespace

TReportData CollectReport(const TBenchController &form, const TReportTitle &title)
{
    TReportData d;
    d.Author = title.Author;
    d.Conclusions = title.Conclusions;
    d.Creator = QStringLiteral("signalbench ") + QStringLiteral(SIGNALBENCH_VERSION);
    d.Title = QString::fromStdString(form.SetupTitle());
    d.Task = QString::fromStdString(form.SetupTask());
    d.When = QDateTime::currentDateTime();
    const TBench &bench = form.Bench();
    // Generators that are off are skipped; if the list stays empty, the report says that they are
    // all off.
    for (int i = 0; i < 10; ++i)
        if (bench.Generators[std::size_t(i)].Kind != gkOff)
            d.Generators << GeneratorReportText(i, setupOf(bench.Generators[std::size_t(i)]));
    d.Settings = {
        {tr("Коэффициент усиления"), GainText(form)},
        {tr("Уровень ИПВ, мВ"), LevelText(form)},
        {tr("Интервал ИПВ, мВ"), IntervalText(form)},
        {tr("Число отсчётов N"), QString::number(bench.RealizationLength)},
        {tr("Период дискретизации T, мс"), SamplingPeriodText(form)},
    };
    // Appends to Settings, so it has to come after the assignment above.
    seedRows(form, d.Settings, d.Repeat);
    d.Ran = form.RunCount() > 0;
    d.Stale = form.IsStale();
    // Readings of a changed setup would not belong to the settings listed above them.
    if (d.Ran && !d.Stale) {
        const TTheoryReport report = CurrentTheoryReport(form);
        const TReportMeasurement measured {
            bench.RmsValue,        form.RmsReadingText(), form.RmsDecimals(), bench.PdfAtLevel,
            form.IpvReadingText(), form.IpvDecimals(),    bench.ValidLength()};
        d.Results = ReportResultRows(measured, report, form.SeriesSpreadNow());
        d.ResultsNote = ReportScatterNote(form.SeriesSpreadNow());
        d.Moments = ReportMomentRows(report);
        d.Fit = ReportFitLines(report);
        collectPlots(form, d);
    }
    // Set outside the condition because the schematic figure is drawn in any state of the bench.
    d.SchematicRms = form.RmsReadingText();
    d.SchematicIpv = form.IpvReadingText();
    return d;
}

bool SaveLabReport(const TBenchController &form, QWidget *owner)
{
    // Both dialogs come before the collecting, so a cancel costs no work and the report shows the
    // state after they close.
    const std::optional<TReportTitle> title = RunReportTitleDialog(owner);
    if (!title)
        return false;
    const std::optional<TSaveChoice> choice
        = RunFileSaveDialog(owner, tr("Отчёт.pdf"), {tr("Документ PDF (*.pdf)")});
    if (!choice)
        return false;
    QString name = choice->Name;
    // Only a name with no extension is completed; report.txt stays as typed.
    if (FileExtensionLower(name).isEmpty())
        name += QStringLiteral(".pdf");
    return WriteWholeFile(RenderLabReport(CollectReport(form, *title)), name);
}
