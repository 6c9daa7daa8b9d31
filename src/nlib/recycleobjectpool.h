#pragma once

#include "nlib/recycleobject.h"
#include "nlib/recycleobjectpoolinter.h"
#include "nlib/syncobject.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <new>
#include <vector>

// NRecycleObjectPool makes and recycles objects of one class T (default-constructible,
// derived from NRecycleObject). It owns every object it ever made, handed out or free, and
// deletes them all with itself. Any thread may allocate and free; the pool locks itself.
template <class T> class NRecycleObjectPool final : public NRecycleObjectPoolInter {
public:
    // A new object is made while fewer than reuseThreshold objects are free, so an object
    // just given back is not handed out again at once.
    explicit NRecycleObjectPool(std::size_t reuseThreshold)
        : m_reuseThreshold(reuseThreshold)
    {
    }

    NRecycleObject* Alloc() override
    {
        NSyncObject guard(m_lock);
        T* object = nullptr;
        if (m_free.size() < m_reuseThreshold) {
            try {
                m_made.push_back(std::make_unique<T>());
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
            object = m_made.back().get();
        } else {
            object = m_free.front();
            m_free.pop_front();
        }
        object->Reset();
        return object;
    }

    void Free(NRecycleObject* object) override
    {
        NSyncObject guard(m_lock);
        const auto made = std::find_if(m_made.begin(), m_made.end(),
            [object](const std::unique_ptr<T>& mine) { return static_cast<NRecycleObject*>(mine.get()) == object; });
        // An object given back twice would be handed to two callers at once.
        if (made != m_made.end() && std::find(m_free.begin(), m_free.end(), made->get()) == m_free.end()) {
            m_free.push_back(made->get());
        }
    }

    std::size_t GetFreeCount() const
    {
        NSyncObject guard(m_lock);
        return m_free.size();
    }
    std::size_t GetMadeCount() const
    {
        NSyncObject guard(m_lock);
        return m_made.size();
    }

private:
    mutable NCriticalSection m_lock;
    const std::size_t m_reuseThreshold;
    std::vector<std::unique_ptr<T>> m_made;
    std::deque<T*> m_free; // oldest first
};
