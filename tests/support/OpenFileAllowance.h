#pragma once

#include <algorithm>
#include <sys/resource.h>

// While it lives, this process may hold at least `descriptors` open files when the system allows that many:
// an ordinary user's session often starts with 1,024, too few for a test that plays a thousand clients and
// their server in one process.
class OpenFileAllowance {
public:
    explicit OpenFileAllowance(rlim_t descriptors)
    {
        ::getrlimit(RLIMIT_NOFILE, &m_previous);
        if (m_previous.rlim_cur >= descriptors)
            return;
        const rlimit raised{std::min(descriptors, m_previous.rlim_max), m_previous.rlim_max};
        ::setrlimit(RLIMIT_NOFILE, &raised);
    }
    ~OpenFileAllowance() { ::setrlimit(RLIMIT_NOFILE, &m_previous); }
    OpenFileAllowance(const OpenFileAllowance &) = delete;
    OpenFileAllowance &operator=(const OpenFileAllowance &) = delete;

private:
    rlimit m_previous{};
};
