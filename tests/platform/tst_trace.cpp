// The trace's line format against the example in the README: every example line is what the
// trace writes for its own fields, and names a span the README's table lists.
#include "TestRegistry.h"
#include "Trace.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

class TraceTest : public QObject
{
    Q_OBJECT

private slots:
    void readmeExampleLines();
    void linesKeepThreeDecimals_data();
    void linesKeepThreeDecimals();
};

void TraceTest::readmeExampleLines()
{
    QFile readme(QStringLiteral(SIGNALBENCH_README));
    QVERIFY(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());
    // The leading newline ties the match to a heading at the start of a line, not a mention within
    // a paragraph.
    const qsizetype section = text.indexOf(QStringLiteral("\n## Tracing\n"));
    QVERIFY(section >= 0);
    // Starting one character later skips this heading's own newline, which would otherwise match
    // again. Without a later heading, the length -1 takes the text to its end.
    const qsizetype next = text.indexOf(QStringLiteral("\n## "), section + 1);
    const QStringList lines = text.mid(section, next < 0 ? -1 : next - section).split('\n');

    QStringList spans;
    const QRegularExpression row(QStringLiteral("^\\| `([a-z-]+)` \\|"));
    for (const QString &line : lines)
        if (const QRegularExpressionMatch m = row.match(line); m.hasMatch())
            spans << m.captured(1);
    // A span added to or removed from the README's table needs this count changed too.
    QCOMPARE(spans.size(), 6);

    int examples = 0;
    for (const QString &line : lines) {
        if (!line.startsWith(QStringLiteral("    sbtrace ")))
            continue;
        ++examples;
        // Fields are the word sbtrace, start, duration and span; whatever follows is the detail,
        // which may hold spaces and is joined again below.
        const QStringList f = line.trimmed().split(' ');
        QVERIFY2(f.size() >= 4, qPrintable(line));
        bool startOk = false, durationOk = false;
        const double start = f[1].toDouble(&startOk);
        const double duration = f[2].toDouble(&durationOk);
        QVERIFY(startOk && durationOk);
        QVERIFY2(spans.contains(f[3]), qPrintable(f[3]));
        // With just four fields the detail is empty, and the line must then end at the span
        // without a trailing space.
        const std::string detail = f.mid(4).join(' ').toStdString();
        QCOMPARE(QString::fromStdString(TraceLine(start, duration, f[3].toStdString(), detail)),
                 line.trimmed());
    }
    // Keeps the test from passing when the loop found no example to compare.
    QVERIFY(examples >= 3);
}

void TraceTest::linesKeepThreeDecimals_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("duration");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<QString>("line");
    QTest::newRow("whole milliseconds") << 12.0 << 3.0 << "1884x987"
                                        << "sbtrace 12.000 3.000 paint 1884x987";
    // 0.0004996 is under half of 0.001 and becomes 0.000; 8.8954 becomes 8.895.
    QTest::newRow("rounded to microseconds") << 0.0004996 << 8.8954 << ""
                                             << "sbtrace 0.000 8.895 paint";
    // An hour in milliseconds must stay in fixed notation, with no exponent and no lost decimals.
    QTest::newRow("long session") << 3600000.25 << 0.0 << "x"
                                  << "sbtrace 3600000.250 0.000 paint x";
}

void TraceTest::linesKeepThreeDecimals()
{
    QFETCH(double, start);
    QFETCH(double, duration);
    QFETCH(QString, detail);
    QFETCH(QString, line);
    QCOMPARE(QString::fromStdString(TraceLine(start, duration, "paint", detail.toStdString())),
             line);
}

SB_REGISTER_TEST(TraceTest);
#include "tst_trace.moc"
