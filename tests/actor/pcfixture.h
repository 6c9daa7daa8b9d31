#pragma once

#include "actor/pc.h"
#include "actordoubles.h"

#include "gamedata/itemtable.h"
#include "state/clientstatehooks.h"
#include "state/ownstatuslist.h"
#include "world/world.h"

#include <string>

// Player characters over the actor fixture: the sprite names come from the UI resource
// manager's builders, except the weapon and glow names, which read "w<kind>_<key>_<class>_<item>"
// and "g<kind>_<key>_<class>_<item>_<glow>" so that a test makes exactly the files it wants to
// exist. The scripted effects launched are listed by id (launched).
class PcFixture : public ActorWorldFixture {
protected:
    void SetUp() override
    {
        ActorWorldFixture::SetUp();
        SActorEffectHooks effects;
        effects.createScripted = [this](int effectId) {
            auto effect = std::make_unique<FakeQenEffect>();
            effect->world = m_world.get();
            made.push_back(effect.get());
            launched.push_back(effectId);
            return effect;
        };
        SetActorEffectHooks(std::move(effects));
        m_savedHooks = ClientStateHooks();
        SClientStateHooks hooks = m_savedHooks;
        CUIResourceMgr::RegisterStateBuilders(hooks);
        hooks.plainLayerPath = [](int kind, int key, int, int weaponClass, int item) {
            return "w" + std::to_string(kind) + "_" + std::to_string(key) + "_" + std::to_string(weaponClass) + "_"
                + std::to_string(item) + (kind == 0 ? ".act" : ".spr");
        };
        hooks.glowLayerPath = [](int kind, int key, int, int weaponClass, int item, int glow) {
            return "g" + std::to_string(kind) + "_" + std::to_string(key) + "_" + std::to_string(weaponClass) + "_"
                + std::to_string(item) + "_" + std::to_string(glow) + (kind == 0 ? ".act" : ".spr");
        };
        SetClientStateHooks(hooks);
        g_clientState.m_accountId = 0;
        g_ownStatusList.Clear();
        g_ownStatusList.effectsStarted = false;
    }

    void TearDown() override
    {
        g_ownStatusList.Clear();
        g_ownStatusList.effectsStarted = false;
        GetItemTable().clear();
        SetClientStateHooks(m_savedHooks);
        ActorWorldFixture::TearDown();
    }

    // A weapon layer pair (act and spr) that exists.
    void WriteWeapon(int key, int weaponClass, int item) const
    {
        const std::string stem = std::to_string(key) + "_" + std::to_string(weaponClass) + "_" + std::to_string(item);
        WriteSprite("w1_" + stem + ".spr", RowSprite(4, 4));
        WriteSprite("w0_" + stem + ".act", TaggedAction(1, 1, 50));
    }
    void WriteGlow(int key, int weaponClass, int item, int glow) const
    {
        const std::string stem = std::to_string(key) + "_" + std::to_string(weaponClass) + "_" + std::to_string(item)
            + "_" + std::to_string(glow);
        WriteSprite("g1_" + stem + ".spr", RowSprite(4, 4));
        WriteSprite("g0_" + stem + ".act", TaggedAction(1, 1, 51));
    }
    // The file name of a layer's action, or "" when the layer is empty.
    static std::string ActName(const CPc& pc, int layer) { return pc.GetLayerActNames()[std::size_t(layer)]; }

    SClientStateHooks m_savedHooks;
    std::vector<int> launched;
};
