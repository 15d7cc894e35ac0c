/*
 * Works out the size of an exported picture and lets the user choose it, together with font,
 * resolution, background and colour. RunExportDialog passes the request to a hook if one is set,
 * otherwise to TFormExport, whose Settings reads the fields back after OK. ExportSizeMm turns a
 * choice into millimetres and ExportPicturePixels turns these into layout pixels; the form uses
 * both for its preview. Loading and saving keep the choices between runs, and the checks of stored
 * values are made on loading.
 */
#include "ExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr double MmPerInch = 25.4;
// Pixels of the layout per inch: 96 pixels are 25.4 mm. The resolution chosen for export scales
// from this base.
constexpr double LayoutDpi = 96.0;
// These bounds serve both the fields of the form and the checks in LoadExportSettings, so a value
// the form accepts is also accepted when read back.
constexpr double MinMm = 10.0, MaxMm = 1000.0;
constexpr double MinPoints = 4.0, MaxPoints = 72.0;
constexpr int MinDpi = 24, MaxDpi = 2400;

// A static inside a function is made at its first use, so the hook can be set from anywhere
// without regard to initialization order.
TExportDialogHook &hook()
{
    static TExportDialogHook h;
    return h;
}

// QSettings cannot be copied; returning it works because the object is built directly in the
// caller's variable.
QSettings settings()
{
    return QSettings(QStringLiteral("signalbench"), QStringLiteral("signalbench"));
}

double pixelsToMm(int pixels)
{
    return pixels * MmPerInch / LayoutDpi;
}

} // namespace

QSizeF ExportSizeMm(const TExportSettings &s, QSize plotPixels)
{
    // At least one pixel is assumed on each side, which keeps the division for the ratio away from
    // zero.
    const QSizeF window(pixelsToMm(std::max(1, plotPixels.width())),
                        pixelsToMm(std::max(1, plotPixels.height())));
    const double ratio = window.height() / window.width();
    switch (s.Size) {
    case esColumn:
        // The preset gives the width and the plot's shape gives the height: an 800 × 400 plot has
        // the ratio 0.5, so the height is half the width.
        return {ColumnWidthMm, ColumnWidthMm * ratio};
    case esPage:
        return {PageWidthMm, PageWidthMm * ratio};
    case esCustom:
        // A custom size without positive sides falls back to the size of the window.
        if (s.CustomMm.width() > 0 && s.CustomMm.height() > 0)
            return s.CustomMm;
        break;
    case esWindow:
        break;
    }
    return window;
}

// The reverse of pixelsToMm, rounded to whole pixels and at least 1: 85 mm give 321.26, so 321.
QSize ExportPicturePixels(QSizeF mm)
{
    return QSize(std::max(1, int(std::lround(mm.width() / MmPerInch * LayoutDpi))),
                 std::max(1, int(std::lround(mm.height() / MmPerInch * LayoutDpi))));
}

TExportSettings LoadExportSettings()
{
    QSettings s = settings();
    s.beginGroup(QStringLiteral("export"));
    TExportSettings e;
    const int size = s.value(QStringLiteral("size"), int(esWindow)).toInt();
    // The number is checked before the cast, since a stored value can be outside the enumeration.
    e.Size = size >= esWindow && size <= esCustom ? TExportSize(size) : esWindow;
    const double w = s.value(QStringLiteral("width_mm"), 0.0).toDouble();
    const double h = s.value(QStringLiteral("height_mm"), 0.0).toDouble();
    // Width and height count just as a pair. If either is missing or out of range, a stored custom
    // choice has nothing to stand on and becomes the window size.
    if (w >= MinMm && w <= MaxMm && h >= MinMm && h <= MaxMm)
        e.CustomMm = QSizeF(w, h);
    else if (e.Size == esCustom)
        e.Size = esWindow;
    const double points = s.value(QStringLiteral("font_pt"), 0.0).toDouble();
    // 0.0 means the plot's own font size, so it is also the answer to a missing or unusable value.
    e.FontPoints = points >= MinPoints && points <= MaxPoints ? points : 0.0;
    const int dpi = s.value(QStringLiteral("dpi"), 96).toInt();
    e.Dpi = dpi >= MinDpi && dpi <= MaxDpi ? dpi : 96;
    e.Transparent = s.value(QStringLiteral("transparent"), false).toBool();
    e.Colour = s.value(QStringLiteral("colour"), false).toBool();
    return e;
}

void SaveExportSettings(const TExportSettings &e)
{
    QSettings s = settings();
    s.beginGroup(QStringLiteral("export"));
    s.setValue(QStringLiteral("size"), int(e.Size));
    s.setValue(QStringLiteral("width_mm"), e.CustomMm.width());
    s.setValue(QStringLiteral("height_mm"), e.CustomMm.height());
    s.setValue(QStringLiteral("font_pt"), e.FontPoints);
    s.setValue(QStringLiteral("dpi"), e.Dpi);
    s.setValue(QStringLiteral("transparent"), e.Transparent);
    s.setValue(QStringLiteral("colour"), e.Colour);
}

// Returns the hook that was set before, so that the caller can put it back. An empty one brings
// the dialog back.
TExportDialogHook SetExportDialogHook(TExportDialogHook h)
{
    TExportDialogHook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

std::optional<TExportSettings> RunExportDialog(QWidget *owner, const TExportSettings &initial,
                                               QSize plotPixels, double plotFontPoints)
{
    if (const TExportDialogHook &h = hook())
        return h(owner, initial, plotPixels);
    TFormExport dialog(initial, plotPixels, plotFontPoints, owner);
    // Cancelling gives nullopt, which the caller can tell from settings left unchanged.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Settings();
}

TFormExport::TFormExport(const TExportSettings &initial, QSize plotPixels, double plotFontPoints,
                         QWidget *parent)
    : QDialog(parent)
    , m_plotPixels(plotPixels)
    , m_plotFontPoints(plotFontPoints)
{
    setObjectName(QStringLiteral("FormExport"));
    setWindowTitle(tr("Экспорт рисунка"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    layout->addLayout(form);

    ComboBoxSize = new QComboBox(this);
    ComboBoxSize->setObjectName(QStringLiteral("ComboBoxSize"));
    // The order must follow TExportSize, because the index is cast to that type and back.
    ComboBoxSize->addItems(
        {tr("размер окна"), tr("колонка, 85\u00A0мм"), tr("страница, 170\u00A0мм"), tr("свой")});
    form->addRow(tr("Размер:"), ComboBoxSize);

    const auto mmField = [this](const char *name) {
        auto *field = new QDoubleSpinBox(this);
        field->setObjectName(QString::fromLatin1(name));
        field->setRange(MinMm, MaxMm);
        field->setDecimals(1);
        field->setSuffix(tr("\u00A0мм"));
        return field;
    };
    EditWidth = mmField("EditWidth");
    EditHeight = mmField("EditHeight");
    form->addRow(tr("Ширина:"), EditWidth);
    form->addRow(tr("Высота:"), EditHeight);

    EditFont = new QDoubleSpinBox(this);
    EditFont->setObjectName(QStringLiteral("EditFont"));
    EditFont->setRange(MinPoints, MaxPoints);
    EditFont->setDecimals(1);
    EditFont->setSingleStep(0.5);
    EditFont->setSuffix(tr("\u00A0пт"));
    EditFont->setValue(initial.FontPoints > 0.0 ? initial.FontPoints : plotFontPoints);
    form->addRow(tr("Размер шрифта:"), EditFont);

    EditDpi = new QSpinBox(this);
    EditDpi->setObjectName(QStringLiteral("EditDpi"));
    EditDpi->setRange(MinDpi, MaxDpi);
    EditDpi->setSuffix(tr("\u00A0точек на дюйм"));
    EditDpi->setValue(initial.Dpi);
    form->addRow(tr("Разрешение PNG и PDF:"), EditDpi);

    LabelPixels = new QLabel(this);
    LabelPixels->setObjectName(QStringLiteral("LabelPixels"));
    form->addRow(QString(), LabelPixels);

    CheckTransparent = new QCheckBox(tr("Прозрачный фон"), this);
    CheckTransparent->setObjectName(QStringLiteral("CheckTransparent"));
    CheckTransparent->setChecked(initial.Transparent);
    form->addRow(QString(), CheckTransparent);

    ComboBoxColour = new QComboBox(this);
    ComboBoxColour->setObjectName(QStringLiteral("ComboBoxColour"));
    ComboBoxColour->addItems({tr("монохромный"), tr("цветной")});
    ComboBoxColour->setCurrentIndex(initial.Colour ? 1 : 0);
    form->addRow(tr("Рисунок:"), ComboBoxColour);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // A custom size starts from the size it was, or from what the window gives.
    m_showing = true;
    ComboBoxSize->setCurrentIndex(int(initial.Size));
    // The fields round to one decimal and hold the value within their range: 800 pixels are 211.67
    // mm and show as 211.7.
    const QSizeF mm = ExportSizeMm(initial, plotPixels);
    EditWidth->setValue(mm.width());
    EditHeight->setValue(mm.height());
    m_showing = false;
    showSize();
    // Connected after the fields are filled, so that the filling calls no handler. Edits of width
    // and height go to sizeEdited, since they can also change the choice of size.
    connect(ComboBoxSize, &QComboBox::currentIndexChanged, this, [this] { showSize(); });
    connect(EditWidth, &QDoubleSpinBox::valueChanged, this, [this] { sizeEdited(); });
    connect(EditHeight, &QDoubleSpinBox::valueChanged, this, [this] { sizeEdited(); });
    connect(EditDpi, &QSpinBox::valueChanged, this, [this] { showSize(); });
}

// For a preset, writes its size into the fields; for a custom size, leaves them alone, so that
// switching to it starts from the numbers last shown. The pixel count is then worked out from the
// fields in both cases.
void TFormExport::showSize()
{
    const TExportSize size = TExportSize(ComboBoxSize->currentIndex());
    if (size != esCustom) {
        TExportSettings preset;
        preset.Size = size;
        const QSizeF mm = ExportSizeMm(preset, m_plotPixels);
        // Without this flag, sizeEdited would take these values for typed ones and switch the
        // choice to custom.
        m_showing = true;
        EditWidth->setValue(mm.width());
        EditHeight->setValue(mm.height());
        m_showing = false;
    }
    const QSize pixels = ExportPicturePixels(QSizeF(EditWidth->value(), EditHeight->value()));
    // The layout pixels are rounded first and scaled afterwards: 85 mm are 321 pixels, and at 300
    // dpi the factor 3.125 gives 1003.
    const double scale = EditDpi->value() / LayoutDpi;
    LabelPixels->setText(tr("PNG: %1 × %2 точек")
                             .arg(std::lround(pixels.width() * scale))
                             .arg(std::lround(pixels.height() * scale)));
}

void TFormExport::sizeEdited()
{
    if (m_showing)
        return;
    // A size typed in is the student's own.
    if (ComboBoxSize->currentIndex() != esCustom) {
        m_showing = true;
        // The change of index calls showSize, which does not touch the fields for a custom size,
        // so the typed number stays. The call at the end covers edits made when the choice was
        // custom already.
        ComboBoxSize->setCurrentIndex(esCustom);
        m_showing = false;
    }
    showSize();
}

TExportSettings TFormExport::Settings() const
{
    TExportSettings e;
    e.Size = TExportSize(ComboBoxSize->currentIndex());
    // A preset carries no size of its own, as ExportSizeMm works it out from the plot.
    if (e.Size == esCustom)
        e.CustomMm = QSizeF(EditWidth->value(), EditHeight->value());
    // The field shows one decimal, so a plot font of 11.97 appears as 12.0. A difference below
    // 0.05 counts as unchanged and is returned as 0.0, the plot's own size; 12.5 would be returned
    // as it is.
    e.FontPoints = std::abs(EditFont->value() - m_plotFontPoints) < 0.05 ? 0.0 : EditFont->value();
    e.Dpi = EditDpi->value();
    e.Transparent = CheckTransparent->isChecked();
    e.Colour = ComboBoxColour->currentIndex() == 1;
    return e;
}
