/*
 * Runs the bench and keeps what belongs to its state: the reading texts, the record of the last
 * run, and the setup compared for unsaved changes. The instruments supply gain, level, window and
 * decimals at each use; a run feeds them to the bench, formats both readings and announces them by
 * signals. A change of the bench empties the texts, and the reformatting calls take an empty text
 * to mean stale. With a content function set, unsaved changes are found by comparing its value
 * with the copy taken at the last save mark.
 */
#include "BenchController.h"

#include "Random31.h"
#include "Reading.h"
#include "SetupRun.h"

TBenchController::TBenchController(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("BenchController"));
}

void TBenchController::SetInstruments(const TBenchInstruments *instruments)
{
    // Not owned, so it must outlive its use here; nullptr brings the default values back.
    m_instruments = instruments;
}

double TBenchController::Gain() const
{
    return m_instruments ? m_instruments->Gain() : 1.0;
}

double TBenchController::Level() const
{
    return m_instruments ? m_instruments->Level() : 0.0;
}

double TBenchController::Interval() const
{
    return m_instruments ? m_instruments->Interval() : 0.1;
}

int TBenchController::RmsDecimals() const
{
    return m_instruments ? m_instruments->RmsDecimals() : 2;
}

int TBenchController::IpvDecimals() const
{
    return m_instruments ? m_instruments->IpvDecimals() : 2;
}

std::optional<std::uint32_t> TBenchController::Seed() const
{
    return m_instruments ? m_instruments->Seed() : std::nullopt;
}

QString TBenchController::formattedRms() const
{
    return QString::fromStdString(FormatReading(RmsDecimals(), m_bench.RmsValue));
}

QString TBenchController::formattedIpv() const
{
    return QString::fromStdString(FormatReading(IpvDecimals(), m_bench.PdfAtLevel));
}

void TBenchController::RunBench()
{
    emit runStarting();
    // The destructor sends runEnded on every way out, so listeners get it even when a computation
    // below throws.
    struct TRunEnd
    {
        TBenchController *Controller;
        ~TRunEnd() { emit Controller->runEnded(); }
    } end {this};
    const std::optional<std::uint32_t> seed = Seed();
    SeedRandom31ForRun(seed);
    // Both are read after seeding and before the realization is computed; later, the count would
    // include this run's own draws.
    const std::uint64_t startSeed = Random31Seed();
    const std::uint64_t drawsBefore = Random31DrawsSinceSeed();
    m_bench.ComputeRealization(Gain());
    m_rmsText = formattedRms();
    m_bench.EstimateAtLevel(Level(), Interval());
    m_ipvText = formattedIpv();
    m_stale = false;
    m_unsaved = true;
    // Replaced after both computations, so a run that throws in them leaves the previous record
    // and its number in place.
    m_lastRun = TRunRecord {m_lastRun.Number + 1, seed, startSeed, drawsBefore, m_bench.RmsValue,
                            m_bench.PdfAtLevel};
    emit readingsChanged();
    emit runCompleted();
}

void TBenchController::MarkResultsStale()
{
    m_stale = true;
    m_unsaved = true;
    m_rmsText.clear();
    m_ipvText.clear();
    emit resultsStale();
}

void TBenchController::RenewIpvReading()
{
    m_bench.EstimateAtLevel(Level(), Interval());
    m_ipvText = formattedIpv();
    emit readingsChanged();
}

void TBenchController::ReformatRmsReading()
{
    if (m_rmsText.isEmpty())
        return;
    m_rmsText = formattedRms();
    emit readingsChanged();
}

void TBenchController::ReformatIpvReading()
{
    if (m_ipvText.isEmpty())
        return;
    m_ipvText = formattedIpv();
    emit readingsChanged();
}

void TBenchController::SetSetupPath(const QString &path)
{
    m_setupPath = path;
    emit setupChanged();
}

void TBenchController::SetSetupTexts(const std::string &title, const std::string &task)
{
    m_setupTitle = title;
    m_setupTask = task;
    emit setupChanged();
}

bool TBenchController::HasUnsavedChanges() const
{
    if (!m_content)
        return m_unsaved;
    TSetup now = m_content();
    // Stale readings are no readings to lose: what the file holds of its run stays true.
    if (!now.Results)
        now.Results = m_savedContent.Results;
    return now != m_savedContent;
}

void TBenchController::SetSetupContent(std::function<TSetup()> content)
{
    // MarkSetupSaved calls the new function at once, so it must already be able to answer.
    m_content = std::move(content);
    MarkSetupSaved();
}

void TBenchController::MarkSetupSaved()
{
    m_unsaved = false;
    if (m_content)
        m_savedContent = m_content();
}

void TBenchController::SetLeaveGuard(std::function<bool()> guard)
{
    m_leaveGuard = std::move(guard);
}

bool TBenchController::ConfirmLeave()
{
    if (!HasUnsavedChanges() || !m_leaveGuard)
        return true;
    return m_leaveGuard();
}

// The first match wins. The pointer leads into m_spreads and is good until SetSeriesSpreads
// replaces them.
const TSeriesSpread *TBenchController::SeriesSpreadNow() const
{
    for (const TSeriesSpread &spread : m_spreads)
        if (spread.Matches(m_bench.Generators, Gain(), Level(), Interval(), m_bench.ValidLength()))
            return &spread;
    return nullptr;
}
