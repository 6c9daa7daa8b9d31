/*
 * Implements the reference count and last-use stamp of a resource, and its default load-error
 * message.
 */
#include "resource/res.h"

#include "platform/clock.h"
#include "resource/errorbox.h"

#include <cstdio>

void CRes::OnLoadError(std::string_view name)
{
    ShowErrorBox("ResourceError : Can't find file " + std::string(name) + "\n");
}

int CRes::AddRef()
{
    return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

void CRes::Release()
{
    StampLastUse();
    int count = m_refCount.load(std::memory_order_relaxed);
    while (true) {
        if (count <= 0) {
            std::fprintf(stderr, "resource %s released more often than referenced\n", m_name.name.data());
            return;
        }
        // A failed exchange reloads count, so the zero check repeats on the fresh value; a plain
        // decrement could take it below zero.
        if (m_refCount.compare_exchange_weak(count, count - 1, std::memory_order_relaxed)) {
            return;
        }
    }
}

void CRes::StampLastUse()
{
    StampLastUse(plat::Ms32());
}
