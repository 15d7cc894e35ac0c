/*
 * Takes the readings as the texts the bench controller gives and passes them on, either painted
 * into the schematic for a picture file or joined with their settings for the clipboard.
 */
#include "ResultsExport.h"

#include "BenchController.h"
#include "Clipboard.h"
#include "PictureExport.h"
#include "ReportDocument.h"
#include "Schematic.h"

#include <QPainter>
#include <QStringList>

bool ExportSchematic(const TBenchController &bench, QWidget *owner)
{
    const std::optional<TPictureChoice> choice
        = RunPictureSaveDialog(owner, QStringLiteral("Рисунок.png"));
    if (!choice)
        return false;
    // Fetched after the dialog closes, so the picture carries the readings of that moment. The
    // painting lambda refers to these two locals and is valid only until this function returns.
    const QString rms = bench.RmsReadingText(), ipv = bench.IpvReadingText();
    return SavePictureFile(
        *choice, SchematicPictureSize,
        [&rms, &ipv](QPainter &p) { PaintSchematicWithReadings(p, rms, ipv); },
        QStringLiteral("Схема лабораторной установки"));
}

QString ReadingsText(const TBenchController &bench)
{
    // Names and values are matched by position alone: a new column must go into both lists at the
    // same place.
    const QStringList names = {QStringLiteral("СКО, мВ"),     QStringLiteral("ИПВ, 1/мВ"),
                               QStringLiteral("Уровень, мВ"), QStringLiteral("Интервал, мВ"),
                               QStringLiteral("N"),           QStringLiteral("T, мс")};
    const QStringList values = {bench.RmsReadingText(),
                                bench.IpvReadingText(),
                                LevelText(bench),
                                IntervalText(bench),
                                QString::number(bench.Bench().RealizationLength),
                                SamplingPeriodText(bench)};
    return names.join(QLatin1Char('\t')) + QLatin1Char('\n') + values.join(QLatin1Char('\t'))
        + QLatin1Char('\n');
}

bool CopyReadings(const TBenchController &bench)
{
    return CopyTextToClipboard(ReadingsText(bench));
}
