// The correlation function and spectral density views: their dialogs, their plot windows
// (created on first use, kept while the main window lives), the theory item of each window,
// the plans loaded into the plots, and the menu items and tool buttons of the main window.
#pragma once

#include "SecondOrderPlans.h"

#include <QObject>
#include <QString>

class QAction;
class QToolButton;
class QWidget;
class TBenchController;
class TCommandRegistry;
class TDiagramIncrease;
class TFormCorrelation;
class TFormSpectrum;

class TSecondOrderViews : public QObject
{
    Q_OBJECT

public:
    explicit TSecondOrderViews(TCommandRegistry &commands);

    TBenchController &Controller() const { return m_bench; }

    TFormCorrelation *FormCorrelation();
    TFormSpectrum *FormSpectrum();
    TDiagramIncrease *DiagramCorrelation();
    TDiagramIncrease *DiagramSpectrum();

    QAction *MenuCorrelation = nullptr; // "Корреляционная функция..."
    QAction *MenuSpectrum = nullptr; // "Спектральная плотность..."
    QToolButton *SpeedButtonCorrelation = nullptr;
    QToolButton *SpeedButtonSpectrum = nullptr;

private:
    TBenchController &m_bench;
    QWidget *m_owner;
    TFormCorrelation *m_formCorrelation = nullptr;
    TFormSpectrum *m_formSpectrum = nullptr;
    TDiagramIncrease *m_diagramCorrelation = nullptr;
    TDiagramIncrease *m_diagramSpectrum = nullptr;
};

// Adds the two menu items after "Осциллограф...", the two tool buttons after "Построить
// гистограмму", and binds them to the commands below.
TSecondOrderViews *RegisterSecondOrderViews(TCommandRegistry &commands);
// The views of the main window; nullptr before RegisterSecondOrderViews.
TSecondOrderViews *SecondOrderViews(const QWidget &window);

// The check item "Теоретическая кривая" of a plot window's "Диаграмма" menu, added on first
// use and off at first: it shows or hides series 1, the theory.
QAction *TheoryItem(TDiagramIncrease &window);
// The text the plot's caption shows as its tool tip, empty while none is set.
QString CaptionTip(TDiagramIncrease &window);
// The plan series 0 and 1 of the window refer to, nullptr before the first load.
const TSecondOrderPlan *LoadedPlan(const TDiagramIncrease &window);

// The dialog, then, after "Готово", the view with its settings.
void ShowCorrelation(TBenchController &bench, TFormCorrelation &dialog, TDiagramIncrease &window);
void ShowSpectrum(TBenchController &bench, TFormSpectrum &dialog, TDiagramIncrease &window);
// The view of accepted settings: a stale bench runs first, then the plan is loaded and the
// window shown.
void ShowCorrelation(TBenchController &bench, const TCorrelationSettings &settings,
                     TDiagramIncrease &window);
void ShowSpectrum(TBenchController &bench, const TSpectrumSettings &settings,
                  TDiagramIncrease &window);
