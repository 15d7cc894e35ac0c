// Saving the schematic as a bitmap file and copying it: always the stored 768 × 275 picture
// whatever the zoom, the ".bmp" rule, and writes that fail reported without other changes.
#include "Mnemonics.h"
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "BmpFile.h"
#include "Clipboard.h"
#include "Comfun.h"
#include "ImageControl.h"
#include "Messages.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>

#include <cstring>
#include <optional>

namespace {

// Answers the save dialog with a fixed name while it lives, recording what it was asked.
class TDialogAnswer
{
public:
    // The lambda captures this, so the object has to stay where it was constructed while the hook
    // is set. Each call logs the owner and the proposed name, then returns the fixed answer;
    // std::nullopt plays the part of a cancelled dialog.
    explicit TDialogAnswer(std::optional<QString> answer)
    {
        m_previous = SetSaveDialogHook([this, answer](QWidget *owner, const QString &initial) {
            owners << owner;
            initialNames << initial;
            return answer;
        });
    }
    // Puts back the hook that was set before, so no later call reaches the lists of a destroyed
    // object.
    ~TDialogAnswer() { SetSaveDialogHook(std::move(m_previous)); }

    QList<QWidget *> owners;
    QStringList initialNames;

private:
    TSaveDialogHook m_previous;
};

// Copies four bytes out rather than casting the pointer, because header offsets such as 2 are not
// aligned for a quint32. There is no range check: the caller has to make sure that the bytes up to
// at + 3 exist.
quint32 le32(const QByteArray &bytes, int at)
{
    quint32 value = 0;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

quint16 le16(const QByteArray &bytes, int at)
{
    quint16 value = 0;
    std::memcpy(&value, bytes.constData() + at, sizeof value);
    return value;
}

} // namespace

class TestPictureSaving : public QObject
{
    Q_OBJECT

private:
    TForm1 *form = nullptr;
    QTemporaryDir *dir = nullptr;

private slots:
    // Runs before each data row. A failed QVERIFY here keeps Qt Test from running the test
    // function, so no test builds file names on a folder that could not be created.
    void init()
    {
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        form->FormPaint();
        dir = new QTemporaryDir;
        QVERIFY(dir->isValid());
    }

    // Deleting the QTemporaryDir also removes the folder with whatever the test saved in it.
    void cleanup()
    {
        delete dir;
        dir = nullptr;
        benchtest::StopWindows();
        form = nullptr;
    }

    void savedAtAnyZoom_data()
    {
        QTest::addColumn<QString>("zoom");
        QTest::newRow("25%") << "25%";
        QTest::newRow("400%") << "400%";
        QTest::newRow("Авто") << "Авто";
    }

    void savedAtAnyZoom()
    {
        QFETCH(QString, zoom);
        for (int item = 0; item < TForm1::ZoomItemCount; ++item)
            if (WithoutMnemonic(form->ViewScaleItems[item]->text()) == zoom)
                form->ViewScaleItems[item]->trigger();
        // Holds for "Авто" too, since the automatic fit shows the ratio it arrived at as a
        // percentage.
        QCOMPARE(form->StatusText(0).endsWith(QStringLiteral("%")), true);

        const QString name = dir->filePath(QStringLiteral("Схема.bmp"));
        // Both the answer and the recorder have to exist before the click, which asks for the name
        // and may report at once.
        TDialogAnswer answer(name);
        TMessageRecorder recorder;
        form->SpeedButton1Click();
        QCOMPARE(answer.initialNames, QStringList {QStringLiteral("Рисунок.bmp")});
        QCOMPARE(answer.owners, QList<QWidget *> {form->Image(1)});
        QVERIFY(recorder.messages.isEmpty());

        QFile file(name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // 275 rows of 768 × 3 = 2304 bytes make 633600, and the headers add 54. As 2304 is a
        // multiple of four, the rows need no padding. A wrong size ends the test here, before the
        // header reads that rely on those bytes.
        QCOMPARE(bytes.size(), 633654);
        QCOMPARE(bytes.left(2), QByteArray("BM"));
        QCOMPARE(le32(bytes, 2), 633654u); // file size
        QCOMPARE(le32(bytes, 10), 54u); // pixels after both headers
        QCOMPARE(le32(bytes, 14), 40u); // information header
        QCOMPARE(le32(bytes, 18), 768u);
        // A positive height in a bitmap header means that the rows are stored from the bottom up.
        QCOMPARE(le32(bytes, 22), 275u);
        QCOMPARE(le16(bytes, 28), quint16(24));
        QCOMPARE(le32(bytes, 30), 0u); // uncompressed

        const QImage saved(name);
        // QImages of different formats compare unequal, so both sides are brought to one format
        // and only the pixels decide.
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
                 form->Image(1)->Picture().convertToFormat(QImage::Format_RGB32));
    }

    void menuItemSavesToo()
    {
        const QString name = dir->filePath(QStringLiteral("menu.bmp"));
        TDialogAnswer answer(name);
        form->MenuSave->trigger();
        // QFileInfo gives size 0 for a missing file, so this fails as well when the menu item
        // writes nothing.
        QCOMPARE(QFileInfo(name).size(), 633654);
    }

    void otherExtensionIsCorrected()
    {
        const QString chosen = dir->filePath(QStringLiteral("схема.jpg"));
        TDialogAnswer answer(chosen);
        TMessageRecorder recorder;
        form->SpeedButton1Click();
        QCOMPARE(recorder.messages,
                 QStringList {chosen
                              + QStringLiteral(":\nФормат файлов .jpg не "
                                               "поддерживается.Произведена коррекция.")});
        // Only the corrected name is written: "схема.jpg" becomes "схема.bmp" in the same folder.
        QVERIFY(!QFile::exists(chosen));
        QCOMPARE(QFileInfo(dir->filePath(QStringLiteral("схема.bmp"))).size(), 633654);
    }

    void cancelWritesNothing()
    {
        TDialogAnswer answer(std::nullopt);
        TMessageRecorder recorder;
        form->SpeedButton1Click();
        // The dialog was asked once, so the empty folder below comes from the cancel and not from
        // a click that did nothing.
        QCOMPARE(answer.initialNames.size(), 1);
        QVERIFY(recorder.messages.isEmpty());
        QVERIFY(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    }

    void failedWrite_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("folder that does not exist") << "missing/Рисунок.bmp";
        QTest::newRow("folder that is a file") << "plain.txt/Рисунок.bmp";
        QTest::newRow("folder without write permission") << "locked/Рисунок.bmp";
    }

    void failedWrite()
    {
        QFETCH(QString, target);
        // Both obstacles are set up for every row, though a row uses one at most; "missing" is
        // deliberately never created.
        QFile plain(dir->filePath(QStringLiteral("plain.txt")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString locked = dir->filePath(QStringLiteral("locked"));
        QVERIFY(QDir().mkdir(locked));
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
        // Root can write in spite of the permission bits, and then the save would succeed. A probe
        // file finds this out; the row is skipped after the probe is removed and the write
        // permission is restored.
        if (target.startsWith(QStringLiteral("locked"))) {
            QFile probe(locked + QStringLiteral("/probe"));
            if (probe.open(QIODevice::WriteOnly)) {
                probe.close();
                probe.remove();
                QFile::setPermissions(locked,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("permissions do not bind this user (root)");
            }
        }

        // Brings the form to a known state at 200% before the save, so that the checks after it
        // can show that the failure changed neither zoom, status nor reading.
        form->RunBench();
        form->N801Click();
        const QString name = dir->filePath(target);
        TDialogAnswer answer(name);
        TMessageRecorder recorder;
        form->SpeedButton1Click();

        QCOMPARE(recorder.errors, QStringList {BmpWriteFailedMessage(name)});
        QVERIFY(recorder.errors.constFirst().contains(QDir::toNativeSeparators(name)));
        QVERIFY(!QFile::exists(name));
        // The program goes on as it was.
        QCOMPARE(form->StatusText(0), QStringLiteral("Масштаб: 200%"));
        QCOMPARE(form->StatusText(1), QStringLiteral("Готово"));
        QCOMPARE(form->Label1->text(), QStringLiteral("0,00"));
        // No override cursor may remain after the failed save.
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void copyHoldsTheStoredPicture_data()
    {
        QTest::addColumn<bool>("menu");
        QTest::newRow("tool button at 400%") << false;
        QTest::newRow("menu item at 400%") << true;
    }

    void copyHoldsTheStoredPicture()
    {
        QFETCH(bool, menu);
        form->N901Click();
        QList<QImage> copied;
        // The hook holds a reference to the local list, so it must not outlive this function.
        TClipboardHook previous = SetClipboardHook([&copied](const QImage &image) {
            copied << image;
            return true;
        });
        if (menu)
            form->MenuCopy->trigger();
        else
            form->SpeedButton2Click();
        // Restored before the first QCOMPARE, because a failing one returns at once and would
        // leave the hook pointing at a dead list.
        SetClipboardHook(std::move(previous));
        QCOMPARE(copied.size(), 1);
        // At 400% the panel is four times as large, yet the copy keeps the stored size.
        QCOMPARE(copied.constFirst().size(), QSize(768, 275));
        QCOMPARE(copied.constFirst(), form->Image(1)->Picture());
    }
};

SB_REGISTER_TEST(TestPictureSaving);
#include "tst_picturesaving.moc"
