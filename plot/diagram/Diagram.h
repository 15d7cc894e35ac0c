// The plot component: a widget that owns its picture (a QImage the size of the control) and
// draws one or more data series in a framed net with grid, tick labels, names and corner
// pictures; ranges, limits and steppers; a cross-hair feeler; export to a file or clipboard.
#pragma once

#include "Canvas.h"
#include "DiagramLayout.h"
#include "Keeper.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>

class QPainter;

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The keys and mouse buttons held during a mouse event.
struct TShiftState
{
    Qt::KeyboardModifiers keys;
    Qt::MouseButtons buttons;
};

class TBarSides;
struct TColumnGrid;
struct TPlotPoint;

// How the print of an export or of the report looks: its fonts' size in points (0: the plot's
// own fonts), the series in their screen colours or in black and grey told apart by dash and
// weight, and a picture with or without its white background.
struct TPrintStyle
{
    double FontPoints = 0.0;
    bool Colour = false;
    bool Transparent = false;
    bool operator==(const TPrintStyle &other) const = default;
};

// Where the numbers of a plot come from, set by whoever loads them: the run of the bench that
// made them (0: none), the line a data file of them starts with, and the caption of the plot
// as a figure of the report.
struct TPlotSource
{
    int Run = 0;
    std::string DataComment;
    QString Figure;
    bool operator==(const TPlotSource &other) const = default;
};

class TDiagram : public QWidget
{
    Q_OBJECT

public:
    static constexpr double LimitBound = 100000.0;
    static constexpr double MinSpan = 0.000001;
    // Series numbers are 8-bit and so is the list length: 255 series at most.
    static constexpr int MaxKeepers = 255;

    explicit TDiagram(QWidget *parent = nullptr);
    ~TDiagram() override;

    // Value <-> pixel of the picture, after the last redraw (truncation toward zero).
    int MathToPhisX(double x) const;
    int MathToPhisY(double y) const;
    double PhisToMathX(int px) const;
    double PhisToMathY(int py) const;
    // The same mappings without rounding, for the vector path: a picture coordinate between
    // the pixels (pixel c covers c … c + 1).
    double MathToPhisXF(double x) const;
    double MathToPhisYF(double y) const;
    double PhisToMathXF(double px) const;

    // Visible ranges: ordered, at least MinSpan wide, kept inside the limits; redraw.
    void SetRangeX(double a, double b);
    void SetRangeY(double a, double b);
    void SetXmin(double x) { SetRangeX(x, Xmax); }
    void SetXmax(double x) { SetRangeX(Xmin, x); }
    void SetYmin(double y) { SetRangeY(y, Ymax); }
    void SetYmax(double y) { SetRangeY(Ymin, y); }
    double GetXmin() const { return Xmin; }
    double GetXmax() const { return Xmax; }
    double GetYmin() const { return Ymin; }
    double GetYmax() const { return Ymax; }
    void SetPrecisionX(int p);
    void SetPrecisionY(int p);
    int GetPrecisionX() const { return PrecisionX; }
    int GetPrecisionY() const { return PrecisionY; }

    // Hard limits within +-LimitBound; the visible range is pulled inside them.
    void SetLimitX(double a, double b);
    void SetLimitY(double a, double b);
    void SetLimitXmin(double x) { SetLimitX(x, LimitXmax); }
    void SetLimitXmax(double x) { SetLimitX(LimitXmin, x); }
    void SetLimitYmin(double y) { SetLimitY(y, LimitYmax); }
    void SetLimitYmax(double y) { SetLimitY(LimitYmin, y); }
    double GetLimitXmin() const { return LimitXmin; }
    double GetLimitXmax() const { return LimitXmax; }
    double GetLimitYmin() const { return LimitYmin; }
    double GetLimitYmax() const { return LimitYmax; }

    // One bound moved by d, or by the automatic step of its axis (the plot window's steppers).
    void IncrementXmin(double d) { SetRangeX(Xmin + d, Xmax); }
    void IncrementXmax(double d) { SetRangeX(Xmin, Xmax + d); }
    void IncrementYmin(double d) { SetRangeY(Ymin + d, Ymax); }
    void IncrementYmax(double d) { SetRangeY(Ymin, Ymax + d); }
    void IncreaseXmin() { IncrementXmin(stepX()); }
    void ReduceXmin() { IncrementXmin(-stepX()); }
    void IncreaseXmax() { IncrementXmax(stepX()); }
    void ReduceXmax() { IncrementXmax(-stepX()); }
    void IncreaseYmin() { IncrementYmin(stepY()); }
    void ReduceYmin() { IncrementYmin(-stepY()); }
    void IncreaseYmax() { IncrementYmax(stepY()); }
    void ReduceYmax() { IncrementYmax(-stepY()); }

    // Fit to the series, leaving out the last series of a list of two or more.
    void AutoRangeX();
    void AutoRangeY();
    // Both fits, drawn once.
    void FitToSeries();

    // Moving with the mouse, through the range setters: the wheel zooms the horizontal range
    // around the value under the pointer, with Ctrl the vertical one, with Shift it scrolls;
    // the right button drags both ranges. What comes in before the next redraw is drawn once.
    void WheelAt(int X, int Y, double angle, Qt::KeyboardModifiers keys);
    void BeginDrag(int X, int Y);
    void DragTo(int X, int Y);
    void EndDrag();
    bool Dragging() const { return m_dragging; }
    // Applies what the mouse asked for since the last redraw; posted after the first request.
    void FlushNavigation();

    // Layout of the last redraw.
    int Get_xb_net() const { return xb_net; }
    int Get_xe_net() const { return xb_net + w_net; }
    int Get_yb_net() const { return yb_net; }
    int Get_ye_net() const { return yb_net + h_net; }
    int Get_x0_out() const { return x0_out; }
    int Get_y0_out() const { return y0_out; }
    int Get_w_out() const { return w_out; }
    int Get_h_out() const { return h_out; }
    int GetWidth() const { return width(); }
    int GetHeight() const { return height(); }
    const TFont &GetFont() const
    {
        const_cast<TDiagram *>(this)->flushPicture();
        return m_canvas.Font();
    }
    // Everything the last redraw computed: layout, grid values and label texts.
    const TDiagramPlan &GetLastPlan() const { return m_plan; }
    // Number of full redraws since construction, and how many of them were painted.
    long long GetRedrawCount() const { return m_redrawCount; }
    long long GetPaintCount() const { return m_paintCount; }

    // The list of series, headed by the base series 0 that always exists.
    TKeeper *PNewKeeper();
    unsigned char NewKeeper();
    void NewKeeperList(unsigned char n);
    void DeleteKeeperList();
    void DeleteKeeper(unsigned char number);
    void PDeleteKeeper(TKeeper *keeper);
    TKeeper *GetKeeper(unsigned char number);
    unsigned char GetKeeperListLength() const;
    // Detaches every series after the base and hands them over (the base gets no successor).
    std::vector<std::unique_ptr<TKeeper>> CutKeeperList();

    void EnableLine(bool on) { LineEnabled = on; }
    bool GetLineEnabled() const { return LineEnabled; }

    // Drawing. A redraw computes the layout, the grid and the label precisions at once; while
    // painting is deferred it paints nothing, and the picture of the last redraw is painted
    // when it is next shown, read or drawn on.
    void ShowDiagram();
    void DeferPainting(bool on);
    // Defers painting while the plot is not visible, as in a window not shown yet.
    void SetDeferHiddenPainting(bool on);
    void FullSize();
    void ShowBitmap();
    // printf's "%.<p>f" (p in 0..7) or "%e" with a decimal point; characters written.
    static int num2char(char *buffer, std::size_t size, double v, int precision);
    void ShowPoint(double x, double y, TColor c);
    void SetPrintMode();
    void ResetPrintMode();
    bool GetPrintMode() const { return PrintMode; }
    void ShowAnalog(TKeeper *keeper);
    void ShowDiscret(TKeeper *keeper);
    void ShowRadio(TKeeper *keeper);
    void ShowHistogram(TKeeper *keeper);
    const QImage &GetPicture() const
    {
        // The picture is a cache of the last redraw's plan: painting it changes nothing else.
        const_cast<TDiagram *>(this)->flushPicture();
        return m_picture;
    }
    TCanvas &Canvas()
    {
        flushPicture();
        return m_canvas;
    }
    // Draws the plot in print mode as a picture of the given size in the painter's current
    // coordinates (vectors on an SVG or PDF device, any resolution on an image): the layout,
    // grid and labels of the print-mode picture of a control of that size, every coordinate
    // unrounded, every sampled curve as the envelope of its samples over the device's columns,
    // the series in their looks with a legend, in the style given. The plot on the screen,
    // its layout, precisions and fonts are left as they were.
    void RenderPrint(QPainter &painter, QSize size, const TPrintStyle &style = {});

    // On the screen (and in the bitmap exports) a sampled curve shows one value per pixel
    // column; with the envelope on, the lowest and highest sample of every column. Redraws.
    void SetEnvelope(bool on);
    bool GetEnvelope() const { return m_envelope; }

    // Where the plot's numbers come from; kept until the next load sets it again.
    void SetSource(const TPlotSource &source) { m_source = source; }
    const TPlotSource &GetSource() const { return m_source; }

    // Appearance; every setter redraws.
    TColor GetColorBackDiagram() const { return ColorBackDiagram; }
    TColor GetColorBackNet() const { return ColorBackNet; }
    TColor GetColorNetLine() const { return ColorNetLine; }
    TPenStyle GetPenStyleNetLine() const { return PenStyleNetLine; }
    void SetColorBackDiagram(TColor c);
    void SetColorBackNet(TColor c);
    void SetColorNetLine(TColor c);
    void SetPenStyleNetLine(TPenStyle s);
    const QString &GetNameY() const { return NameY; }
    const QString &GetNameX() const { return NameX; }
    const QString &GetNameDiagram() const { return NameDiagram; }
    void SetNameY(const QString &name);
    void SetNameX(const QString &name);
    void SetNameDiagram(const QString &name);
    const TFont &GetFontNameX() const { return FontNameX; }
    const TFont &GetFontNameY() const { return FontNameY; }
    const TFont &GetFontName() const { return FontName; }
    const TFont &GetFontNet() const { return FontNet; }
    void SetFontNameX(const TFont &font);
    void SetFontNameY(const TFont &font);
    void SetFontName(const TFont &font);
    void SetFontNet(const TFont &font);
    const QImage &GetBitmapX() const { return BitmapX; }
    const QImage &GetBitmapY() const { return BitmapY; }
    // A null argument empties the picture.
    void SetBitmapX(const QImage *bitmap);
    void SetBitmapY(const QImage *bitmap);

    // Measurement: the feeler follows the mouse inside the net while ShowFeeler is on.
    bool GetShowFeeler() const { return ShowFeeler; }
    void SetShowFeeler(bool on);
    bool GetFeelerDrawn() const { return FeelerDrawn; }
    TPenStyle GetPenStyleFeeler() const { return PenStyleFeeler; }
    int GetPenWidthFeeler() const { return PenWidthFeeler; }
    TColor GetColorFeeler() const { return ColorFeeler; }
    void SetPenStyleFeeler(TPenStyle s) { PenStyleFeeler = s; }
    void SetPenWidthFeeler(int w) { PenWidthFeeler = w; }
    void SetColorFeeler(TColor c) { ColorFeeler = c; }
    // The cursor inside the net while measurement is off.
    Qt::CursorShape NetCursor = Qt::CrossCursor;

    // The plot's mouse handling, also called by the widget's own mouse events.
    void MouseMove(TShiftState shift, int X, int Y);
    // Raised on every mouse move over the plot, measuring or not, inside the net or not.
    std::function<void(TDiagram *sender, TShiftState shift, int X, int Y)> OnMouseMove;
    // Raised by a click of the left button on the plot.
    std::function<void(TDiagram *sender)> OnClick;
    // Raised by a double click of the left button inside the net.
    std::function<void(TDiagram *sender)> OnDoubleClick;
    // Raised when the pointer leaves the plot; the feeler is gone by then.
    std::function<void(TDiagram *sender)> OnMouseLeave;
    // Removes the feeler from the picture, if it is there.
    void HideFeeler();

    // Exports in print mode; the plot is back in its screen colours afterwards, whatever
    // happened. Both return whether the picture left the program.
    bool CopyToClipboard();
    bool SaveBmpFile();
    bool SaveBmpFile(const QString &fileName);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    double stepX() const { return AutoStep(Xmax - Xmin, PrecisionX); }
    double stepY() const { return AutoStep(Ymax - Ymin, PrecisionY); }
    static bool acceptRange(double &lo, double &hi, double a, double b, double limitLo,
                            double limitHi);
    static bool pullInside(double &lo, double &hi, double limitLo, double limitHi);
    TKeeper *appendKeeper();
    void seriesPen(const TKeeper *keeper);
    void drawStem(TKeeper *keeper, int n, double x, int z);
    void drawBar(TKeeper *keeper, int n, double x, double h, int z, TBarSides &sides,
                 QPoint &penAt);
    void drawFeeler(int x, int y);
    bool paintingDeferred() const;
    void flushPicture();
    void planDiagram(QSize size);
    void paintPicture();
    // The plan and the painting of a picture of the given size on the canvas, whatever it
    // draws on: the control's own picture, or a painter in print mode.
    void paintPicture(int pictureWidth, int pictureHeight);
    void paintPlanned(int pictureWidth, int pictureHeight);
    void paintGrid();
    void paintNames();
    // The vector path of a redraw: unrounded grid, series in their looks, legend.
    void paintVector(int pictureWidth, int pictureHeight);
    void vectorGrid();
    void vectorAnalog(TKeeper *keeper, double columnsPerPixel);
    void vectorRadio(TKeeper *keeper, double columnsPerPixel);
    void vectorDiscret(TKeeper *keeper);
    void vectorHistogram(TKeeper *keeper);
    void vectorLegend();
    // How much of a legend box at (left, top) the shown series would cover, by probes.
    int legendCover(double left, double top, double width, double height);
    void vectorCurve(const std::vector<TPlotPoint> &points, const TVectorPen &pen);
    TVectorPen lookPen(const TKeeper *keeper) const;
    // The points (argument, value) of an analog series across the columns: the envelope of a
    // sampled series, one value per column of any other; beside the series' own range the
    // zero row, unless it is drawn over its data only.
    std::vector<TPlotPoint> analogPoints(TKeeper *keeper, const TColumnGrid &columns);
    // The screen's envelope of a sampled curve; the screen's curve of a series drawn over its
    // data only.
    void showEnvelope(TKeeper *keeper);
    void showAnalogDataOnly(TKeeper *keeper);

    int xb_net = 0, yb_net = 0;
    int w_net = 0, h_net = 0;
    int x0_out = 0, y0_out = 0;
    int w_out = 0, h_out = 0;
    TColor ColorBackDiagram = clBtnFace;
    TColor ColorBackNet = clWhite;
    TColor ColorNetLine = clBlack;
    TPenStyle PenStyleNetLine = psDot;
    QString NameY = QStringLiteral("y");
    QString NameX = QStringLiteral("x");
    QString NameDiagram = QStringLiteral("График");
    TFont FontNameX, FontNameY, FontName, FontNet;
    bool PrintMode = false;
    QImage BitmapX, BitmapY;
    bool LineEnabled = true;
    bool ShowFeeler = true;
    bool FeelerDrawn = false;
    bool CursorSaved = false;
    int FeelerX = 0, FeelerY = 0;
    Qt::CursorShape SavedCursor = Qt::ArrowCursor;
    TPenStyle PenStyleFeeler = psSolid;
    int PenWidthFeeler = 1;
    TColor ColorFeeler = clBlack;
    double LimitXmin = -LimitBound, LimitXmax = LimitBound;
    double LimitYmin = -LimitBound, LimitYmax = LimitBound;
    double Xmin = -1.0, Xmax = 1.0;
    int PrecisionX = 1;
    double Ymin = -1.0, Ymax = 1.0;
    int PrecisionY = 1;
    TKeeper m_base;
    bool m_envelope = false;
    TPlotSource m_source;
    // The style of the print being drawn (RenderPrint).
    TPrintStyle m_printStyle;

    QImage m_picture;
    TCanvas m_canvas;
    TDiagramPlan m_plan;
    long long m_redrawCount = 0;
    long long m_paintCount = 0;
    // The size the last redraw was planned for; its picture is painted at this size.
    QSize m_plannedSize;
    bool m_picturePending = false;
    bool m_paintingDeferred = false;
    bool m_deferWhileHidden = false;
    bool m_leftPressed = false;

    // Runs change with every redraw it asks for held back, then redraws once if it asked.
    void drawOnce(const std::function<void()> &change);
    int m_redrawHeld = 0;
    bool m_redrawWanted = false;
    // The ranges the mouse asked for, and the ranges they were computed from: a pending
    // request is dropped when something else moved the view meanwhile.
    struct TNavigationTarget
    {
        double xlo, xhi, ylo, yhi;
        bool operator==(const TNavigationTarget &) const = default;
    };
    TNavigationTarget currentView() const { return {Xmin, Xmax, Ymin, Ymax}; }
    void requestView(const TNavigationTarget &target);
    bool m_navigationPosted = false;
    TNavigationTarget m_navigationBase {};
    TNavigationTarget m_navigationTarget {};
    bool m_dragging = false;
    int m_dragX = 0, m_dragY = 0;
    TNavigationTarget m_dragStart {};
};
