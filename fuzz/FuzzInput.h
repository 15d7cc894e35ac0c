// The reading side of a fuzz input: small integers, booleans, doubles and byte strings taken
// from the front of the data, zeros once it runs out, so every input decodes to some case.
// FUZZ_CHECK aborts on a broken invariant with the condition and a note on stderr.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#define FUZZ_CHECK(condition, note)                                                          \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n  %s\n", __FILE__, __LINE__,  \
                         #condition, std::string(note).c_str());                             \
            std::abort();                                                                    \
        }                                                                                    \
    } while (false)

class TFuzzInput
{
public:
    TFuzzInput(const std::uint8_t *data, std::size_t size)
        : m_data(data), m_size(size)
    {
    }

    bool empty() const { return m_pos >= m_size; }
    std::size_t remaining() const { return m_size - m_pos; }

    std::uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    std::uint32_t u32()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(byte()) << (8 * i);
        return v;
    }

    std::uint64_t u64() { return u32() | (std::uint64_t(u32()) << 32); }

    // A value in [lo, hi] (hi >= lo), from as few bytes as the span needs.
    std::uint32_t range(std::uint32_t lo, std::uint32_t hi)
    {
        const std::uint64_t span = std::uint64_t(hi) - lo + 1;
        std::uint64_t v = byte();
        if (span > 0x100)
            v |= std::uint64_t(byte()) << 8;
        if (span > 0x10000)
            v |= std::uint64_t(byte()) << 16 | std::uint64_t(byte()) << 24;
        return lo + std::uint32_t(v % span);
    }

    bool flag() { return byte() & 1; }

    // Any double, NaN and infinities included.
    double rawDouble()
    {
        const std::uint64_t bits = u64();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }

    // Up to maxLength bytes, the length first.
    std::string bytes(std::size_t maxLength)
    {
        std::size_t n = range(0, std::uint32_t(maxLength));
        n = std::min(n, remaining());
        std::string s(reinterpret_cast<const char *>(m_data + m_pos), n);
        m_pos += n;
        return s;
    }

    // The rest of the data.
    std::string rest()
    {
        std::string s(reinterpret_cast<const char *>(m_data + m_pos), remaining());
        m_pos = m_size;
        return s;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};
