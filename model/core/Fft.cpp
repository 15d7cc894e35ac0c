#include "Fft.h"

#include <fftw3.h>

#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// FFTW's planner is not thread-safe while execution with new arrays is: plans are made under
// one lock and kept for the life of the process (a handful of lengths in practice).
struct TPlanPair
{
    fftw_plan forward = nullptr;
    fftw_plan inverse = nullptr;
};

std::mutex &plannerLock()
{
    static std::mutex lock;
    return lock;
}

// The plans go with the process; destroying them at exit keeps leak checkers quiet about
// FFTW's planner memory.
struct TPlanCache
{
    std::map<int, TPlanPair> plans;
    ~TPlanCache()
    {
        for (auto &entry : plans) {
            fftw_destroy_plan(entry.second.forward);
            fftw_destroy_plan(entry.second.inverse);
        }
        fftw_cleanup();
    }
};

// FFTW's planner and some of its plans allocate working memory of their own and abort the
// process when an allocation fails. Room for that is asked of the allocator first, so short
// memory is a std::bad_alloc here instead.
void requireRoom(int length)
{
    const std::size_t bytes = (std::size_t(1) << 20) + std::size_t(length + 2) * 8 * sizeof(double);
    void *room = std::malloc(bytes);
    if (!room)
        throw std::bad_alloc();
    std::free(room);
}

TPlanPair plansFor(int length)
{
    static TPlanCache planCache;
    std::map<int, TPlanPair> &cache = planCache.plans;
    std::lock_guard<std::mutex> guard(plannerLock());
    auto found = cache.find(length);
    if (found != cache.end())
        return found->second;
    requireRoom(length);
    double *samples = fftw_alloc_real(static_cast<size_t>(length));
    fftw_complex *spectrum = fftw_alloc_complex(static_cast<size_t>(length / 2 + 1));
    if (!samples || !spectrum) {
        fftw_free(samples);
        fftw_free(spectrum);
        throw std::bad_alloc();
    }
    // FFTW_ESTIMATE leaves the arrays alone and plans in microseconds; the lengths used here
    // are powers of two or smooth, where the estimate is close to the measured plan.
    TPlanPair plans;
    plans.forward = fftw_plan_dft_r2c_1d(length, samples, spectrum, FFTW_ESTIMATE);
    plans.inverse = fftw_plan_dft_c2r_1d(length, spectrum, samples, FFTW_ESTIMATE);
    fftw_free(samples);
    fftw_free(spectrum);
    if (!plans.forward || !plans.inverse) {
        if (plans.forward)
            fftw_destroy_plan(plans.forward);
        if (plans.inverse)
            fftw_destroy_plan(plans.inverse);
        throw std::runtime_error("FFTW could not plan the transform");
    }
    cache.emplace(length, plans);
    return plans;
}

} // namespace

TRealFft::TRealFft(int length)
    : m_length(length)
{
    if (length < 1)
        throw std::invalid_argument("transform length must be positive");
    const TPlanPair plans = plansFor(length);
    requireRoom(length);
    m_forward = plans.forward;
    m_inverse = plans.inverse;
    m_samples = fftw_alloc_real(static_cast<size_t>(length));
    m_spectrum = reinterpret_cast<std::complex<double> *>(
        fftw_alloc_complex(static_cast<size_t>(length / 2 + 1)));
    if (!m_samples || !m_spectrum) {
        fftw_free(m_samples);
        fftw_free(m_spectrum);
        throw std::bad_alloc();
    }
}

TRealFft::~TRealFft()
{
    fftw_free(m_samples);
    fftw_free(m_spectrum);
}

void TRealFft::Forward()
{
    fftw_execute_dft_r2c(static_cast<fftw_plan>(m_forward), m_samples,
                         reinterpret_cast<fftw_complex *>(m_spectrum));
}

void TRealFft::Inverse()
{
    fftw_execute_dft_c2r(static_cast<fftw_plan>(m_inverse),
                         reinterpret_cast<fftw_complex *>(m_spectrum), m_samples);
}
