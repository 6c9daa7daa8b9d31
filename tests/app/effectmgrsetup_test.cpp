#include "app/effectmgrsetup.h"

#include "actor/actoreffecthooks.h"
#include "effect/effectmgr.h"
#include "world/worldeffecthooks.h"

#include <gtest/gtest.h>

TEST(EffectMgrSetup, TheWorldAndTheActorsReachTheManagerOnlyWhileItExists)
{
    ASSERT_TRUE(CreateEffectMgr());
    EXPECT_FALSE(CreateEffectMgr());
    EXPECT_NE(g_EffectMgr, nullptr);
    const SWorldEffectHooks& world = WorldEffectHooks();
    EXPECT_TRUE(world.isRegisteredEffect && world.createEffect && world.removeAllEffects && world.renderEffects);
    const SActorEffectHooks& actors = ActorEffectHooks();
    EXPECT_TRUE(actors.isRegisteredEffect && actors.createEffect && actors.createEffectWithParam
        && actors.removeEffectById && actors.hasEffect && actors.removeEffect && actors.findEffect && actors.setRotation
        && actors.setStartPosition && actors.createLevel99Aura);
    EXPECT_EQ(actors.findEffect(5, 10), nullptr);
    world.removeAllEffects();

    DestroyEffectMgr();
    EXPECT_EQ(g_EffectMgr, nullptr);
    EXPECT_FALSE(WorldEffectHooks().removeAllEffects);
    EXPECT_FALSE(ActorEffectHooks().createEffect);
    EXPECT_FALSE(ActorEffectHooks().findEffect);
}
