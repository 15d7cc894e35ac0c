// The batch mode's lab report: the document of the window's "Отчёт о работе...", from the setup
// and the run: the bench table with the seed and draws that repeat the run, the results table
// with the moments and the goodness of fit, the schematic, and the figures of the run drawn
// offscreen in plot windows never shown (oscillogram, histogram with the setup's law,
// correlation function and spectral density with their theory).
#include "BatchExtensions.h"
#include "BatchMode.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Figures.h"
#include "ReportDocument.h"
#include "ReportResults.h"
#include "SecondOrderTheory.h"
#include "TheoryReport.h"

#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>

#include <memory>
#include <new>
#include <string_view>
#include <vector>

namespace {

// A free function, as there is no QObject class here to supply tr(). The context name
// "BatchReport" is part of the lookup key, and a text without a translation comes back unchanged.
QString tr(const char *text)
{
    return QCoreApplication::translate("BatchReport", text);
}

// Lives at file scope because the extension hands out its address and its lambdas use it without a
// capture. BatchNeedsPainting spells the name again as text, so a new name must be changed in both
// places.
const QCommandLineOption ReportOption {
    QStringLiteral("report"),
    QStringLiteral("Записать отчёт о работе в PDF-файл (показания с теорией, установка, схема, "
                   "графики)."),
    QStringLiteral("OUT.pdf")};

// The plot of a figure, which needs a plot window's plot: hidden windows, kept with the arrays
// their series refer to until the report is written.
constexpr QSize FigureSize(900, 500);

// Must outlive the TReportData filled from it, whose drawing functions hold bare pointers to the
// plots in these windows.
struct TBatchFigures
{
    // Each window is allocated on its own, so a plot's address stays valid when the vector grows.
    std::vector<std::unique_ptr<TDiagramIncrease>> Windows;
    std::vector<double> Bins;
    TSecondOrderPlan Correlation;
    TSecondOrderPlan Spectrum;

    TDiagram &Next()
    {
        Windows.push_back(std::make_unique<TDiagramIncrease>());
        TDiagram &d = *Windows.back()->Diagram1;
        // Sized before anything is loaded; addFigure later reads this size and passes it on for
        // the drawing.
        d.resize(FigureSize);
        return d;
    }
};

// Call this once the diagram is loaded: the axis names and ranges are turned into text here, while
// the drawing itself waits until the stored function is called.
void addFigure(TReportData &d, TDiagram &diagram, const TFigureRun &run, const QString &caption)
{
    diagram.SetSource({run.Number, FigureDataComment(run), caption});
    const QSize size = diagram.size();
    TDiagram *plot = &diagram;
    d.Plots.push_back({caption,
                       PlotRangesText(diagram.GetNameX(), diagram.GetXmin(), diagram.GetXmax(),
                                      diagram.GetNameY(), diagram.GetYmin(), diagram.GetYmax()),
                       size, [plot, size](QPainter &p) { plot->RenderPrint(p, size); }});
}

void loadFigures(const TBatchContext &context, const THistogramPlan &histogram,
                 TBatchFigures &figures, TReportData &d)
{
    const TBench &bench = context.Bench;
    const double period = bench.Generators[0].SamplingPeriod;
    // The figures use the bench's valid length, while the settings table of the report shows the
    // full realization length.
    const int n = bench.ValidLength();
    // The leading 1 is the run number, as a batch makes a single run.
    const TFigureRun run {1, context.Setup.Title, context.Seed, context.Skip, n, period};

    const TOscilloscopePlan scope = PlanOscilloscope(n, period);
    TDiagram &oscillogram = figures.Next();
    LoadOscilloscopeFigure(oscillogram, bench.Realization.data(), scope);
    addFigure(d, oscillogram, run, OscilloscopeCaption(scope, period));

    // The bars are loaded from this copy, not from the plan, because the plan is a local of
    // batchReport and ends before the report is drawn.
    figures.Bins = histogram.Bins;
    TDiagram &bars = figures.Next();
    LoadHistogramBars(bars, figures.Bins.data(), histogram);
    if (LoadHistogramLaw(bars, histogram)) {
        bars.GetKeeper(0)->Show();
        bars.EnableLine(true);
        bars.ShowDiagram();
        addFigure(d, bars, run, HistogramCaption(histogram));
    }

    // Computed once and passed to both plans, so the two curves are set against the same theory.
    const TSecondOrderTheory theory = BenchSecondOrderTheory(bench, context.Inputs.Gain);
    const TCorrelationSettings correlation = DefaultCorrelationSettings(period);
    // Stored in the figures and not in a local, since the loaded series refer to the plan's arrays
    // until drawing is over. The settings match those of the --correlation file, so both show the
    // same estimate.
    figures.Correlation = PlanCorrelation(bench.Realization.data(), n, period, correlation, theory);
    // With fewer than two points there is no interval to draw a curve over, and the report goes
    // without this figure.
    if (figures.Correlation.Count() >= 2) {
        TDiagram &r = figures.Next();
        LoadSecondOrderFigure(r, figures.Correlation, true);
        addFigure(d, r, run, CorrelationCaption(figures.Correlation, correlation, period));
    }
    // Default settings, the same as the empty braces in the --spectrum step, so the figure and
    // that file agree.
    const TSpectrumSettings spectrum;
    figures.Spectrum = PlanSpectrum(bench.Realization.data(), n, period, spectrum, theory);
    if (figures.Spectrum.Count() >= 2) {
        TDiagram &s = figures.Next();
        LoadSecondOrderFigure(s, figures.Spectrum, true);
        addFigure(d, s, run, SpectrumCaption(figures.Spectrum, spectrum));
    }
}

// Gathers the whole content of the report from the finished run. The result is not self-contained:
// its plots point into figures, which the caller must keep until rendering ends.
TReportData batchReport(const TBatchContext &context, TBatchFigures &figures)
{
    const TSetup &setup = context.Setup;
    const TBench &bench = context.Bench;
    TReportData d;
    d.Creator = QStringLiteral("signalbench ") + QStringLiteral(SIGNALBENCH_VERSION);
    d.Title = QString::fromStdString(setup.Title);
    d.Task = QString::fromStdString(setup.Task);
    d.When = QDateTime::currentDateTime();
    // Generators that are off are left out, but the index is passed along, so the others keep
    // their place in the numbering.
    for (int i = 0; i < 10; ++i)
        if (setup.Generators[std::size_t(i)].Kind != gkOff)
            d.Generators << GeneratorReportText(i, setup.Generators[std::size_t(i)]);
    d.Settings = {
        {tr("Коэффициент усиления"), CommaNumber(context.Inputs.Gain)},
        {tr("Уровень ИПВ, мВ"), CommaNumber(context.Inputs.Level)},
        {tr("Интервал ИПВ, мВ"), CommaNumber(context.Inputs.Interval)},
        {tr("Число отсчётов N"), QString::number(bench.RealizationLength)},
        {tr("Период дискретизации T, мс"), CommaNumber(bench.Generators[0].SamplingPeriod)},
        {tr("Начальное число датчика случайных чисел"), QString::number(context.Seed)},
        {tr("Чисел датчика до этого запуска"), QString::number(context.Skip)},
    };
    // Names the file without its folder and states both numbers outright: lab/noise.sblab with
    // seed 7 and nothing skipped gives "signalbench --batch noise.sblab --seed 7 --skip 0".
    d.Repeat = QStringLiteral("signalbench --batch %1 --seed %2 --skip %3")
                   .arg(QFileInfo(context.SetupPath).fileName())
                   .arg(context.Seed)
                   .arg(context.Skip);
    d.Ran = true;
    const QString rms = QString::fromStdString(context.Readings.RmsReading);
    const QString ipv = QString::fromStdString(context.Readings.IpvReading);
    // The histogram of the setup's settings, whose law the fit tests, as the JSON's "fit".
    const THistogramPlan histogram
        = PlanHistogram(bench.Realization.data(), bench.ValidLength(), bench.RmsValue,
                        context.Inputs.Histogram, bench.LawSigma);
    // A setup that asks for the histogram alone has no law to test, so a null pointer is passed in
    // place of the plan.
    const TTheoryReport theory = ComputeTheoryReport(
        bench, context.Inputs.Gain, context.Inputs.Level, context.Inputs.Interval,
        histogram.Law != hlHistogramOnly ? &histogram : nullptr);
    // Each value travels with its displayed reading and number of decimals.
    const TReportMeasurement measured {context.Readings.RmsValue,   rms, context.Inputs.RmsDecimals,
                                       context.Readings.PdfAtLevel, ipv, context.Inputs.IpvDecimals,
                                       bench.ValidLength()};
    d.Results = ReportResultRows(measured, theory);
    d.ResultsNote = ReportScatterNote(nullptr);
    d.Moments = ReportMomentRows(theory);
    d.Fit = ReportFitLines(theory);
    d.SchematicRms = rms;
    d.SchematicIpv = ipv;
    d.PlotsCollected = true;
    loadFigures(context, histogram, figures, d);
    return d;
}

} // namespace

// Looks at the raw arguments because the kind of application must be chosen before one exists to
// parse them.
bool BatchNeedsPainting(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        // Accepts both spellings, "--report a.pdf" and "--report=a.pdf"; a longer word such as
        // "--reports" matches neither.
        if (arg == "--report" || arg.starts_with("--report="))
            return true;
    }
    return false;
}

// argc is taken by reference because QApplication keeps that reference for its whole life; a
// by-value parameter would dangle after the return. The base class pointer lets RunWithoutWindow
// hold either kind of application.
std::unique_ptr<QCoreApplication> MakePaintingApplication(int &argc, char **argv)
{
    return std::make_unique<QApplication>(argc, argv);
}

TBatchExtension ReportExtension()
{
    TBatchExtension e;
    e.AddOptions = [](QCommandLineParser &parser) { parser.addOption(ReportOption); };
    e.Outputs = {&ReportOption};
    e.CheckOptions = [](const QCommandLineParser &parser) {
        // Runs before the general check of outputs, so an empty report name gets this text.
        if (parser.isSet(ReportOption) && parser.value(ReportOption).isEmpty())
            return QStringLiteral("--report — нужно имя PDF-файла");
        return QString();
    };
    e.Run = [](TBatchContext &context) {
        if (!context.Parser.isSet(ReportOption))
            return QString();
        const QString path = context.Parser.value(ReportOption);
        // Declared ahead of the rendering so that the windows and arrays are still alive while the
        // document draws its plots.
        TBatchFigures figures;
        const QByteArray pdf = RenderLabReport(batchReport(context, figures));
        // The document fails only when memory runs out.
        if (pdf.isEmpty())
            throw std::bad_alloc();
        // Only queues the bytes; the PDF reaches the disk with the other outputs after the last
        // step.
        return AddOutputFile(context, path, pdf);
    };
    return e;
}
