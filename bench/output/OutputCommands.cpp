/*
 * Registers three commands that pass the bench to the export, clipboard and report functions. Each
 * names the item it follows, so they form a chain behind MenuCopy, and reordering one means
 * changing the After of its neighbour.
 */
#include "OutputCommands.h"

#include "BenchController.h"
#include "CommandRegistry.h"
#include "LabReport.h"
#include "ResultsExport.h"

void RegisterOutputCommands(TCommandRegistry &commands)
{
    // The Run lambdas keep this reference, and two of them the owner pointer, so both objects must
    // outlive the registered commands.
    const TBenchController &bench = commands.Controller();
    QWidget *owner = commands.Window();
    const QString file = QStringLiteral("Файл");

    TCommand schematic;
    schematic.Name = QStringLiteral("MenuExportSchematic");
    schematic.Text = QStringLiteral("Экспорт схемы...");
    schematic.Menu = file;
    schematic.After = QStringLiteral("MenuCopy");
    schematic.Run = [&bench, owner] { ExportSchematic(bench, owner); };
    commands.Add(schematic);

    TCommand readings;
    readings.Name = QStringLiteral("MenuCopyReadings");
    readings.Text = QStringLiteral("Копировать показания");
    readings.Menu = file;
    readings.After = schematic.Name;
    readings.Run = [&bench] { CopyReadings(bench); };
    commands.Add(readings);

    TCommand report;
    report.Name = QStringLiteral("MenuReport");
    report.Text = QStringLiteral("Отчёт о работе...");
    report.Menu = file;
    report.After = readings.Name;
    report.SeparatorBefore = true;
    report.Run = [&bench, owner] { SaveLabReport(bench, owner); };
    commands.Add(report);
}
