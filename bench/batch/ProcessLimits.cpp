#include "ProcessLimits.h"

#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/info.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <new>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Room kept for the data of the run, the theory and a series at the largest N, beyond what the
// process holds at its start, and for each thread beyond its stack.
constexpr std::size_t DataRoom = std::size_t(96) << 20;
constexpr std::size_t ThreadRoom = std::size_t(8) << 20;

// The address space the process holds now.
std::size_t addressSpaceInUse()
{
    std::FILE *file = std::fopen("/proc/self/statm", "r");
    if (!file)
        return 0;
    unsigned long pages = 0;
    const int read = std::fscanf(file, "%lu", &pages);
    std::fclose(file);
    return read == 1 ? std::size_t(pages) * std::size_t(::sysconf(_SC_PAGESIZE)) : 0;
}

} // namespace

void IgnoreWriteSignals()
{
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
}

int FitThreadsToAddressSpace()
{
    const int cores = std::max(1, tbb::info::default_concurrency());
    rlimit limit {};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return cores;
    // A thread's own arena reserves 64 MiB of address space on its first allocation.
    mallopt(M_ARENA_MAX, 1);
    const std::size_t used = addressSpaceInUse();
    const std::size_t total = std::size_t(limit.rlim_cur);
    const std::size_t free = total > used ? total - used : 0;
    const std::size_t perThread
        = ThreadRoom + tbb::global_control::active_value(tbb::global_control::thread_stack_size);
    const std::size_t workers = free > DataRoom ? (free - DataRoom) / perThread : 0;
    const int threads = int(std::min<std::size_t>(workers + 1, std::size_t(cores)));
    // Never destroyed: at the exit the pool would grow back to every core, starting threads
    // the space cannot hold.
    try {
        static const tbb::global_control *const control = new tbb::global_control(
            tbb::global_control::max_allowed_parallelism, std::size_t(threads));
        (void)control;
    } catch (const std::bad_alloc &) {
        // So little room that the run will find it out and say so.
    }
    return threads;
}
