// The mouse over TDiagram: the not-XOR cross-hair, the cursor, the plot's own mouse-move event;
// and the exports to the clipboard and to a bitmap file, both in print mode.
#include "Diagram.h"

#include "BmpFile.h"
#include "Clipboard.h"

namespace {

// Leaves print mode when it goes out of scope, also when the export throws.
class TPrintModeScope
{
public:
    explicit TPrintModeScope(TDiagram &d)
        : m_diagram(d)
    {
        m_diagram.SetPrintMode();
    }
    ~TPrintModeScope() { m_diagram.ResetPrintMode(); }
    TPrintModeScope(const TPrintModeScope &) = delete;
    TPrintModeScope &operator=(const TPrintModeScope &) = delete;

private:
    TDiagram &m_diagram;
};

} // namespace

// The figure leaves 11 pixels free around the mouse and runs down and left to the net's edges.
// Drawn a second time at the same point it restores the picture.
void TDiagram::drawFeeler(int x, int y)
{
    flushPicture();
    m_canvas.Pen = TPen{ColorFeeler, PenStyleFeeler, PenWidthFeeler, pmNotXor};
    m_canvas.MoveTo(x, y + 11);
    m_canvas.LineTo(x, Get_ye_net());
    m_canvas.MoveTo(x - 11, y);
    m_canvas.LineTo(xb_net, y);
    update();
}

void TDiagram::MouseMove(TShiftState shift, int X, int Y)
{
    if (!CursorSaved) {
        SavedCursor = cursor().shape();
        CursorSaved = true;
    }
    const bool inside = xb_net < X && X < Get_xe_net() && yb_net < Y && Y < Get_ye_net();
    const Qt::CursorShape wanted =
        inside ? (ShowFeeler ? Qt::CrossCursor : NetCursor) : SavedCursor;
    if (cursor().shape() != wanted)
        setCursor(wanted);
    if (ShowFeeler) {
        if (inside) {
            if (FeelerDrawn)
                drawFeeler(FeelerX, FeelerY);
            drawFeeler(X, Y);
            FeelerX = X;
            FeelerY = Y;
            FeelerDrawn = true;
        } else if (FeelerDrawn) {
            drawFeeler(FeelerX, FeelerY);
            FeelerDrawn = false;
        }
    }
    if (OnMouseMove)
        OnMouseMove(this, shift, X, Y);
}

void TDiagram::SetShowFeeler(bool on)
{
    if (on == ShowFeeler)
        return;
    ShowFeeler = on;
    if (!on && FeelerDrawn) {
        drawFeeler(FeelerX, FeelerY);
        FeelerDrawn = false;
    }
}

bool TDiagram::CopyToClipboard()
{
    const TPrintModeScope print(*this);
    return CopyImageToClipboard(GetPicture());
}

bool TDiagram::SaveBmpFile()
{
    const std::optional<QString> name = RunBmpSaveDialog(this, QStringLiteral("Диаграмма.bmp"));
    if (!name)
        return false;
    return SaveBmpFile(*name);
}

bool TDiagram::SaveBmpFile(const QString &fileName)
{
    const QString name = CorrectBmpExtension(fileName);
    const TPrintModeScope print(*this);
    return WriteBmpFile(GetPicture(), name);
}
