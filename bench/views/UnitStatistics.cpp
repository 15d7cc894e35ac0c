/*
 * Lays out a read-only table of measured and theoretical values and fills it from a finished
 * report. Load comes first: it sets the row count and rewrites the rows from the top. ShowRun then
 * appends the rows that identify the run, so a second ShowRun without a Load between them would
 * repeat those rows. Real numbers pass through NumberText, while counts and seeds are written as
 * whole integers.
 */
#include "UnitStatistics.h"

#include "TheoryReport.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <charconv>
#include <cmath>
#include <utility>

TFormStatistics::TFormStatistics(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FormStatistics"));
    setWindowTitle(QStringLiteral("Статистика"));
    auto *layout = new QVBoxLayout(this);
    Table = new QTableWidget(0, 3, this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setHorizontalHeaderLabels(
        {QStringLiteral("Величина"), QStringLiteral("Измерено"), QStringLiteral("Теория")});
    Table->verticalHeader()->hide();
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionMode(QAbstractItemView::NoSelection);
    Table->setFocusPolicy(Qt::NoFocus);
    // The names take whatever width the two number columns leave; those are fitted to their
    // contents once the table is filled.
    Table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(Table, 1);
    Note = new QLabel(this);
    Note->setObjectName(QStringLiteral("Note"));
    Note->setWordWrap(true);
    Note->setText(QStringLiteral(
        "Теория — для установки в её нынешнем виде: гармонический сигнал распределён по "
        "закону арксинуса, шумы — по их точным законам. Значения p вычислены в предположении "
        "независимых отсчётов; гармонические сигналы и соединение отсчётов отрезками это "
        "предположение нарушают."));
    layout->addWidget(Note);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so the box reports it through rejected() and not
    // accepted().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(680, 560);
}

QString TFormStatistics::NumberText(double value)
{
    // Infinity and NaN become a dash, so a quantity without a finite value still has a readable
    // cell.
    if (!std::isfinite(value))
        return QStringLiteral("—");
    char buffer[64];
    // std::to_chars ignores the locale and always writes a point, which is then replaced by the
    // comma: 0.7054321 gives "0,705432" and 1234567 gives "1,23457e+06". Six digits with sign and
    // exponent need 13 characters at most, well inside the buffer.
    const auto written
        = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    // to_chars writes no terminating zero, so the length comes from the end pointer.
    QString text = QString::fromLatin1(buffer, static_cast<qsizetype>(written.ptr - buffer));
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Collects the rows first and touches the table afterwards, so its size follows from the list:
// nine rows, or thirteen with a fit. A row without a theoretical counterpart carries an empty
// string in the last column.
void TFormStatistics::Load(const TTheoryReport &report, double rmsReading, double pdfReading)
{
    const TSampleStatistics &s = report.Statistics;
    const TBenchTheory &t = report.Theory;
    struct TRow
    {
        QString name;
        QString measured;
        QString theory;
    };
    const auto n = [](double v) { return NumberText(v); };
    std::vector<TRow> rows = {
        {QStringLiteral("Число отсчётов N"), QString::number(s.Count), QString()},
        {QStringLiteral("Среднее, мВ"), n(s.Mean), n(t.Moments.Mean)},
        {QStringLiteral("СКО отсчётов, мВ"), n(s.Sd), n(t.Moments.Sd)},
        {QStringLiteral("Показание СКО, мВ"), n(rmsReading), n(t.RmsReading)},
        {QStringLiteral("Показание ИПВ (уровень %1\u00a0мВ, окно %2\u00a0мВ), 1/мВ")
             .arg(n(report.Level), n(report.Interval)),
         n(pdfReading), n(report.ExpectedPdf)},
        {QStringLiteral("Минимум, мВ"), n(s.Min), n(t.ExpectedMin)},
        {QStringLiteral("Максимум, мВ"), n(s.Max), n(t.ExpectedMax)},
        {QStringLiteral("Асимметрия"), n(s.Skewness), n(t.Moments.Skewness)},
        {QStringLiteral("Эксцесс"), n(s.ExcessKurtosis), n(t.Moments.ExcessKurtosis)},
    };
    if (report.HasFit) {
        const TChiSquareFit &chi = report.ChiSquare;
        const QString law = chi.Law == hlNormal ? QStringLiteral("нормальному закону")
                                                : QStringLiteral("равномерному закону");
        // The mean of χ² is its number of degrees of freedom.
        rows.push_back(
            {QStringLiteral("χ² гистограммы к %1 (%2 степ. свободы)").arg(law).arg(chi.Dof),
             n(chi.Chi2), chi.Dof >= 1 ? QString::number(chi.Dof) : QString()});
        // With no degree of freedom left the χ² test has no p-value, so a dash stands here and the
        // theory cell of the row above stays empty.
        rows.push_back({QStringLiteral("p-значение χ²"),
                        chi.Dof >= 1 ? n(chi.P) : QStringLiteral("—"), QString()});
        rows.push_back({QStringLiteral("Расстояние Колмогорова–Смирнова до точного закона"),
                        n(report.Kolmogorov.Distance), QString()});
        rows.push_back(
            {QStringLiteral("p-значение Колмогорова–Смирнова"), n(report.Kolmogorov.P), QString()});
    }
    // This also drops surplus rows of an earlier filling, those of ShowRun among them. For the
    // rows that stay, setItem deletes the old item and takes ownership of the new one.
    Table->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        Table->setItem(i, 0, new QTableWidgetItem(rows[i].name));
        for (int c = 1; c < 3; ++c) {
            auto *item = new QTableWidgetItem(c == 1 ? rows[i].measured : rows[i].theory);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Table->setItem(i, c, item);
        }
    }
    Table->resizeColumnToContents(1);
    Table->resizeColumnToContents(2);
}

void TFormStatistics::ShowRun(int number, std::uint64_t startSeed, std::uint64_t drawsBefore)
{
    // These numbers serve to repeat the run, so each digit counts; NumberText would round them to
    // six.
    const std::pair<QString, QString> rows[] = {
        {tr("Запуск с начала работы программы"), QString::number(number)},
        {tr("Начальное число датчика случайных чисел"), QString::number(startSeed)},
        {tr("Чисел датчика до этого запуска"), QString::number(drawsBefore)},
    };
    for (const auto &[name, value] : rows) {
        const int row = Table->rowCount();
        Table->insertRow(row);
        Table->setItem(row, 0, new QTableWidgetItem(name));
        auto *item = new QTableWidgetItem(value);
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Table->setItem(row, 1, item);
        // An empty item keeps the row like those of Load, where each cell has one.
        Table->setItem(row, 2, new QTableWidgetItem(QString()));
    }
    Table->resizeColumnToContents(1);
}
