// The zoom of the schematic panel: proportional scaling of the panel with its controls and
// font, the fixed zooms, the automatic fit (again at every resize while it is the zoom chosen)
// and the centring within the scroll area.
#include "Unit1.h"

#include <QAction>
#include <QLabel>
#include <QScrollArea>

#include <cmath>
#include <cstdint>

namespace {

// n × m / d rounded to the nearest integer, halves away from zero.
int mulDiv(int n, int m, int d)
{
    const std::int64_t p = std::int64_t(n) * m;
    const std::int64_t half = std::abs(std::int64_t(d)) / 2;
    const bool negative = (p < 0) != (d < 0);
    const std::int64_t q = (std::abs(p) + half) / std::abs(std::int64_t(d));
    return static_cast<int>(negative ? -q : q);
}

struct TFixedZoom
{
    int M;
    int D;
    int Percent;
};

// Indexed by TZoomItem; the first row (zmAuto) is not a fixed zoom.
constexpr TFixedZoom FixedZooms[TForm1::ZoomItemCount] = {
    {1, 1, 100}, {1, 4, 25},  {1, 2, 50},  {3, 4, 75},  {1, 1, 100},
    {5, 4, 125}, {3, 2, 150}, {2, 1, 200}, {4, 1, 400},
};

QString zoomText(int percent)
{
    return QStringLiteral("Масштаб: %1%").arg(percent);
}

} // namespace

void TForm1::scaleSchematic(int m, int d)
{
    if (m == d || d == 0)
        return;
    const QRect panel = Panel1->geometry();
    Panel1->setGeometry(mulDiv(panel.x(), m, d), mulDiv(panel.y(), m, d),
                        mulDiv(panel.width(), m, d), mulDiv(panel.height(), m, d));
    for (QWidget *control : Panel1->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        const QRect r = control->geometry();
        control->setGeometry(mulDiv(r.x(), m, d), mulDiv(r.y(), m, d), mulDiv(r.width(), m, d),
                             mulDiv(r.height(), m, d));
    }
    QFont font = Panel1->font();
    font.setPixelSize(std::max(1, mulDiv(font.pixelSize(), m, d)));
    Panel1->setFont(font);
}

void TForm1::undoZoom()
{
    if (m_zoomM != m_zoomD)
        scaleSchematic(m_zoomD, m_zoomM);
}

void TForm1::checkZoomItem(TZoomItem item)
{
    ViewScaleItems[item]->setChecked(true);
    PopupScaleItems[item]->setChecked(true);
}

void TForm1::setFixedZoom(TZoomItem item)
{
    const TFixedZoom &zoom = FixedZooms[item];
    undoZoom();
    scaleSchematic(zoom.M, zoom.D);
    m_zoomM = zoom.M;
    m_zoomD = zoom.D;
    checkZoomItem(item);
    CenterSchematic();
    setStatusText(0, zoomText(zoom.Percent));
}

void TForm1::FitSchematic()
{
    const int w = ScrollBox1->width();
    const int h = ScrollBox1->height();
    // A scroll area without room would give a zero ratio, which could never be undone.
    if (w <= 0 || h <= 0)
        return;
    undoZoom();
    const int pw = Panel1->width();
    const int ph = Panel1->height();
    double x = double(w * 4) / double(pw * 5);
    const int c = static_cast<int>(ph * x);
    int m = 0;
    int d = 0;
    if (c > h) {
        m = h * 4;
        d = ph * 5;
        x = double(m) / double(d);
    } else {
        m = w * 4;
        d = pw * 5;
    }
    scaleSchematic(m, d);
    m_zoomM = m;
    m_zoomD = d;
    checkZoomItem(zmAuto);
    CenterSchematic();
    setStatusText(0, zoomText(static_cast<int>(x * 100)));
}

// While "Авто" is the zoom chosen, the schematic keeps fitting the room it has; a fixed zoom
// stays and is recentred. Before the first paint has fitted, a resize only recentres.
void TForm1::FormResize()
{
    if (!m_firstPaint && ViewScaleItems[zmAuto]->isChecked())
        FitSchematic();
    else
        CenterSchematic();
}

void TForm1::CenterSchematic()
{
    const int w = ScrollBox1->width();
    const int h = ScrollBox1->height();
    int left = (w - Panel1->width()) / 2;
    int top = (h - Panel1->height()) / 2;
    if (left < 0)
        left = 1;
    if (top < 0)
        top = 1;
    Panel1->move(left, top);
    m_scrollContent->resize(left + Panel1->width(), top + Panel1->height());
}

void TForm1::ToolButton4Click()
{
    FitSchematic();
}

void TForm1::N201Click()
{
    setFixedZoom(zm25);
}

void TForm1::N301Click()
{
    setFixedZoom(zm50);
}

void TForm1::N401Click()
{
    setFixedZoom(zm75);
}

void TForm1::N501Click()
{
    setFixedZoom(zm100);
}

void TForm1::N601Click()
{
    setFixedZoom(zm125);
}

void TForm1::N701Click()
{
    setFixedZoom(zm150);
}

void TForm1::N801Click()
{
    setFixedZoom(zm200);
}

void TForm1::N901Click()
{
    setFixedZoom(zm400);
}
