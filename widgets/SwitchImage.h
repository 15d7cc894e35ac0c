// TSwitchImage: a picture control that draws the schematic symbol of a changeover or on/off
// switch in one of four orientations and toggles it when clicked. Every drawing property
// redraws the whole symbol onto a fresh square bitmap.
#pragma once

#include "Color.h"

#include <QBrush>
#include <QImage>
#include <QPen>
#include <QWidget>

#include <functional>

class QMouseEvent;
class QPaintEvent;
class QPainter;

enum CLICK_SWITCH : quint8 { swEnable = 0, swDisable = 1 };
enum CHANELS : quint8 { swChanel0 = 0, swChanel1 = 1 };
enum SWITCH_TYPE : quint8 { swSwitch = 0, swSwitchOff = 1 };
enum ORIENTATION : quint8 { swLeft = 0, swRight = 1, swUP = 2, swDown = 3 };

class TSwitchImage : public QWidget
{
    Q_OBJECT

public:
    // Colours as 0x00BBGGRR values, the platform's own.
    using TColor = ::TColor;
    static constexpr TColor clBlack = ::clBlack;
    static constexpr TColor clWhite = ::clWhite;

    // Hatched brushes draw their lines only, the background shows through.
    enum TBrushStyle : quint8 {
        bsSolid,
        bsClear,
        bsHorizontal,
        bsVertical,
        bsFDiagonal,
        bsBDiagonal,
        bsCross,
        bsDiagCross
    };
    enum TPenStyle : quint8 {
        psSolid,
        psDash,
        psDot,
        psDashDot,
        psDashDotDot,
        psClear,
        psInsideFrame
    };

    using TNotifyEvent = std::function<void(QObject *sender)>;

    explicit TSwitchImage(QWidget *parent = nullptr);

    // Plain fields: assigning them redraws nothing.
    TNotifyEvent OnClick;
    CLICK_SWITCH ClickSwitch = swEnable;

    CHANELS GetChanel() const { return FChanel; }
    SWITCH_TYPE GetSwitchType() const { return FSwitchType; }
    ORIENTATION GetOrientation() const { return FOrientation; }
    TColor GetBrushColor() const { return FBrushColor; }
    TBrushStyle GetBrushStyle() const { return FBrushStyle; }
    TPenStyle GetPenStyle() const { return FPenStyle; }
    TColor GetPenColor() const { return FPenColor; }
    quint16 GetWidthLine() const { return FWidthLine; }

    void SetChanel(CHANELS value);
    void SetSwitchType(SWITCH_TYPE value);
    void SetOrientation(ORIENTATION value);
    void SetBrushColor(TColor value);
    void SetBrushStyle(TBrushStyle value);
    void SetPenStyle(TPenStyle value);
    void SetPenColor(TColor value);
    // A width of 0 is stored as 1.
    void SetWidthLine(quint16 value);

    // Toggles the channel and redraws.
    void ReSwitch();
    // The click: the OnClick handler (seeing the channel before the toggle), then the toggle
    // when ClickSwitch is swEnable, then the clicked signal.
    virtual void Click();

    void DrawSwitch();

    // The drawn symbol, of the control's size.
    const QImage &Picture() const { return m_picture; }

    static QColor ToQColor(TColor color);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // The fresh bitmap of each redraw; a null image means the memory was refused.
    virtual QImage NewBitmap(int width, int height) const;

private:
    struct TPoint
    {
        int x;
        int y;
    };
    // A line from one point towards another; like the platform's lines it leaves out the
    // last pixel, so the direction matters.
    struct TSegment
    {
        TPoint from;
        TPoint to;
    };
    // Where one orientation puts the parts of the symbol, in the control's pixels.
    struct TSymbolPlan
    {
        int radius;
        TPoint contacts[2]; // throw contacts of the changeover switch
        TPoint offContact; // the single contact of the on/off switch
        TPoint pivot;
        TPoint bladeEnd0; // channel 0
        TPoint bladeEnd1; // channel 1, changeover switch
        TPoint bladeEnd1Off; // channel 1, on/off switch
        TSegment leads[2]; // contact leads, changeover switch
        TSegment offLead; // contact lead, on/off switch
        TSegment pivotLead;
    };

    void CanvaSizeSwitch();
    void SwitchBrushIni();
    void SwitchPenIni();
    void CanvasClearSwitch();
    void DrawLeftSwitch();
    void DrawRightSwitch();
    void DrawUpSwitch();
    void DrawDownSwitch();

    void drawSymbol(const TSymbolPlan &plan);
    void drawCircle(QPainter &painter, TPoint centre, int radius) const;
    void drawSegment(QPainter &painter, TSegment segment) const;

    CHANELS FChanel = swChanel0;
    SWITCH_TYPE FSwitchType = swSwitch;
    ORIENTATION FOrientation = swLeft;
    TColor FBrushColor = clWhite;
    TBrushStyle FBrushStyle = bsSolid;
    TPenStyle FPenStyle = psSolid;
    TColor FPenColor = clBlack;
    quint16 FWidthLine = 1;

    QImage m_picture;
    // The canvas state: what the next drawing operation paints with.
    QPen m_pen;
    QBrush m_brush;
    bool m_pressed = false;
};
