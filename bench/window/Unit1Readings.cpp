// The main window as a client of the bench controller: the run asked for from the window, and
// status panel 1, the two readings and the indicators' hints following what the controller
// signals (the hour-glass for the whole of any run, whoever asked for it).
#include "Unit1.h"

#include <QLabel>

namespace {

const QString StateReady = QStringLiteral("Готово");
const QString StateChanged = QStringLiteral("Изменено");
const QString StateRunning = QStringLiteral("Выполняется");
const QString IpvIndicatorHint = QStringLiteral("Индикатор ИПВ");
const QString RmsIndicatorHint = QStringLiteral("Индикатор СКО");

} // namespace

void TForm1::RunBench()
{
    m_controller->RunBench();
}

void TForm1::MarkResultsStale()
{
    m_controller->MarkResultsStale();
}

bool TForm1::IsStale() const
{
    return m_controller->IsStale();
}

// Status panel 1, the two readings and the indicators' hints follow the controller.
void TForm1::connectController()
{
    connect(m_controller, &TBenchController::runStarting, this, [this] {
        m_runCursor.emplace();
        setStatusText(1, StateRunning);
        StatusPanel(1)->repaint();
    });
    connect(m_controller, &TBenchController::runCompleted, this,
            [this] { setStatusText(1, StateReady); });
    connect(m_controller, &TBenchController::runEnded, this, [this] { m_runCursor.reset(); });
    connect(m_controller, &TBenchController::readingsChanged, this, &TForm1::showReadings);
    connect(m_controller, &TBenchController::resultsStale, this, &TForm1::showStale);
    connect(m_controller, &TBenchController::dialogsApplied, this, &TForm1::refreshHints);
}

void TForm1::showReadings()
{
    setReading(Label1, m_controller->RmsReadingText());
    setReading(Label2, m_controller->IpvReadingText());
    SetHint(15, IpvIndicatorHint + QStringLiteral(": ") + Label2->toolTip());
    SetHint(16, RmsIndicatorHint + QStringLiteral(": ") + Label1->toolTip());
}

void TForm1::showStale()
{
    setStatusText(1, StateChanged);
    setReading(Label1, QString());
    setReading(Label2, QString());
    SetHint(15, IpvIndicatorHint + QStringLiteral(": ") + Label2->toolTip());
    SetHint(16, RmsIndicatorHint + QStringLiteral(": ") + Label1->toolTip());
}
