// The print-mode picture of TDiagram on any painter: the same redraw as on the screen, through
// the canvas's vector path, with the plot's screen state kept aside meanwhile.
#include "Diagram.h"

#include <QPainter>

namespace {

// What a redraw writes besides the picture; put back when the print is done, also when it
// throws.
struct TRedrawState
{
    // planDiagram writes the layout fields and both precisions, and RenderPrint itself sets the
    // print mode. TRestore fills this struct by position, so the order here and in its initializer
    // must agree.
    int xb_net, yb_net, w_net, h_net, x0_out, y0_out, w_out, h_out;
    int precisionX, precisionY;
    bool printMode;
};

} // namespace

namespace {

// The font in the given size, its family and style kept.
TFont sized(const TFont &font, double points)
{
    TFont f = font;
    f.Font.setPointSizeF(points);
    return f;
}

} // namespace

void TDiagram::RenderPrint(QPainter &painter, QSize size, const TPrintStyle &style)
{
    // Copies the plot's state on construction and writes it back on destruction, which also covers
    // an exception in the middle of the print. It holds references, so the plot and the painter
    // must outlive it.
    class TRestore
    {
    public:
        TRestore(TDiagram &d, QPainter &painter)
            : m_d(d)
            , m_painter(painter)
            , m_state {d.xb_net, d.yb_net, d.w_net,      d.h_net,      d.x0_out,   d.y0_out,
                       d.w_out,  d.h_out,  d.PrecisionX, d.PrecisionY, d.PrintMode}
            , m_plan(d.m_plan)
            , m_pen(d.m_canvas.Pen)
            , m_brush(d.m_canvas.Brush)
            , m_penPos(d.m_canvas.PenPos())
            , m_fonts {d.FontNameX, d.FontNameY, d.FontName, d.FontNet}
            , m_style(d.m_printStyle)
        {
            m_painter.save();
        }
        ~TRestore()
        {
            m_d.m_canvas.SetImage(&m_d.m_picture);
            m_painter.restore();
            m_d.xb_net = m_state.xb_net;
            m_d.yb_net = m_state.yb_net;
            m_d.w_net = m_state.w_net;
            m_d.h_net = m_state.h_net;
            m_d.x0_out = m_state.x0_out;
            m_d.y0_out = m_state.y0_out;
            m_d.w_out = m_state.w_out;
            m_d.h_out = m_state.h_out;
            m_d.PrecisionX = m_state.precisionX;
            m_d.PrecisionY = m_state.precisionY;
            m_d.PrintMode = m_state.printMode;
            // The plan goes back together with the layout fields: a deferred screen picture is
            // painted later from m_plan, without planning again.
            m_d.m_plan = m_plan;
            m_d.m_canvas.Pen = m_pen;
            m_d.m_canvas.Brush = m_brush;
            m_d.m_canvas.MoveTo(m_penPos.x(), m_penPos.y());
            m_d.FontNameX = m_fonts[0];
            m_d.FontNameY = m_fonts[1];
            m_d.FontName = m_fonts[2];
            m_d.FontNet = m_fonts[3];
            m_d.m_printStyle = m_style;
        }
        TRestore(const TRestore &) = delete;
        TRestore &operator=(const TRestore &) = delete;

    private:
        TDiagram &m_d;
        QPainter &m_painter;
        TRedrawState m_state;
        TDiagramPlan m_plan;
        TPen m_pen;
        TBrush m_brush;
        QPoint m_penPos;
        TFont m_fonts[4];
        TPrintStyle m_style;
    };

    if (size.isEmpty())
        return;
    // Stands before the first change to the painter, the fonts or the mode, since it can only put
    // back what it saw.
    const TRestore restore(*this, painter);
    // Intersecting keeps a clip the caller has already set; replacing it would let the print spill
    // over.
    painter.setClipRect(QRect(QPoint(0, 0), size), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    m_canvas.SetPainter(&painter);
    m_printStyle = style;
    // A size of 0 or less keeps the plot's own fonts. The fonts change before paintPicture because
    // the plan measures its texts with them.
    if (style.FontPoints > 0.0) {
        FontNameX = sized(FontNameX, style.FontPoints);
        FontNameY = sized(FontNameY, style.FontPoints);
        FontName = sized(FontName, style.FontPoints);
        FontNet = sized(FontNet, style.FontPoints);
    }
    // Set directly, since SetPrintMode would also run a screen redraw through ShowDiagram.
    PrintMode = true;
    paintPicture(size.width(), size.height());
}
