#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

// UBSan's vptr check opens a pipe on its first look at a polymorphic type; while the
// descriptors are exhausted that fails and it reports a false error. The sanitizer build
// (ASan with UBSan) therefore skips the tests that call polymorphic code in that state.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPolymorphicCallsSurviveExhaustion = false;
#else
constexpr bool kPolymorphicCallsSurviveExhaustion = true;
#endif

// Lowers the process's descriptor limit to the lowest free descriptor for one test's scope,
// so the next descriptor the code under test asks for (an eventfd, a file) cannot be had.
// Keep the scope short and single-threaded: every other open fails while it lasts.
class ScopedDescriptorExhaustion {
public:
    ScopedDescriptorExhaustion()
    {
        getrlimit(RLIMIT_NOFILE, &m_saved);
        const int lowestFree = fcntl(0, F_DUPFD, 0);
        close(lowestFree);
        rlimit lowered = m_saved;
        lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~ScopedDescriptorExhaustion() { setrlimit(RLIMIT_NOFILE, &m_saved); }
    ScopedDescriptorExhaustion(const ScopedDescriptorExhaustion&) = delete;
    ScopedDescriptorExhaustion& operator=(const ScopedDescriptorExhaustion&) = delete;

private:
    rlimit m_saved {};
};
