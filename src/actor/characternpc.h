#pragma once

#include "actor/npc.h"

#include <memory>

class CCharacterRender;
struct SActorEntryLook;

// A non-player actor with a player character's job: its body is composed out of the player
// layers (body, head, head gear, garment) by its own character composer, which it owns. The
// look is taken from the first appearance; later placing messages refresh it. Owned by the
// world; main thread only.
class CCharacterNpc final : public CNpc {
public:
    CCharacterNpc();
    ~CCharacterNpc() override;

    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Draws the composed body, only while both visible and bodyVisible are set.
    void Render(const CMatrix& viewMatrix) override;
    // The composer draws the body; no sprite of its own is loaded.
    void SetBody(int /*displayJob*/) override { }

    const CCharacterRender* Composer() const { return m_characterRender.get(); }

private:
    // Copies the position, job, sex and the look of the record into the composer.
    void SetComposerLook(const SActorEntryLook& look);

    std::unique_ptr<CCharacterRender> m_characterRender;
};
