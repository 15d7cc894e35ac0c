// Running out of memory where the program creates windows and series: the student reads
// "Недостаточно памяти." as from every other command, and the program goes on.
#include "TestRegistry.h"
#include "WindowFixture.h"

#include "AllocationFailure.h"
#include "Diagram.h"
#include "DiagramIncreaseUnit.h"
#include "Messages.h"
#include "UnitGenerator.h"
#include "UnitInd.h"
#include "Views.h"

#include <QTest>

#include <string>

namespace {

const QString OutOfMemory = QStringLiteral("Недостаточно памяти.");

// Makes the allocations at one point fail while it lives.
class TFailingAllocation
{
public:
    explicit TFailingAllocation(const char *point)
    {
        const std::string failing(point);
        m_previous
            = SetAllocationFailureHook([failing](const char *asked) { return failing == asked; });
    }
    ~TFailingAllocation() { SetAllocationFailureHook(std::move(m_previous)); }
    TFailingAllocation(const TFailingAllocation &) = delete;
    TFailingAllocation &operator=(const TFailingAllocation &) = delete;

private:
    TAllocationFailureHook m_previous;
};

} // namespace

class TestOutOfMemory : public QObject
{
    Q_OBJECT

private:
    TForm1 *form = nullptr;
    TViewModalHook previousModalHook;
    int shownCount = 0;

private slots:
    void init()
    {
        form = benchtest::StartWindows();
        benchtest::SetScrollAreaSize(form, 988, 473);
        shownCount = 0;
        previousModalHook = SetViewModalHook([this](TDiagramIncrease &) { ++shownCount; });
    }

    void cleanup()
    {
        SetViewModalHook(std::move(previousModalHook));
        benchtest::StopWindows();
        form = nullptr;
    }

    void firstPaintWindows_data()
    {
        QTest::addColumn<QString>("point");
        QTest::addColumn<int>("generators"); // dialogs created before the failure
        QTest::addColumn<bool>("indicators");
        QTest::newRow("generator dialog") << "TFormGenerator" << 0 << false;
        QTest::newRow("indicator dialog") << "TFormInd" << 10 << false;
        QTest::newRow("histogram window") << "TDiagramIncrease" << 10 << true;
    }

    // The remaining windows are left out; the captions of those that exist are set.
    void firstPaintWindows()
    {
        QFETCH(QString, point);
        QFETCH(int, generators);
        QFETCH(bool, indicators);
        TMessageRecorder recorder;
        {
            const TFailingAllocation failing(point.toLatin1().constData());
            form->FormPaint();
        }
        QCOMPARE(recorder.errors, QStringList {OutOfMemory});
        QCOMPARE(recorder.messages.size(), 1);
        QVERIFY(!form->FirstPaintPending());
        int created = 0;
        for (TFormGenerator *dialog : form->FormGenerators)
            created += dialog ? 1 : 0;
        QCOMPARE(created, generators);
        QCOMPARE(form->FormIndIPV != nullptr, indicators);
        QVERIFY(!form->DiagramHistogram);
        if (generators > 0)
            QCOMPARE(form->FormGenerators[0]->windowTitle(), QStringLiteral("Генератор Г1"));
    }

    // The law series cannot be made: the plot reports it, the command reports the memory and
    // stops before the window; the next build with memory draws bars and law.
    void histogramLawSeriesWithoutMemory()
    {
        form->FormPaint();
        TBench &bench = form->Bench();
        bench.Generators[0].Kind = gkGaussNoise;
        bench.Generators[0].Sigma = 40.0;
        form->RunBench();
        THistogramSettings settings;
        settings.Law = hlNormal;
        TDiagramIncrease *window = form->DiagramHistogram;
        TDiagram *d = window->Diagram1;
        {
            TMessageRecorder recorder;
            const TFailingAllocation failing("TKeeper");
            BuildHistogram(form->Controller(), settings, *window);
            QCOMPARE(
                recorder.messages,
                QStringList({QStringLiteral("Diagram: Hе удалось создать график."), OutOfMemory}));
            QCOMPARE(recorder.errors, QStringList {OutOfMemory});
        }
        QCOMPARE(shownCount, 0);
        QVERIFY(!d->GetKeeper(1));
        QVERIFY(d->GetLineEnabled());
        QVERIFY(d->GetKeeper(0)->GetShow());
        QVERIFY(QApplication::overrideCursor() == nullptr);

        TMessageRecorder recorder;
        BuildHistogram(form->Controller(), settings, *window);
        QVERIFY(recorder.messages.isEmpty());
        QCOMPARE(shownCount, 1);
        QVERIFY(d->GetKeeper(1));
        QVERIFY(d->GetKeeper(1)->GetShow());
    }
};

SB_REGISTER_TEST(TestOutOfMemory);
#include "tst_outofmemory.moc"
