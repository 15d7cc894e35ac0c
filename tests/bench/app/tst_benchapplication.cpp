// The application object: an exception escaping a command is shown in one error box, the
// cursor is restored and the program goes on; and Qt's Russian translations are found.
#include "TestRegistry.h"

#include "BenchApplication.h"
#include "Messages.h"
#include "ScreenCursor.h"

#include <QApplication>
#include <QTest>
#include <QTranslator>

#include <stdexcept>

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
        const bool delivered = TBenchApplication::Guarded([kind]() -> bool {
            TCursorGuard cursor;
            if (kind == 0)
                throw std::runtime_error("Ошибка вычисления");
            if (kind == 1)
                throw std::bad_alloc();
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
        QVERIFY(!TBenchApplication::Guarded([] { return false; }));
        QVERIFY(recorder.messages.isEmpty());
    }

    void russianTranslations()
    {
        QVERIFY(TBenchApplication::LoadRussianTranslations());
        const auto cancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
        QCOMPARE(cancel(), QStringLiteral("Отмена"));
        for (QTranslator *translator : qApp->findChildren<QTranslator *>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QCOMPARE(cancel(), QStringLiteral("Cancel"));
    }
};

SB_REGISTER_TEST(TestBenchApplication);
#include "tst_benchapplication.moc"
