/*
 * Lets the sign board manager work on the game mode's map through an adapter, so it depends on a
 * small interface and not on the mode itself. The manager is made at start-up without a map; each
 * later attach step lends it an adapter for one call.
 */
#include "app/signboardsetup.h"

#include "mode/game/gamemode.h"
#include "resource/3dattr.h"
#include "windows/content/signboardmgr.h"
#include "world/gameobject.h"
#include "world/world.h"

#include <memory>
#include <string_view>
#include <utility>

namespace {

// The game mode's map as the sign boards see it; lives for one attach step.
class CGameModeSignBoardMap final : public ISignBoardMap {
public:
    explicit CGameModeSignBoardMap(CGameMode& mode)
        : m_mode(mode)
    {
    }
    std::string_view WorldName() const override { return m_mode.WorldName(); }
    void CellToWorld(std::int32_t cellX, std::int32_t cellY, float& x, float& z) const override
    {
        m_mode.CellToWorld(cellX, cellY, x, z);
    }
    float GroundHeight(float x, float z) const override
    {
        const CWorld* world = m_mode.World();
        const C3dAttr* attr = world ? world->Attr() : nullptr;
        // Without a world or its attributes the height is 0, so callers need no check of their
        // own.
        return attr ? attr->GetHeight(x, z) : 0.0f;
    }
    void AddObject(std::unique_ptr<CGameObject> object) override
    {
        // With no world the object is not handed on, and is destroyed when the parameter goes.
        if (CWorld* world = m_mode.World()) {
            world->AddObject(std::move(object));
        }
    }

private:
    CGameMode& m_mode;
};

} // namespace

void AttachGameModeSignBoards(CGameMode& mode)
{
    if (g_SignBoardMgr) {
        // The adapter lives on the stack, so the pointer passed below is valid only during that
        // call.
        CGameModeSignBoardMap map(mode);
        g_SignBoardMgr->AttachToWorld(&map);
    }
}

bool CreateSignBoardMgr()
{
    if (!CSignBoardMgr::CreateInstance()) {
        return false;
    }
    g_SignBoardMgr->Init(nullptr);
    return true;
}
