// The redraw of TDiagram: fresh picture, layout and grid plan, backgrounds, frame, grid with
// ticks and labels, names, series and corner pictures; print mode and single points.
#include "Diagram.h"

#include "Trace.h"

#include <QImage>

#include <cstring>

namespace {

// Measures with the plot's own fonts on its canvas.
class TDiagramMeasure : public TTextMeasure
{
public:
    // Keeps only the pointer to the array, so the array must outlive this object. A font role is
    // used as the index, so the order of the array is part of the contract.
    TDiagramMeasure(TCanvas &canvas, const TFont *fonts[4])
        : m_canvas(canvas)
        , m_fonts(fonts)
    {
    }

    int TextWidth(TDiagramFontRole font, const std::string &text) const override
    {
        // Measuring leaves this font selected on the canvas, which is why the painting routines
        // select their own font before they write text.
        m_canvas.SetFont(*m_fonts[font]);
        return m_canvas.TextWidth(QString::fromStdString(text));
    }
    int TextHeight(TDiagramFontRole font, const std::string &text) const override
    {
        m_canvas.SetFont(*m_fonts[font]);
        return m_canvas.TextHeight(QString::fromStdString(text));
    }
    double PointSize(TDiagramFontRole font) const override { return m_fonts[font]->PointSize(); }

private:
    TCanvas &m_canvas;
    const TFont **m_fonts;
};

} // namespace

// Copies the formatted value into a caller's buffer, cut to fit and always terminated, and returns
// the characters written without the terminator. With size 4 a text of "12.50" becomes "12." and
// the result is 3.
int TDiagram::num2char(char *buffer, std::size_t size, double v, int precision)
{
    if (!buffer || size == 0)
        return 0;
    const std::string text = FormatTickValue(v, precision);
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return int(n);
}

void TDiagram::FullSize()
{
    // Every pixel of the picture is painted by the redraw, so a picture of the right size is
    // reused rather than allocated again.
    if (m_picture.size() != size() || m_picture.format() != QImage::Format_RGB32)
        m_picture = QImage(size(), QImage::Format_RGB32);
    m_canvas.SetImage(&m_picture);
}

// Plans at once but may leave the painting for later, so the value/pixel mapping is up to date
// even while the picture is not. While redraws are held it only notes that one was wanted.
void TDiagram::ShowDiagram()
{
    if (m_redrawHeld > 0) {
        m_redrawWanted = true;
        return;
    }
    ++m_redrawCount;
    FeelerDrawn = false;
    m_plannedSize = size();
    {
        const TTraceTimer trace("plan", width(), height());
        planDiagram(m_plannedSize);
    }
    if (paintingDeferred()) {
        // The plan and m_plannedSize stay behind for flushPicture, which paints from them when the
        // picture is needed.
        m_picturePending = true;
        return;
    }
    paintPicture();
    update();
}

// Plans and paints in one go at a given size on the canvas's present target. Unlike the overload
// without arguments it leaves m_plannedSize and the pending flag as they are.
void TDiagram::paintPicture(int pictureWidth, int pictureHeight)
{
    planDiagram(QSize(pictureWidth, pictureHeight));
    paintPlanned(pictureWidth, pictureHeight);
}

// Only sets the flag: a picture already pending stays so until flushPicture or an undeferred
// redraw paints it.
void TDiagram::DeferPainting(bool on)
{
    m_paintingDeferred = on;
}

void TDiagram::SetDeferHiddenPainting(bool on)
{
    m_deferWhileHidden = on;
}

bool TDiagram::paintingDeferred() const
{
    return m_paintingDeferred || (m_deferWhileHidden && !isVisible());
}

void TDiagram::flushPicture()
{
    if (m_picturePending)
        paintPicture();
}

void TDiagram::planDiagram(QSize size)
{
    m_canvas.Pen.Mode = pmCopy;
    // The order must follow the values of TDiagramFontRole, because TDiagramMeasure indexes this
    // array by role.
    const TFont *fonts[4] = {&FontNameX, &FontNameY, &FontName, &FontNet};
    const TDiagramMeasure measure(m_canvas, fonts);
    TLayoutInput in;
    in.width = size.width();
    in.height = size.height();
    in.xmin = Xmin;
    in.xmax = Xmax;
    in.ymin = Ymin;
    in.ymax = Ymax;
    in.precisionX = PrecisionX;
    in.precisionY = PrecisionY;
    in.nameX = NameX.toStdString();
    m_plan = PlanDiagram(in, measure);
    const TDiagramLayout &l = m_plan.layout;
    // MathToPhisX, PhisToMathX and their kin read these fields, not the plan, so they must be
    // copied before anything is drawn.
    xb_net = l.xb_net;
    yb_net = l.yb_net;
    w_net = l.w_net;
    h_net = l.h_net;
    x0_out = l.x0_out;
    y0_out = l.y0_out;
    w_out = l.w_out;
    h_out = l.h_out;
    // The plan may settle on another precision than it was given, and the next plan then starts
    // from that one.
    PrecisionX = m_plan.x.precision;
    PrecisionY = m_plan.y.precision;
}

// Paints the plan of the last redraw, at the size it was made for.
void TDiagram::paintPicture()
{
    // Cleared before painting, because the series routines and ShowBitmap call flushPicture
    // themselves and would otherwise come back here without end.
    m_picturePending = false;
    ++m_paintCount;
    const TTraceTimer trace("paint", m_plannedSize.width(), m_plannedSize.height());
    // Every pixel of the picture is painted, so a picture of the right size is reused rather
    // than allocated again.
    if (m_picture.size() != m_plannedSize || m_picture.format() != QImage::Format_RGB32)
        m_picture = QImage(m_plannedSize, QImage::Format_RGB32);
    m_canvas.SetImage(&m_picture);
    paintPlanned(m_plannedSize.width(), m_plannedSize.height());
}

// Draws from the plan and the layout fields, which must already be made for this size. A canvas
// set on a painter takes the vector path, one set on an image the pixel path below.
void TDiagram::paintPlanned(int pictureWidth, int pictureHeight)
{
    if (m_canvas.Painter()) {
        paintVector(pictureWidth, pictureHeight);
        return;
    }
    m_canvas.Pen.Mode = pmCopy;
    m_canvas.Brush.Color = PrintMode ? clWhite : ColorBackDiagram;
    m_canvas.FillRect(0, 0, pictureWidth, pictureHeight);
    m_canvas.Brush.Color = PrintMode ? clWhite : ColorBackNet;
    m_canvas.FillRect(xb_net, yb_net, Get_xe_net(), Get_ye_net());
    m_canvas.Pen = TPen{PrintMode ? clBlack : ColorNetLine, psSolid, 1, pmCopy};
    m_canvas.Rectangle(xb_net, yb_net, Get_xe_net(), Get_ye_net());

    // The order makes the layers: the names use the brush the grid left, the series lie over the
    // grid, and the corner pictures come last, on top.
    paintGrid();
    paintNames();

    if (LineEnabled) {
        for (TKeeper *k = &m_base; k; k = k->GetNext()) {
            switch (k->GetType()) {
            case kpAnalog:
            case kpAnalogPeriodic:
                ShowAnalog(k);
                break;
            case kpDiscret:
            case kpDiscretPeriodic:
                ShowDiscret(k);
                break;
            case kpRadio:
            case kpRadioPeriodic:
                ShowRadio(k);
                break;
            case kpHistogram:
                ShowHistogram(k);
                break;
            }
        }
    }
    ShowBitmap();
}

// Draws the grid lines from the plan's ticks, and with labels shown also a 4-pixel mark and a text
// at each of them. Minor ticks get 2-pixel marks in either case.
void TDiagram::paintGrid()
{
    const bool labels = m_plan.layout.labelsShown != 0;
    const TColor line = PrintMode ? clBlack : ColorNetLine;
    const TColor labelBack = PrintMode ? clWhite : ColorBackDiagram;
    const int xe = Get_xe_net(), ye = Get_ye_net();
    m_canvas.SetFont(FontNet);

    const TAxisPlan &ax = m_plan.x;
    for (std::size_t i = 0; i < ax.ticks.size(); ++i) {
        const int px = MathToPhisX(ax.ticks[i]);
        m_canvas.Pen = TPen{line, ax.solid[i] ? psSolid : PenStyleNetLine, 1, pmCopy};
        m_canvas.MoveTo(px, yb_net);
        m_canvas.LineTo(px, ye);
        if (!labels)
            continue;
        // The grid line may have been drawn in PenStyleNetLine; the short mark outside the net
        // must be solid.
        m_canvas.Pen.Style = psSolid;
        m_canvas.MoveTo(px, ye);
        m_canvas.LineTo(px, ye + 4);
        const QString s = QString::fromStdString(ax.labels[i]);
        m_canvas.Brush.Color = labelBack;
        m_canvas.TextOut(px - m_canvas.TextWidth(s) / 2, ye + 5, s);
    }
    m_canvas.Pen = TPen{line, psSolid, 1, pmCopy};
    for (const double u : ax.minorTicks) {
        const int qx = MathToPhisX(u);
        m_canvas.MoveTo(qx, ye);
        m_canvas.LineTo(qx, ye + 2);
    }

    const TAxisPlan &ay = m_plan.y;
    for (std::size_t i = 0; i < ay.ticks.size(); ++i) {
        const int py = MathToPhisY(ay.ticks[i]);
        m_canvas.Pen = TPen{line, ay.solid[i] ? psSolid : PenStyleNetLine, 1, pmCopy};
        m_canvas.MoveTo(xb_net, py);
        m_canvas.LineTo(xe, py);
        if (!labels)
            continue;
        m_canvas.Pen.Style = psSolid;
        m_canvas.MoveTo(xb_net - 4, py);
        m_canvas.LineTo(xb_net, py);
        const QString s = QString::fromStdString(ay.labels[i]);
        m_canvas.Brush.Color = labelBack;
        // Right-aligned to end 5 pixels left of the net, clear of the 4-pixel mark, and centred on
        // the line's row.
        m_canvas.TextOut(xb_net - 5 - m_canvas.TextWidth(s), py - m_canvas.TextHeight(s) / 2, s);
    }
    m_canvas.Pen = TPen{line, psSolid, 1, pmCopy};
    for (const double u : ay.minorTicks) {
        const int qy = MathToPhisY(u);
        m_canvas.MoveTo(xb_net - 2, qy);
        m_canvas.LineTo(xb_net, qy);
    }
}

// The names are drawn on the brush the grid left: the label background, or the net background
// when there were no labels.
void TDiagram::paintNames()
{
    m_canvas.SetFont(FontName);
    m_canvas.TextOut(x0_out + w_out / 2 - m_canvas.TextWidth(NameDiagram) / 2, 0, NameDiagram);
    m_canvas.SetFont(FontNameX);
    // Starts the width of one digit to the right of the net, centred on its bottom edge.
    m_canvas.TextOut(Get_xe_net() + m_canvas.TextWidth(QStringLiteral("0")),
                     Get_ye_net() - m_canvas.TextHeight(NameX) / 2, NameX);
    m_canvas.SetFont(FontNameY);
    m_canvas.TextOut(xb_net, 0, NameY);
}

void TDiagram::ShowBitmap()
{
    flushPicture();
    if (!BitmapY.isNull())
        m_canvas.Draw(xb_net + 3, yb_net + 3, BitmapY);
    if (!BitmapX.isNull())
        m_canvas.Draw(Get_xe_net() - BitmapX.width() - 3, Get_ye_net() - BitmapX.height() - 3,
                      BitmapX);
}

void TDiagram::ShowPoint(double x, double y, TColor c)
{
    // Written as a negated whole so that a NaN coordinate, which fails each comparison, is refused
    // too.
    if (!(Xmin <= x && x <= Xmax && Ymin <= y && y <= Ymax))
        return;
    const int px = MathToPhisX(x), py = MathToPhisY(y);
    if (px >= 0 && py >= 0) {
        // A pending picture must be painted first, or its later painting would cover the point.
        // The point lives only in the picture, so the next repaint of it loses the point.
        flushPicture();
        m_canvas.SetPixel(px, py, c);
        update();
    }
}

void TDiagram::SetEnvelope(bool on)
{
    // Takes effect in ShowAnalog, and there only for a kpAnalog series that has samples.
    m_envelope = on;
    ShowDiagram();
}

void TDiagram::SetPrintMode()
{
    // Stays on, and turns later redraws black on white too, until ResetPrintMode.
    PrintMode = true;
    ShowDiagram();
}

void TDiagram::ResetPrintMode()
{
    PrintMode = false;
    ShowDiagram();
}
