#pragma once

class NRecycleObject;

// The interface of one pool of recycled objects; NRecycleObjectPool implements it per class.
class NRecycleObjectPoolInter {
public:
    // A clean (Reset) object, reused or new; null when a new one could not be made.
    virtual NRecycleObject* Alloc() = 0;
    // Takes an object back; pointers this pool did not make are ignored.
    virtual void Free(NRecycleObject* object) = 0;
    virtual ~NRecycleObjectPoolInter() = default;
};
