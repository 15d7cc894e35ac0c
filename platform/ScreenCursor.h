// The application-wide screen cursor: the hour-glass while a command computes. The guard
// restores the cursor when it goes out of scope, also when the command throws.
#pragma once

#include <Qt>

class TCursorGuard
{
public:
    explicit TCursorGuard(Qt::CursorShape shape = Qt::WaitCursor);
    ~TCursorGuard();
    TCursorGuard(const TCursorGuard &) = delete;
    TCursorGuard &operator=(const TCursorGuard &) = delete;

    // Puts the default cursor back before the scope ends (at most once).
    void Restore();

private:
    bool m_active = true;
};
