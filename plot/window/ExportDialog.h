// The choices of a plot's picture export ("Экспорт..."): the size in millimetres (the window's
// size, a column of 85 mm, a page of 170 mm, or the student's own), the font size in points,
// the resolution of PNG and PDF files, a transparent background, colour or monochrome. The
// last choice is remembered in the user's settings; the first is today's picture: the
// window's size, the plot's own fonts, 96 dots per inch, white, monochrome.
#pragma once

#include <QDialog>
#include <QSize>
#include <QSizeF>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

enum TExportSize : unsigned char { esWindow, esColumn, esPage, esCustom };

constexpr double ColumnWidthMm = 85.0;
constexpr double PageWidthMm = 170.0;

struct TExportSettings
{
    TExportSize Size = esWindow;
    QSizeF CustomMm; // the own size, for esCustom
    double FontPoints = 0.0; // 0: the plot's own fonts
    int Dpi = 96;
    bool Transparent = false;
    bool Colour = false;
    bool operator==(const TExportSettings &other) const = default;
};

// The size in millimetres for a plot of plotPixels at 96 dots per inch: the window's own; a
// column's or a page's width with the plot's proportions; or the own size.
QSizeF ExportSizeMm(const TExportSettings &settings, QSize plotPixels);
// The picture's size in pixels at 96 dots per inch (its layout's), at least 1 × 1.
QSize ExportPicturePixels(QSizeF mm);

// The last choice (QSettings, group "export"), with anything unreadable at its default.
TExportSettings LoadExportSettings();
void SaveExportSettings(const TExportSettings &settings);

// Tests answer the dialog through this hook; returns the previous one, empty restores it.
using TExportDialogHook = std::function<std::optional<TExportSettings>(
    QWidget *owner, const TExportSettings &initial, QSize plotPixels)>;
TExportDialogHook SetExportDialogHook(TExportDialogHook hook);

// The dialog with the initial choice; the choice made, or nothing when the student cancels.
// plotFontPoints: the size the plot's own fonts have, shown while the choice keeps them.
std::optional<TExportSettings> RunExportDialog(QWidget *owner, const TExportSettings &initial,
                                               QSize plotPixels, double plotFontPoints);

class TFormExport : public QDialog
{
    Q_OBJECT

public:
    TFormExport(const TExportSettings &initial, QSize plotPixels, double plotFontPoints,
                QWidget *parent = nullptr);

    // The choice as the controls hold it.
    TExportSettings Settings() const;

    QComboBox *ComboBoxSize = nullptr;
    QDoubleSpinBox *EditWidth = nullptr;
    QDoubleSpinBox *EditHeight = nullptr;
    QDoubleSpinBox *EditFont = nullptr;
    QSpinBox *EditDpi = nullptr;
    QCheckBox *CheckTransparent = nullptr;
    QComboBox *ComboBoxColour = nullptr;
    QLabel *LabelPixels = nullptr;

private:
    void showSize();
    void sizeEdited();

    QSize m_plotPixels;
    double m_plotFontPoints;
    bool m_showing = false;
};
