#pragma once

#include "nlib/recycleobject.h"
#include "nlib/recycleobjectpoolinter.h"
#include "nlib/syncobject.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <new>
#include <unordered_map>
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
                auto made = std::make_unique<T>();
                m_made.reserve(m_made.size() + 1);
                m_isFree.reserve(m_made.size() + 1);
                m_index.emplace(made.get(), m_made.size());
                m_isFree.push_back(false);
                m_made.push_back(std::move(made));
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
            object = m_made.back().get();
        } else {
            object = m_free.front();
            m_free.pop_front();
            m_isFree[m_index.find(object)->second] = false;
        }
        object->Reset();
        return object;
    }

    void Free(NRecycleObject* object) override
    {
        NSyncObject guard(m_lock);
        const auto made = m_index.find(object);
        // An object given back twice would be handed to two callers at once.
        if (made == m_index.end() || m_isFree[made->second]) {
            return;
        }
        m_free.push_back(m_made[made->second].get());
        m_isFree[made->second] = true;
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
    std::vector<std::unique_ptr<T>> m_made; // in the order made
    std::unordered_map<const NRecycleObject*, std::size_t> m_index; // into m_made
    std::vector<bool> m_isFree; // by index into m_made
    std::deque<T*> m_free; // oldest first
};
