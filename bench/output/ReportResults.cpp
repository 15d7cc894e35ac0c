/*
 * Turns the measured and theoretical numbers of a run into the rows and sentences of the report.
 * ReportResultRows and ReportMomentRows pair each measured value with its theory and pass the pair
 * to compared or plain, which fill the text cells. Fractional numbers go through ReportNumber,
 * except the readings, which keep the decimals of their indicator. The functions hold no state
 * between calls, so they can be called in any order.
 */
#include "ReportResults.h"

#include "Series.h"

#include "Reading.h"
#include "Setup.h"
#include "TheoryReport.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ReportResults", text);
}

// Keeps a number and its unit on one line when the report's text wraps.
const QChar NoBreak(0x00A0);

QString withUnit(const QString &number, const QString &unit)
{
    return number + NoBreak + unit;
}

// Formats a theoretical value with the decimals of its indicator, so that it lines up with the
// reading shown beside it.
QString reading(int decimals, double value)
{
    QString s = QString::fromStdString(FormatReading(decimals, value));
    s.replace(QLatin1Char('-'), QChar(0x2212));
    return s;
}

// A reading beside its theory: the difference, its share of the theory, the expected scatter
// and whether the difference stays within twice that.
TReportResultRow compared(const QString &quantity, const QString &shown, double measured,
                          double theory, int decimals, double sd)
{
    const double difference = measured - theory;
    TReportResultRow row;
    row.Quantity = quantity;
    row.Measured = shown;
    row.Theory = reading(decimals, theory);
    row.Difference = ReportNumber(difference, 3);
    // The share is undefined for a zero theory, so the cell gets a dash. Measured 1.05 against
    // theory 1.00 gives a difference of 0,05 and a share of 5 %; with sd 0.03 the tolerance is
    // 0.06 and the verdict is "да".
    row.Relative
        = theory != 0.0 ? ReportNumber(100.0 * difference / theory, 3) : QStringLiteral("—");
    row.ExpectedSd = ReportNumber(sd, 3);
    // A reading that cannot scatter agrees only with its theory itself (to rounding).
    const double tolerance = sd > 0.0 ? 2.0 * sd : 1e-9 * std::max(1.0, std::abs(theory));
    row.Within = std::abs(difference) <= tolerance ? tr("да") : tr("нет");
    return row;
}

// Fills only the first three cells; the moments have no scatter to be judged by, so the others
// stay empty.
TReportResultRow plain(const QString &quantity, double measured, double theory)
{
    TReportResultRow row;
    row.Quantity = quantity;
    row.Measured = ReportNumber(measured, 5);
    row.Theory = ReportNumber(theory, 5);
    return row;
}

} // namespace

QString ReportNumber(double v, int digits)
{
    if (!std::isfinite(v))
        return QStringLiteral("—");
    // Catches negative zero too, which to_chars would write as "-0".
    if (v == 0.0)
        return QStringLiteral("0");
    // Ample for the six digits or fewer that the calls in this file ask for.
    char buffer[64];
    const auto r
        = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, digits);
    QString s = QString::fromLatin1(buffer, qsizetype(r.ptr - buffer));
    // The exponent form as a power of ten.
    const qsizetype e = s.indexOf(QLatin1Char('e'));
    // The general format switches to an exponent below 10^-4 or when the integer part needs more
    // than `digits` digits: 12345 with three digits comes out as "1.23e+04" and becomes
    // "1,23·10^4". toInt drops the plus sign and the leading zero.
    if (e >= 0) {
        const int exponent = s.mid(e + 1).toInt();
        s = s.left(e) + QStringLiteral("·10^") + QString::number(exponent);
    }
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    // Done last, so that it also reaches a negative exponent.
    s.replace(QLatin1Char('-'), QChar(0x2212));
    return s;
}

// A window that is not positive gives 0, which compared takes as a reading that cannot scatter.
double IpvReadingSd(const TBenchTheory &theory, double level, double window)
{
    return window > 0.0 ? theory.ExpectedPdfSd(level, window) : 0.0;
}

std::vector<TReportResultRow> ReportResultRows(const TReportMeasurement &m, const TTheoryReport &t,
                                               const TSeriesSpread *series)
{
    // A series replaces both scatters together; the theoretical values in the rows still come from
    // the theory.
    const double pdfSd = series ? series->PdfSd : IpvReadingSd(t.Theory, t.Level, t.Interval);
    const double rmsSd = series ? series->RmsSd : t.Theory.RmsReadingSd;
    return {
        compared(tr("Показание СКО, мВ"), m.RmsShown, m.RmsValue, t.Theory.RmsReading,
                 m.RmsDecimals, rmsSd),
        compared(tr("Показание ИПВ (уровень %1, окно %2), 1/мВ")
                     .arg(withUnit(ReportNumber(t.Level, 6), tr("мВ")),
                          withUnit(ReportNumber(t.Interval, 6), tr("мВ"))),
                 m.PdfShown, m.PdfValue, t.ExpectedPdf, m.IpvDecimals, pdfSd),
    };
}

QString ReportScatterNote(const TSeriesSpread *series)
{
    if (!series)
        return tr("Ожидаемое СКО показаний — по теории установки.");
    return tr("Ожидаемое СКО показаний — по серии из %1 опытов на этой установке при N = %2.")
        .arg(series->Runs)
        .arg(series->Samples);
}

std::vector<TReportResultRow> ReportMomentRows(const TTheoryReport &t)
{
    const TSampleStatistics &s = t.Statistics;
    const TTheoryMoments &m = t.Theory.Moments;
    return {
        plain(tr("Среднее, мВ"), s.Mean, m.Mean),
        plain(tr("СКО отсчётов, мВ"), s.Sd, m.Sd),
        plain(tr("Асимметрия"), s.Skewness, m.Skewness),
        plain(tr("Эксцесс"), s.ExcessKurtosis, m.ExcessKurtosis),
        plain(tr("Минимум, мВ"), s.Min, t.Theory.ExpectedMin),
        plain(tr("Максимум, мВ"), s.Max, t.Theory.ExpectedMax),
    };
}

QStringList ReportFitLines(const TTheoryReport &t)
{
    if (!t.HasFit)
        return {tr("Проверка согласия: гистограмма с законом по этой реализации не строилась.")};
    // A law other than hlNormal is worded as uniform. The two-argument arg fills %1 and %2 at
    // once, and the next one takes the remaining %3.
    const TChiSquareFit &chi = t.ChiSquare;
    const QString law = chi.Law == hlNormal ? tr("нормальному") : tr("равномерному");
    QString chiLine = tr("Критерий χ² гистограммы к %1 закону: χ²\u00A0=\u00A0%2 при %3 "
                         "степенях свободы")
                          .arg(law, ReportNumber(chi.Chi2, 4))
                          .arg(chi.Dof);
    // Without a degree of freedom there is no distribution to take p from, so the line says so
    // instead of printing a number.
    chiLine += chi.Dof >= 1 ? tr(", p\u00A0=\u00A0%1.").arg(ReportNumber(chi.P, 3))
                            : tr(", p не определено.");
    const QString ksLine
        = tr("Критерий Колмогорова–Смирнова к точному закону установки: "
             "D\u00A0=\u00A0%1, p\u00A0=\u00A0%2.")
              .arg(ReportNumber(t.Kolmogorov.Distance, 3), ReportNumber(t.Kolmogorov.P, 3));
    return {chiLine, ksLine, tr("Значения p вычислены в предположении независимых отсчётов.")};
}

// The index counts from 0 and the caption from 1, so index 0 is "Г1". A kind without a case of its
// own ends, like gkOff, in "выключен".
QString GeneratorReportText(int index, const TGeneratorSetup &g)
{
    const QString caption = tr("Генератор Г%1").arg(index + 1);
    const auto n = [](double v) { return ReportNumber(v, 6); };
    switch (g.Kind) {
    case gkHarmonic:
        return caption
            + tr(": гармонический сигнал, амплитуда %1, частота %2, ")
                  .arg(withUnit(n(g.Amplitude), tr("мВ")), withUnit(n(g.Frequency), tr("кГц")))
            + (g.RandomPhase ? tr("случайная начальная фаза")
                             : tr("начальная фаза %1°").arg(n(g.InitialPhase)));
    case gkUniformNoise:
        return caption
            + tr(": шум с равномерным распределением, среднеквадратическое отклонение %1")
                  .arg(withUnit(n(g.Sigma), tr("мВ")));
    case gkGaussNoise:
        return caption
            + tr(": гауссов шум, среднеквадратическое отклонение %1")
                  .arg(withUnit(n(g.Sigma), tr("мВ")));
    case gkOff:
        break;
    }
    return caption + tr(": выключен");
}
