// The list of series of TDiagram: the base series 0 and the series appended after it, linked
// through their successors and numbered consecutively.
#include "Diagram.h"

#include "AllocationFailure.h"
#include "Messages.h"

#include <new>

namespace {

const char *const CreateFailedText = "Diagram: Hе удалось создать график.";
const char *const AllocationFailedText =
    "Diagram: Отказано в выделении памяти при создании графика.";
const char *const DeleteBaseText = "Diagram: Попытка удалить базовый график отменена.";

} // namespace

// A new series at the end of the list, numbered after the last one; null when no memory is
// left or the list already holds as many series as the numbers can tell apart.
TKeeper *TDiagram::appendKeeper()
{
    // The count starts at 1 for the base, so after the walk it is both the list's length and the
    // next free number: with series 0, 1 and 2 present it is 3.
    TKeeper *last = &m_base;
    int count = 1;
    while (last->GetNext()) {
        last = last->GetNext();
        ++count;
    }
    if (count >= MaxKeepers)
        return nullptr;
    // Both ways of failing give null before anything is linked, so the list stays as it was.
    TKeeper *k = AllocationShouldFail("TKeeper") ? nullptr : new (std::nothrow) TKeeper;
    if (!k)
        return nullptr;
    last->SetNext(k);
    k->SetNumber((unsigned char)count);
    k->ResetNext();
    return k;
}

// The list keeps ownership of the returned series; the caller must not delete it.
TKeeper *TDiagram::PNewKeeper()
{
    TKeeper *k = appendKeeper();
    if (!k)
        ShowMessage(QString::fromUtf8(CreateFailedText));
    return k;
}

unsigned char TDiagram::NewKeeper()
{
    TKeeper *k = appendKeeper();
    if (!k) {
        ShowMessage(QString::fromUtf8(AllocationFailedText));
        // Zero can stand for failure because it belongs to the base, and an appended series gets
        // at least 1.
        return 0;
    }
    return k->GetNumber();
}

// The length n includes the base: 4 appends series 1, 2 and 3, while 0 or 1 leaves the base alone.
void TDiagram::NewKeeperList(unsigned char n)
{
    DeleteKeeperList();
    if (n < 2)
        return;
    for (;;) {
        const unsigned char number = NewKeeper();
        if (number == 0 || number == n - 1)
            return;
    }
}

void TDiagram::DeleteKeeperList()
{
    TKeeper *k = m_base.GetNext();
    m_base.ResetNext();
    while (k) {
        // The successor has to be read before its owner is deleted.
        TKeeper *next = k->GetNext();
        delete k;
        k = next;
    }
}

std::vector<std::unique_ptr<TKeeper>> TDiagram::CutKeeperList()
{
    std::vector<std::unique_ptr<TKeeper>> cut;
    // The cut series keep their numbers and their links to each other; only the base is unlinked.
    for (TKeeper *k = m_base.GetNext(); k; k = k->GetNext())
        cut.emplace_back(k);
    m_base.ResetNext();
    return cut;
}

TKeeper *TDiagram::GetKeeper(unsigned char number)
{
    for (TKeeper *k = &m_base; k; k = k->GetNext()) {
        if (k->GetNumber() == number)
            return k;
    }
    return nullptr;
}

void TDiagram::DeleteKeeper(unsigned char number)
{
    if (TKeeper *k = GetKeeper(number))
        PDeleteKeeper(k);
}

void TDiagram::PDeleteKeeper(TKeeper *keeper)
{
    if (keeper == &m_base) {
        ShowMessage(QString::fromUtf8(DeleteBaseText));
        return;
    }
    TKeeper *previous = &m_base;
    // Stops at the series before the wanted one, or at the last series if it is not in the list.
    while (previous->GetNext() && previous->GetNext() != keeper)
        previous = previous->GetNext();
    // Null needs its own test, since the last series' successor is null too and would match it.
    if (!keeper || previous->GetNext() != keeper)
        return;
    previous->SetNext(keeper->GetNext());
    delete keeper;
    unsigned char number = previous->GetNumber();
    // Closes the gap in the numbers: deleting 2 from 0 to 4 turns 3 and 4 into 2 and 3, so numbers
    // a caller kept for later series no longer fit.
    for (TKeeper *k = previous->GetNext(); k; k = k->GetNext())
        k->SetNumber(++number);
}

unsigned char TDiagram::GetKeeperListLength() const
{
    int length = 1;
    for (const TKeeper *k = m_base.GetNext(); k; k = k->GetNext())
        ++length;
    // The cast loses nothing, as appendKeeper stops at 255 series.
    return (unsigned char)length;
}
