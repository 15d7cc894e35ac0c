#include "LabReport.h"

#include "BenchController.h"
#include "BenchTexts.h"
#include "BmpFile.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Forms.h"
#include "PlotWindows.h"
#include "Random31.h"
#include "Reading.h"
#include "SaveFile.h"
#include "TheoryViews.h"
#include "UnitGenerator.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {

constexpr int ReportPlotWidth = 900;

// The seed the runs restart from, or the clock's seed at start-up, which the runs go on from.
QString seedText(const TBenchController &bench)
{
    if (const std::optional<std::uint32_t> seed = bench.Seed())
        return QString::number(*seed);
    return QString::number(Random31Seed())
        + QStringLiteral(" (от часов при запуске программы; последовательность "
                         "продолжается от запуска к запуску)");
}

} // namespace

TReportData CollectReport(const TBenchController &form)
{
    TReportData d;
    d.Title = QString::fromStdString(form.SetupTitle());
    d.Task = QString::fromStdString(form.SetupTask());
    d.When = QDateTime::currentDateTime();
    const TBench &bench = form.Bench();
    const TForms &forms = Forms();
    for (int i = 0; i < 10; ++i)
        if (bench.Generators[i].Kind != gkOff && forms.FormGenerators[i])
            d.Generators << forms.FormGenerators[i]->Description;
    d.Settings = {
        {QStringLiteral("Коэффициент усиления"), GainText(form)},
        {QStringLiteral("Уровень ИПВ, мВ"), LevelText(form)},
        {QStringLiteral("Интервал ИПВ, мВ"), IntervalText(form)},
        {QStringLiteral("Число отсчётов N"), QString::number(bench.RealizationLength)},
        {QStringLiteral("Период дискретизации T, мс"), SamplingPeriodText(form)},
        {QStringLiteral("Начальное число датчика случайных чисел"), seedText(form)},
    };
    d.Ran = form.RunCount() > 0;
    d.Stale = form.IsStale();
    d.Readings = {{QStringLiteral("СКО, мВ"), form.RmsReadingText(), {}},
                  {QStringLiteral("ИПВ, 1/мВ"), form.IpvReadingText(), {}}};
    if (d.Ran && !d.Stale) {
        const TBenchTheory &theory = CurrentTheory(form);
        d.Readings[0].Theory
            = QString::fromStdString(FormatReading(form.RmsDecimals(), theory.RmsReading));
        d.Readings[1].Theory = QString::fromStdString(
            FormatReading(form.IpvDecimals(), theory.ExpectedPdf(form.Level(), form.Interval())));
    }
    d.SchematicRms = form.RmsReadingText();
    d.SchematicIpv = form.IpvReadingText();
    if (d.Ran) {
        for (TDiagramIncrease *window : PlotWindowsShownSinceRun()) {
            const QPointer<TDiagram> diagram = window->Diagram1;
            // A picture wider than ReportPlotWidth is drawn at that width (the plot's
            // proportions kept), so its text stays readable on the page.
            QSize size = diagram->size();
            if (size.width() > ReportPlotWidth)
                size = QSize(ReportPlotWidth,
                             std::max(1, size.height() * ReportPlotWidth / size.width()));
            d.Plots.push_back(
                {window->windowTitle(),
                 PlotRangesText(diagram->GetNameX(), diagram->GetXmin(), diagram->GetXmax(),
                                diagram->GetNameY(), diagram->GetYmin(), diagram->GetYmax()),
                 size, [diagram, size](QPainter &p) {
                     if (diagram)
                         diagram->RenderPrint(p, size);
                 }});
        }
    }
    return d;
}

bool SaveLabReport(const TBenchController &form, QWidget *owner)
{
    const std::optional<TSaveChoice> choice = RunFileSaveDialog(
        owner, QStringLiteral("Отчёт.pdf"), {QStringLiteral("Документ PDF (*.pdf)")});
    if (!choice)
        return false;
    QString name = choice->Name;
    if (FileExtensionLower(name).isEmpty())
        name += QStringLiteral(".pdf");
    return WriteWholeFile(RenderLabReport(CollectReport(form)), name);
}
