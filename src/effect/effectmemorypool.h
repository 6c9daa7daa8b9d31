#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <new>

class CParticle;

// One pool of recycled particles of one class. A particle handed out belongs to its effect
// until it is given back; a particle in the pool belongs to the pool.
class IEffectMemoryPool {
public:
    virtual ~IEffectMemoryPool() = default;
    // The oldest free particle, reset, or a new one; null when memory runs out.
    virtual CParticle* Alloc() = 0;
    // Takes the particle back unchanged; it is reset when handed out again.
    virtual void Free(CParticle* particle) = 0;
    virtual std::size_t FreeCount() const = 0;
};

// The pool of particle class T, with a queue of free particles. A burst of effects (a server
// may launch hundreds in one frame) would leave its particles here for the rest of the session:
// the queue keeps at most kMaxFreeBytes of them and deletes what comes back past that.
template <class T> class CEffectMemoryPool final : public IEffectMemoryPool {
public:
    static constexpr std::size_t kMaxFreeBytes = std::size_t { 1 } << 20;
    static constexpr std::size_t kMaxFree = kMaxFreeBytes / sizeof(T) > 0 ? kMaxFreeBytes / sizeof(T) : 1;

    CParticle* Alloc() override
    {
        if (m_free.empty()) {
            return new (std::nothrow) T();
        }
        std::unique_ptr<T> particle = std::move(m_free.front());
        m_free.pop_front();
        particle->ResetParticle();
        return particle.release();
    }
    void Free(CParticle* particle) override
    {
        std::unique_ptr<T> owned(static_cast<T*>(particle));
        if (m_free.size() < kMaxFree) {
            m_free.push_back(std::move(owned));
        }
    }
    std::size_t FreeCount() const override { return m_free.size(); }

private:
    std::deque<std::unique_ptr<T>> m_free;
};
