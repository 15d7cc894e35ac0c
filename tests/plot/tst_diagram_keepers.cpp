/*
 * Checks the linked list of series that a TDiagram owns: creating, deleting, replacing and cutting
 * it. The list starts with a base series numbered 0 that survives these operations, and the
 * numbers follow the position in the list without gaps. The tests read the list through GetKeeper,
 * GetNext and the reported length, which have to agree.
 */
#include "DiagramTestSupport.h"
#include "Messages.h"
#include "TestRegistry.h"

#include <QTest>

#include <vector>

using namespace plottest;

namespace {

// Follows the links from the base series to the null at the end, so it shows broken links as well
// as wrong numbers.
std::vector<int> numbers(TDiagram &d)
{
    std::vector<int> n;
    for (TKeeper *k = d.GetKeeper(0); k; k = k->GetNext())
        n.push_back(k->GetNumber());
    return n;
}

} // namespace

class DiagramKeepersTest : public QObject
{
    Q_OBJECT

private slots:
    void newSeriesAreNumberedInListOrder();
    void deletingRenumbersTheFollowingSeries();
    void theBaseSeriesCannotBeDeleted();
    void newKeeperListReplacesTheList();
    void theListStopsAtTheLargestNumber();
    void cutHandsTheSeriesOver();
};

void DiagramKeepersTest::newSeriesAreNumberedInListOrder()
{
    TDiagram d;
    QCOMPARE(d.GetKeeperListLength(), (unsigned char)1);
    QVERIFY(d.GetKeeper(0));
    QCOMPARE(d.GetKeeper(1), nullptr);
    // PNewKeeper returns the new series itself, NewKeeper only its number. Both append at the end.
    TKeeper *k1 = d.PNewKeeper();
    QVERIFY(k1);
    QCOMPARE(k1->GetNumber(), (unsigned char)1);
    QCOMPARE(d.GetKeeper(0)->GetNext(), k1);
    QCOMPARE(k1->GetNext(), nullptr);
    QCOMPARE(d.NewKeeper(), (unsigned char)2);
    QCOMPARE(d.GetKeeperListLength(), (unsigned char)3);
    QCOMPARE(d.GetKeeper(1), k1);
}

void DiagramKeepersTest::deletingRenumbersTheFollowingSeries()
{
    TDiagram d;
    d.NewKeeperList(4);
    TKeeper *old2 = d.GetKeeper(2);
    TKeeper *old3 = d.GetKeeper(3);
    d.PDeleteKeeper(d.GetKeeper(1));
    // Numbers are positions, not identities: the former 2 and 3 are now 1 and 2, but they are the
    // same objects, so pointers to them stay valid.
    QCOMPARE(numbers(d), (std::vector<int>{0, 1, 2}));
    QCOMPARE(d.GetKeeper(1), old2);
    QCOMPARE(d.GetKeeper(2), old3);
    QCOMPARE(d.GetKeeper(3), nullptr);
    // Number 2 now means the series that was created as 3.
    d.DeleteKeeper(2);
    QCOMPARE(numbers(d), (std::vector<int>{0, 1}));
    // A series from outside the list, a null pointer and an unused number are ignored. The
    // stranger lives on the stack, so the diagram must not free it.
    TKeeper stranger;
    d.PDeleteKeeper(&stranger);
    d.PDeleteKeeper(nullptr);
    d.DeleteKeeper(7);
    QCOMPARE(d.GetKeeperListLength(), (unsigned char)2);
}

void DiagramKeepersTest::theBaseSeriesCannotBeDeleted()
{
    TMessageRecorder recorder;
    TDiagram d;
    d.NewKeeperList(2);
    d.DeleteKeeper(0);
    d.PDeleteKeeper(d.GetKeeper(0));
    // Deleting by number and deleting by pointer are both refused with the same text, hence two
    // copies.
    QCOMPARE(recorder.messages,
             QStringList(2, QStringLiteral("Diagram: Попытка удалить базовый график отменена.")));
    QCOMPARE(d.GetKeeperListLength(), (unsigned char)2);
}

void DiagramKeepersTest::newKeeperListReplacesTheList()
{
    TDiagram d;
    // The argument is the total length with the base series included: 5 means the base and four
    // more.
    d.NewKeeperList(5);
    QCOMPARE(d.GetKeeperListLength(), (unsigned char)5);
    TKeeper *base = d.GetKeeper(0);
    d.NewKeeperList(3);
    QCOMPARE(numbers(d), (std::vector<int>{0, 1, 2}));
    QCOMPARE(d.GetKeeper(0), base);
    d.NewKeeperList(1);
    QCOMPARE(d.GetKeeperListLength(), (unsigned char)1);
    // Zero is taken as one, because the base series stays.
    d.NewKeeperList(0);
    QCOMPARE(d.GetKeeperListLength(), (unsigned char)1);
    d.NewKeeperList(2);
    d.DeleteKeeperList();
    QCOMPARE(d.GetKeeper(0)->GetNext(), nullptr);
}

// Numbers and the length are 8-bit: a further series would repeat number 0.
void DiagramKeepersTest::theListStopsAtTheLargestNumber()
{
    TMessageRecorder recorder;
    TDiagram d;
    // 255 series carry the numbers 0 to 254. One more would make the length 256, which wraps to 0
    // in eight bits.
    d.NewKeeperList(255);
    QCOMPARE(d.GetKeeperListLength(), (unsigned char)255);
    QVERIFY(recorder.messages.isEmpty());
    QCOMPARE(d.PNewKeeper(), nullptr);
    // Zero can signal failure here, since that number belongs to the base series and a new one
    // never gets it.
    QCOMPARE(d.NewKeeper(), (unsigned char)0);
    QCOMPARE(recorder.messages,
             QStringList({QStringLiteral("Diagram: Hе удалось создать график."),
                          QStringLiteral(
                              "Diagram: Отказано в выделении памяти при создании графика.")}));
    // Index 9 is the first letter after "Diagram: ". It is a Latin H that looks like the Cyrillic
    // letter, and the exact character is part of the expected text.
    QVERIFY(recorder.messages.at(0).at(9) == QLatin1Char('H'));
    QCOMPARE(d.GetKeeperListLength(), (unsigned char)255);
    QCOMPARE(d.GetKeeper(254)->GetNumber(), (unsigned char)254);
}

void DiagramKeepersTest::cutHandsTheSeriesOver()
{
    TDiagram d;
    d.NewKeeperList(3);
    TKeeper *k1 = d.GetKeeper(1);
    // Ownership passes to the caller, in list order and without the base series. The cut series
    // are freed with this vector.
    std::vector<std::unique_ptr<TKeeper>> cut = d.CutKeeperList();
    QCOMPARE(cut.size(), size_t(2));
    QCOMPARE(cut[0].get(), k1);
    QCOMPARE(d.GetKeeper(0)->GetNext(), nullptr);
    QCOMPARE(d.GetKeeperListLength(), (unsigned char)1);
    QCOMPARE(d.GetKeeper(1), nullptr);
}

SB_REGISTER_TEST(DiagramKeepersTest);
#include "tst_diagram_keepers.moc"
