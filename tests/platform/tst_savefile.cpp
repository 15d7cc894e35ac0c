// The program's one writer on every kind of target: a regular file or a new name appears whole,
// a device or a pipe with a reader is written through, anything else is refused in words; a
// special file stays what it was, nothing waits on a pipe nobody reads, and several files
// written together leave every target as it was when one of them fails.
#include "FifoReader.h"
#include "TestRegistry.h"

#include "SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <future>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QByteArray Content("x_mV\n1\n2\n");
const QByteArray Earlier("earlier content\n");

// The type of what a name is, without following a link: "file", "link", "pipe", …
QString typeOf(const QString &path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("none");
    if (S_ISREG(st.st_mode))
        return QStringLiteral("file");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("link");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("pipe");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("folder");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("socket");
    if (S_ISCHR(st.st_mode))
        return QStringLiteral("device");
    return QStringLiteral("other");
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool makeSocket(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (fd < 0 || native.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(native.begin(), native.end(), address.sun_path);
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// A character device that no test can harm: a node of the test's own (as the superuser), or a
// link to the system's device where this user cannot replace it; empty when neither is so.
QString harmlessDevice(const QString &path, unsigned minor, const char *system)
{
    if (::mknod(QFile::encodeName(path).constData(), S_IFCHR | 0666, makedev(1, minor)) == 0)
        return path;
    if (::access("/dev", W_OK) != 0 && QFile::link(QLatin1String(system), path))
        return path;
    return {};
}

// Runs the write with a time limit: a writer waiting on a pipe with no reader is set free by a
// reader opened late, and the test fails instead of hanging.
TFileWriteResult writeWithin(const QString &name, const QByteArray &bytes, bool *waited)
{
    auto write = std::async(std::launch::async, [&] { return WriteFileAtomically(name, bytes); });
    *waited = write.wait_for(std::chrono::seconds(10)) != std::future_status::ready;
    if (*waited) {
        sbtest::TFifoReader release(name, std::chrono::seconds(5));
        return write.get();
    }
    return write.get();
}

} // namespace

class SaveFileTest : public QObject
{
    Q_OBJECT

private slots:
    void eachKindOfTarget_data();
    void eachKindOfTarget();
    void filesWrittenTogether_data();
    void filesWrittenTogether();
};

void SaveFileTest::eachKindOfTarget_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("reason"); // of the write; of the check too where it refuses
    QTest::addColumn<QString>("typeAfter"); // of the name itself, not followed
    QTest::newRow("new name") << "new" << true << QString() << "file";
    QTest::newRow("regular file") << "regular" << true << QString() << "file";
    QTest::newRow("link to a regular file") << "link-regular" << true << QString() << "link";
    QTest::newRow("link to no file yet") << "link-dangling" << true << QString() << "link";
    QTest::newRow("pipe with a reader") << "pipe-read" << true << QString() << "pipe";
    QTest::newRow("pipe nobody reads")
        << "pipe" << false << QStringLiteral("из канала никто не читает") << "pipe";
    QTest::newRow("link to a pipe nobody reads")
        << "link-pipe" << false << QStringLiteral("из канала никто не читает") << "link";
    QTest::newRow("folder") << "folder" << false << QStringLiteral("это папка, а не файл")
                            << "folder";
    QTest::newRow("socket") << "socket" << false << QStringLiteral("не является файлом: это сокет")
                            << "socket";
    QTest::newRow("links in a loop")
        << "loop" << false << QStringLiteral("символические ссылки образуют петлю") << "link";
    QTest::newRow("null device") << "null" << true << QString() << "device";
    QTest::newRow("full device") << "full" << false << QString() << "device";
    QTest::newRow("folder that does not exist") << "missing" << false << QString() << "none";
}

void SaveFileTest::eachKindOfTarget()
{
    QFETCH(QString, kind);
    QFETCH(bool, written);
    QFETCH(QString, reason);
    QFETCH(QString, typeAfter);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("target"));
    const QString aside = dir.filePath(QStringLiteral("aside"));
    QString checkReason = reason;
    std::unique_ptr<sbtest::TFifoReader> reader;
    if (kind == "regular") {
        QVERIFY(writeBytes(name, Earlier));
    } else if (kind == "link-regular") {
        QVERIFY(writeBytes(aside, Earlier));
        QVERIFY(QFile::link(aside, name));
    } else if (kind == "link-dangling") {
        QVERIFY(QFile::link(aside, name));
    } else if (kind == "pipe-read" || kind == "pipe") {
        QVERIFY(sbtest::MakeFifo(name));
        if (kind == "pipe-read")
            reader = std::make_unique<sbtest::TFifoReader>(name);
    } else if (kind == "link-pipe") {
        QVERIFY(sbtest::MakeFifo(aside));
        QVERIFY(QFile::link(aside, name));
    } else if (kind == "folder") {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("target")));
    } else if (kind == "socket") {
        if (!makeSocket(name))
            QSKIP("no socket can be made here");
    } else if (kind == "loop") {
        QVERIFY(QFile::link(aside, name));
        QVERIFY(QFile::link(name, aside));
    } else if (kind == "null" || kind == "full") {
        const bool null = kind == "null";
        if (harmlessDevice(name, null ? 3 : 7, null ? "/dev/null" : "/dev/full").isEmpty())
            QSKIP("no character device that cannot be harmed");
        typeAfter = typeOf(name);
    } else if (kind == "missing") {
        checkReason = QStringLiteral("папка %1 не существует")
                          .arg(QDir::toNativeSeparators(dir.filePath(QStringLiteral("нет"))));
    }
    const QString target = kind == "missing" ? dir.filePath(QStringLiteral("нет/target")) : name;
    const QStringList before
        = QDir(dir.path())
              .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);

    const TFileWriteResult check = CheckFileWritable(target);
    QCOMPARE(check.Written, written || kind == "full" || kind == "pipe" || kind == "link-pipe");
    if (!check)
        QCOMPARE(check.Reason, checkReason);

    bool waited = false;
    const TFileWriteResult result = writeWithin(target, Content, &waited);
    QVERIFY2(!waited, "the write waited on a pipe nobody reads");
    QCOMPARE(result.Written, written);
    QCOMPARE(result.Reason, reason);
    QCOMPARE(result.Name, written ? QString() : target);
    QCOMPARE(typeOf(target), typeAfter);

    if (kind == "new" || kind == "regular")
        QCOMPARE(contentsOf(name), written ? Content : Earlier);
    if (kind == "link-regular" || kind == "link-dangling")
        QCOMPARE(contentsOf(aside), Content);
    if (reader)
        QCOMPARE(reader->Received(), Content);
    if (kind == "link-pipe")
        QCOMPARE(typeOf(aside), QStringLiteral("pipe"));
    if (kind == "folder")
        QVERIFY(QDir(name).isEmpty());
    // Nothing beside the targets: no temporary file is left, whatever happened.
    QStringList after
        = QDir(dir.path())
              .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    if (kind == "new")
        after.removeOne(QStringLiteral("target"));
    if (kind == "link-dangling")
        after.removeOne(QStringLiteral("aside"));
    QCOMPARE(after, before);
}

void SaveFileTest::filesWrittenTogether_data()
{
    QTest::addColumn<QString>("last"); // the last of three files: what its name is
    QTest::addColumn<bool>("written");
    QTest::newRow("all can be written") << "pipe-read" << true;
    QTest::newRow("the last has no folder") << "missing" << false;
    QTest::newRow("the last is a pipe nobody reads") << "pipe" << false;
    QTest::newRow("the last is a folder") << "folder" << false;
}

// Two regular files before the last: either all three are written, or the two stay as they
// were and no temporary file is left.
void SaveFileTest::filesWrittenTogether()
{
    QFETCH(QString, last);
    QFETCH(bool, written);
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.csv"));
    const QString second = dir.filePath(QStringLiteral("second.csv"));
    QString third = dir.filePath(QStringLiteral("third"));
    QVERIFY(writeBytes(first, Earlier));
    std::unique_ptr<sbtest::TFifoReader> reader;
    if (last == "pipe-read" || last == "pipe") {
        QVERIFY(sbtest::MakeFifo(third));
        if (last == "pipe-read")
            reader = std::make_unique<sbtest::TFifoReader>(third);
    } else if (last == "folder") {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("third")));
    } else {
        third = dir.filePath(QStringLiteral("нет/third"));
    }
    const QStringList before
        = QDir(dir.path())
              .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);

    const TFileWriteResult result = WriteFilesTogether(
        {{first, Content + "1"}, {second, Content + "2"}, {third, Content + "3"}});
    QCOMPARE(result.Written, written);
    if (written) {
        QCOMPARE(contentsOf(first), Content + "1");
        QCOMPARE(contentsOf(second), Content + "2");
        QCOMPARE(reader->Received(), Content + "3");
        return;
    }
    QCOMPARE(result.Name, third);
    QCOMPARE(contentsOf(first), Earlier);
    QVERIFY(!QFileInfo::exists(second));
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
             before);
}

SB_REGISTER_TEST(SaveFileTest);
#include "tst_savefile.moc"
