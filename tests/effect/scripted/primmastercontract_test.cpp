// What a primitive of the real kinds 17 and 18 may rely on of its master, run once against the
// recording double the primitive tests use and once against the scripted effect itself, so the
// double cannot drift from the class it stands for.
#include "primfixture.h"
#include "qeneffectfixture.h"

#include "actor/actormsg.h"
#include "effect/scripted/qeneffect.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace {

// The recording double: it lists nothing, so "listed" means "launched and not yet gone".
struct FakeMasterSide {
    FakeMaster master;
    std::vector<CEffectPrim*> launched;

    IPrimMaster& Get() { return master; }
    void Place(const std::array<float, 3>& position) { master.position = position; }
    void SetForceRender(bool on) { master.forceRender = on; }
    // Bound to an owner with an effect id and a tracked point, as a launch binds it.
    void Bind(CAbleToMakeEffect* owner, int effectId, const std::array<float, 3>& tracked)
    {
        master.owner = owner;
        master.effectId = effectId;
        master.trackedPoint = tracked;
    }
    void Adopt(CEffectPrim& primitive) { launched.push_back(&primitive); }
    // The master lets every primitive still linked go.
    void DetachAll()
    {
        for (CEffectPrim* primitive : launched) {
            if (Lists(primitive)) {
                primitive->SendMsg(nullptr, AMSG_EFFECTS_DETACH_ALL, 0, 0, 0, 0);
            }
        }
        launched.clear();
    }
    bool Lists(const CEffectPrim* primitive) const
    {
        return std::ranges::count(launched, primitive) > 0 && std::ranges::count(master.gone, primitive) == 0;
    }
};

// The scripted effect, outside any world, listing its primitives as its launcher does.
struct QenEffectSide {
    CQenEffect master;

    IPrimMaster& Get() { return master; }
    void Place(const std::array<float, 3>& position) { master.m_pos = position; }
    void SetForceRender(bool on) { master.SetForceRender(on); }
    void Bind(CAbleToMakeEffect* owner, int effectId, const std::array<float, 3>& tracked)
    {
        master.InitEffect(owner, effectId, tracked[0], tracked[1], tracked[2]);
    }
    void DetachAll() { master.SendMsg(nullptr, AMSG_PRIM_DETACH, 1, 0, 0, 0); }
    void Adopt(CEffectPrim& primitive)
    {
        master.m_primList.push_back(&primitive);
        master.m_curPrim = &primitive;
    }
    bool Lists(const CEffectPrim* primitive) const { return std::ranges::count(master.m_primList, primitive) > 0; }
};

template <class Side> class PrimMasterContract : public PrimFixture {
protected:
    void SetUp() override
    {
        PrimFixture::SetUp();
        m_host.world = &m_world;
    }
    void TearDown() override
    {
        m_prims.clear();
        PrimFixture::TearDown();
        m_host.world = nullptr;
    }

    CEffectPrim& Launch(int kind, float dy = 0)
    {
        auto prim = std::make_unique<CEffectPrim>();
        prim->Init(&m_side.Get(), kind, 0, dy, 0);
        m_side.Adopt(*prim);
        m_prims.push_back(std::move(prim));
        return *m_prims.back();
    }

    // Declared in this order so the primitives go before their master and it before its owner.
    CWorld m_world;
    Side m_side;
    std::vector<std::unique_ptr<CEffectPrim>> m_prims;
};

using MasterSides = ::testing::Types<FakeMasterSide, QenEffectSide>;
TYPED_TEST_SUITE(PrimMasterContract, MasterSides);

TYPED_TEST(PrimMasterContract, KindsSeventeenAndEighteenStartAtTheMasterAndTheCarriedPointFollowsIt)
{
    this->m_side.Place({ 10, 20, 30 });
    CEffectPrim& still = this->Launch(17);
    CEffectPrim& carried = this->Launch(18);
    EXPECT_EQ(still.m_pos, (std::array<float, 3> { 10, 20, 30 }));
    EXPECT_EQ(carried.m_pos, (std::array<float, 3> { 10, 20, 30 }));

    this->m_side.Place({ 50, 0, 0 });
    carried.m_baseOffset = { 0, -10, 0 };
    ASSERT_TRUE(still.OnProcess());
    ASSERT_TRUE(carried.OnProcess());
    EXPECT_EQ(still.m_pos, (std::array<float, 3> { 10, 20, 30 })) << "kind 17 does not follow";
    EXPECT_EQ(carried.m_base, (std::array<float, 3> { 50, -10, 0 }));
}

TYPED_TEST(PrimMasterContract, TheMastersForceRenderDecidesWhileEffectsAreOff)
{
    CEffectPrim& prim = this->Launch(17);
    this->m_env.effectsShown = false;
    EXPECT_FALSE(prim.ShouldDraw());
    this->m_side.SetForceRender(true);
    EXPECT_TRUE(prim.ShouldDraw());
    this->m_env.effectsShown = true;
    EXPECT_TRUE(prim.ShouldDraw());
}

TYPED_TEST(PrimMasterContract, TheTwoActorEffectHidesWithItsSecondActorNamedByTheTrackedPoint)
{
    // Effect 232 joins its owner (10) and a second actor whose id rides in the tracked point's y.
    auto* owner = static_cast<CAbleToMakeEffect*>(this->m_world.AddActor(std::make_unique<StillActor>()));
    this->m_env.owners[owner] = 10;
    this->m_env.ownAid = 1;
    this->m_env.AddActor(10).visible = 1;
    this->m_env.actors[10].bodyVisible = 1;
    SPrimActorView& second = this->m_env.AddActor(77);
    second.visible = 0;
    second.bodyVisible = 1;
    this->m_side.Bind(owner, 232, { 0, 77, 0 });
    EXPECT_EQ(this->m_side.Get().Owner(), owner);
    CEffectPrim& prim = this->Launch(17);
    EXPECT_FALSE(prim.ShouldDraw());
    second.visible = 1;
    EXPECT_TRUE(prim.ShouldDraw());
    EXPECT_EQ(this->m_side.Get().TrackedPointId(7), 0u) << "an axis outside 0..2 names no actor";
}

TYPED_TEST(PrimMasterContract, ADeletedPrimitiveLeavesTheListAndDetachedOnesEndAtTheirNextStep)
{
    CEffectPrim& linked = this->Launch(17);
    const CEffectPrim* linkedAddress = &linked;
    CEffectPrim& first = this->Launch(17);
    CEffectPrim& second = this->Launch(18);
    ASSERT_TRUE(this->m_side.Lists(linkedAddress));
    this->m_prims.erase(this->m_prims.begin());
    EXPECT_FALSE(this->m_side.Lists(linkedAddress));

    this->m_side.DetachAll();
    for (CEffectPrim* prim : { &first, &second }) {
        EXPECT_FALSE(this->m_side.Lists(prim));
        EXPECT_EQ(prim->Master(), nullptr);
        EXPECT_FALSE(prim->OnProcess());
    }
    this->m_prims.clear();
    if constexpr (std::is_same_v<TypeParam, FakeMasterSide>) {
        EXPECT_EQ(this->m_side.master.gone, (std::vector<const CEffectPrim*> { linkedAddress }));
    }
}

} // namespace
