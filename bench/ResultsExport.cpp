/*
 * Brings results out of the main window: the schematic as a picture file, the readings as text on
 * the clipboard, and the menu items that start these and the lab report. The small text functions
 * prefer what a dialog's field shows and fall back on the form's number when the dialog does not
 * exist. The report uses the same functions, so a setting reads alike in both places.
 */
#include "ResultsExport.h"

#include "Clipboard.h"
#include "EditFloatUnit.h"
#include "Forms.h"
#include "LabReport.h"
#include "PictureExport.h"
#include "ReportDocument.h"
#include "Schematic.h"
#include "Unit1.h"
#include "UnitAmplifier.h"
#include "UnitIPV.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>

bool ExportSchematic(TForm1 &form)
{
    const std::optional<TPictureChoice> choice
        = RunPictureSaveDialog(&form, QStringLiteral("Рисунок.png"));
    if (!choice)
        return false;
    // The paint function holds these two strings by reference, so the painting has to happen
    // before this function returns.
    const QString rms = form.Label1->text(), ipv = form.Label2->text();
    return SavePictureFile(
        *choice, SchematicPictureSize,
        [&rms, &ipv](QPainter &p) { PaintSchematicWithReadings(p, rms, ipv); },
        QStringLiteral("Схема лабораторной установки"));
}

// The field's text is used as it stands, so the digits match the dialog; the number is formatted
// here only when there is no dialog.
QString GainText(const TForm1 &form)
{
    const TFormAmplifier *dialog = Forms().FormAmplifier;
    return dialog ? dialog->EditFloat1->text() : CommaNumber(form.Gain());
}

QString LevelText(const TForm1 &form)
{
    const TFormIPV *dialog = Forms().FormIPV;
    return dialog ? dialog->EditFloatL->text() : CommaNumber(form.Level());
}

QString IntervalText(const TForm1 &form)
{
    const TFormIPV *dialog = Forms().FormIPV;
    return dialog ? dialog->EditFloatI->text() : CommaNumber(form.Interval());
}

// The period is read from the first generator and given as the T of the whole bench.
QString SamplingPeriodText(const TForm1 &form)
{
    return CommaNumber(form.Bench().Generators[0].SamplingPeriod);
}

// Names and values are two parallel lists, so a new column needs an entry at the same place in
// both. An empty reading leaves an empty cell between tabs, and the later values stay under their
// names.
QString ReadingsText(const TForm1 &form)
{
    const QStringList names = {QStringLiteral("СКО, мВ"),     QStringLiteral("ИПВ, 1/мВ"),
                               QStringLiteral("Уровень, мВ"), QStringLiteral("Интервал, мВ"),
                               QStringLiteral("N"),           QStringLiteral("T, мс")};
    const QStringList values = {form.Label1->text(),
                                form.Label2->text(),
                                LevelText(form),
                                IntervalText(form),
                                QString::number(form.Bench().RealizationLength),
                                SamplingPeriodText(form)};
    return names.join(QLatin1Char('\t')) + QLatin1Char('\n') + values.join(QLatin1Char('\t'))
        + QLatin1Char('\n');
}

bool CopyReadings(const TForm1 &form)
{
    return CopyTextToClipboard(ReadingsText(form));
}

void AddResultsCommands(TForm1 &form)
{
    // The menu is reached as the parent of the copy action. If that action is missing or its
    // parent is not a menu, no items are added.
    QMenu *file = form.MenuCopy ? qobject_cast<QMenu *>(form.MenuCopy->parent()) : nullptr;
    if (!file)
        return;
    // After the schematic's own items: before whatever follows them, or at the end.
    const QList<QAction *> items = file->actions();
    const qsizetype at = items.indexOf(form.MenuCopy);
    // Null when the copy item is last or not found in the menu; inserting before null appends at
    // the end.
    QAction *before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;

    auto *exportSchematic = new QAction(QStringLiteral("Экспорт схемы..."), file);
    exportSchematic->setObjectName(QStringLiteral("MenuExportSchematic"));
    auto *copyReadings = new QAction(QStringLiteral("Копировать показания"), file);
    copyReadings->setObjectName(QStringLiteral("MenuCopyReadings"));
    auto *report = new QAction(QStringLiteral("Отчёт о работе..."), file);
    report->setObjectName(QStringLiteral("MenuReport"));
    // Every insertion lands directly in front of the same item, so the order of the calls is the
    // order in the menu: export, copy readings, separator, report.
    file->insertActions(before, {exportSchematic, copyReadings});
    file->insertSeparator(before);
    file->insertAction(before, report);
    // A closing separator is needed only when other items follow the report.
    if (before)
        file->insertSeparator(before);

    // The form is the context object of these connections, so they end with it and the captured
    // reference is not used after its destruction.
    QObject::connect(exportSchematic, &QAction::triggered, &form,
                     [&form] { ExportSchematic(form); });
    QObject::connect(copyReadings, &QAction::triggered, &form, [&form] { CopyReadings(form); });
    QObject::connect(report, &QAction::triggered, &form, [&form] { SaveLabReport(form); });
}
