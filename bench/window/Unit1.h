// The main window, the laboratory bench: the schematic with its hot spots and the two
// readings, the menus, tool bar and status bar, and the zoom of the schematic. It is one client
// of the bench controller it owns and gives the controller the values its dialogs hold; features
// add their commands through the command registry, never through the window.
#pragma once

#include "BenchController.h"
#include "ScreenCursor.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QToolBar;
class QToolButton;
class TCommandRegistry;
class TDiagramIncrease;
class TFormGenerator;
class TFormInd;
class THelloForm;
class TImage;

class TForm1 : public QMainWindow, public TBenchInstruments
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    TBenchController &Controller() { return *m_controller; }
    const TBenchController &Controller() const { return *m_controller; }
    TCommandRegistry &Commands() { return *m_commands; }

    TBench &Bench() { return m_controller->Bench(); }
    const TBench &Bench() const { return m_controller->Bench(); }

    // The values the dialogs hold, read at the moment of use.
    double Gain() const override;
    double Level() const override;
    double Interval() const override;
    int RmsDecimals() const override;
    int IpvDecimals() const override;
    std::optional<std::uint32_t> Seed() const override;

    // The run and the state of the results shown in status panel 1.
    void RunBench();
    void MarkResultsStale();
    bool IsStale() const;
    // Runs since the window was created.
    int RunCount() const { return m_controller->RunCount(); }

    // The zoom of the schematic panel: the ratio M/D in force.
    int ZoomM() const { return m_zoomM; }
    int ZoomD() const { return m_zoomD; }
    void FitSchematic();
    void CenterSchematic();

    // The items of both scale menus, in this order.
    enum TZoomItem { zmAuto, zm25, zm50, zm75, zm100, zm125, zm150, zm200, zm400 };
    static constexpr int ZoomItemCount = 9;

    // Image1 (the background picture) … Image16; nullptr outside 1 … 16.
    TImage *Image(int number) const;
    // The hint of a hot spot (its tool tip).
    QString Hint(int imageNumber) const;
    void SetHint(int imageNumber, const QString &hint);

    QLabel *StatusPanel(int index) const;
    QString StatusText(int index) const;

    // Description of generator index 0 … 9 (Г1 … Г10), shown when the pointer is over it.
    QString GeneratorDescription(int index) const;
    // True until the first paint has done its set-up.
    bool FirstPaintPending() const { return m_firstPaint; }
    // The splash while it is shown, otherwise nullptr.
    THelloForm *HelloForm() const;

    QToolBar *ToolBar1 = nullptr;
    QToolButton *SpeedButton1 = nullptr; // save the schematic
    QToolButton *SpeedButton2 = nullptr; // copy the schematic
    QToolButton *SpeedButton3 = nullptr; // run
    QToolButton *SpeedButton5 = nullptr; // histogram
    QToolButton *ToolButton4 = nullptr; // zoom, with PopupMenuScale on its arrow
    QToolButton *SpeedButton4 = nullptr; // exit
    QMenu *PopupMenuScale = nullptr;
    QScrollArea *ScrollBox1 = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *Label1 = nullptr; // СКО reading
    QLabel *Label2 = nullptr; // ИПВ reading

    // Menu items.
    QAction *MenuSave = nullptr;
    QAction *MenuCopy = nullptr;
    QAction *MenuRun = nullptr;
    QAction *MenuHistogram = nullptr;
    std::array<QAction *, 10> GeneratorItems {}; // N12, N21 … N101: "Г1..." … "Г10..."
    QAction *N9 = nullptr; // "Усилитель..."
    QAction *N10 = nullptr; // "ИПВ..."
    QAction *MenuOscilloscope = nullptr;
    QAction *N27 = nullptr; // "Индикатор ИПВ..."
    QAction *N28 = nullptr; // "Индикатор СКО..."
    QAction *N24 = nullptr; // "Настройки..."
    QAction *MenuExit = nullptr;
    std::array<QAction *, ZoomItemCount> ViewScaleItems {}; // "Вид" ▸ "Масштаб"
    std::array<QAction *, ZoomItemCount> PopupScaleItems {}; // PopupMenuScale

    // The dialogs created at the first paint: generators Г1 … Г10 and the two indicators.
    std::array<TFormGenerator *, 10> FormGenerators {};
    TFormInd *FormIndIPV = nullptr;
    TFormInd *FormIndRMS = nullptr;
    TDiagramIncrease *DiagramHistogram = nullptr;

public slots:
    void FormPaint();
    void FormResize();

    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();

    void ToolButton4Click();
    void N201Click();
    void N301Click();
    void N401Click();
    void N501Click();
    void N601Click();
    void N701Click();
    void N801Click();
    void N901Click();

    // Image2Click … Image11Click: the dialog of generator Г1 … Г10.
    void GeneratorImageClick(int imageNumber);
    void Image12Click();
    void Image13Click();
    void Image15Click();
    void Image16Click();
    void N24Click();
    void Image14Click();
    void SpeedButton5Click();

    void Image1MouseMove();
    // Image2MouseMove … Image16MouseMove.
    void HotSpotMouseMove(int imageNumber);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The close box and Alt+F4: as "Выход".
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void createMenus();
    void createToolBar();
    void createSchematic();
    void createStatusBar();
    void createFirstPaintWindows();
    void connectDialogCommands();
    void connectController();
    void showReadings();
    void showStale();
    void refreshHints();

    void setStatusText(int index, const QString &text);
    void setReading(QLabel *label, const QString &text);
    void scaleSchematic(int m, int d);
    void undoZoom();
    void setFixedZoom(TZoomItem item);
    void checkZoomItem(TZoomItem item);

    TBenchController *m_controller = nullptr;
    TCommandRegistry *m_commands = nullptr;
    int m_zoomM = 1;
    int m_zoomD = 1;
    bool m_firstPaint = true;
    bool m_generatorsCreated = false;
    std::array<TImage *, 16> m_images {};
    std::array<QLabel *, 3> m_statusPanels {};
    QWidget *m_scrollContent = nullptr;
    QPointer<THelloForm> m_helloForm;
    // The hour-glass of a run in progress, whoever asked for the run.
    std::optional<TCursorGuard> m_runCursor;
};
