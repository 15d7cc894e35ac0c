// The plot window's second readout field, the values of the series under the pointer, and the
// emptying of both fields when the pointer leaves or the window is shown again.
#include "DiagramIncreaseUnit.h"

#include "Diagram.h"
#include "KeeperValue.h"

#include <QLabel>

QString TDiagramIncrease::SeriesValuesText(int X, int Y)
{
    if (!InsideReadoutArea(X, Y))
        return {};
    const double x = Diagram1->PhisToMathX(X);
    const int decimals = Diagram1->GetPrecisionY() + 2;
    QString text;
    for (unsigned n = 0; n < Diagram1->GetKeeperListLength(); ++n) {
        TKeeper *keeper = Diagram1->GetKeeper(static_cast<unsigned char>(n));
        const std::optional<double> v = keeper ? KeeperValueAt(*keeper, x) : std::nullopt;
        if (!v)
            continue;
        if (!text.isEmpty())
            text += QStringLiteral("; ");
        text += ReadoutNumber(*v, decimals);
    }
    return text;
}

void TDiagramIncrease::ClearReadout()
{
    Diagram1->HideFeeler();
    if (!Panel2->text().isEmpty())
        Panel2->clear();
    if (!Panel3->text().isEmpty())
        Panel3->clear();
}
