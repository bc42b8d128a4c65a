#pragma once

// While it lives, file permissions hold for this thread even when the tests run as root (as CI
// does): the capabilities that let root read and write past them are taken out of the thread's
// effective set, and put back at the end. For an ordinary user it changes nothing. So a read-only
// file or folder made by a test is really read-only to the code under test.
class Unprivileged
{
public:
    Unprivileged();
    ~Unprivileged();
    Unprivileged(const Unprivileged &) = delete;
    Unprivileged &operator=(const Unprivileged &) = delete;

    // False when the capabilities could not be dropped (then root still writes anywhere).
    bool holds() const { return m_holds; }

private:
    unsigned m_saved[2] = {0, 0};
    bool m_holds = false;
};
