// The teacher's tables as CSV: fields quoted where they hold a comma, a quote or a line break
// (doubled quotes inside), lines ending in "\n", UTF-8; and the same read back.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

QByteArray CsvLine(const QStringList &fields);
// The records of a CSV text; a quoted field may span lines.
QList<QStringList> ParseCsv(const QByteArray &text);
// A number as the batch mode's CSV files write it: 17 significant digits, a decimal point;
// empty for a number that is not finite.
QString CsvNumberText(double value);
