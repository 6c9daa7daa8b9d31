#pragma once

#include "actor/abletomakeeffect.h"
#include "world/serverid.h"

#include <array>
#include <cstdint>
#include <string>

// The appearance record of an item on the ground (the first value of AMSG_APPEAR to an
// item), 68 bytes as the packet handlers fill it.
struct SItemAppearRecord {
    std::array<char, 32> idText {}; // decimal item id, zero-terminated unless it fills the field
    std::int32_t objectId = 0;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::int32_t subX = 0;
    std::int32_t subY = 0;
    std::int32_t dropFlag = 0; // the item falls into place
    std::int32_t amount = 0;
    std::uint8_t identified = 0;
    std::uint8_t reserved1 = 0;
    std::int16_t itemValue = 0;
    std::uint8_t effectFlag = 0; // 1 starts the drop effects
    std::uint8_t reserved2 = 0;
    std::int16_t dropKind = 0; // 1..5: one of the five kind effects
};
static_assert(sizeof(SItemAppearRecord) == 68);

// An item lying on the map: its sprite at its cell, a short blink in the highlight colour, the
// fall of a just-dropped item, its display name for the hover balloon, its drop effects and a
// pick box of kind 1. The packet handlers create it, set it up with AMSG_APPEAR and remove it
// through the world's item list; the world owns it. Main thread only.
class CItem : public CAbleToMakeEffect {
public:
    CItem();

    // Blinking and falling; always true (the world removes items by its own lists).
    bool OnProcess() override;
    // AMSG_APPEAR with a record sets the item up; every other message goes to the base.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    void Render(const CMatrix& viewMatrix) override;
    void RegisterPickBox(const SScreenBox& box, float sx, float sy) override;
    std::uint32_t ServerId() const override { return std::uint32_t(m_itemObjectId); }
    void SetServerIdListed(bool listed) override { m_itemObjectId.SetListed(listed); }

    std::string m_name;
    std::int32_t m_itemIdShort = 0;
    std::uint8_t m_identified = 0;
    std::int32_t m_itemId = 0;
    CServerId m_itemObjectId; // the object id the server gave it
    std::int32_t m_falling = 0;
    float m_fallSpeed = 0;
    float m_fallStartY = 0;
    std::int16_t m_itemValue = 0;
    std::int32_t m_amount = 0; // from the appearance record: snapshots store it as sent

private:
    void SetUp(const SItemAppearRecord& record);
    // A drop effect: the registry's when it has one for the id, else the scripted one.
    void StartDropEffect(int effectId, std::int32_t ownerId, const std::array<float, 3>& point);
};

// The item id of a record's id text: digits up to the first zero or the field's end, clamped
// to 32 bits; 0 when the text is no number.
std::int32_t ItemIdOfText(const std::array<char, 32>& idText);
