// Named pipes for the tests of special files: one made in a folder of the test's own, and a
// reader that keeps it open and collects what a writer sends until the writer closes it, with
// a time limit, so that a test never waits for ever on a pipe.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sbtest {

inline bool MakeFifo(const QString &path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

inline bool IsFifo(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Opens the pipe for reading at once (a writer then finds a reader) and reads on a thread of
// its own until a writer has come and gone, or the time is up.
class TFifoReader
{
public:
    explicit TFifoReader(const QString &path, std::chrono::seconds limit = std::chrono::seconds(30))
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
    {
        if (m_fd >= 0)
            m_thread = std::thread([this, limit] { collect(limit); });
    }
    ~TFifoReader()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
    }
    TFifoReader(const TFifoReader &) = delete;
    TFifoReader &operator=(const TFifoReader &) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    // What the writer sent; empty when none came before the time was up.
    QByteArray Received()
    {
        if (m_thread.joinable())
            m_thread.join();
        return m_bytes;
    }

private:
    void collect(std::chrono::seconds limit)
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        char buffer[65536];
        while (!m_stop && std::chrono::steady_clock::now() < end) {
            pollfd entry {m_fd, POLLIN, 0};
            if (::poll(&entry, 1, 50) <= 0)
                continue;
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got > 0)
                m_bytes.append(buffer, got);
            else if (got == 0 && (entry.revents & POLLHUP))
                return; // the writer has closed its end
        }
    }

    int m_fd = -1;
    std::atomic<bool> m_stop {false};
    QByteArray m_bytes;
    std::thread m_thread;
};

} // namespace sbtest
