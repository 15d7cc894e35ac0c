#include "BmpFile.h"
#include "Messages.h"
#include "SaveFile.h"
#include "TestRegistry.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <new>

namespace {

// Starts with a space, so it joins directly onto the extension; with an empty extension the
// expected message has two spaces in a row.
const QString Tail = QStringLiteral(" не поддерживается.Произведена коррекция.");

// The one red pixel at the top left shows on reading back whether rows or colour channels were
// swapped, which a plain fill would partly hide.
QImage picture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    image.setPixel(0, 0, qRgb(255, 0, 0));
    return image;
}

// Hidden entries are listed too, so a temporary file with a leading dot cannot be left behind
// unnoticed.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name.
class BmpFileTest : public QObject
{
    Q_OBJECT

private slots:
    void correctExtension_data();
    void correctExtension();
    void writesA24BitFileOfTheImageSize_data();
    void writesA24BitFileOfTheImageSize();
    void replacesAnExistingFile();
    void failedWritesLeaveNothing_data();
    void failedWritesLeaveNothing();
    void dialogHook();
    void dialogWithoutMemory();
    void realDialogSettings();
};

void BmpFileTest::correctExtension_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("corrected");
    // Null and empty differ here: a QString() row expects silence, while a "" row expects a
    // message about a name that has no extension.
    QTest::addColumn<QString>("extension"); // in the message; null: no message
    QTest::newRow("jpg") << "/home/s/Рисунок.jpg" << "/home/s/Рисунок.bmp" << ".jpg";
    QTest::newRow("upper-case BMP") << "/tmp/plot.BMP" << "/tmp/plot.BMP" << QString();
    QTest::newRow("bmp") << "plot.bmp" << "plot.bmp" << QString();
    QTest::newRow("mixed case extension") << "a.JpG" << "a.bmp" << ".jpg";
    QTest::newRow("no extension") << "/tmp/plot" << "/tmp/plot.bmp" << "";
    QTest::newRow("dot in a folder") << "/tmp/v1.2/plot" << "/tmp/v1.2/plot.bmp" << "";
    // Just the forward slash separates folders, so the file name is a.b\plot and everything from
    // its dot on counts as the extension.
    QTest::newRow("backslash is part of the file name")
        << "/tmp/a.b\\plot" << "/tmp/a.bmp" << ".b\\plot";
    QTest::newRow("backslash after a dotted folder")
        << "/tmp/v1.2/a\\b" << "/tmp/v1.2/a\\b.bmp" << "";
    // The last extension alone is replaced, so the earlier .bmp stays and the name ends in
    // .bmp.bmp.
    QTest::newRow("two extensions") << "plot.bmp.png" << "plot.bmp.bmp" << ".png";
    QTest::newRow("trailing dot") << "plot." << "plot.bmp" << ".";
}

void BmpFileTest::correctExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, corrected);
    QFETCH(QString, extension);
    // Has to exist before the call, since the messages are read from it afterwards.
    TMessageRecorder recorder;
    QCOMPARE(CorrectBmpExtension(name), corrected);
    if (extension.isNull()) {
        QVERIFY(recorder.messages.isEmpty());
    } else {
        // The message quotes the name as it was given but the extension in lower case: a.JpG is
        // reported as .jpg.
        QCOMPARE(recorder.messages,
                 QStringList(name + QStringLiteral(":\nФормат файлов ") + extension + Tail));
    }
    QVERIFY(recorder.errors.isEmpty());
}

void BmpFileTest::writesA24BitFileOfTheImageSize_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("768x275") << QSize(768, 275);
    QTest::newRow("odd width, padded rows") << QSize(5, 3);
    QTest::newRow("one pixel") << QSize(1, 1);
}

void BmpFileTest::writesA24BitFileOfTheImageSize()
{
    QFETCH(QSize, size);
    QTemporaryDir dir;
    TMessageRecorder recorder;
    const QString name = dir.filePath(QStringLiteral("Рисунок.bmp"));
    QVERIFY(WriteBmpFile(picture(size.width(), size.height()), name));
    QVERIFY(recorder.messages.isEmpty());
    // BMP rows are padded to a multiple of four bytes. Width 5 needs 15 bytes, and (15 + 3) / 4 *
    // 4 gives 16, so the 5 by 3 picture takes 54 + 16 * 3 = 102 bytes.
    const int row = (size.width() * 3 + 3) / 4 * 4;
    QCOMPARE(QFileInfo(name).size(), qint64(54 + row * size.height()));
    QFile file(name);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // 54 bytes are the 14-byte file header and the 40-byte information header; the pixels follow
    // at once, as a 24-bit file needs no palette.
    const QByteArray head = file.read(54);
    QCOMPARE(head.left(2), QByteArray("BM"));
    QCOMPARE(int(uchar(head[28])), 24); // bits per pixel
    QCOMPARE(int(uchar(head[14])), 40); // information header size
    const QImage back(name, "BMP");
    QCOMPARE(back.size(), size);
    QCOMPARE(back.pixel(0, 0), qRgb(255, 0, 0));
    // The folder holds the finished file and nothing else, so any helper file used while writing
    // must be gone by now.
    QCOMPARE(entries(dir.path()), QStringList(QStringLiteral("Рисунок.bmp")));
}

void BmpFileTest::replacesAnExistingFile()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("p.bmp"));
    QFile f(name);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Much longer than the new picture of 54 + 12 * 4 = 102 bytes, so old content left after the
    // new end would show in the size.
    f.write(QByteArray(100000, 'x'));
    f.close();
    QVERIFY(WriteBmpFile(picture(4, 4), name));
    QCOMPARE(QFileInfo(name).size(), qint64(54 + 12 * 4));
}

void BmpFileTest::failedWritesLeaveNothing_data()
{
    QTest::addColumn<QString>("where"); // relative to a fresh folder, or absolute
    QTest::addColumn<QString>("reason"); // what the message says beside the name
    QTest::newRow("missing folder") << "missing/plot.bmp" << QString();
    QTest::newRow("a file used as folder") << "file/plot.bmp" << QString();
    // This Linux device can be opened, but writing to it fails for lack of space, so the error
    // comes after a successful open.
    QTest::newRow("full disk") << "/dev/full" << QString();
    QTest::newRow("a folder as the file") << "folder" << QStringLiteral("это папка, а не файл");
}

void BmpFileTest::failedWritesLeaveNothing()
{
    QFETCH(QString, where);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // An empty file that the second row uses as if it were a folder; its size is checked again at
    // the end.
    QFile file(dir.filePath(QStringLiteral("file")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const QStringList before = entries(dir.path());
    // Joining an absolute path such as /dev/full to the temporary folder would miss the device, so
    // it is taken as it stands.
    const QString name = where.startsWith(QLatin1Char('/')) ? where : dir.filePath(where);
    TMessageRecorder recorder;
    QVERIFY(!WriteBmpFile(picture(20, 10), name));
    QCOMPARE(recorder.messages.size(), 1);
    QVERIFY(recorder.messages.at(0).contains(QDir::toNativeSeparators(name)));
    // A row without a reason expects the general message; the row that aims at a folder expects
    // its own explanation.
    QCOMPARE(recorder.messages.at(0), reason.isEmpty() ? BmpWriteFailedMessage(name)
                                                       : FileWriteFailedMessage(name, reason));
    QCOMPARE(entries(dir.path()), before);
    QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("file"))).size(), qint64(0));
    QVERIFY(entries(dir.filePath(QStringLiteral("folder"))).isEmpty());
}

void BmpFileTest::dialogHook()
{
    QWidget owner;
    // The hook answers for this owner alone, so a result shows that both the owner and the
    // proposed name reached it. The previous hook is kept to be restored at the end.
    const TSaveDialogHook previous =
        SetSaveDialogHook([&owner](QWidget *o, const QString &initial) -> std::optional<QString> {
            if (o != &owner)
                return std::nullopt;
            return QStringLiteral("/tmp/") + initial;
        });
    QCOMPARE(RunBmpSaveDialog(&owner, QStringLiteral("Рисунок.bmp")),
             std::optional<QString>(QStringLiteral("/tmp/Рисунок.bmp")));
    QCOMPARE(RunBmpSaveDialog(nullptr, QStringLiteral("x.bmp")), std::nullopt);
    SetSaveDialogHook(previous);
}

// A dialog that cannot be created for want of memory: one message, nothing chosen.
void BmpFileTest::dialogWithoutMemory()
{
    // The exception is thrown where the dialog would be created; it must end inside
    // RunBmpSaveDialog as a message and an empty result.
    const TSaveDialogHook previous = SetSaveDialogHook(
        [](QWidget *, const QString &) -> std::optional<QString> { throw std::bad_alloc(); });
    TMessageRecorder recorder;
    QCOMPARE(RunBmpSaveDialog(nullptr, QStringLiteral("Диаграмма.bmp")), std::nullopt);
    QCOMPARE(recorder.messages,
             QStringList(QStringLiteral("Не удаётся сохранить файл. Недостаточно памяти.")));
    SetSaveDialogHook(previous);
}

// The real dialog, answered by a scheduled action: its settings, a cancel and a choice.
void BmpFileTest::realDialogSettings()
{
    QTemporaryDir dir;
    const QString chosen = dir.filePath(QStringLiteral("chosen.bmp"));
    QStringList filters;
    QString suffix;
    bool confirms = false;
    for (const bool accept : {false, true}) {
        // Scheduled before the call because RunBmpSaveDialog does not return until the dialog
        // closes; the timer fires in the dialog's event loop.
        QTimer::singleShot(0, [&]() {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            filters = dialog->nameFilters();
            suffix = dialog->defaultSuffix();
            confirms = !dialog->testOption(QFileDialog::DontConfirmOverwrite);
            if (accept) {
                dialog->selectFile(chosen);
                // accept() is protected in QFileDialog, so it is called by name through the
                // meta-object system.
                QMetaObject::invokeMethod(dialog, "accept");
            } else {
                dialog->reject();
            }
        });
        const std::optional<QString> result =
            RunBmpSaveDialog(nullptr, QStringLiteral("Диаграмма.bmp"));
        if (accept)
            QCOMPARE(result, std::optional<QString>(chosen));
        else
            QCOMPARE(result, std::nullopt);
    }
    // The values come from the last pass, the accepting one, and would still be empty if the timer
    // had found no file dialog.
    QCOMPARE(filters, QStringList(QStringLiteral("Рисунки BMP (*.bmp)")));
    QCOMPARE(suffix, QStringLiteral("bmp"));
    QVERIFY(confirms);
}

SB_REGISTER_TEST(BmpFileTest);
#include "tst_bmpfile.moc"
