// A whole class through the real program: 30 variants of a template, each run in batch mode and
// saved back as a student's window saves it, then one reading edited, one file replaced by
// another variant's, one saved without readings; the check finds exactly those three. And the
// command line's faults and exit statuses.
#include "TestRegistry.h"

#include "ClassCheck.h"
#include "TeacherCsv.h"
#include "TemplateFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Treats the built program as a black box: every run is a child process, judged by its exit
// status, its two output streams and the files it leaves. run() gives back these results as a
// TRun, while readJson and writeJson let a test change a saved setup as a student could. The class
// test is a chain in which each step needs the files of the one before: variants are made, run,
// saved with readings, three of them spoiled, and the folder checked last. The other tests look at
// single commands, at the README's examples and at refusals, each working with a temporary folder
// of its own.
struct TRun
{
    // The tests expect statuses from 0 to 3, so -1 can't be mistaken for an answer of the program.
    int status = -1;
    QString out;
    QString err;
};

// Blocks until the program has ended, so the files it wrote can be read as soon as this returns.
// Output and errors are kept apart because batch output is parsed whole as JSON, while faults are
// looked for in the error stream.
TRun run(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child keeps the rest of the environment but loses the X display; with Qt's offscreen
    // platform it can create windows and paint on a machine that has no screen.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(SIGNALBENCH_EXECUTABLE), arguments);
    // The limit is in milliseconds: two minutes in place of Qt's default of 30 seconds.
    process.waitForFinished(120000);
    TRun r;
    // An exit code has a meaning only after a normal exit, so a crash is turned into -1 here.
    r.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    r.out = QString::fromUtf8(process.readAllStandardOutput());
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

// A file that is missing or isn't valid JSON gives an empty object, not a failure; the mistake
// shows up in the caller's next comparison.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object()
                                          : QJsonObject();
}

// Replaces the whole file. By default a failed QVERIFY in a helper returns from the helper only:
// the failure is recorded, but the calling test goes on.
void writeJson(const QString &path, const QJsonObject &object)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(object).toJson());
}

// The rules give 16 amplitudes (0.5 to 2 by 0.1, both ends included), 2 kinds and 5 sigmas, so 16
// * 2 * 5 = 160 combinations. The count asked for must not exceed the number of different
// variants, and 30 fits easily. The generator list has ten entries, the empty ones included.
const char *const Template = R"({
  "format": "signalbench-setup", "version": 2,
  "title": "Лабораторная работа 2", "task": "Измерьте СКО и ИПВ сигнала.",
  "generators": [{"kind": "harmonic", "amplitude_mV": 1, "frequency_kHz": 1,
                  "random_phase": true},
                 {"kind": "gauss", "sigma_mV": 0.5}, {}, {}, {}, {}, {}, {}, {}, {}],
  "model": {"samples": 100000}, "seed": 7,
  "vary": {"generators[0].amplitude_mV": {"from": 0.5, "to": 2, "step": 0.1},
           "generators[1].kind": {"choices": ["uniform", "gauss"]},
           "generators[1].sigma_mV": {"from": 0.2, "to": 1, "step": 0.2}}
})";

} // namespace

// Holds no members: what a slot needs lies in its QTemporaryDir, which is deleted with its
// contents when the slot returns. Qt Test calls a slot named with _data first and then runs the
// slot of the same name once for each row added.
class TestClassWork : public QObject
{
    Q_OBJECT

private slots:
    // The folder and template names are Cyrillic, so the test also takes non-ASCII paths through
    // the command line.
    void wholeClass()
    {
        QTemporaryDir dir;
        const QString templatePath = dir.filePath(QStringLiteral("шаблон.sblab"));
        QFile file(templatePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(Template);
        // Closing writes the buffered text to disk; the child process started next would otherwise
        // find an empty or partial template.
        file.close();
        const QString classDir = dir.filePath(QStringLiteral("группа"));
        const TRun made = run({QStringLiteral("--variants"), templatePath, QStringLiteral("--count"),
                               QStringLiteral("30"), QStringLiteral("--out"), classDir,
                               QStringLiteral("--seed"), QStringLiteral("5")});
        QCOMPARE(made.status, 0);
        // The lambda lets key be const. If the file can't be opened the list is empty, and the
        // size check below fails before key[0] is touched.
        const QList<QStringList> key = [&] {
            QFile k(QDir(classDir).filePath(QStringLiteral("key.csv")));
            return k.open(QIODevice::ReadOnly) ? ParseCsv(k.readAll()) : QList<QStringList>();
        }();
        // One header row and 30 variants.
        QCOMPARE(key.size(), 31);
        // Three fixed columns come first, then one for each path of the template's "vary" block.
        // Only these six are compared here; the remaining fixed names are checked against the
        // README in readmeExamples.
        QCOMPARE(key[0].mid(0, 6),
                 QStringList({"variant", "file", "title", "generators[0].amplitude_mV",
                              "generators[1].kind", "generators[1].sigma_mV"}));

        // The same seed gives the same variants.
        const QString again = dir.filePath(QStringLiteral("снова"));
        QCOMPARE(run({QStringLiteral("--variants"), templatePath, QStringLiteral("--count"),
                      QStringLiteral("30"), QStringLiteral("--out"), again,
                      QStringLiteral("--seed"), QStringLiteral("5")})
                     .status,
                 0);
        // The comparison is byte for byte, so neither file may hold anything that changes between
        // runs, such as a time or the output folder's path.
        for (const QString &name : {QStringLiteral("key.csv"), QStringLiteral("variant-17.sblab")}) {
            QFile a(QDir(classDir).filePath(name)), b(QDir(again).filePath(name));
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            QCOMPARE(a.readAll(), b.readAll());
        }

        // Each student runs the bench once and saves it with the readings.
        const QString returned = dir.filePath(QStringLiteral("сдано"));
        QVERIFY(QDir().mkpath(returned));
        for (int k = 1; k <= 30; ++k) {
            // The number is padded to two digits with a zero: 3 gives variant-03.sblab, and 17
            // gives variant-17.sblab.
            const QString name = QStringLiteral("variant-%1.sblab").arg(k, 2, 10, QLatin1Char('0'));
            const QString variant = QDir(classDir).filePath(name);
            const TRun batch = run({QStringLiteral("--batch"), variant});
            QCOMPARE(batch.status, 0);
            // The standard output must be one JSON object and nothing else. A stray line of text
            // would make the parse fail and leave the readings empty.
            const QJsonObject readings = QJsonDocument::fromJson(batch.out.toUtf8()).object();
            // The returned file is the variant itself with a "results" member added, so its other
            // fields still agree with the key.
            QJsonObject saved = readJson(variant);
            QJsonObject results;
            for (const char *member : {"rms_mV", "rms_reading", "ipv_per_mV", "ipv_reading"})
                results.insert(QLatin1String(member), readings.value(QLatin1String(member)));
            // The seed the batch run reports goes in as the start seed. No draws precede the run,
            // since each batch run is a new process that measures once.
            results.insert(QStringLiteral("start_seed"), readings.value(QStringLiteral("seed")));
            results.insert(QStringLiteral("draws_before"), 0);
            saved.insert(QStringLiteral("results"), results);
            writeJson(QDir(returned).filePath(name), saved);
        }
        // One reading edited by a digit, one file of another variant under this one's name and
        // title, one saved before any run.
        const auto path = [&](int k) {
            return QDir(returned).filePath(
                QStringLiteral("variant-%1.sblab").arg(k, 2, 10, QLatin1Char('0')));
        };
        QJsonObject edited = readJson(path(3));
        QJsonObject r = edited.value(QStringLiteral("results")).toObject();
        QString reading = r.value(QStringLiteral("ipv_reading")).toString();
        // A 9 becomes 8 and anything else becomes 9, so the last character is sure to change while
        // the length stays the same: a reading ending in 4 then ends in 9. The reading must not be
        // empty, as back() needs a character.
        reading.back() = reading.back() == QLatin1Char('9') ? QLatin1Char('8') : QLatin1Char('9');
        r.insert(QStringLiteral("ipv_reading"), reading);
        edited.insert(QStringLiteral("results"), r);
        writeJson(path(3), edited);
        // Variant 12's setup and readings go under the name and title of variant 8. The readings
        // still fit their own setup, so only the comparison with the key can show the swap.
        QJsonObject other = readJson(path(12));
        other.insert(QStringLiteral("title"), readJson(path(8)).value(QStringLiteral("title")));
        writeJson(path(8), other);
        // Without "results" the setup still agrees with the key, but there is nothing to repeat.
        QJsonObject unmeasured = readJson(path(21));
        unmeasured.remove(QStringLiteral("results"));
        writeJson(path(21), unmeasured);

        const QString csvPath = dir.filePath(QStringLiteral("проверка.csv"));
        const QString pdfPath = dir.filePath(QStringLiteral("проверка.pdf"));
        const TRun check = run({QStringLiteral("--check"), returned, QStringLiteral("--key"),
                                QDir(classDir).filePath(QStringLiteral("key.csv")),
                                QStringLiteral("--csv"), csvPath, QStringLiteral("--report"),
                                pdfPath});
        // Work that doesn't pass is a finding, not a failure of the command, so the status is 0
        // even with three files flagged.
        QCOMPARE(check.status, 0);
        QFile csvFile(csvPath);
        QVERIFY(csvFile.open(QIODevice::ReadOnly));
        const QList<QStringList> rows = ParseCsv(csvFile.readAll());
        // The header and one row per file; a file without readings has its row too.
        QCOMPARE(rows.size(), 31);
        QStringList flagged;
        for (int i = 1; i < rows.size(); ++i) {
            const QStringList &row = rows[i];
            const QString name = QFileInfo(row[0]).fileName();
            // Column 2 tells whether the readings are repeated by a new run, and column 9 whether
            // the setup is the one in the key. They are independent, so a row is fine only if both
            // say yes.
            const bool fine = row[2] == QStringLiteral("совпадает") && row[9] == QStringLiteral("да");
            // The note in column 10 is cut at its first bracket: "изменено поле generators[0]..."
            // is kept as "изменено поле generators". Which generator field differs first depends
            // on the values drawn, so the test doesn't fix it.
            if (!fine)
                flagged << name + QLatin1Char(':') + row[2] + QLatin1Char(':') + row[9]
                        + QLatin1Char(':') + row[10].section(QLatin1Char('['), 0, 0);
        }
        // The order counts as well: rows are taken as the program wrote them and must come by file
        // name. Each entry fails in its own way: readings that don't repeat, a setup that isn't
        // the key's, and an empty verdict where nothing was measured.
        QCOMPARE(flagged,
                 QStringList({"variant-03.sblab:не совпадает:да:",
                              "variant-08.sblab:совпадает:нет:изменено поле generators",
                              "variant-21.sblab::да:нет показаний"}));
        QFile pdf(pdfPath);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Only the signature at the start of the file is looked at, not the pages.
        QVERIFY(pdf.readAll().startsWith("%PDF"));
    }

    // The seeded column tells whether the variants made from this template must carry a seed.
    void exampleTemplatesMakeVariants_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("seeded");
        QTest::newRow("harmonic and noise") << "template-harmonic-noise.sblab" << true;
        QTest::newRow("sampling") << "template-sampling.sblab" << false;
    }

    void exampleTemplatesMakeVariants()
    {
        QFETCH(QString, name);
        QFETCH(bool, seeded);
        QTemporaryDir dir;
        // A count of 25 also requires each example to offer at least 25 different variants, so
        // narrowing its ranges can break this test.
        const TRun made = run({QStringLiteral("--variants"),
                               QStringLiteral(SIGNALBENCH_EXAMPLES_DIR "/") + name,
                               QStringLiteral("--count"), QStringLiteral("25"),
                               QStringLiteral("--out"), dir.path(), QStringLiteral("--seed"),
                               QStringLiteral("1")});
        QCOMPARE(made.status, 0);
        const QJsonObject first = readJson(dir.filePath(QStringLiteral("variant-01.sblab")));
        // A variant is an ordinary setup that a student's window opens: version 1, with the rules
        // left out.
        QCOMPARE(first.value(QStringLiteral("version")).toInt(), 1);
        QVERIFY(!first.contains(QStringLiteral("vary")));
        // A missing member reads as undefined, for which isDouble() is false, so one comparison
        // covers both templates.
        QCOMPARE(first.value(QStringLiteral("seed")).isDouble(), seeded);
        QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("variant-25.sblab"))));
    }

    // The README's teacher section: its "vary" block is a sound template, its --variants
    // command makes the class, and the columns it names are those the program writes.
    void readmeExamples()
    {
        QFile readme(QStringLiteral(SIGNALBENCH_README));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(readme.readAll());
        const qsizetype start = text.indexOf(QStringLiteral("## The teacher's side"));
        QVERIFY(start >= 0);
        // The section ends at the next heading of the same level. The search starts past this
        // section's own "## ".
        const QString section
            = text.mid(start, text.indexOf(QStringLiteral("\n## "), start + 3) - start);

        // The first JSON block of the section is taken, so the "vary" example must stay ahead of
        // any other. The 8 added below is the length of the opening fence with its line break.
        const qsizetype open = section.indexOf(QStringLiteral("```json\n"));
        QVERIFY(open >= 0);
        const qsizetype close = section.indexOf(QStringLiteral("```"), open + 8);
        const QString vary = section.mid(open + 8, close - open - 8);
        // The README shows the "vary" member alone; the format and version are put around it to
        // make a whole document for the parser.
        const TSetupTemplateResult parsed = ParseSetupTemplateJson(
            (QStringLiteral("{\"format\": \"signalbench-setup\", \"version\": 2, ") + vary
             + QStringLiteral("}"))
                .toUtf8());
        QVERIFY2(parsed.Fault.isEmpty(), qPrintable(parsed.Fault));
        QCOMPARE(parsed.Vary.size(), std::size_t(3));

        // "    signalbench --variants examples/… --count 30 --out группа --seed 5"
        const QRegularExpression command(
            QStringLiteral("\n    signalbench (--variants examples/[^\n]+)\n"));
        // Takes the first matching line: it must be indented by exactly four spaces and name a
        // template under examples/. The capture begins at --variants, leaving out the program's
        // name.
        const QRegularExpressionMatch match = command.match(section);
        QVERIFY(match.hasMatch());
        // A plain split at spaces, with no shell quoting, so no argument in the README's command
        // may contain a space.
        QStringList arguments = match.captured(1).split(QLatin1Char(' '));
        QTemporaryDir dir;
        const qsizetype out = arguments.indexOf(QStringLiteral("--out"));
        QVERIFY(out > 0);
        const QString classDir = dir.filePath(arguments[out + 1]);
        arguments[out + 1] = classDir;
        // The README's path is relative to the folder above the examples, and the test may run
        // from anywhere, so it is made complete. Index 1 is the template because index 0 is
        // --variants.
        arguments[1] = QStringLiteral(SIGNALBENCH_EXAMPLES_DIR "/..") + QLatin1Char('/')
            + arguments[1];
        const TRun made = run(arguments);
        QVERIFY2(made.status == 0, qPrintable(arguments.join(QLatin1Char(' ')) + made.err));
        QFile keyFile(QDir(classDir).filePath(QStringLiteral("key.csv")));
        QVERIFY(keyFile.open(QIODevice::ReadOnly));
        const QList<QStringList> key = ParseCsv(keyFile.readAll());
        // The README's command asks for 30 variants; changing its count means changing this
        // number.
        QCOMPARE(key.size(), 31);
        // Every column the key's table names, and nothing else but the rules' paths.
        const qsizetype table = section.indexOf(QStringLiteral("| column | what it holds |"));
        // The table ends at the first blank line.
        const QString keyTable
            = section.mid(table, section.indexOf(QStringLiteral("\n\n"), table) - table);
        QStringList named;
        const QRegularExpression column(QStringLiteral("^\\| ([^|]+) \\|"));
        // Only the first cell of a line is searched, for names in backquotes, and one cell may
        // name several columns. The heading and the dashed line hold no such names and add
        // nothing.
        for (const QString &line : keyTable.split(QLatin1Char('\n'))) {
            const QString cell = column.match(line).captured(1);
            const QRegularExpression quoted(QStringLiteral("`([A-Za-z_]+)`"));
            for (auto it = quoted.globalMatch(cell); it.hasNext();)
                named << it.next().captured(1);
        }
        QStringList written = key[0];
        // Columns that belong to rules are told by the dot in their path, as in
        // generators[0].kind. A template varying a path without a dot, such as gain, would leave
        // that column in and fail the comparison.
        written.erase(std::remove_if(written.begin(), written.end(),
                                     [](const QString &c) { return c.contains(QLatin1Char('.')); }),
                      written.end());
        QCOMPARE(written, named);

        // The check's CSV header, as the README spells it.
        const QRegularExpression header(QStringLiteral("\n`(file,title,genuine[^`]+)`"));
        const QRegularExpressionMatch headerMatch = header.match(section);
        QVERIFY(headerMatch.hasMatch());
        // An empty list of results gives the header line alone; trimming takes off its line
        // ending.
        QCOMPARE(QString::fromUtf8(ClassCheckCsv({})).trimmed(), headerMatch.captured(1));
    }

    // Status 2 stands for arguments that can't be carried out, 3 for a named file that can't be
    // read.
    void commandLineFaults_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("fault");
        QTest::newRow("both commands") << QStringList {"--check", "a.sblab", "--variants", "t.sblab"}
                                       << 2 << "нужен один из параметров --variants и --check";
        QTest::newRow("no count") << QStringList {"--variants", "t.sblab", "--out", "x"} << 2
                                  << "нужны параметры --count K и --out FOLDER";
        QTest::newRow("count zero")
            << QStringList {"--variants", "t.sblab", "--count", "0", "--out", "x"} << 2
            << "--count 0 — допустимо целое число от 1 до 999";
        QTest::newRow("key with variants")
            << QStringList {"--variants", "t.sblab", "--count", "3", "--out", "x", "--key", "k"}
            << 2 << "--key — только с --check";
        QTest::newRow("nothing to check") << QStringList {"--check"} << 2
                                          << "нужны файлы или папки сданных работ";
        QTest::newRow("missing template")
            << QStringList {"--variants", "нет.sblab", "--count", "3", "--out", "x"} << 3
            << "Установка не открыта: нет.sblab\nфайл не найден";
        // The empty fault is contained in any error text. For this row the complaint is expected
        // in the standard output instead, which commandLineFaults checks separately.
        QTest::newRow("missing work") << QStringList {"--check", "нет.sblab"} << 3 << "";
    }

    void commandLineFaults()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, fault);
        QTemporaryDir dir;
        // The child inherits this folder, which is new and empty. So the relative names in the
        // rows can't match an existing file, and anything written by mistake is removed with the
        // folder.
        QDir::setCurrent(dir.path());
        const TRun r = run(arguments);
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(fault), qPrintable(r.err));
        if (status == 3 && fault.isEmpty())
            QVERIFY2(r.out.contains(QStringLiteral("файл не прочитан: файл не найден")),
                     qPrintable(r.out));
    }

    // Three refusals with three statuses: 3 for a fault in the template, 1 for an output folder
    // already in use, 2 for a count the ranges can't supply.
    void templateFaultsNameThePath()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("t.sblab"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The gain may be at most 10, so the upper end of 12 is at fault, and the message must
        // point to "to" and not just to the rule.
        file.write(R"({"format": "signalbench-setup", "version": 2,
                       "vary": {"gain": {"from": 1, "to": 12, "step": 1}}})");
        file.close();
        const TRun r = run({QStringLiteral("--variants"), path, QStringLiteral("--count"),
                            QStringLiteral("2"), QStringLiteral("--out"), dir.filePath("v")});
        QCOMPARE(r.status, 3);
        QVERIFY2(r.err.contains(QStringLiteral("vary.gain.to: 12 — допустимо от 0 до 10")),
                 qPrintable(r.err));
        // A folder that holds a class's variants already is not written over.
        QVERIFY(QDir().mkpath(dir.filePath("v")));
        QFile key(dir.filePath(QStringLiteral("v/key.csv")));
        QVERIFY(key.open(QIODevice::WriteOnly));
        key.write("old");
        key.close();
        QFile good(path);
        QVERIFY(good.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // This template is sound: 1, 1.5 and 2 are three values, enough for the two variants
        // asked. What remains to refuse is the folder holding a key.csv.
        good.write(R"({"format": "signalbench-setup", "version": 2,
                       "vary": {"gain": {"from": 1, "to": 2, "step": 0.5}}})");
        good.close();
        const TRun refused = run({QStringLiteral("--variants"), path, QStringLiteral("--count"),
                                  QStringLiteral("2"), QStringLiteral("--out"), dir.filePath("v")});
        QCOMPARE(refused.status, 1);
        // The same QFile object is opened again, so the content is read afresh from disk.
        QVERIFY(key.open(QIODevice::ReadOnly));
        QCOMPARE(key.readAll(), QByteArray("old"));
        // The output goes to a new folder, so only the count can be refused: three values can't
        // make four different variants.
        const TRun tooMany = run({QStringLiteral("--variants"), path, QStringLiteral("--count"),
                                  QStringLiteral("4"), QStringLiteral("--out"), dir.filePath("w")});
        QCOMPARE(tooMany.status, 2);
        QVERIFY2(tooMany.err.contains(QStringLiteral("диапазоны дают 3 различных вариантов, а "
                                                     "нужно 4")),
                 qPrintable(tooMany.err));
    }
};

SB_REGISTER_TEST(TestClassWork);
#include "tst_classwork.moc"
