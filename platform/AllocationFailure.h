// Allocation failures on demand, at the named points where the program reports running out of
// memory: tests make one point fail as if memory were exhausted; without a hook nothing fails.
#pragma once

#include <functional>

using TAllocationFailureHook = std::function<bool(const char *point)>;

// Installs the hook that decides whether the allocation at point fails; returns the previous
// one. An empty hook makes every allocation proceed.
TAllocationFailureHook SetAllocationFailureHook(TAllocationFailureHook hook);

// Whether the allocation at point is to fail.
bool AllocationShouldFail(const char *point);

// Throws std::bad_alloc when the allocation at point is to fail.
void ThrowIfAllocationFails(const char *point);
