#include "state/luabulkcall.h"

#include <cstdio>

CLuaBulkCall::CLuaBulkCall(CLuaBridge* bridge, const char* function)
    : m_bridge(bridge)
    , m_function(function)
{
}

CLuaBulkCall::~CLuaBulkCall()
{
    if (m_failures > 1) {
        std::fprintf(stderr, "%s: %d calls failed, only the first was shown\n", m_function, m_failures);
    }
}

bool CLuaBulkCall::Begin()
{
    if (!m_bridge || m_skip) {
        return false;
    }
    if (!m_checked) {
        m_checked = true;
        // The call below runs anyway and fails with the bridge's box for a missing function.
        m_skip = !m_bridge->IsFunction(m_function);
    }
    return true;
}
