/*
 * Keeps one process-wide hook in a function-local static; the check asks it about a named point,
 * and the throwing form turns its yes into std::bad_alloc.
 */
#include "AllocationFailure.h"

#include <new>
#include <utility>

namespace {

TAllocationFailureHook &failureHook()
{
    static TAllocationFailureHook hook;
    return hook;
}

} // namespace

TAllocationFailureHook SetAllocationFailureHook(TAllocationFailureHook hook)
{
    return std::exchange(failureHook(), std::move(hook));
}

bool AllocationShouldFail(const char *point)
{
    const TAllocationFailureHook &hook = failureHook();
    return hook && hook(point);
}

void ThrowIfAllocationFails(const char *point)
{
    if (AllocationShouldFail(point))
        throw std::bad_alloc();
}
