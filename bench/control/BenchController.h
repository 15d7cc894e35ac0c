// The bench between the main window and the features: the model's bench state, its runs and the
// record of the last one, the staleness of the readings, and the setup open on the bench. The
// window and every feature are its clients; it knows none of them (QtCore only).
#pragma once

#include "Bench.h"
#include "Series.h"
#include "Setup.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// What the dialogs hold, read at the moment of use; the window provides it.
class TBenchInstruments
{
public:
    virtual ~TBenchInstruments() = default;
    virtual double Gain() const = 0;
    virtual double Level() const = 0;
    virtual double Interval() const = 0;
    virtual int RmsDecimals() const = 0;
    virtual int IpvDecimals() const = 0;
    // The repeatable seed every run restarts from; nothing: each run continues the source.
    virtual std::optional<std::uint32_t> Seed() const = 0;
};

// One run of the bench: its number since start (1 for the first), the seed it restarted
// from (nothing when it continued the source), the seed the source was last started from and
// the draws it had made since before this run (so the same run is made again by starting from
// StartSeed and skipping DrawsBefore draws), and the readings it gave.
struct TRunRecord
{
    int Number = 0;
    std::optional<std::uint32_t> Seed;
    std::uint64_t StartSeed = 0;
    std::uint64_t DrawsBefore = 0;
    double RmsValue = 0.0;
    double PdfAtLevel = 0.0;

    bool operator==(const TRunRecord &) const = default;
};

class TBenchController : public QObject
{
    Q_OBJECT

public:
    explicit TBenchController(QObject *parent = nullptr);

    TBench &Bench() { return m_bench; }
    const TBench &Bench() const { return m_bench; }

    // The dialogs' values; until instruments are set, the dialogs' initial values stand.
    void SetInstruments(const TBenchInstruments *instruments);
    double Gain() const;
    double Level() const;
    double Interval() const;
    int RmsDecimals() const;
    int IpvDecimals() const;
    std::optional<std::uint32_t> Seed() const;

    // A run: the seed in force restarts the source, then the realization and both readings.
    void RunBench();
    // A change of the bench: the readings are gone until the next run.
    void MarkResultsStale();
    bool IsStale() const { return m_stale; }
    // Runs since start, and the record of the last one (Number 0 before any).
    int RunCount() const { return m_lastRun.Number; }
    const TRunRecord &LastRun() const { return m_lastRun; }

    // The readings as the indicators show them: "0,0" before the first run, empty while stale.
    const QString &RmsReadingText() const { return m_rmsText; }
    const QString &IpvReadingText() const { return m_ipvText; }
    // A new ИПВ level or window: the estimate renewed on the realization in hand.
    void RenewIpvReading();
    // The reading written again with its indicator's decimals; nothing while it is stale.
    void ReformatRmsReading();
    void ReformatIpvReading();

    // The dialogs were set from outside (a setup applied through their controls): what their
    // closing shows (the schematic's hints) is renewed.
    void NotifyDialogsApplied() { emit dialogsApplied(); }

    // The spreads of the readings the last series found; the one of the bench as it stands
    // now (its generators, gain, ИПВ meter and N), or nullptr.
    void SetSeriesSpreads(std::vector<TSeriesSpread> spreads) { m_spreads = std::move(spreads); }
    const TSeriesSpread *SeriesSpreadNow() const;

    // The setup on the bench: the file opened or saved last (empty before), its title and task.
    const QString &SetupPath() const { return m_setupPath; }
    const std::string &SetupTitle() const { return m_setupTitle; }
    const std::string &SetupTask() const { return m_setupTask; }
    void SetSetupPath(const QString &path);
    void SetSetupTexts(const std::string &title, const std::string &task);
    // Whether a save would now write something else than what was last opened or saved (or
    // what the fresh start held): a dialog's value, the seed, the title or task, or the
    // readings of a new run (stale readings count as none). Without a content source, any run
    // or stale mark since counts.
    bool HasUnsavedChanges() const;
    // What a save writes now; its value at this call and at every MarkSetupSaved is the
    // state the bench is compared with.
    void SetSetupContent(std::function<TSetup()> content);
    // The bench now holds what the file holds (it was opened or saved), or the student let its
    // changes go.
    void MarkSetupSaved();

    // Asked before the bench's changes would be lost (quitting, another setup, the desktop's
    // log-out): true to go on (saved, or the changes let go), false to stay. The guard asks the
    // student; without changes, or without a guard, the answer is to go on.
    void SetLeaveGuard(std::function<bool()> guard);
    bool ConfirmLeave();

signals:
    // Around every run: runEnded follows runStarting also when the run throws; runCompleted
    // comes between them once the readings of a finished run are out.
    void runStarting();
    void runCompleted();
    void runEnded();
    // After a run, a renewed ИПВ reading or a reading written with new decimals.
    void readingsChanged();
    void resultsStale();
    // The setup's path, title or task.
    void setupChanged();
    void dialogsApplied();

private:
    QString formattedRms() const;
    QString formattedIpv() const;

    TBench m_bench;
    std::vector<TSeriesSpread> m_spreads;
    const TBenchInstruments *m_instruments = nullptr;
    TRunRecord m_lastRun;
    bool m_stale = false;
    bool m_unsaved = false;
    QString m_rmsText = QStringLiteral("0,0");
    QString m_ipvText = QStringLiteral("0,0");
    QString m_setupPath;
    std::string m_setupTitle;
    std::string m_setupTask;
    std::function<TSetup()> m_content;
    TSetup m_savedContent;
    std::function<bool()> m_leaveGuard;
};
