/*
 * Fills a plot's series from a plan and words the captions that go with it. The loaders work on
 * series 0 for the data and, where there is a curve to compare with, series 1, which they make on
 * first use and reload afterwards. Each hides the data series and turns the line off before
 * changing samples, then sets names, limits and ranges. The oscilloscope and second-order loaders
 * end by drawing; the histogram goes through LoadHistogramBars and then LoadHistogramLaw, with the
 * last step left to the caller.
 */
#include "Figures.h"

#include "Diagram.h"
#include "Messages.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>

namespace {

// The colour has blue in its high byte and red in its low one, the reverse of the usual RRGGBB, so
// 255 is pure red.
constexpr TColor EstimateColor = 0xFF0000; // blue
constexpr TColor TheoryColor = 255; // red
constexpr TColor BarColor = 0xFF0000; // blue
constexpr TColor LawColor = 255; // red

// These are free functions with no QObject behind them, so the translation context is named here;
// without a translation the source text comes back.
QString tr(const char *text)
{
    return QCoreApplication::translate("Figures", text);
}

// to_chars without a precision writes the fewest digits that read back as the same double, with a
// point in any locale: 0.005 gives "0.005". Such text is far shorter than the buffer, so the error
// code is not looked at.
std::string shortest(double v)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

// A quote inside the text is doubled, so a"b becomes "a""b", and a line break becomes a space,
// because the result must stay within one comment line.
std::string quoted(const std::string &text)
{
    std::string q = "\"";
    for (const char c : text) {
        if (c == '"')
            q += '"';
        q += c == '\n' || c == '\r' ? ' ' : c;
    }
    return q + '"';
}

} // namespace

// The title is free text and may hold a semicolon, the separator of the fields, so it alone is
// quoted.
std::string FigureDataComment(const TFigureRun &run)
{
    return "title " + quoted(run.Title) + "; seed " + std::to_string(run.StartSeed) + "; skip "
        + std::to_string(run.DrawsBefore) + "; N " + std::to_string(run.Samples) + "; T_ms "
        + shortest(run.Period) + "; run " + std::to_string(run.Number);
}

// Made for reading, not for parsing back. The 'g' format drops trailing zeros and turns to an
// exponent for large or small values: -0.5 gives "−0,5" and 1234567 gives "1,23457e+06". The minus
// of an exponent is replaced too.
QString FigureNumber(double v, int digits)
{
    QString s = QString::number(v, 'g', digits);
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    s.replace(QLatin1Char('-'), QChar(0x2212));
    return s;
}

// Series 0 must exist already, and samples must hold at least plan.Count values.
void LoadOscilloscopeFigure(TDiagram &d, const double *samples, const TOscilloscopePlan &plan)
{
    TKeeper *trace = d.GetKeeper(0);
    trace->Hide();
    d.EnableLine(false);
    trace->InitSamples(samples, plan.Count, plan.Xmin, plan.Xmax);
    trace->SetLook(klEstimate);
    trace->SetLegend({});
    trace->SetColumnNames("t_ms", "x_mV");
    d.SetNameY(QStringLiteral("x(t),мВ"));
    d.SetNameX(QStringLiteral("t,мс"));
    d.SetNameDiagram(QStringLiteral("Осциллограф"));
    d.SetLimitXmin(plan.Xmin);
    d.SetLimitXmax(plan.Xmax);
    d.SetLimitYmin(plan.Ymin);
    d.SetLimitYmax(plan.Ymax);
    // The opening horizontal view comes from the plan separately from the limits, so it can be a
    // part of them; the vertical one is fitted.
    d.SetRangeX(plan.RangeXmin, plan.RangeXmax);
    d.AutoRangeY();
    trace->Show();
    d.EnableLine(true);
    d.ShowDiagram();
}

// With 50000 samples and a period of 0.005 this reads "N = 50000, T = 0,005 мс"; the spaces are
// non-breaking, so a number stays with its sign and unit.
QString OscilloscopeCaption(const TOscilloscopePlan &plan, double period)
{
    return tr("Осциллограмма реализации: N\u00A0=\u00A0%1, T\u00A0=\u00A0%2\u00A0мс")
        .arg(plan.Count)
        .arg(FigureNumber(period));
}

void LoadHistogramBars(TDiagram &d, const double *bins, const THistogramPlan &plan)
{
    const THistogramGrid &grid = plan.Grid;
    TKeeper *bars = d.GetKeeper(0);
    bars->Hide();
    d.EnableLine(false);
    bars->InitSamples(bins, grid.BinCount, grid.Lo, grid.R);
    bars->SetLook(klEstimate);
    bars->SetLegend(tr("оценка").toStdString());
    bars->SetColumnNames("x_mV", "bars_per_mV");
    d.SetNameY(QStringLiteral("w(x),1/мВ"));
    d.SetNameX(QStringLiteral("x,мВ"));
    d.SetNameDiagram(QStringLiteral("Гистограмма"));
    d.SetLimitXmin(plan.LimitXmin);
    d.SetLimitXmax(plan.LimitXmax);
    d.SetLimitYmin(plan.LimitYmin);
    d.SetLimitYmax(plan.LimitYmax);
    bars->SetHistogram();
    bars->SetColor(BarColor);
}

// Call it after LoadHistogramBars, which leaves the bars hidden and the line off. On success both
// stay so for the caller. A law series left from an earlier build is reused, or hidden when this
// plan has no law; without a law none is made.
bool LoadHistogramLaw(TDiagram &d, const THistogramPlan &plan)
{
    const THistogramGrid &grid = plan.Grid;
    TKeeper *bars = d.GetKeeper(0);
    TKeeper *law = d.GetKeeper(1);
    const bool lawLoaded = plan.Law != hlHistogramOnly;
    if (lawLoaded) {
        if (!law) {
            law = d.PNewKeeper();
            if (!law) {
                // The plot has said it could not make the series; the command stops as every
                // command does without memory, leaving the bars drawable for the next build.
                bars->Show();
                d.EnableLine(true);
                ShowErrorBox(QStringLiteral("Недостаточно памяти."));
                return false;
            }
            // Set only when the series is made, so a rebuild leaves the colour it has by then.
            law->SetColor(LawColor);
        }
        // The σ of this build; only a later build changes it, and that build reloads or hides
        // the curve.
        const double sigma = plan.LawSigma;
        // Each lambda holds its own copy of σ and so does not depend on the plan outliving this
        // call.
        KeeperFunction f;
        if (plan.Law == hlNormal)
            f = [sigma](double x) { return NormalLaw(x, sigma); };
        else
            f = [sigma](double x) { return UniformLaw(x, sigma); };
        law->InitFunction(f, HistogramLawPoints, grid.Lo, grid.R);
        law->SetLook(klLaw);
        law->SetLegend(LawLegend(plan).toStdString());
        law->SetColumnNames("law_x_mV", "law_per_mV");
        law->Hide();
    }
    d.SetRangeX(grid.Lo, grid.R);
    // The law curve is the last series of the list, which the fit leaves out.
    d.AutoRangeY();
    if (law) {
        if (lawLoaded)
            law->Show();
        else
            law->Hide();
    }
    return true;
}

// Whatever is neither hlHistogramOnly nor hlNormal is worded as uniform, the same split
// LoadHistogramLaw uses to pick the function; a further law needs a branch in both. Three digits
// are kept: 1.2345 is written "1,23".
QString LawLegend(const THistogramPlan &plan)
{
    if (plan.Law == hlHistogramOnly)
        return {};
    const QString sigma = tr("σ\u00A0=\u00A0%1\u00A0мВ").arg(FigureNumber(plan.LawSigma, 3));
    return (plan.Law == hlNormal ? tr("нормальный закон, ") : tr("равномерный закон, ")) + sigma;
}

QString HistogramCaption(const THistogramPlan &plan)
{
    QString caption
        = tr("Гистограмма, ширина интервала %1\u00A0мВ").arg(FigureNumber(plan.Grid.BinWidth));
    if (plan.Law != hlHistogramOnly)
        caption += QStringLiteral(", ") + LawLegend(plan);
    return caption;
}

// Serves both figures. The estimate must not be empty, since its smallest and largest values are
// read for the fit.
void LoadSecondOrderFigure(TDiagram &d, const TSecondOrderPlan &plan, bool theoryShown)
{
    TKeeper *estimate = d.GetKeeper(0);
    estimate->Hide();
    d.EnableLine(false);
    estimate->InitSamples(plan.Estimate.data(), plan.Count(), plan.Xmin, plan.Xmax);
    estimate->SetColor(EstimateColor);
    estimate->SetLook(klEstimate);
    estimate->SetLegend(tr("оценка").toStdString());
    estimate->SetDataOnly(true);
    // Only the spectrum has segments, so their length tells the two figures apart and picks the
    // column names.
    const bool spectrum = plan.SegmentLength > 0;
    const std::string x = spectrum ? "f_kHz" : "tau_ms";
    const std::string y = spectrum ? "S_mV2_per_kHz" : "R_mV2";
    estimate->SetColumnNames(x, y);
    d.SetNameY(QString::fromStdString(plan.NameY));
    d.SetNameX(QString::fromStdString(plan.NameX));
    d.SetNameDiagram(QString::fromStdString(plan.NameDiagram));
    d.SetLimitX(plan.Xmin, plan.Xmax);
    d.SetLimitY(plan.LimitYmin, plan.LimitYmax);

    TKeeper *theory = d.GetKeeper(1);
    if (!theory) {
        theory = d.PNewKeeper();
        theory->SetColor(TheoryColor);
    }
    theory->InitSamples(plan.Theory.data(), plan.Count(), plan.Xmin, plan.Xmax);
    theory->SetLook(klTheory);
    theory->SetLegend(tr("теория").toStdString());
    theory->SetDataOnly(true);
    theory->SetColumnNames(x, "theory_" + y);
    theory->Hide();
    d.SetRangeX(plan.Xmin, plan.Xmax);
    // The theory is the last series, which the fit leaves out: the view follows the estimate.
    // A flat estimate (a silent bench) has no span to fit: the view is then the limits.
    const auto [low, high] = std::minmax_element(plan.Estimate.begin(), plan.Estimate.end());
    if (*high - *low >= TDiagram::MinSpan)
        d.AutoRangeY();
    else
        d.SetRangeY(plan.LimitYmin, plan.LimitYmax);
    // The theory is loaded even when it stays hidden, so its samples match the estimate beside it.
    if (theoryShown)
        theory->Show();
    estimate->Show();
    d.EnableLine(true);
    d.ShowDiagram();
}

// MaxLag counts samples, and the period in ms turns it into time: 200 lags at 0.005 give "1 мс".
QString CorrelationCaption(const TSecondOrderPlan &plan, const TCorrelationSettings &settings,
                           double period)
{
    QString caption = tr("Корреляционная функция, смещённая оценка, наибольший сдвиг "
                         "%1\u00A0мс")
                          .arg(FigureNumber(plan.MaxLag * period));
    if (settings.Normalized)
        caption += tr(", нормированная");
    return caption;
}

// The arguments fill the placeholders in order: segment count, samples per segment, scale. A scale
// other than ssDecibel is called linear.
QString SpectrumCaption(const TSecondOrderPlan &plan, const TSpectrumSettings &settings)
{
    return tr("Спектральная плотность мощности, оценка Уэлча: %1 сегм. по %2 отсчётов, "
              "шкала %3")
        .arg(plan.Segments)
        .arg(plan.SegmentLength)
        .arg(settings.Scale == ssDecibel ? tr("в децибелах") : tr("линейная"));
}
