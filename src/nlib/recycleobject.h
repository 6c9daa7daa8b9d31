#pragma once

#include <string>

// NRecycleObject is the base of every pooled object. It carries the name its pool is
// registered under, so whoever holds it can give it back without knowing its class.
class NRecycleObject {
public:
    explicit NRecycleObject(std::string poolName)
        : m_poolName(std::move(poolName))
    {
    }
    virtual ~NRecycleObject() = default;

    // Called by the pool each time it hands the object out, new or reused.
    virtual void Reset() = 0;

    const std::string& GetPoolName() const { return m_poolName; }

private:
    const std::string m_poolName;
};
