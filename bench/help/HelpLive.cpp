/*
 * Fills a table of names and formatted values for one manual page from the controller's present
 * state. LiveBoxHtml finds the page's row function, hands it an empty TRows and turns the result
 * into HTML. Expected values come from CurrentTheory, or from a separate calculation in
 * generatorRows and secondOrderRows; the measured readings appear only when there has been a run
 * and the bench is unchanged since. Theory values go through HelpNumber with a chosen number of
 * digits, settings such as amplitude and gain through HelpValue. Escaping is left to TRows, so row
 * functions add plain text.
 */
#include "HelpLive.h"

#include "BenchController.h"
#include "SecondOrderTheory.h"
#include "Spectrum.h"
#include "Theory.h"
#include "TheoryViews.h"
#include "ViewPlans.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// A no-break space keeps a number and its unit on one line when the browser wraps the text.
const QString Nbsp = QStringLiteral("\u00a0");

QString withUnit(const QString &number, const QString &unit)
{
    return number + Nbsp + unit;
}

QString mV(double value, int significant)
{
    return withUnit(HelpNumber(value, significant), QStringLiteral("мВ"));
}

// For values the user sets: HelpValue drops trailing zeros, so 10 reads "10 мВ", whereas mV with
// four digits would give "10,00 мВ".
QString inputMv(double value)
{
    return withUnit(HelpValue(value), QStringLiteral("мВ"));
}

QString perMv(double value, int significant)
{
    return withUnit(HelpNumber(value, significant), QStringLiteral("1/мВ"));
}

// The rows of one box: a name and its value, as the table shows them.
class TRows
{
public:
    // Rows and notes appear in the order they were added, all notes below all rows. Pass plain
    // text, not HTML: Html escapes it, so markup would show up literally.
    void Add(const QString &name, const QString &value) { m_rows << qMakePair(name, value); }
    void AddNote(const QString &note) { m_notes << note; }

    QString Html() const
    {
        QString html = QStringLiteral(
            "<table class=\"live\" width=\"100%\" cellspacing=\"0\" cellpadding=\"6\" "
            "bgcolor=\"#eef4fb\" border=\"0\"><tr><td>"
            "<p class=\"livehead\"><b>На вашей установке сейчас</b></p>"
            "<table cellspacing=\"0\" cellpadding=\"2\">");
        // Both strings go into one arg call, which substitutes them in a single pass. With two
        // chained calls, a "%2" inside a name, which may contain user text, would be taken for a
        // placeholder.
        for (const auto &[name, value] : m_rows)
            html += QStringLiteral("<tr><td>%1</td><td>&nbsp;&nbsp;%2</td></tr>")
                        .arg(name.toHtmlEscaped(), value.toHtmlEscaped());
        html += QStringLiteral("</table>");
        for (const QString &note : m_notes)
            html += QStringLiteral("<p>%1</p>").arg(note.toHtmlEscaped());
        return html + QStringLiteral("</td></tr></table>");
    }

private:
    QList<QPair<QString, QString>> m_rows;
    QStringList m_notes;
};

QString kindText(TGeneratorKind kind)
{
    switch (kind) {
    case gkHarmonic:
        return QStringLiteral("гармонический");
    case gkUniformNoise:
        return QStringLiteral("шум с равномерным распределением");
    case gkGaussNoise:
        return QStringLiteral("гауссов шум");
    case gkOff:
    default:
        return QStringLiteral("выключен");
    }
}

QString generatorText(const TGenerator &g)
{
    QString text = kindText(g.Kind);
    // Only the settings that matter for the kind are listed: amplitude, frequency and phase for a
    // harmonic, the deviation for either noise. A harmonic may read "гармонический, 10 мВ, 5 кГц,
    // фаза 0°"; a generator that is off gives just its kind.
    if (g.Kind == gkHarmonic) {
        text += QStringLiteral(", ") + inputMv(g.Amplitude) + QStringLiteral(", ")
            + withUnit(HelpValue(g.Frequency), QStringLiteral("кГц")) + QStringLiteral(", ");
        text += g.RandomPhase
            ? QStringLiteral("случайная фаза")
            : QStringLiteral("фаза ") + HelpValue(g.InitialPhase) + QStringLiteral("°");
    } else if (g.Kind == gkUniformNoise || g.Kind == gkGaussNoise) {
        text += QStringLiteral(", СКО ") + inputMv(g.Sigma);
    }
    return text;
}

QString generatorName(int index)
{
    // Indices count from 0 and the names from 1, so index 0 is "Г1".
    return QStringLiteral("Г%1").arg(index + 1);
}

bool anyOn(const TBench &bench)
{
    return std::any_of(bench.Generators.begin(), bench.Generators.end(),
                       [](const TGenerator &g) { return g.Kind != gkOff; });
}

// What the last run shows now: the two readings as the indicators show them, or why not.
QString readingsNow(const TBenchController &bench)
{
    // The order matters: a bench that has never run gets its own message before staleness is
    // looked at. Only a run that still matches the setup reaches the readings.
    if (bench.RunCount() == 0)
        return QStringLiteral("пуска ещё не было");
    if (bench.IsStale())
        return QStringLiteral("нет: установка изменена после пуска");
    return QStringLiteral("СКО ") + withUnit(bench.RmsReadingText(), QStringLiteral("мВ"))
        + QStringLiteral(", ИПВ ") + withUnit(bench.IpvReadingText(), QStringLiteral("1/мВ"));
}

QString windowText(const TBenchController &bench)
{
    return QStringLiteral("уровень ") + inputMv(bench.Level()) + QStringLiteral(", интервал ")
        + inputMv(bench.Interval());
}

void benchRows(const TBenchController &bench, TRows &rows)
{
    const TBench &b = bench.Bench();
    // Tracks whether a generator row was added, so that a bench with all of them off still gets
    // one row saying so.
    bool on = false;
    for (int i = 0; i < 10; ++i) {
        if (b.Generators[i].Kind == gkOff)
            continue;
        rows.Add(generatorName(i), generatorText(b.Generators[i]));
        on = true;
    }
    if (!on)
        rows.Add(QStringLiteral("Генераторы"), QStringLiteral("все выключены"));
    rows.Add(QStringLiteral("Усилитель"),
             QStringLiteral("коэффициент усиления ") + HelpValue(bench.Gain()));
    // The sampling period is read from the first generator and shown as that of the whole bench,
    // whether or not that generator is on.
    rows.Add(QStringLiteral("Модель"),
             QStringLiteral("N = %1, T = ").arg(b.ValidLength())
                 + withUnit(HelpValue(b.Generators[0].SamplingPeriod), QStringLiteral("мс")));
    rows.Add(QStringLiteral("Показания"), readingsNow(bench));
    const TBenchTheory &theory = CurrentTheory(bench);
    rows.Add(QStringLiteral("По теории"),
             QStringLiteral("СКО ") + mV(theory.RmsReading, 4) + QStringLiteral(", ИПВ ")
                 + perMv(theory.ExpectedPdf(bench.Level(), bench.Interval()), 4));
}

void generatorRows(const TBenchController &bench, TRows &rows)
{
    const TBench &b = bench.Bench();
    for (int i = 0; i < 10; ++i) {
        const TGenerator &g = b.Generators[i];
        if (g.Kind == gkOff)
            continue;
        // The generator is moved to the first slot of an otherwise default bench and given a gain
        // of 1.0, so the theory describes its own output and not the sum or the amplified signal.
        // The length stays that of the real bench, because the expected reading is calculated for
        // that N.
        std::array<TGenerator, 10> alone {};
        alone[0] = g;
        const TBenchTheory theory = ComputeBenchTheory(alone, 1.0, b.ValidLength());
        QString value = generatorText(g) + QStringLiteral(": СКО отсчётов ")
            + mV(theory.Moments.Sd, 4) + QStringLiteral(", показание СКО ")
            + mV(theory.RmsReading, 4);
        // Excess kurtosis is scaled by the variance, so it has no meaning for a signal without
        // spread and is left out.
        if (theory.Moments.Sd > 0.0)
            value += QStringLiteral(", эксцесс ") + HelpNumber(theory.Moments.ExcessKurtosis, 3);
        rows.Add(generatorName(i), value);
    }
    if (!anyOn(b))
        rows.Add(QStringLiteral("Генераторы"), QStringLiteral("все выключены"));
    else
        rows.AddNote(QStringLiteral("Значения — для каждого генератора в отдельности, на его "
                                    "выходе (до усилителя), при N = %1.")
                         .arg(b.ValidLength()));
}

void amplifierRows(const TBenchController &bench, TRows &rows)
{
    const TBench &b = bench.Bench();
    const double t = b.Generators[0].SamplingPeriod;
    const int n = b.ValidLength();
    rows.Add(QStringLiteral("Коэффициент усиления"), HelpValue(bench.Gain()));
    rows.Add(QStringLiteral("Период дискретизации T"),
             withUnit(HelpValue(t), QStringLiteral("мс")));
    rows.Add(QStringLiteral("Длина реализации N"), QString::number(n));
    // N samples span N − 1 periods: with N = 1001 and T = 0.01 ms the duration is 10 ms.
    rows.Add(QStringLiteral("Длительность (N − 1)·T"),
             withUnit(HelpValue((n - 1) * t), QStringLiteral("мс")));
    // T is in milliseconds, so its reciprocal is directly in kilohertz: T = 0.01 ms gives 50 kHz.
    rows.Add(QStringLiteral("Предельная частота 1/(2T)"),
             withUnit(HelpValue(1.0 / (2.0 * t)), QStringLiteral("кГц")));
    rows.Add(QStringLiteral("Осциллограф открывается на"),
             withUnit(HelpValue(1000.0 * t), QStringLiteral("мс")));
    // The highest harmonic frequency has the fewest samples per period, so it is the one worth
    // showing. Zero means that no harmonic with a positive frequency is on; the row is then
    // skipped, which also avoids dividing by zero. For 5 kHz and T = 0.01 ms the row shows 1 / (5
    // · 0.01) = "20,00".
    double highest = 0.0;
    for (const TGenerator &g : b.Generators) {
        if (g.Kind == gkHarmonic)
            highest = std::max(highest, g.Frequency);
    }
    if (highest > 0.0)
        rows.Add(QStringLiteral("Отсчётов на период при ")
                     + withUnit(HelpValue(highest), QStringLiteral("кГц")),
                 HelpNumber(1.0 / (highest * t), 4));
}

void rmsRows(const TBenchController &bench, TRows &rows)
{
    const TBenchTheory &theory = CurrentTheory(bench);
    rows.Add(QStringLiteral("СКО отсчётов (теория)"), mV(theory.SampleRms, 4));
    rows.Add(QStringLiteral("Ожидаемое показание СКО"), mV(theory.RmsReading, 4));
    // With every generator silent the sample value is zero and the ratio would be undefined, so
    // the row is dropped.
    if (theory.SampleRms > 0.0)
        rows.Add(QStringLiteral("Показание / СКО отсчётов"),
                 HelpNumber(theory.RmsReading / theory.SampleRms, 4));
    rows.Add(QStringLiteral("Разброс показания от пуска к пуску"), mV(theory.RmsReadingSd, 2));
    // The condition mirrors the two checks in readingsNow. When it fails, readingsNow can only
    // return one of its two reasons, never the text with both readings.
    rows.Add(QStringLiteral("Последнее показание"),
             bench.RunCount() > 0 && !bench.IsStale()
                 ? withUnit(bench.RmsReadingText(), QStringLiteral("мВ"))
                 : readingsNow(bench));
}

void ipvRows(const TBenchController &bench, TRows &rows)
{
    const TBenchTheory &theory = CurrentTheory(bench);
    const int n = bench.Bench().ValidLength();
    rows.Add(QStringLiteral("Окно"), windowText(bench));
    rows.Add(QStringLiteral("Ожидаемое показание ИПВ"),
             perMv(theory.ExpectedPdf(bench.Level(), bench.Interval()), 4));
    rows.Add(QStringLiteral("Плотность отсчётов на уровне"),
             perMv(theory.SampleLaw.Density(bench.Level()), 4));
    rows.Add(QStringLiteral("Последнее показание"),
             bench.RunCount() > 0 && !bench.IsStale()
                 ? withUnit(bench.IpvReadingText(), QStringLiteral("1/мВ"))
                 : readingsNow(bench));
    // N samples make N − 1 segments, so 45001 is the smallest N that has 45000 of them. With N =
    // 45000 the note says that all 44999 are used. The chained arg calls fill %1 first and then
    // %2, so their order must follow the numbering.
    rows.AddNote(
        n >= 45001
            ? QStringLiteral("При N = %1 оценка может остановиться уже после 45000 "
                             "отрезков из %2.")
                  .arg(n)
                  .arg(n - 1)
            : QStringLiteral("При N = %1 оценка всегда берёт все %2 отрезков.").arg(n).arg(n - 1));
}

void histogramRows(const TBenchController &bench, TRows &rows)
{
    const TBenchTheory &theory = CurrentTheory(bench);
    // Automatic mode is forced here, so the rows describe the automatic grid and not the settings
    // chosen for the histogram view.
    THistogramSettings automatic;
    automatic.Auto = true;
    const THistogramGrid grid = PlanHistogramGrid(theory.RmsReading, automatic);
    rows.Add(QStringLiteral("Ширина столбца при «Авто»"), mV(grid.BinWidth, 3));
    rows.Add(QStringLiteral("Столбцов"),
             QStringLiteral("%1, от ").arg(grid.BinCount) + mV(grid.Lo, 3) + QStringLiteral(" до ")
                 + mV(grid.R, 3));
    // The estimate is taken over the grid's own EstimateWidth around level 0, not over the
    // interval set on the bench.
    const double p0 = theory.ExpectedPdf(0.0, grid.EstimateWidth);
    rows.Add(QStringLiteral("Оценка на уровне 0, p₀"), perMv(p0, 3));
    // Both laws are fitted by their height at zero. A normal density peaks at 1/(σ·√(2π)), with
    // 6.28 standing in for 2π, and a uniform one is 1/(σ·√12); solving for σ gives the two
    // formulas. For p₀ = 0.04 1/мВ they yield 9.98 and 7.22 мВ. A zero p₀ would mean dividing by
    // zero, so a message replaces both rows.
    if (p0 > 0.0) {
        rows.Add(QStringLiteral("σ нормального закона"), mV(1.0 / (p0 * std::sqrt(6.28)), 3));
        rows.Add(QStringLiteral("σ равномерного закона"), mV(1.0 / (p0 * std::sqrt(12.0)), 3));
    } else {
        rows.Add(QStringLiteral("Закон"),
                 QStringLiteral("не строится: оценка на уровне 0 "
                                "равна нулю"));
    }
    rows.Add(QStringLiteral("СКО отсчётов (теория)"), mV(theory.Moments.Sd, 3));
    rows.AddNote(QStringLiteral("Ширина и столбцы — по ожидаемому показанию СКО; после пуска "
                                "гистограмма берёт измеренное."));
}

void theoryRows(const TBenchController &bench, TRows &rows)
{
    const TBenchTheory &theory = CurrentTheory(bench);
    rows.Add(QStringLiteral("Среднее"), mV(theory.Moments.Mean, 4));
    rows.Add(QStringLiteral("СКО отсчётов"), mV(theory.Moments.Sd, 4));
    rows.Add(QStringLiteral("Асимметрия"), HelpNumber(theory.Moments.Skewness, 3));
    rows.Add(QStringLiteral("Эксцесс"), HelpNumber(theory.Moments.ExcessKurtosis, 3));
    rows.Add(QStringLiteral("Ожидаемые минимум и максимум"),
             mV(theory.ExpectedMin, 4) + QStringLiteral(" и ") + mV(theory.ExpectedMax, 4));
    rows.Add(QStringLiteral("Показание СКО"), mV(theory.RmsReading, 4));
    rows.Add(QStringLiteral("Показание ИПВ"),
             perMv(theory.ExpectedPdf(bench.Level(), bench.Interval()), 4) + QStringLiteral(" (")
                 + windowText(bench) + QStringLiteral(")"));
}

void seriesRows(const TBenchController &bench, TRows &rows)
{
    const TBenchTheory &theory = CurrentTheory(bench);
    rows.Add(QStringLiteral("Ожидаемое показание СКО"), mV(theory.RmsReading, 4));
    rows.Add(QStringLiteral("Его разброс от опыта к опыту"), mV(theory.RmsReadingSd, 2));
    // The standard error of a mean of 100 runs is the deviation divided by √100 = 10, so 0.5 мВ
    // becomes 0.05 мВ. Changing the number of runs in the label means changing this divisor to its
    // square root.
    rows.Add(QStringLiteral("Стандартная ошибка среднего из 100 опытов"),
             mV(theory.RmsReadingSd / 10.0, 2));
    rows.Add(QStringLiteral("Ожидаемое показание ИПВ"),
             perMv(theory.ExpectedPdf(bench.Level(), bench.Interval()), 4));
}

void secondOrderRows(const TBenchController &bench, TRows &rows)
{
    const TBench &b = bench.Bench();
    const double t = b.Generators[0].SamplingPeriod;
    const TSecondOrderTheory theory = BenchSecondOrderTheory(b, bench.Gain());
    rows.Add(QStringLiteral("Дисперсия шума σ²"),
             withUnit(HelpNumber(theory.NoiseVariance, 4), QStringLiteral("мВ²")));
    rows.Add(QStringLiteral("Мощность гармоник (с постоянной частью)"),
             withUnit(HelpNumber(HarmonicPower(theory), 4), QStringLiteral("мВ²")));
    // Spreading the variance σ² evenly over the band from 0 to 1/(2T) gives a density of 2σ²T.
    // With σ² = 100 мВ² and T = 0.01 ms that is 2 мВ²/кГц, and 2 · 50 kHz returns the full 100
    // мВ².
    const double level = 2.0 * theory.NoiseVariance * t;
    QString noise = withUnit(HelpNumber(level, 4), QStringLiteral("мВ²/кГц"));
    // A logarithm needs a positive level, so without noise only the linear value is shown.
    if (level > 0.0)
        noise += QStringLiteral(" (")
            + withUnit(HelpNumber(ToDecibels(level), 3), QStringLiteral("дБ"))
            + QStringLiteral(")");
    rows.Add(QStringLiteral("Уровень шума 2σ²T"), noise);
    rows.Add(QStringLiteral("Частоты спектра"),
             QStringLiteral("от 0 до ")
                 + withUnit(HelpValue(1.0 / (2.0 * t)), QStringLiteral("кГц")));
    // The step is one over the segment's duration: 4096 samples of 0.01 ms last 40.96 ms, which
    // gives 0.02441 kHz. The label holds the length as plain text while the calculation uses the
    // constant, so the two must be changed together.
    rows.Add(QStringLiteral("Шаг по частоте при сегменте 4096"),
             withUnit(HelpNumber(1.0 / (SpectrumDefaultSegment * t), 4), QStringLiteral("кГц")));
}

void fileRows(const TBenchController &bench, TRows &rows)
{
    rows.Add(QStringLiteral("Установка"),
             bench.SetupPath().isEmpty() ? QStringLiteral("не открывалась и не сохранялась")
                                         : bench.SetupPath());
    if (!bench.SetupTitle().empty())
        rows.Add(QStringLiteral("Название"), QString::fromStdString(bench.SetupTitle()));
    const std::optional<std::uint32_t> seed = bench.Seed();
    // The test is whether a seed is set, not its value, so a seed of 0 is still shown as
    // repeatable.
    rows.Add(QStringLiteral("Датчик случайных чисел"),
             seed ? QStringLiteral("повторяемый, начальное значение %1").arg(*seed)
                  : QStringLiteral("от часов"));
    const TRunRecord &run = bench.LastRun();
    // Run number 0 means there is no run to describe. The seed and the number of draws come from
    // the run's own record, not from the seed set now.
    if (run.Number > 0)
        rows.Add(QStringLiteral("Пуск № %1 в пакетном режиме").arg(run.Number),
                 QStringLiteral("--seed %1 --skip %2").arg(run.StartSeed).arg(run.DrawsBefore));
    if (bench.HasUnsavedChanges())
        rows.AddNote(QStringLiteral("Есть изменения, не сохранённые в файле установки."));
}

} // namespace

// Picks the number of decimals from the magnitude of the value. With three digits, 12.3456 has
// magnitude 1 and gets one decimal, "12,3"; 0.00012345 has magnitude −4 and gets six, "0,000123".
// Digits before the comma are never rounded away: 1234.6 gives "1235". The magnitude is taken
// before rounding, so 9.996 becomes "10,00", with one digit more than asked for.
QString HelpNumber(double value, int significant)
{
    if (!std::isfinite(value))
        return QStringLiteral("—");
    int decimals = 0;
    // Zero has no logarithm; it keeps no decimals and prints as "0".
    if (value != 0.0) {
        const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
        decimals = std::clamp(significant - 1 - magnitude, 0, 7);
    }
    char buffer[64];
    // to_chars ignores the locale, so the separator is a dot that can be replaced reliably below.
    // It writes no terminating null, which is why the length is taken from result.ptr.
    const auto result
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // Trailing zeros of a rounded value are kept: they say how exact it is.
    text.replace(QLatin1Char('.'), QLatin1Char(','));
    // The ASCII minus is removed first and U+2212 put back only if a nonzero digit is left.
    // −0.00000001 prints as "-0.0000000" at seven decimals and ends up as "0,0000000".
    if (text.startsWith(QLatin1Char('-'))) {
        text.remove(0, 1);
        // A value that rounds to zero is written without a sign.
        const bool zero = std::all_of(text.begin(), text.end(), [](QChar c) {
            return c == QLatin1Char('0') || c == QLatin1Char(',');
        });
        if (!zero)
            text.prepend(QChar(0x2212));
    }
    return text;
}

QString HelpValue(double value)
{
    QString text = HelpNumber(value, 6);
    // Zeros are stripped only after a comma; without this check 1000 written without decimals
    // would lose its own zeros. 2.5 goes from "2,50000" to "2,5", and 10 from "10,0000" through
    // "10," to "10".
    if (text.contains(QLatin1Char(','))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char(',')))
            text.chop(1);
    }
    return text;
}

QString LiveBoxHtml(const QString &page, const TBenchController &bench)
{
    using TFill = void (*)(const TBenchController &, TRows &);
    // The keys must match the names in HelpPageNames. A page without an entry, such as "keys",
    // gets an empty string and therefore no box.
    static const QList<QPair<QString, TFill>> fills = {
        {QStringLiteral("bench"), &benchRows},
        {QStringLiteral("generators"), &generatorRows},
        {QStringLiteral("amplifier"), &amplifierRows},
        {QStringLiteral("rms"), &rmsRows},
        {QStringLiteral("ipv"), &ipvRows},
        {QStringLiteral("histogram"), &histogramRows},
        {QStringLiteral("theory"), &theoryRows},
        {QStringLiteral("series"), &seriesRows},
        {QStringLiteral("secondorder"), &secondOrderRows},
        {QStringLiteral("files"), &fileRows},
    };
    for (const auto &[name, fill] : fills) {
        if (name == page) {
            TRows rows;
            fill(bench, rows);
            return rows.Html();
        }
    }
    return {};
}
