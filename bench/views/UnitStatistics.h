// The statistics window: the realization of the last run beside the theory of the bench as
// configured, one row per quantity (measured, theory), with the fit of the last histogram that
// drew a law on this realization.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>

class QLabel;
class QTableWidget;
struct TTheoryReport;

class TFormStatistics : public QDialog
{
    Q_OBJECT

public:
    explicit TFormStatistics(QWidget *parent = nullptr);

    QTableWidget *Table = nullptr;
    QLabel *Note = nullptr;

    // Fills the table; rmsReading and pdfReading are what the run measured.
    void Load(const TTheoryReport &report, double rmsReading, double pdfReading);
    // Adds the run the readings come from: its number, the seed the random source was started
    // from and the draws it made before the run (so --seed and --skip make it again).
    void ShowRun(int number, std::uint64_t startSeed, std::uint64_t drawsBefore);

    // The text of one cell: six significant digits and a decimal comma.
    static QString NumberText(double value);
};
