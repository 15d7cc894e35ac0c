// The batch mode of the real program with the files around it, as a script or a hostile user
// meets it, on a machine without a display: every fault is refused with its exit status and
// one message in Russian, leaves the folder exactly as it was (a special file stays special,
// no output is half-written or replaced) and never hangs or ends by a signal; what succeeds
// writes through pipes and devices and says only its own words on standard error; and short
// memory ends a batch with status 1 and "Недостаточно памяти.", never with an abort.
#include "FifoReader.h"
#include "TestRegistry.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <map>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// The program under test: the one built beside these tests, or another one named by
// SIGNALBENCH_EXECUTABLE (an installed package, an older build).
QString program()
{
    const QString given = qEnvironmentVariable("SIGNALBENCH_EXECUTABLE");
    return given.isEmpty() ? QStringLiteral(SIGNALBENCH_EXECUTABLE) : given;
}

QString example(const char *name)
{
    return QStringLiteral(SIGNALBENCH_EXAMPLES_DIR) + QLatin1Char('/') + QLatin1String(name);
}

struct TRun
{
    bool finished = false; // within the time limit
    bool crashed = false; // ended by a signal
    int status = -1;
    QString out;
    QString err;
};

// Limits set in the child before the program starts.
struct TLimits
{
    rlim_t FileSize = RLIM_INFINITY;
    rlim_t AddressSpace = RLIM_INFINITY;
};

// Runs the program in folder without a display and without a runtime folder.
TRun run(const QString &folder, const QStringList &arguments, TLimits limits = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([limits] {
        const rlimit size {limits.FileSize, limits.FileSize};
        const rlimit space {limits.AddressSpace, limits.AddressSpace};
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::setrlimit(RLIMIT_AS, &space);
    });
    process.start(program(), arguments);
    TRun result;
    result.finished = process.waitForFinished(60000);
    if (!result.finished) {
        process.kill();
        process.waitForFinished();
    }
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.status = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Everything a folder holds, names with their type and content (a link with its target, a
// file with a digest of its bytes), to see that a failed batch changed nothing.
std::map<QString, QString> snapshot(const QString &folder)
{
    std::map<QString, QString> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st
        {
        };
        ::lstat(QFile::encodeName(path).constData(), &st);
        QString what;
        if (S_ISLNK(st.st_mode)) {
            what = QStringLiteral("link ") + QFile::symLinkTarget(path);
        } else if (S_ISREG(st.st_mode)) {
            QFile file(path);
            file.open(QIODevice::ReadOnly);
            what = QStringLiteral("file ")
                + QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        } else {
            what = QStringLiteral("mode %1").arg(st.st_mode & S_IFMT, 0, 8);
        }
        entries[QDir(folder).relativeFilePath(path)] = what;
    }
    return entries;
}

QString describe(const std::map<QString, QString> &entries)
{
    QStringList lines;
    for (const auto &[name, what] : entries)
        lines << name + QLatin1Char(' ') + what;
    return lines.join(QLatin1Char('\n'));
}

// A character device of the test's own (the superuser may make one); empty where it cannot be
// made. Nothing the test does to it can harm the system's devices.
bool makeDevice(const QString &path, unsigned minor)
{
    return ::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, minor)) == 0;
}

// What the batch writes for the example at seed 1, to compare output written through a pipe.
QByteArray realizationOfHarmonic(const QString &folder)
{
    const TRun written = run(folder,
                             {QStringLiteral("--batch"), QStringLiteral("a.sblab"),
                              QStringLiteral("--seed"), QStringLiteral("1"),
                              QStringLiteral("--realization"), QStringLiteral("reference.csv")});
    QFile file(QDir(folder).filePath(QStringLiteral("reference.csv")));
    if (written.status != 0 || !file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    file.remove();
    return bytes;
}

} // namespace

class TestBatchFiles : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder; // canonical, as the program's messages show it

    // The folder every row starts from: the setup under several names, an earlier output, a
    // pipe nobody reads, a folder, links in a loop, refused setups.
    void makeFolder()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_folder = QDir(m_dir->path()).canonicalPath();
        const QDir dir(m_folder);
        QVERIFY(QFile::copy(example("harmonic.sblab"), dir.filePath(QStringLiteral("a.sblab"))));
        QVERIFY(QFile::link(QStringLiteral("a.sblab"), dir.filePath(QStringLiteral("link.sblab"))));
        QVERIFY(::link(QFile::encodeName(dir.filePath(QStringLiteral("a.sblab"))).constData(),
                       QFile::encodeName(dir.filePath(QStringLiteral("hard.sblab"))).constData())
                == 0);
        const auto write = [&dir](const char *name, const QByteArray &bytes) {
            QFile file(dir.filePath(QLatin1String(name)));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        QVERIFY(write("old.csv", "an earlier output\n"));
        QVERIFY(write("empty.sblab", ""));
        QVERIFY(write("repeated.sblab",
                      R"({"format": "signalbench-setup", "version": 1, "gain": 1, "gain": 2})"));
        QVERIFY(sbtest::MakeFifo(dir.filePath(QStringLiteral("pipe"))));
        QVERIFY(dir.mkdir(QStringLiteral("folder")));
        QVERIFY(QFile::link(QStringLiteral("loop2"), dir.filePath(QStringLiteral("loop1"))));
        QVERIFY(QFile::link(QStringLiteral("loop1"), dir.filePath(QStringLiteral("loop2"))));
    }

private slots:
    void init() { makeFolder(); }
    void cleanup() { m_dir.reset(); }

    void faults_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message"); // standard error; %D is the folder
        QTest::addColumn<QString>("limit"); // "file size" or "device"
        const QString usage = QStringLiteral("signalbench: ");
        const QStringList batch {QStringLiteral("--batch"), QStringLiteral("a.sblab")};
        const auto row = [](const char *name, const QStringList &arguments, int status,
                            const QString &message, const QString &limit = QString()) {
            QTest::newRow(name) << arguments << status << message << limit;
        };

        // The setup as an output, under any of its names.
        row("setup as --realization", batch + QStringList {"--realization", "a.sblab"}, 2,
            usage + "--realization a.sblab — тот же файл, что и --batch a.sblab");
        row("setup as --histogram, another path", batch + QStringList {"--histogram", "./a.sblab"},
            2, usage + "--histogram ./a.sblab — тот же файл, что и --batch a.sblab");
        row("setup through a link as --report", batch + QStringList {"--report", "link.sblab"}, 2,
            usage + "--report link.sblab — тот же файл, что и --batch a.sblab");
        row("setup through a hard link as --theory", batch + QStringList {"--theory", "hard.sblab"},
            2, usage + "--theory hard.sblab — тот же файл, что и --batch a.sblab");
        row("linked setup as --spectrum",
            QStringList {"--batch", "link.sblab", "--spectrum", "a.sblab"}, 2,
            usage + "--spectrum a.sblab — тот же файл, что и --batch link.sblab");
        row("one file for two outputs",
            batch + QStringList {"--realization", "x.csv", "--histogram", "./x.csv"}, 2,
            usage + "--histogram ./x.csv — тот же файл, что и --realization x.csv");
        row("series table on the correlation's file",
            batch
                + QStringList {"--series", "10", "--series-csv", "c.csv", "--correlation", "c.csv"},
            2, usage + "--series-csv c.csv — тот же файл, что и --correlation c.csv");
        // Names missing, options repeated.
        row("empty --realization", batch + QStringList {"--realization", ""}, 2,
            usage + "--realization — нужно имя CSV-файла");
        row("empty --series-csv", batch + QStringList {"--series", "10", "--series-csv", ""}, 2,
            usage + "--series-csv — нужно имя CSV-файла");
        row("empty --report", batch + QStringList {"--report", ""}, 2,
            usage + "--report — нужно имя PDF-файла");
        row("empty --batch", QStringList {"--batch", ""}, 2,
            usage + "--batch — нужно имя файла установки");
        row("--seed twice", batch + QStringList {"--seed", "1", "--seed", "2"}, 2,
            usage + "параметр --seed указан больше одного раза");
        row("--batch twice", batch + batch, 2,
            usage + "параметр --batch указан больше одного раза");
        row("--all-n twice", batch + QStringList {"--series", "10", "--all-n", "--all-n"}, 2,
            usage + "параметр --all-n указан больше одного раза");
        // Batch options without --batch: decided before any window or display.
        row("--seed without --batch", {"--seed", "1"}, 2,
            usage + "нужен параметр --batch FILE.sblab");
        row("--series without --batch", {"--series", "10"}, 2,
            usage + "нужен параметр --batch FILE.sblab");
        row("--realization= without --batch", {"--realization=x.csv"}, 2,
            usage + "нужен параметр --batch FILE.sblab");
        row("unknown option, in Russian", batch + QStringList {"--colour"}, 2,
            usage + "Неизвестный параметр «colour».");
        // Outputs that cannot be written: found before the run, an earlier output kept.
        row("folder of a later output missing",
            batch + QStringList {"--realization", "old.csv", "--histogram", "nofolder/h.csv"}, 1,
            usage + "не удаётся записать файл nofolder/h.csv: папка %D/nofolder не существует");
        row("output is a folder", batch + QStringList {"--realization", "folder"}, 1,
            usage + "не удаётся записать файл folder: это папка, а не файл");
        row("output is a pipe nobody reads",
            batch + QStringList {"--realization", "old.csv", "--theory", "pipe"}, 1,
            usage + "не удаётся записать файл pipe: из канала никто не читает");
        row("output links in a loop", batch + QStringList {"--spectrum", "loop1"}, 1,
            usage + "не удаётся записать файл loop1: символические ссылки образуют петлю");
        row("file size limit",
            batch + QStringList {"--histogram", "h.csv", "--realization", "old.csv"}, 1,
            usage + "не удаётся записать файл old.csv", QStringLiteral("file size"));
        row("full device",
            batch + QStringList {"--realization", "old.csv", "--correlation", "full"}, 1,
            usage + "не удаётся записать файл full", QStringLiteral("device"));
        // Setups that are not read, without waiting on any.
        row("setup is a pipe", {"--batch", "pipe"}, 3,
            "Установка не открыта: pipe\nне является файлом: это именованный канал");
        row("setup is a folder", {"--batch", "folder"}, 3,
            "Установка не открыта: folder\nэто папка, а не файл");
        row("setup links in a loop", {"--batch", "loop1"}, 3,
            "Установка не открыта: loop1\nсимволические ссылки образуют петлю");
        row("setup is empty", {"--batch", "empty.sblab"}, 3,
            "Установка не открыта: empty.sblab\nфайл пуст");
        row("setup repeats a key", {"--batch", "repeated.sblab"}, 3,
            "Установка не открыта: repeated.sblab\nстрока 1, столбец 58: повторяется ключ gain");
    }

    void faults()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(QString, limit);
        TLimits limits;
        if (limit == QLatin1String("file size"))
            limits.FileSize = 4096; // less than the realization, more than the histogram
        if (limit == QLatin1String("device") && !makeDevice(m_folder + "/full", 7))
            QSKIP("no device of the test's own can be made here");
        const std::map<QString, QString> before = snapshot(m_folder);

        const TRun result = run(m_folder, arguments, limits);
        QVERIFY2(result.finished, "the batch did not end");
        QVERIFY2(!result.crashed, qPrintable(result.err));
        QCOMPARE(result.status, status);
        QVERIFY(result.out.isEmpty());
        const QStringList lines = result.err.split(QLatin1Char('\n'));
        message.replace(QStringLiteral("%D"), m_folder);
        const int messageLines = int(message.count(QLatin1Char('\n'))) + 1;
        QCOMPARE(lines.mid(0, messageLines).join(QLatin1Char('\n')), message);
        if (status == 2) // the help follows the fault, in Russian
            QVERIFY2(result.err.contains(QStringLiteral("\n\nИспользование: ")),
                     qPrintable(result.err));
        else
            QCOMPARE(lines.size(), messageLines + 1); // the message alone, with its line end
        QCOMPARE(describe(snapshot(m_folder)), describe(before));
    }

    void outputsThatSucceed_data()
    {
        QTest::addColumn<QString>("output"); // what --realization names
        QTest::addColumn<QString>("kind");
        QTest::newRow("pipe with a reader") << "pipe"
                                            << "pipe";
        QTest::newRow("link to a pipe with a reader") << "pipe-link"
                                                      << "pipe";
        QTest::newRow("null device") << "null"
                                     << "device";
        QTest::newRow("earlier output") << "old.csv"
                                        << "file";
    }

    // Written through a pipe or a device, which stays what it was; a regular file replaced.
    void outputsThatSucceed()
    {
        QFETCH(QString, output);
        QFETCH(QString, kind);
        const QString path = m_folder + QLatin1Char('/') + output;
        if (output == QLatin1String("pipe-link"))
            QVERIFY(QFile::link(QStringLiteral("pipe"), path));
        if (kind == QLatin1String("device") && !makeDevice(path, 3))
            QSKIP("no device of the test's own can be made here");
        const QByteArray expected = realizationOfHarmonic(m_folder);
        QVERIFY(expected.startsWith("t_ms,x_mV\n"));
        std::unique_ptr<sbtest::TFifoReader> reader;
        if (kind == QLatin1String("pipe"))
            reader = std::make_unique<sbtest::TFifoReader>(path);

        const TRun result = run(
            m_folder,
            {"--batch", "a.sblab", "--seed", "1", "--realization", output, "--histogram", "h.csv"});
        QVERIFY(result.finished);
        QVERIFY2(result.status == 0 && !result.crashed, qPrintable(result.err));
        QVERIFY(result.err.isEmpty());
        QVERIFY(QFileInfo(m_folder + QStringLiteral("/h.csv")).size() > 0);
        struct stat st
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        if (kind == QLatin1String("pipe")) {
            QVERIFY(S_ISFIFO(st.st_mode));
            QCOMPARE(reader->Received(), expected);
        } else if (kind == QLatin1String("device")) {
            QVERIFY(S_ISCHR(st.st_mode));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), expected);
        }
    }

    // Only the batch's own words on standard error: no warning of a library about a runtime
    // folder or the thread pool; one Russian line where --threads is more than can run.
    void standardErrorHoldsOnlyItsOwnWords()
    {
        const TRun report = run(m_folder, {"--batch", "a.sblab", "--report", "r.pdf"});
        QVERIFY2(report.status == 0 && !report.crashed, qPrintable(report.err));
        QCOMPARE(report.err, QString());
        QFile pdf(m_folder + QStringLiteral("/r.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");

        const TRun many
            = run(m_folder, {"--batch", "a.sblab", "--series", "10", "--threads", "1000"});
        QVERIFY2(many.status == 0 && !many.crashed, qPrintable(many.err));
        static const QRegularExpression line(QStringLiteral(
            "^signalbench: --threads 1000 — больше максимально допустимого числа потоков "
            "\\((\\d+)\\); серия выполнена с --threads (\\d+)\\n$"));
        const QRegularExpressionMatch match = line.match(many.err);
        QVERIFY2(match.hasMatch(), qPrintable(many.err));
        QCOMPARE(match.captured(1), match.captured(2));
        QVERIFY(match.captured(1).toInt() >= 1 && match.captured(1).toInt() < 1000);
    }

    // Across limits of the address space from where the program can barely load to where the
    // whole batch fits: the batch ends by itself every time, with status 0, or 1 and its
    // message, and a batch that failed has written nothing.
    void shortMemoryNeverKills()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer needs more address space than any limit here");
#endif
        const QStringList arguments {"--batch", "a.sblab",    "--series", "10",
                                     "--all-n", "--theory",   "t.csv",    "--report",
                                     "r.pdf",   "--spectrum", "s.csv"};
        const std::map<QString, QString> before = snapshot(m_folder);
        int outOfMemory = 0;
        int done = 0;
        for (rlim_t mib = 64; mib <= 512; mib += 8) {
            const TRun result = run(m_folder, arguments, {RLIM_INFINITY, mib << 20});
            const QString where = QStringLiteral("%1 MiB: status %2, %3")
                                      .arg(mib)
                                      .arg(result.status)
                                      .arg(result.err);
            QVERIFY2(result.finished && !result.crashed, qPrintable(where));
            if (result.status == 127) { // the loader could not map the libraries: no program yet
                QVERIFY2(result.err.contains(QStringLiteral("error while loading shared")),
                         qPrintable(where));
                continue;
            }
            if (result.status == 0) {
                ++done;
                for (const char *name : {"t.csv", "r.pdf", "s.csv"})
                    QVERIFY(QFile::remove(m_folder + QLatin1Char('/') + QLatin1String(name)));
                continue;
            }
            QCOMPARE(result.status, 1);
            QVERIFY2(result.err == QStringLiteral("signalbench: Недостаточно памяти.\n")
                         || result.err.startsWith(QStringLiteral(
                             "signalbench: работа прервана (возможно, недостаточно памяти)")),
                     qPrintable(where));
            outOfMemory += result.err.contains(QStringLiteral("Недостаточно памяти.")) ? 1 : 0;
            QCOMPARE(describe(snapshot(m_folder)), describe(before));
        }
        // The range reaches both the short memory and enough of it.
        QVERIFY(outOfMemory > 0);
        QVERIFY(done > 0);
    }
};

SB_REGISTER_TEST(TestBatchFiles);
#include "tst_batchfiles.moc"
