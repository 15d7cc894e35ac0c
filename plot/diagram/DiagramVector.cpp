// The vector path of TDiagram's redraw, for the print of exports and of the report: the grid at
// the unrounded positions of its values, every sampled curve as the envelope of its samples
// over the device's columns, the series in their looks (dash and weight) clipped to the net,
// and a legend of the series that have a legend's text.
#include "Diagram.h"

#include "SeriesPoints.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

// The law curve of a monochrome print: grey, and dash-dotted besides.
constexpr TColor MonochromeLawColor = 0x606060;

// Bars and stems step through their grid; a print never takes more of them than this.
constexpr long long MaxPrintSteps = 1LL << 22;

// An empty dash list stands for a continuous line, here and in lookPen.
TVectorPen gridPen(TColor color, bool dotted)
{
    TVectorPen pen {color, 1.0, {}};
    if (dotted)
        pen.Dashes = {1.0, 1.0};
    return pen;
}

std::vector<QPointF> segment(double x1, double y1, double x2, double y2)
{
    return {QPointF(x1, y1), QPointF(x2, y2)};
}

} // namespace

// Chooses the pen by the series' look first, then by its type. Without colour the pens are black
// and the dashes tell the looks apart; only the law curve turns grey as well.
TVectorPen TDiagram::lookPen(const TKeeper *keeper) const
{
    const bool colour = m_printStyle.Colour;
    const TColor own = colour ? keeper->GetColor() : clBlack;
    switch (keeper->GetLook()) {
    case klTheory:
        return {own, 1.5, {5.0, 3.0}};
    case klLaw:
        return {colour ? keeper->GetColor() : MonochromeLawColor, 1.5, {6.0, 2.0, 1.0, 2.0}};
    case klExpected:
        return {own, 1.5, {1.0, 2.0}};
    case klEstimate:
        break;
    }
    // Bars share their sides: a thinner pen keeps narrow bars apart.
    if (keeper->GetType() == kpHistogram)
        return {own, 1.0, {}};
    // A pen width of 0 or less is raised to 1, so the line keeps a definite weight at any scale.
    return {own, double(std::max(1, keeper->GetPenWidth())), {}};
}

// The vector counterpart of the pixel path in paintPlanned, with the same layers in the same order
// plus a legend. It needs a painter on the canvas and the layout fields of a finished plan.
void TDiagram::paintVector(int pictureWidth, int pictureHeight)
{
    // A transparent print leaves out both background fills, so what the painter already holds
    // shows through.
    const bool clear = m_printStyle.Transparent;
    const TColor line = PrintMode ? clBlack : ColorNetLine;
    m_canvas.Pen.Mode = pmCopy;
    if (!clear) {
        m_canvas.Brush.Color = PrintMode ? clWhite : ColorBackDiagram;
        m_canvas.FillRect(0, 0, pictureWidth, pictureHeight);
        m_canvas.Brush.Color = PrintMode ? clWhite : ColorBackNet;
        m_canvas.FillRect(xb_net, yb_net, Get_xe_net(), Get_ye_net());
    }
    // The frame on the middle of its pixels, as the bitmap draws it.
    const double l = xb_net + 0.5, t = yb_net + 0.5;
    // The right and bottom edges of the net are exclusive: with Get_xe_net() at 300 the last pixel
    // column is 299 and its middle lies at 299.5.
    const double r = Get_xe_net() - 0.5, b = Get_ye_net() - 0.5;
    m_canvas.PolylineF({QPointF(l, t), QPointF(r, t), QPointF(r, b), QPointF(l, b), QPointF(l, t)},
                       gridPen(line, false));
    m_canvas.TextCells = !clear;
    vectorGrid();
    paintNames();

    const QTransform device = m_canvas.Painter()->combinedTransform();
    // The length of the transformed horizontal unit gives the device columns per picture pixel,
    // also under rotation: m11 = 0 with m12 = 12.5 gives 12.5, just as m11 = 12.5 with m12 = 0
    // does. The bounds keep an extreme scale from asking for too few or far too many columns.
    const double columnsPerPixel = std::clamp(std::hypot(device.m11(), device.m12()), 0.25, 64.0);
    if (LineEnabled) {
        for (TKeeper *k = &m_base; k; k = k->GetNext()) {
            // Hidden series are skipped here because the vector routines, unlike ShowAnalog and
            // the other screen routines, do not test it themselves.
            if (!k->GetShow())
                continue;
            switch (k->GetType()) {
            case kpAnalog:
            case kpAnalogPeriodic:
                vectorAnalog(k, columnsPerPixel);
                break;
            case kpDiscret:
            case kpDiscretPeriodic:
                vectorDiscret(k);
                break;
            case kpRadio:
            case kpRadioPeriodic:
                vectorRadio(k, columnsPerPixel);
                break;
            case kpHistogram:
                vectorHistogram(k);
                break;
            }
        }
        // Comes after the last series so that its box covers the curves and not the other way
        // round.
        vectorLegend();
    }
    ShowBitmap();
    // Puts back the setting that a transparent print switched off above.
    m_canvas.TextCells = true;
}

// Draws the same plan as paintGrid, but through MathToPhisXF and MathToPhisYF, so lines stand at
// their exact values instead of whole pixels.
void TDiagram::vectorGrid()
{
    const bool labels = m_plan.layout.labelsShown != 0;
    const TColor line = PrintMode ? clBlack : ColorNetLine;
    const TColor labelBack = PrintMode ? clWhite : ColorBackDiagram;
    const double xe = Get_xe_net(), ye = Get_ye_net();
    // Only psDot is turned into dashes; any other net line style comes out continuous here.
    const bool dotted = PenStyleNetLine == psDot;
    m_canvas.SetFont(FontNet);
    // Set whether or not there are labels, so paintNames finds the label background in the brush
    // in both cases.
    m_canvas.Brush.Color = labelBack;

    const TAxisPlan &ax = m_plan.x;
    for (std::size_t i = 0; i < ax.ticks.size(); ++i) {
        const double px = MathToPhisXF(ax.ticks[i]);
        // A tick marked solid in the plan stays continuous even when the net is dotted.
        m_canvas.PolylineF(segment(px, yb_net, px, ye), gridPen(line, dotted && !ax.solid[i]));
        if (!labels)
            continue;
        m_canvas.PolylineF(segment(px, ye, px, ye + 4), gridPen(line, false));
        const QString s = QString::fromStdString(ax.labels[i]);
        m_canvas.TextOutF(px - 0.5 * m_canvas.TextWidth(s), ye + 5, s);
    }
    for (const double u : ax.minorTicks) {
        const double qx = MathToPhisXF(u);
        m_canvas.PolylineF(segment(qx, ye, qx, ye + 2), gridPen(line, false));
    }

    const TAxisPlan &ay = m_plan.y;
    for (std::size_t i = 0; i < ay.ticks.size(); ++i) {
        const double py = MathToPhisYF(ay.ticks[i]);
        m_canvas.PolylineF(segment(xb_net, py, xe, py), gridPen(line, dotted && !ay.solid[i]));
        if (!labels)
            continue;
        m_canvas.PolylineF(segment(xb_net - 4, py, xb_net, py), gridPen(line, false));
        const QString s = QString::fromStdString(ay.labels[i]);
        m_canvas.TextOutF(xb_net - 5 - m_canvas.TextWidth(s), py - 0.5 * m_canvas.TextHeight(s), s);
    }
    for (const double u : ay.minorTicks) {
        const double qy = MathToPhisYF(u);
        m_canvas.PolylineF(segment(xb_net - 2, qy, xb_net, qy), gridPen(line, false));
    }
}

// Points in picture coordinates, cut to the net inside its frame's middle.
void TDiagram::vectorCurve(const std::vector<TPlotPoint> &points, const TVectorPen &pen)
{
    const TPlotBox box {xb_net + 0.5, yb_net + 0.5, Get_xe_net() - 0.5, Get_ye_net() - 0.5};
    // Clipping can cut a curve into several parts. They are drawn separately, so no line joins the
    // point where the curve leaves the net to the one where it returns.
    for (const std::vector<TPlotPoint> &part : ClipPolyline(points, box)) {
        std::vector<QPointF> line;
        line.reserve(part.size());
        for (const TPlotPoint &p : part)
            line.emplace_back(p.x, p.y);
        m_canvas.PolylineF(line, pen);
    }
}

// Gives the curve as points in value coordinates, from left to right, for the print and for
// showEnvelope on the screen; the callers map them to pixels. A kpAnalog series with samples
// yields its envelope, other series one value per column.
std::vector<TPlotPoint> TDiagram::analogPoints(TKeeper *keeper, const TColumnGrid &columns)
{
    std::vector<TPlotPoint> points;
    // The columns span a to b: a start of 2, a width of 0.5 and a count of 8 give 2 to 6.
    const double a = columns.start, b = columns.start + columns.width * columns.count;
    const double lo = keeper->GetXmin(), hi = keeper->GetXmax();
    const bool periodic = keeper->GetType() == kpAnalogPeriodic;
    // Beside its own range a series reads 0, unless it is drawn over its data only.
    const bool beside = !keeper->GetDataOnly() && !periodic;
    const double *samples = keeper->GetSamples();
    if (samples && keeper->GetType() == kpAnalog) {
        const double step = keeper->GetStep();
        if (beside && a < lo) {
            // The zero line runs from the left edge to the start of the data, and the step up to
            // the first sample then stands upright at lo.
            points.push_back({a, 0.0});
            points.push_back({lo, 0.0});
        }
        // The result holds indices into the samples, so the positions come from the index and step
        // rather than from the column, and peaks keep their true place.
        for (const int i : EnvelopeSamples(samples, keeper->GetCount(), lo, step, columns))
            points.push_back({lo + i * step, samples[i]});
        if (beside && b > hi) {
            points.push_back({hi, 0.0});
            points.push_back({b, 0.0});
        }
        return points;
    }
    // One value per column, and the ends of the series' range where the curve starts or stops.
    for (int j = 0; j < columns.count; ++j) {
        // The middle of the column: with a = 0 and a width of 0.5, column 3 is read at 1.75.
        const double x = a + (j + 0.5) * columns.width;
        if (!periodic && (x < lo || x > hi)) {
            if (beside)
                points.push_back({x, 0.0});
            continue;
        }
        points.push_back({x, keeper->GetAnalogValue(x)});
    }
    // A periodic series has no ends, so the steps at lo and hi below do not concern it.
    if (periodic)
        return points;
    // Keeps the points in order of x. With after false the new points go before a column's point
    // at the same x, with after true behind it; when no point lies further right they go to the
    // end.
    const auto insertAt = [&points](double x, bool after, std::vector<TPlotPoint> at) {
        const auto place
            = std::find_if(points.begin(), points.end(),
                           [x, after](const TPlotPoint &p) { return after ? p.x > x : p.x >= x; });
        points.insert(place, at.begin(), at.end());
    };
    if (a <= lo && lo <= b) {
        const double v = keeper->GetAnalogValue(lo);
        // With column middles at 0.5, 1.5 and 2.5 and lo = 1, the points run 0.5 at zero, 1 at
        // zero, 1 at v, then 1.5, so the jump is upright and not slanted across a column.
        insertAt(lo, false,
                 beside ? std::vector<TPlotPoint> {{lo, 0.0}, {lo, v}}
                        : std::vector<TPlotPoint> {{lo, v}});
    }
    // The test hi > lo keeps a range of a single point from being entered twice.
    if (a <= hi && hi <= b && hi > lo) {
        const double v = keeper->GetAnalogValue(hi);
        insertAt(hi, true,
                 beside ? std::vector<TPlotPoint> {{hi, v}, {hi, 0.0}}
                        : std::vector<TPlotPoint> {{hi, v}});
    }
    return points;
}

void TDiagram::vectorAnalog(TKeeper *keeper, double columnsPerPixel)
{
    const double left = xb_net, right = Get_xe_net();
    // One column of samples per device column: a net 400 pixels wide at 12.5 columns per pixel
    // gives 5000. At least one is kept because the count divides the width below.
    const int count = std::max(1, int(std::ceil((right - left) * columnsPerPixel)));
    const double a = PhisToMathXF(left), b = PhisToMathXF(right);
    std::vector<TPlotPoint> points = analogPoints(keeper, TColumnGrid {a, (b - a) / count, count});
    // Mapped before clipping, since vectorCurve cuts in picture coordinates.
    for (TPlotPoint &p : points)
        p = {MathToPhisXF(p.x), MathToPhisYF(p.y)};
    vectorCurve(points, lookPen(keeper));
}

// Fills the band between v and -v with one upright line per device column, read at the column's
// middle. vectorCurve cuts each line to the net.
void TDiagram::vectorRadio(TKeeper *keeper, double columnsPerPixel)
{
    const TVectorPen pen = lookPen(keeper);
    const double left = xb_net, right = Get_xe_net();
    const int count = std::max(1, int(std::ceil((right - left) * columnsPerPixel)));
    for (int j = 0; j < count; ++j) {
        const double px = left + (j + 0.5) * (right - left) / count;
        const double v = keeper->GetAnalogValue(PhisToMathXF(px));
        vectorCurve({{px, MathToPhisYF(v)}, {px, MathToPhisYF(-v)}}, pen);
    }
}

void TDiagram::vectorDiscret(TKeeper *keeper)
{
    const TVectorPen pen = lookPen(keeper);
    const double a = PhisToMathXF(xb_net), b = PhisToMathXF(Get_xe_net());
    // Not clamped to the net as baseRow does on the screen: the stems start at the true zero and
    // vectorCurve cuts them.
    const double z = MathToPhisYF(0.0);
    if (yb_net < z && z < Get_ye_net())
        vectorCurve({{double(xb_net), z}, {double(Get_xe_net()), z}}, pen);
    const double x0 = keeper->GetXmin(), step = keeper->GetStep();
    // A step that is zero, negative or not finite would spoil the divisions below; such a grid has
    // its one stem at the start.
    if (!(step > 0.0) || !std::isfinite(step)) {
        if (a <= x0 && x0 <= b)
            vectorCurve({{MathToPhisXF(x0), z},
                         {MathToPhisXF(x0), MathToPhisYF(keeper->GetDiscretValue(0))}},
                        pen);
        return;
    }
    // The first and last grid numbers in sight: with x0 = 0, step 0.5 and a range from 1.2 to 3.1
    // they are ceil(2.4) = 3 and floor(6.2) = 6, so stems stand at 1.5, 2, 2.5 and 3.
    const double first = std::max(std::ceil((a - x0) / step), -double(MaxPrintSteps));
    const double last = std::min(std::floor((b - x0) / step), first + double(MaxPrintSteps));
    for (double n = first; n <= last; ++n) {
        // Computed from n afresh each time, so rounding errors do not add up along the grid.
        const double x = x0 + n * step;
        const double px = MathToPhisXF(x);
        const double py = MathToPhisYF(keeper->GetDiscretValue(int(n)));
        vectorCurve({{px, z}, {px, py}}, pen);
        // The ellipse does not pass through vectorCurve's clipping, so a marker is drawn only when
        // the stem's end lies inside the same rows as on the screen.
        if (keeper->GetMarkers() && yb_net + 1 < py && py < Get_ye_net() - 2)
            m_canvas.Ellipse(int(px) - 3, int(py) - 3, int(px) + 3, int(py) + 3);
    }
}

void TDiagram::vectorHistogram(TKeeper *keeper)
{
    const TVectorPen pen = lookPen(keeper);
    const double a = PhisToMathXF(xb_net), b = PhisToMathXF(Get_xe_net());
    const double z = MathToPhisYF(0.0);
    if (yb_net < z && z < Get_ye_net())
        vectorCurve({{double(xb_net), z}, {double(Get_xe_net()), z}}, pen);
    const double x0 = keeper->GetXmin(), h = keeper->GetStep();
    if (!(h > 0.0) || !std::isfinite(h)) {
        if (a <= x0 && x0 <= b)
            vectorCurve({{MathToPhisXF(x0), z},
                         {MathToPhisXF(x0), MathToPhisYF(keeper->GetDiscretValue(0))}},
                        pen);
        return;
    }
    // Bars beyond the grid have no height: only the grid's bars in sight are drawn, as one
    // path up each bar's left side, along its top and down its right side.
    const double first = std::max(std::floor((a - x0) / h - 0.5) - 1.0, 0.0);
    // Both ends reach a bar or so beyond the view, and clipping removes the surplus. With x0 = 0,
    // h = 1 and a view from 2.3 to 5.2, first is max(1 - 1, 0) = 0 and last is 6 + 1 = 7, unless
    // the series has fewer bars.
    const double last = std::min({std::ceil((b - x0) / h + 0.5) + 1.0,
                                  double(keeper->GetCount() - 1), first + double(MaxPrintSteps)});
    std::vector<TPlotPoint> points;
    for (double n = first; n <= last; ++n) {
        const double x = x0 + n * h;
        const double cl = MathToPhisXF(x - 0.5 * h), cr = MathToPhisXF(x + 0.5 * h);
        const double r = MathToPhisYF(keeper->GetDiscretValue(int(n)));
        // Only the first bar needs its foot point; each later one starts from the foot where the
        // bar before it ended.
        if (points.empty())
            points.push_back({cl, z});
        points.push_back({cl, r});
        points.push_back({cr, r});
        points.push_back({cr, z});
    }
    vectorCurve(points, pen);
}

// Scores how much the shown series cover a box, by testing 49 evenly spaced positions across its
// width for each series. Only curves and bars count; stems and radio bands add nothing.
int TDiagram::legendCover(double left, double top, double width, double height)
{
    constexpr int Probes = 48;
    int cover = 0;
    const double bottom = top + height;
    const double z = MathToPhisYF(0.0);
    for (TKeeper *k = &m_base; k; k = k->GetNext()) {
        if (!k->GetShow())
            continue;
        for (int i = 0; i <= Probes; ++i) {
            const double x = PhisToMathXF(left + width * i / Probes);
            if (k->GetDataOnly() && (x < k->GetXmin() || x > k->GetXmax()))
                continue;
            if (k->GetType() == kpHistogram) {
                const double h = k->GetStep();
                // Bars are centred on their grid positions, so the nearest one is taken: with a
                // start of 0 and h = 2, x = 4.9 gives 2.45 and thus bar 2.
                const int n = h > 0.0 ? int(std::lround((x - k->GetXmin()) / h)) : 0;
                if (n < 0 || n >= k->GetCount())
                    continue;
                // A bar covers the rows from its base to its top.
                const double r = MathToPhisYF(k->GetDiscretValue(n));
                // The bar counts when its span of rows meets the box, even if its top lies above
                // it. The order of r and z depends on the sign of the value, hence min and max.
                cover += std::min(r, z) <= bottom && std::max(r, z) >= top ? 1 : 0;
            } else if (k->GetType() == kpAnalog || k->GetType() == kpAnalogPeriodic) {
                const double r = MathToPhisYF(k->GetAnalogValue(x));
                cover += top <= r && r <= bottom ? 1 : 0;
            }
        }
    }
    return cover;
}

void TDiagram::vectorLegend()
{
    struct TEntry
    {
        TVectorPen pen;
        QString text;
    };
    // Gathered in the order of the series, with the same pens as the curves, so a sample line
    // matches its curve.
    std::vector<TEntry> entries;
    for (TKeeper *k = &m_base; k; k = k->GetNext())
        if (k->GetShow() && !k->GetLegend().empty())
            entries.push_back({lookPen(k), QString::fromStdString(k->GetLegend())});
    // One series needs no legend.
    if (entries.size() < 2)
        return;
    // A little smaller than the labels, so that it hides less of the curves.
    TFont font = FontNet;
    font.Font.setPointSizeF(0.85 * FontNet.PointSize());
    m_canvas.SetFont(font);
    const double lineHeight = m_canvas.TextHeight(QStringLiteral("0"));
    const double pad = 0.4 * lineHeight;
    const double sample = 2.2 * lineHeight;
    double textWidth = 0.0;
    for (const TEntry &e : entries)
        textWidth = std::max(textWidth, double(m_canvas.TextWidth(e.text)));
    // With a line height of 10, pad is 4 and the sample 22; a text 60 wide then gives 12 + 22 + 60
    // + 4 = 98, and two entries a height of 8 + 20 = 28.
    const double width = 3 * pad + sample + textWidth + pad;
    const double height = 2 * pad + lineHeight * double(entries.size());
    // The box needs a margin of one pad on either side; a plot too small for that goes without a
    // legend.
    if (width + 2 * pad > w_out || height + 2 * pad > h_out)
        return;
    // The corner where the series cover least of the box: top right, top left, bottom right,
    // bottom left, in this order when they cover as much.
    const double corners[4][2] = {{x0_out + w_out - pad - width, y0_out + pad},
                                  {x0_out + pad, y0_out + pad},
                                  {x0_out + w_out - pad - width, y0_out + h_out - pad - height},
                                  {x0_out + pad, y0_out + h_out - pad - height}};
    int best = 0, bestCover = -1;
    for (int i = 0; i < 4; ++i) {
        const int cover = legendCover(corners[i][0], corners[i][1], width, height);
        // The strict comparison leaves a tie with the earlier corner, which is what gives the
        // order above its meaning.
        if (bestCover < 0 || cover < bestCover) {
            best = i;
            bestCover = cover;
        }
    }
    const double left = corners[best][0], top = corners[best][1];
    const double right = left + width;
    // In a transparent print the box stays unfilled, and curves behind it remain visible.
    if (!m_printStyle.Transparent) {
        m_canvas.Brush.Color = clWhite;
        m_canvas.Painter()->fillRect(QRectF(left, top, width, height), QColor(Qt::white));
    }
    m_canvas.PolylineF({QPointF(left, top), QPointF(right, top), QPointF(right, top + height),
                        QPointF(left, top + height), QPointF(left, top)},
                       TVectorPen {clBlack, 0.75, {}});
    const bool cells = m_canvas.TextCells;
    // The box has its own background already, so the texts are written without cells; the former
    // setting returns after the loop.
    m_canvas.TextCells = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const double y = top + pad + lineHeight * double(i);
        const double mid = y + 0.5 * lineHeight;
        // The sample line runs at half the height of its text row, and the text begins one pad
        // after the line's end.
        m_canvas.PolylineF(segment(left + pad, mid, left + pad + sample, mid), entries[i].pen);
        m_canvas.TextOutF(left + 2 * pad + sample, y, entries[i].text);
    }
    m_canvas.TextCells = cells;
}
