/*
 * Gathers what the main window, its dialogs and its plot windows show into a TReportData, has it
 * rendered as a PDF and writes that under the name the user picks. Readings and most settings are
 * taken as displayed text, so the report agrees with the screen. Plots are handed over as paint
 * functions that run only during rendering, which is why they guard against a diagram that has
 * gone.
 */
#include "LabReport.h"

#include "BmpFile.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Forms.h"
#include "PlotWindows.h"
#include "Random31.h"
#include "Reading.h"
#include "ResultsExport.h"
#include "SaveFile.h"
#include "SetupCommands.h"
#include "TheoryViews.h"
#include "Unit1.h"
#include "UnitGenerator.h"
#include "UnitTurn.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace {

constexpr int ReportPlotWidth = 900;

// The seed the runs restart from, or the clock's seed at start-up, which the runs go on from.
QString seedText()
{
    // A seed chosen in the dialog wins; without the dialog or without a chosen seed, the
    // generator's own seed is given with a note on where it came from.
    const TFormTurn *turn = Forms().FormTurn;
    if (turn && turn->Seed)
        return QString::number(*turn->Seed);
    return QString::number(Random31Seed())
        + QStringLiteral(" (от часов при запуске программы; последовательность "
                         "продолжается от запуска к запуску)");
}

} // namespace

TReportData CollectReport(TForm1 &form)
{
    TReportData d;
    // Without setup commands the title and task stay empty.
    if (const TSetupCommands *setup = SetupCommandsOf(form)) {
        d.Title = QString::fromStdString(setup->Title());
        d.Task = QString::fromStdString(setup->Task());
    }
    d.When = QDateTime::currentDateTime();
    const TBench &bench = form.Bench();
    // The description is held by the generator's dialog, so a generator is listed only when it is
    // switched on and its dialog exists.
    for (int i = 0; i < 10; ++i)
        if (bench.Generators[i].Kind != gkOff && form.FormGenerators[i])
            d.Generators << form.FormGenerators[i]->Description;
    d.Settings = {
        {QStringLiteral("Коэффициент усиления"), GainText(form)},
        {QStringLiteral("Уровень ИПВ, мВ"), LevelText(form)},
        {QStringLiteral("Интервал ИПВ, мВ"), IntervalText(form)},
        {QStringLiteral("Число отсчётов N"), QString::number(bench.RealizationLength)},
        {QStringLiteral("Период дискретизации T, мс"), SamplingPeriodText(form)},
        {QStringLiteral("Начальное число датчика случайных чисел"), seedText()},
    };
    d.Ran = form.RunCount() > 0;
    d.Stale = form.IsStale();
    d.Readings = {{QStringLiteral("СКО, мВ"), form.Label1->text(), {}},
                  {QStringLiteral("ИПВ, 1/мВ"), form.Label2->text(), {}}};
    // Theory is computed from the settings in force now, so it is set beside the readings only
    // while they belong to those settings. Otherwise both Theory strings stay empty. The indices
    // follow the order above: 0 is СКО, 1 is ИПВ.
    if (d.Ran && !d.Stale) {
        const TBenchTheory &theory = CurrentTheory(form);
        d.Readings[0].Theory
            = QString::fromStdString(FormatReading(form.RmsDecimals(), theory.RmsReading));
        d.Readings[1].Theory = QString::fromStdString(
            FormatReading(form.IpvDecimals(), theory.ExpectedPdf(form.Level(), form.Interval())));
    }
    d.SchematicRms = form.Label1->text();
    d.SchematicIpv = form.Label2->text();
    if (d.Ran) {
        for (TDiagramIncrease *window : PlotWindowsShownSinceRun()) {
            // The paint function keeps this guarded pointer, not a bare one: it runs after
            // collection, and paints nothing if the diagram has been destroyed by then.
            const QPointer<TDiagram> diagram = window->Diagram1;
            // A picture wider than ReportPlotWidth is drawn at that width (the plot's
            // proportions kept), so its text stays readable on the page.
            QSize size = diagram->size();
            // A picture of 1800 by 1000 becomes 900 by 1000 * 900 / 1800 = 500. Integer division
            // could bring a very flat one to zero height (2000 by 2 gives 0), hence the minimum of
            // 1. Narrower pictures keep their size.
            if (size.width() > ReportPlotWidth)
                size = QSize(ReportPlotWidth,
                             std::max(1, size.height() * ReportPlotWidth / size.width()));
            // The same size goes into the record and into the paint function, so the space
            // reserved and the picture drawn agree.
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

bool SaveLabReport(TForm1 &form)
{
    const std::optional<TSaveChoice> choice = RunFileSaveDialog(
        &form, QStringLiteral("Отчёт.pdf"), {QStringLiteral("Документ PDF (*.pdf)")});
    if (!choice)
        return false;
    QString name = choice->Name;
    // Only a name with no extension gets the suffix; one with another extension is kept as typed.
    if (FileExtensionLower(name).isEmpty())
        name += QStringLiteral(".pdf");
    return WriteWholeFile(RenderLabReport(CollectReport(form)), name);
}
