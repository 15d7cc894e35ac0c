// The results window of a series of experiments: per sample count the number of runs, the mean,
// standard deviation and standard error of the СКО and ИПВ readings; the histograms of the
// readings and the standard deviation × √N in the plot window, and the table saved as CSV;
// beside the means, the theory's expected readings and the bias in standard errors.
#pragma once

#include "BmpFile.h"
#include "DialogSupport.h"
#include "Series.h"
#include "SeriesPlans.h"
#include "SeriesTheory.h"

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;
class TDiagramIncrease;

// The CSV save dialog ("CSV (*.csv)", default suffix "csv", asking before it replaces a file);
// tests answer it through the hook (the picture saving's hook type).
std::optional<QString> RunCsvSaveDialog(QWidget *owner, const QString &initialName);
TSaveDialogHook SetCsvSaveDialogHook(TSaveDialogHook hook);

// Writes the text through the program's one writer (WriteWholeFile): whole or not at all, and
// on failure one message naming the file and false.
bool WriteTextFile(const std::string &text, const QString &name);

// A table number: six significant digits with a decimal comma.
QString SeriesCellText(double value);
// A bias in standard errors: two decimals with a comma; "—" when it is not finite.
QString SeriesBiasText(double bias);

class TFormSeriesResults : public TBenchDialog
{
    Q_OBJECT

public:
    explicit TFormSeriesResults(QWidget *parent = nullptr);

    QLabel *Label1;
    QTableWidget *TableSummary;
    QPushButton *ButtonRmsHistogram;
    QPushButton *ButtonPdfHistogram;
    QPushButton *ButtonRmsScatter;
    QPushButton *ButtonPdfScatter;
    QPushButton *ButtonSave;
    QPushButton *ButtonClose;
    TDiagramIncrease *DiagramSeries;

    // The table of result with the theory of its rows (none: the theory columns stay empty).
    void SetResult(const TSeriesResult &result, const TSeriesRequest &request,
                   const std::vector<TSeriesExpectation> &expectations = {});
    const TSeriesResult &Result() const { return m_result; }
    const TSeriesRequest &Request() const { return m_request; }
    const std::vector<TSeriesExpectation> &Expectations() const { return m_expectations; }
    // The sample count of the selected row of the table (the first row when none is).
    int SelectedSamples() const;

    void ShowHistogram(SERIES_READING reading);
    void ShowScatter(SERIES_READING reading);
    // Asks for a file name (initially "Серия опытов.csv") and writes every experiment.
    void SaveTable();

private:
    void loadBars(SERIES_READING reading, int samples);
    void storeInitialView();

    TSeriesResult m_result;
    TSeriesRequest m_request;
    std::vector<TSeriesExpectation> m_expectations;
    // The plot's series refer to these; they live until the next plot is loaded.
    TReadingHistogram m_histogram;
    std::vector<double> m_mark;
};
