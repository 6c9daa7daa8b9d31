#pragma once

#include <array>
#include <cstdint>

class CMatrix;

// The root of every object the world steps and draws: actors, items, ground-skill objects,
// effect and sound emitters, scripted effects and other transient objects. Each takes a 64-bit
// object id from one process-wide counter, never reused, by which other objects keep it across
// frames (CWorld::FindObject). The world reads what it needs of the derived classes through
// the const queries below, whose defaults describe an object that is none of those. The
// world's object list owns every object; main thread only.
class CGameObject {
public:
    CGameObject();
    virtual ~CGameObject();
    CGameObject(const CGameObject&) = delete;
    CGameObject& operator=(const CGameObject&) = delete;

    // One logic step; false when the object has ended and is to be deleted.
    virtual bool OnProcess() { return true; }
    // A message from another object (or null) with four pointer-sized values; 0 when the
    // object does not handle it.
    virtual std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4);
    // Queues the object's drawing through the view matrix.
    virtual void Render(const CMatrix& viewMatrix);

    // The server's id of an actor (account id), or the object id of an item or skill object.
    virtual std::uint32_t ServerId() const { return 0; }
    // The world marks the server id of an object while the object is in its list of actors,
    // so that only changes of those ids make it rebuild its index by id; nothing for an
    // object without a server id of its own.
    virtual void SetServerIdListed(bool) { }
    // The character id of a player actor.
    virtual std::uint32_t CharId() const { return 0; }
    // 0 for the actors the follow feature may pick; the actor code gives the other values.
    virtual std::uint8_t ObjectKind() const { return 0; }
    virtual std::uint8_t Team() const { return 0; }
    // A skill object that still runs its effect; the world defers deleting it.
    virtual bool IsBusy() const { return false; }
    // True for the characters of the actor library, so that a look-up by id can take the
    // character without searching the type at run time (packets name actors thousands of
    // times a second).
    virtual bool IsGameActor() const { return false; }
    // The position in the world (x, height, z).
    virtual std::array<float, 3> Position() const { return {}; }

    std::uint64_t ObjectId() const { return m_objectId; }

private:
    std::uint64_t m_objectId;
};
