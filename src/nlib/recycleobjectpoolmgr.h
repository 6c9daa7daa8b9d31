#pragma once

#include <string>
#include <unordered_map>

class NRecycleObject;
class NRecycleObjectPoolInter;

// NRecycleObjectPoolMgr finds pools by name. It does not own them: a derived registry makes
// its pools, inserts them while it is being built and deletes them in its own destructor.
// The map is written only then, so look-ups take no lock; each pool locks itself. The
// registry must outlive every handle that holds one of its objects.
class NRecycleObjectPoolMgr {
public:
    virtual ~NRecycleObjectPoolMgr() = default;

    // An object of the named pool; null when no pool has that name or it could make none.
    NRecycleObject* Alloc(const std::string& poolName);
    // Gives an object back to the named pool; nothing when no pool has that name.
    void Free(const std::string& poolName, NRecycleObject* object);

protected:
    // False when the name is taken already.
    bool Insert(const std::string& poolName, NRecycleObjectPoolInter* pool);

private:
    std::unordered_map<std::string, NRecycleObjectPoolInter*> m_pools;
};
