// The application object: an exception escaping a command is shown in one error box, the
// cursor is restored and the program goes on; and Qt's Russian translations are found.
#include "TestRegistry.h"

#include "BenchApplication.h"
#include "Messages.h"
#include "Mnemonics.h"
#include "RussianWords.h"
#include "ScreenCursor.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

#include <stdexcept>

namespace {

// Name, size and type of each entry the dialog's detail view lists ("a | b | c"; the type only
// for folders, whose type comes from the program, not the system's file types).
QStringList fileDialogRows(QFileDialog &dialog)
{
    QStringList rows;
    for (QTreeView *view : dialog.findChildren<QTreeView *>()) {
        QAbstractItemModel *model = view->model();
        // The model can cover far more than the folder shown; only the children of the view's root
        // index are the rows on screen.
        const QModelIndex root = view->rootIndex();
        for (int r = 0; r < model->rowCount(root); ++r) {
            const QString name = model->index(r, 0, root).data().toString();
            const QString size = model->index(r, 1, root).data().toString();
            const QString type = model->index(r, 2, root).data().toString();
            // An empty size column marks a folder, giving "name | | type"; a row with a size gives
            // "name | size" and its type is dropped.
            rows << (size.isEmpty() ? QStringLiteral("%1 | | %2").arg(name, type)
                                    : QStringLiteral("%1 | %2").arg(name, size));
        }
    }
    // Sorted by text, so the result does not depend on the order in which the view lists its
    // entries.
    rows.sort();
    return rows;
}

} // namespace

class TestBenchApplication : public QObject
{
    Q_OBJECT

private slots:
    void exceptionShownOnce_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("std::runtime_error") << 0 << "Ошибка вычисления";
        QTest::newRow("std::bad_alloc") << 1 << "Недостаточно памяти.";
        QTest::newRow("not a std::exception") << 2 << "Непредвиденная ошибка.";
    }

    void exceptionShownOnce()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        TMessageRecorder recorder;
        // Each path of the lambda throws, so its return type is written out, and false can only
        // come from the guard itself.
        const bool delivered = TBenchApplication::Guarded([kind]() -> bool {
            // Built before the throw, so its destructor runs while the stack unwinds; the last
            // check needs no override cursor left after that.
            TCursorGuard cursor;
            if (kind == 0)
                throw std::runtime_error("Ошибка вычисления");
            if (kind == 1)
                throw std::bad_alloc();
            // An int has no what() to show, which leads to the general text of the third row.
            throw 42;
        });
        QVERIFY(!delivered);
        QCOMPARE(recorder.errors, QStringList {text});
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // A command that throws inside a nested delivery is reported by the innermost guard only.
    void nestedDeliveryShowsOneBox()
    {
        TMessageRecorder recorder;
        bool outerWentOn = false;
        // The inner guard swallows the exception, so the outer lambda runs on to its next line and
        // the outer guard has nothing to report.
        TBenchApplication::Guarded([&] {
            TBenchApplication::Guarded([]() -> bool { throw std::runtime_error("внутри"); });
            outerWentOn = true;
            return true;
        });
        QVERIFY(outerWentOn);
        QCOMPARE(recorder.errors, QStringList {QStringLiteral("внутри")});
    }

    void resultPassesThrough()
    {
        TMessageRecorder recorder;
        QVERIFY(TBenchApplication::Guarded([] { return true; }));
        // A command's own false looks like the false after an exception; the empty recorder tells
        // the two apart.
        QVERIFY(!TBenchApplication::Guarded([] { return false; }));
        QVERIFY(recorder.messages.isEmpty());
    }

    void russianTranslations()
    {
        QVERIFY(TBenchApplication::LoadRussianTranslations());
        // A lambda, because the text must be looked up anew: first with the translators installed,
        // at the end with them removed.
        const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        QCOMPARE(cancel(), QStringLiteral("Отмена"));
        // What the toolkit's file leaves in English, the program's supplement gives.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), QStringLiteral("ОК"));
        QCOMPARE(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"),
                 QStringLiteral("Папка"));
        QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("Текст"), QMessageBox::Ok);
        QCOMPARE(WithoutMnemonic(box.button(QMessageBox::Ok)->text()), QStringLiteral("ОК"));
        QMessageBox question(QMessageBox::Question, QString(), QString(),
                             QMessageBox::Save | QMessageBox::Cancel);
        QCOMPARE(WithoutMnemonic(question.button(QMessageBox::Save)->text()),
                 QStringLiteral("Сохранить"));
        QCOMPARE(WithoutMnemonic(question.button(QMessageBox::Cancel)->text()),
                 QStringLiteral("Отмена"));

        // A file dialog's folder type and file sizes.
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Папка с рисунками")));
        QFile file(dir.filePath(QStringLiteral("Рисунок.bmp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QByteArray(5000, 'x')) == 5000);
        file.close();
        QFileDialog dialog;
        // The system's own dialog has no Qt child widgets, so fileDialogRows would find no tree
        // view in it.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.setDirectory(dir.path());
        dialog.show();
        QStringList rows;
        // The file model fills in the background, so the rows are read again until both entries
        // are there, for at most five seconds; rows keeps the last reading.
        QTRY_VERIFY_WITH_TIMEOUT((rows = fileDialogRows(dialog)).size() == 2, 5000);
        // "П" sorts before "Р", so the folder comes first; 5000 / 1024 = 4.8828, shown as 4,88
        // after rounding to two places.
        QCOMPARE(rows,
                 (QStringList {QStringLiteral("Папка с рисунками | | Папка"),
                               QStringLiteral("Рисунок.bmp | 4,88\u00a0КиБ")}));
        dialog.close();

        // Translators installed on the application would stay for later tests in the process, so
        // they are taken out and deleted here; the English word afterwards shows that the removal
        // worked.
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }

    void fileSizes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << qint64(512) << QStringLiteral("512\u00a0байт");
        QTest::newRow("below a kibibyte") << qint64(1023) << QStringLiteral("1023\u00a0байт");
        // The unit changes exactly at 1024: 1023 is still counted in bytes.
        QTest::newRow("one kibibyte") << qint64(1024) << QStringLiteral("1,00\u00a0КиБ");
        QTest::newRow("kibibytes") << qint64(5000) << QStringLiteral("4,88\u00a0КиБ");
        QTest::newRow("mebibytes") << qint64(1572864) << QStringLiteral("1,50\u00a0МиБ");
        // Shifted as qint64, since 3 × 2^30 does not fit a 32-bit int.
        QTest::newRow("gibibytes") << (qint64(3) << 30) << QStringLiteral("3,00\u00a0ГиБ");
    }

    void fileSizes()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(RussianFileSize(bytes), text);
    }
};

SB_REGISTER_TEST(TestBenchApplication);
#include "tst_benchapplication.moc"
