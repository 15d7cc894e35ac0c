// The modal plot window: one plot with the measuring cross-hair and a coordinate readout, four
// steppers at the corners of the net for the axis ranges, return to the initial ranges, and
// export to a bitmap file or the clipboard. The caller loads the plot before ShowModal.
#pragma once

#include "UpDown.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>

class QAction;
class QLabel;
class QMenuBar;
class QScrollArea;
class QToolBar;
class QToolButton;
class TDiagram;
struct TShiftState;

// The readout's number: v rounded once, from its exact value, to at most 5 significant digits
// and at most `decimals` decimals, then written with exactly `decimals` decimals and the
// locale's separator. From 6 integer digits on, the exponent form "d.dddde+XX" is used.
QString ReadoutNumber(double v, int decimals);

class TDiagramIncrease : public QDialog
{
    Q_OBJECT

public:
    // Size of the window when it is not maximized, centred on the screen.
    static constexpr int DesignWidth = 812;
    static constexpr int DesignHeight = 591;

    explicit TDiagramIncrease(QWidget *parent = nullptr);
    ~TDiagramIncrease() override;

    // Shows the window modally; returns when the student closes it.
    int ShowModal();

    // True until the first showing has laid out the plot and the steppers.
    bool FirstShow = true;
    // The ranges "Исходные пределы" returns to; written by the caller before ShowModal.
    double InitialXmin = -1.0;
    double InitialXmax = 100.0;
    double InitialYmin = -1.0;
    double InitialYmax = 1.0;

    QMenuBar *MainMenu1 = nullptr;
    QAction *MenuClose = nullptr;
    QAction *MenuMeasure = nullptr;
    QAction *MenuLimit = nullptr;
    QAction *MenuRetLim = nullptr;
    QAction *MenuFit = nullptr;
    QAction *MenuBmp = nullptr;
    QAction *MenuCopy = nullptr;

    QToolBar *ToolBar1 = nullptr;
    QToolButton *SpeedButtonMeasure = nullptr;
    QToolButton *SpeedButtonLimit = nullptr;
    QToolButton *SpeedButtonRetLim = nullptr;
    QToolButton *SpeedButtonFit = nullptr;
    QToolButton *SpeedButton1 = nullptr; // no series drawn while a stepper is held
    QToolButton *SpeedButtonBmp = nullptr;
    QToolButton *SpeedButtonCopy = nullptr;
    QToolButton *SpeedButtonClose = nullptr;
    QLabel *Panel2 = nullptr; // coordinate readout
    QLabel *Panel3 = nullptr; // the series' values at the pointer's horizontal position

    QScrollArea *ScrollBox1 = nullptr;
    TDiagram *Diagram1 = nullptr;
    TUpDown *UpDown1 = nullptr; // Ymax
    TUpDown *UpDown2 = nullptr; // Ymin
    TUpDown *UpDown3 = nullptr; // Xmin
    TUpDown *UpDown4 = nullptr; // Xmax

    // Every showing: maximized; the first also lays out the plot once the window has its
    // maximized size.
    void FormShow();
    // The first-show layout: the plot fills the scroll box less the room of the steppers, which
    // are placed at the net's corners.
    void LayoutFirstShow();
    // Cuts the series list after the base series and releases the cut series.
    void FormDestroy();

    void SpeedButtonMeasureClick();
    void SpeedButtonLimitClick();
    void SpeedButtonRetLimClick();
    // Both ranges fitted to the series ("Вписать").
    void SpeedButtonFitClick();
    void SpeedButtonBmpClick();
    void SpeedButtonCopyClick();
    void SpeedButtonCloseClick();
    void UpDown1Click(TUDBtnType button);
    void UpDown2Click(TUDBtnType button);
    void UpDown3Click(TUDBtnType button);
    void UpDown4Click(TUDBtnType button);
    void UpDown1MouseDown();
    void UpDown1MouseUp();
    void Diagram1MouseMove(TDiagram *sender, TShiftState shift, int X, int Y);

    bool InsideReadoutArea(int X, int Y) const;
    void ShowPosition(int X, int Y);
    // The value of every shown series at the value of column X, in the order of the list;
    // empty outside the readout area.
    QString SeriesValuesText(int X, int Y);
    // Both readout fields emptied and the feeler removed: the pointer left, or the window is
    // shown again.
    void ClearReadout();

    // The plot fills the scroll box less the room of the steppers, which sit at the net's
    // corners; painted once at the new size. Run at the first showing and again after every
    // resize of the window has settled.
    void LayoutPlot();

    // Shown beside the bench and the other windows instead of modally: at its design size the
    // first time, then as the student left it; raised and activated when shown already.
    void ShowIndependent();
    // Whether the window is shown, or was last shown, that way.
    bool IsIndependent() const { return m_independent; }
    // The bench changed after the run the plot shows: "— устарело" in the caption and the
    // readout greyed, until the plot is loaded again.
    void SetStale(bool stale);
    bool IsStale() const { return m_stale; }
    // The caption without the mark of a stale plot.
    QString Caption() const { return m_stale ? m_freshCaption : windowTitle(); }
    // "Обновить" (F5) of an independent window loads the plot again from the bench; shown in
    // its "Файл" menu while the window is independent and a refresh is set.
    void SetRefresh(std::function<void()> refresh);
    void MenuRefreshClick();
    QAction *MenuRefresh = nullptr;

signals:
    // The first-show layout is done.
    void FirstShowLaidOut();
    // The plot was laid out again for a new window size.
    void PlotLaidOut();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createMenu();
    void createToolBar();
    void createScrollBox();
    // Shortcuts of the commands, named in the tool tips; the mnemonics of the menus; the
    // design size of the normal state.
    void createKeyboard();
    void applyDiagramSettings();

    QWidget *m_scrollContent = nullptr;
    // The layout waits for the window manager's maximized size; the timer is the fallback
    // when no resize comes.
    bool m_layoutPending = false;
    QSize m_sizeAtShow;
    QTimer m_layoutFallback;

    // Following the window's size: a resize restarts the timer; its end lays the plot out.
    void createFollowing();
    void followResize(QObject *watched, QEvent *event);
    void createIndependentCommands();
    void prepareModal();
    void showRefreshItem();
    QAction *m_refreshSeparator = nullptr;
    QTimer m_resizeSettled;
    QSize m_laidOutFor;
    bool m_independent = false;
    bool m_shownIndependent = false; // at least once: the geometry is the student's since
    bool m_stale = false;
    QString m_freshCaption;
    std::function<void()> m_refresh;
};
