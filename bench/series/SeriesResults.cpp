/*
 * Shows a finished series as a table, draws its histograms and scatter curves and saves its
 * experiments as CSV. SetResult must come first: it stores copies of the result, request and
 * theory, and the buttons then work from those copies. Both kinds of plot share one plot window,
 * using series 0 for the bars or the curve and series 1 for the mean mark. Each plot therefore
 * sets the data, limits, ranges and titles anew, then records the opening view before the window
 * is shown.
 */
#include "SeriesResults.h"

#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Messages.h"
#include "NumberText.h"
#include "SaveFile.h"
#include "SeriesTable.h"
#include "ViewWindows.h"
#include "Views.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

namespace {

TSaveDialogHook &csvDialogHook()
{
    static TSaveDialogHook hook;
    return hook;
}

constexpr TColor BarColor = 0xFF0000; // blue
constexpr TColor MeanColor = 255; // red
// Over 10 to 100 thousand samples, 91 points counting both ends are one thousand apart.
constexpr int ScatterPoints = 91;

// The order must match the cells array in SetResult, which pairs text with title by position
// alone.
const char *const ColumnTitles[] = {
    "N",
    "Опытов",
    "СКО, мВ\nсреднее",
    "СКО, мВ\nст. откл.",
    "СКО, мВ\nст. ошибка",
    "СКО, мВ\nтеория",
    "смещение,\nст. ошибок",
    "ИПВ, 1/мВ\nсреднее",
    "ИПВ, 1/мВ\nст. откл.",
    "ИПВ, 1/мВ\nст. ошибка",
    "ИПВ, 1/мВ\nтеория",
    "смещение,\nст. ошибок",
};
// Taken from the titles, so the table and the cells array grow with them; a title added without
// its cell would leave the last column empty.
constexpr int ColumnCount = static_cast<int>(std::size(ColumnTitles));

} // namespace

// A hook, when set, answers in place of the dialog. nullopt means that no name was chosen.
std::optional<QString> RunCsvSaveDialog(QWidget *owner, const QString &initialName)
{
    if (csvDialogHook())
        return csvDialogHook()(owner, initialName);
    QFileDialog dialog(owner);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("CSV (*.csv)"));
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.selectFile(initialName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Returns the previous hook so that it can be restored; an empty hook brings the real dialog back.
TSaveDialogHook SetCsvSaveDialogHook(TSaveDialogHook hook)
{
    return std::exchange(csvDialogHook(), std::move(hook));
}

// The bytes go to the writer as they stand, without recoding.
bool WriteTextFile(const std::string &text, const QString &name)
{
    return WriteWholeFile(QByteArray::fromStdString(text), name);
}

// The point is replaced after formatting, so 12.5 becomes "12,5". A number printed without a
// point, such as 100, passes through unchanged.
QString SeriesCellText(double value)
{
    QString text = QString::fromStdString(PrintfG(value, 6));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text[point] = QLatin1Char(',');
    return text;
}

// The check comes before formatting, as a NaN or an infinity would otherwise be printed as a word.
// A bias of -1.234 gives "-1,23".
QString SeriesBiasText(double bias)
{
    if (!std::isfinite(bias))
        return QStringLiteral("—");
    QString text = QString::fromStdString(PrintfFixed(bias, 2));
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0)
        text[point] = QLatin1Char(',');
    return text;
}

// Builds the table, the buttons and the plot window once; the data arrive later through SetResult,
// which also decides which buttons are enabled.
TFormSeriesResults::TFormSeriesResults(QWidget *parent)
    : TBenchDialog(parent, 900, 300, bdCloseBox)
{
    setObjectName(QStringLiteral("FormSeriesResults"));
    setWindowTitle(QStringLiteral("Серия опытов"));

    Label1 = Place(new QLabel(this), "Label1", 8, 8, 884, 17);
    TableSummary = Place(new QTableWidget(0, ColumnCount, this), "TableSummary", 8, 32, 884, 190);
    QStringList titles;
    for (const char *title : ColumnTitles)
        titles << QString::fromUtf8(title);
    TableSummary->setHorizontalHeaderLabels(titles);
    TableSummary->verticalHeader()->setVisible(false);
    TableSummary->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    TableSummary->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableSummary->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableSummary->setSelectionMode(QAbstractItemView::SingleSelection);

    auto button = [this](const char *name, const char *text, int left, int top) {
        auto *b = Place(new QPushButton(QString::fromUtf8(text), this), name, left, top, 160, 25);
        // Otherwise Enter in the dialog could press one of these buttons.
        b->setAutoDefault(false);
        return b;
    };
    ButtonRmsHistogram = button("ButtonRmsHistogram", "Гистограмма СКО...", 8, 232);
    ButtonPdfHistogram = button("ButtonPdfHistogram", "Гистограмма ИПВ...", 176, 232);
    ButtonRmsScatter = button("ButtonRmsScatter", "Разброс СКО × √N...", 8, 266);
    ButtonPdfScatter = button("ButtonPdfScatter", "Разброс ИПВ × √N...", 176, 266);
    ButtonSave = button("ButtonSave", "Сохранить таблицу...", 364, 232);
    ButtonClose = button("ButtonClose", "Закрыть", 732, 266);

    // One plot window serves all four plot buttons, so a new plot replaces the one before it.
    DiagramSeries = new TDiagramIncrease(this);
    DiagramSeries->setObjectName(QStringLiteral("DiagramSeries"));
    DiagramSeries->setWindowTitle(QStringLiteral("Серия опытов"));

    connect(ButtonRmsHistogram, &QPushButton::clicked, this, [this] { ShowHistogram(srRms); });
    connect(ButtonPdfHistogram, &QPushButton::clicked, this, [this] { ShowHistogram(srPdf); });
    connect(ButtonRmsScatter, &QPushButton::clicked, this, [this] { ShowScatter(srRms); });
    connect(ButtonPdfScatter, &QPushButton::clicked, this, [this] { ShowScatter(srPdf); });
    connect(ButtonSave, &QPushButton::clicked, this, [this] { SaveTable(); });
    connect(ButtonClose, &QPushButton::clicked, this, [this] { accept(); });
}

// Can be called again on the same window: the stored copies, the table rows and the button states
// are all replaced. The copies matter because the window stays usable after the caller's outcome
// is gone.
void TFormSeriesResults::SetResult(const TSeriesResult &result, const TSeriesRequest &request,
                                   const std::vector<TSeriesExpectation> &expectations)
{
    m_result = result;
    m_request = request;
    m_expectations = expectations;
    const int total = SeriesTotal(request);
    // Each arg fills the lowest marker left, so the order is start, done, total: "Начальное
    // значение 7. Выполнено опытов: 40 из 100."
    QString text = QStringLiteral("Начальное значение %1. Выполнено опытов: %2 из %3.")
                       .arg(request.Start)
                       .arg(result.Experiments.size())
                       .arg(total);
    if (result.Cancelled)
        text += QStringLiteral(" Серия прервана.");
    Label1->setText(text);

    TableSummary->setRowCount(static_cast<int>(result.Summaries.size()));
    for (int row = 0; row < TableSummary->rowCount(); ++row) {
        const auto at = static_cast<std::size_t>(row);
        const TSeriesSummary &s = result.Summaries[at];
        // A row without its theory (none was computed) leaves those cells empty.
        const bool theory = at < expectations.size();
        const TSeriesExpectation e = theory ? expectations[at] : TSeriesExpectation();
        // Listed in the order of ColumnTitles: counts, then five СКО columns, then the same five
        // for ИПВ.
        const QString cells[ColumnCount] = {
            QString::number(s.Samples),
            QString::number(s.Runs),
            SeriesCellText(s.Rms.Mean),
            SeriesCellText(s.Rms.Sd),
            SeriesCellText(s.Rms.Se),
            theory ? SeriesCellText(e.Rms) : QString(),
            theory ? SeriesBiasText(e.RmsBias) : QString(),
            SeriesCellText(s.Pdf.Mean),
            SeriesCellText(s.Pdf.Sd),
            SeriesCellText(s.Pdf.Se),
            theory ? SeriesCellText(e.Pdf) : QString(),
            theory ? SeriesBiasText(e.PdfBias) : QString(),
        };
        for (int column = 0; column < ColumnCount; ++column) {
            auto *item = new QTableWidgetItem(cells[column]);
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces.
            TableSummary->setItem(row, column, item);
        }
    }
    if (TableSummary->rowCount() > 0)
        TableSummary->selectRow(0);

    const bool any = !result.Summaries.empty();
    ButtonRmsHistogram->setEnabled(any);
    ButtonPdfHistogram->setEnabled(any);
    // A curve needs two sample counts, so a series at the current N alone leaves both scatter
    // buttons off. The СКО curve decides for both; ShowScatter checks the curve of its own reading
    // again.
    const bool curve = PlanScatterCurve(result.Summaries, srRms).Samples.size() >= 2;
    ButtonRmsScatter->setEnabled(curve);
    ButtonPdfScatter->setEnabled(curve);
    // Saving goes by the experiments rather than the summaries, because the file is written from
    // them.
    ButtonSave->setEnabled(!result.Experiments.empty());
}

// Returns 0 when there is no summary, which ShowHistogram takes as nothing to draw. With no
// current row Qt gives -1, and the clamp turns that into the first row.
int TFormSeriesResults::SelectedSamples() const
{
    if (m_result.Summaries.empty())
        return 0;
    const int row = TableSummary->currentRow();
    const int last = static_cast<int>(m_result.Summaries.size()) - 1;
    return m_result.Summaries[static_cast<std::size_t>(std::clamp(row, 0, last))].Samples;
}

// Copies the diagram's present ranges, so it has to run after SetRangeX and SetRangeY; called
// earlier it would record the view of the previous plot.
void TFormSeriesResults::storeInitialView()
{
    const TDiagram *d = DiagramSeries->Diagram1;
    DiagramSeries->InitialXmin = d->GetXmin();
    DiagramSeries->InitialXmax = d->GetXmax();
    DiagramSeries->InitialYmin = d->GetYmin();
    DiagramSeries->InitialYmax = d->GetYmax();
}

// Loads the bars and the mean mark and sets the axes; ShowHistogram adds the names and shows the
// window. The samples are handed over as pointers into m_histogram and m_mark, which is why both
// are members and not locals.
void TFormSeriesResults::loadBars(SERIES_READING reading, int samples)
{
    m_histogram = PlanReadingHistogram(SeriesReadings(m_result, samples, reading));
    const TReadingHistogram &plan = m_histogram;
    const double w = plan.BinWidth;
    // Lo and hi are the centres of the first and last bars, so the bars cover half a width more on
    // each side. With Lo = 10, w = 0.5 and 5 bins, hi is 12 and span is 2.5.
    const double hi = plan.Lo + (plan.BinCount - 1) * w;
    const double span = hi - plan.Lo + w;

    TDiagram *d = DiagramSeries->Diagram1;
    // Switched off while the series and axes change; the caller switches it on again just before
    // ShowDiagram.
    d->EnableLine(false);
    TKeeper *bars = d->GetKeeper(0);
    bars->InitSamples(plan.Bins.data(), plan.BinCount, plan.Lo, hi);
    bars->SetHistogram();
    bars->SetColor(BarColor);
    bars->Show();
    // The mean: a bar of no width as tall as the tallest, the last series so the fit leaves
    // it out.
    m_mark.assign(1, plan.Peak);
    // Series 1 is created by the first histogram and reused by later ones. Show below is needed
    // each time, since ShowScatter hides it.
    TKeeper *mark = d->GetKeeper(1);
    if (!mark)
        mark = d->PNewKeeper();
    mark->InitSamples(m_mark.data(), 1, plan.Mean, plan.Mean + w);
    mark->SetHistogram();
    mark->SetColor(MeanColor);
    mark->Show();

    // The limits reach five spans past the bars on both sides, while the range opens on the bars
    // themselves. For the numbers above the limits are -2.75 … 24.75 and the range is 9.75 …
    // 12.25. Upwards the range leaves a tenth of the peak free above the tallest bar.
    d->SetLimitX(plan.Lo - 0.5 * w - 5.0 * span, hi + 0.5 * w + 5.0 * span);
    d->SetLimitY(0.0, 4.0 * plan.Peak);
    d->SetRangeX(plan.Lo - 0.5 * w, hi + 0.5 * w);
    d->SetRangeY(0.0, 1.1 * plan.Peak);
}

// Draws the readings of the selected row's sample count; without results it returns before
// touching the plot window.
void TFormSeriesResults::ShowHistogram(SERIES_READING reading)
{
    const int samples = SelectedSamples();
    if (samples == 0)
        return;
    loadBars(reading, samples);
    TDiagram *d = DiagramSeries->Diagram1;
    const bool rms = reading == srRms;
    d->SetNameX(rms ? QStringLiteral("СКО,мВ") : QStringLiteral("ИПВ,1/мВ"));
    // A density has the inverse unit of its reading: 1/мВ for СКО in мВ, and мВ for ИПВ in 1/мВ.
    d->SetNameY(rms ? QStringLiteral("w,1/мВ") : QStringLiteral("w,мВ"));
    d->SetNameDiagram((rms ? QStringLiteral("Гистограмма СКО") : QStringLiteral("Гистограмма ИПВ"))
                      + QStringLiteral(", N = %1, среднее %2")
                            .arg(samples)
                            .arg(SeriesCellText(m_histogram.Mean)));
    storeInitialView();
    d->EnableLine(true);
    d->ShowDiagram();
    ShowViewWindow(*DiagramSeries);
}

// Draws the standard deviation × √N against N for one reading, from all the summaries and not just
// the selected row.
void TFormSeriesResults::ShowScatter(SERIES_READING reading)
{
    // The plotted function takes its own copy of the curve, so it does not depend on this local
    // after the return.
    const TScatterCurve curve = PlanScatterCurve(m_result.Summaries, reading);
    if (curve.Samples.size() < 2)
        return;
    TDiagram *d = DiagramSeries->Diagram1;
    d->EnableLine(false);
    TKeeper *line = d->GetKeeper(0);
    // N in thousands keeps the axis inside the plot's limits.
    line->InitFunction([curve](double x) { return curve.ValueAt(1000.0 * x); }, ScatterPoints,
                       curve.Samples.front() / 1000.0, curve.Samples.back() / 1000.0);
    line->SetColor(BarColor);
    line->Show();
    // A mean mark left by an earlier histogram would otherwise stay over the curve; before the
    // first histogram there is none.
    if (TKeeper *mark = d->GetKeeper(1))
        mark->Hide();
    // The floor keeps the vertical range from collapsing to zero height when every value is 0. A
    // top of 2 opens the view on 0 … 3 with limits 0 … 8.
    const double top = std::max(*std::max_element(curve.Values.begin(), curve.Values.end()), 1e-5);
    const bool rms = reading == srRms;
    d->SetNameX(QStringLiteral("N,тыс."));
    d->SetNameY(rms ? QStringLiteral("σ·√N,мВ") : QStringLiteral("σ·√N,1/мВ"));
    d->SetNameDiagram(rms ? QStringLiteral("Разброс СКО × √N")
                          : QStringLiteral("Разброс ИПВ × √N"));
    // The view opens on the counts measured: beyond them the curve has no value.
    d->SetLimitX(0.0, 110.0);
    d->SetLimitY(0.0, 4.0 * top);
    d->SetRangeX(curve.Samples.front() / 1000.0, curve.Samples.back() / 1000.0);
    d->SetRangeY(0.0, 1.5 * top);
    storeInitialView();
    d->EnableLine(true);
    d->ShowDiagram();
    ShowViewWindow(*DiagramSeries);
}

// Writes the stored experiments, so neither the selected row nor the rounding of the table cells
// affects the file. Cancelling the dialog writes nothing.
void TFormSeriesResults::SaveTable()
{
    if (m_result.Experiments.empty())
        return;
    const std::optional<QString> name = RunCsvSaveDialog(this, QStringLiteral("Серия опытов.csv"));
    if (!name)
        return;
    WriteTextFile(SeriesCsvText(m_result), *name);
}
