// The lightning effect that no effect id makes: when its bolts leave, where they point, how
// they grow and fade, its crackle and its end. The test files it under an id of its own.
#include "effecttestscene.h"

#include "3dlib/trigtables.h"
#include "effect/classes/electriceffect.h"
#include "effect/particle.h"

#include "effect/support/waverecorder.h"

#include <cmath>
#include <memory>

namespace {

// An id no registry row uses.
constexpr int kElectricTestId = 60000;

std::unique_ptr<CEffect> MakeLightningEffect()
{
    return std::make_unique<CElectricEffect>();
}

class ElectricEffectTest : public EffectTestScene {
protected:
    void SetUp() override
    {
        EffectTestScene::SetUp();
        BuildTrigTables();
        ASSERT_TRUE(mgr.RegisterEffects({ { kElectricTestId, &MakeLightningEffect } }));
    }
};

TEST_F(ElectricEffectTest, BoltsLeaveInEightDirectionsOnSteps20To23GrowFadeAndGo)
{
    WaveRecorder waves;
    AddActor(5, { 10, 0, 20 });
    auto* electric = dynamic_cast<CElectricEffect*>(mgr.CreateEffect(5, kElectricTestId, 10, 0, 20));
    ASSERT_NE(electric, nullptr);
    Step(20);
    EXPECT_TRUE(electric->Bolts().empty()) << "steps 0 to 19 launch nothing";
    for (std::size_t launched = 8; launched <= 32; launched += 8) {
        Step();
        ASSERT_EQ(electric->Bolts().size(), launched);
    }
    Step();
    EXPECT_EQ(electric->Bolts().size(), 32u);
    // The first ring of bolts has had five updates: 2 units long, alpha 240.
    for (std::size_t n = 0; n < 8; ++n) {
        const CParticle& bolt = *electric->Bolts()[n];
        EXPECT_FLOAT_EQ(bolt.m_size, 2.0f);
        EXPECT_EQ(bolt.m_alpha, 240);
        const float heading = float(45 * n) * 3.141592f / 180;
        const float alongX = bolt.m_corners[1].x - bolt.m_corners[0].x;
        const float alongZ = bolt.m_corners[1].z - bolt.m_corners[0].z;
        EXPECT_NEAR(alongX, 2 * std::cos(heading), 1e-3) << n;
        EXPECT_NEAR(alongZ, 2 * std::sin(heading), 1e-3) << n;
        EXPECT_EQ(bolt.m_matrix.m[9], 10.0f);
        EXPECT_EQ(bolt.m_matrix.m[11], 20.0f);
    }
    EXPECT_EQ(Frame(), 32u);
    EXPECT_TRUE(waves.waves.empty());
    Step();
    ASSERT_EQ(waves.waves.size(), 1u) << "the crackle sounds at step 25";
    EXPECT_EQ(waves.waves[0].name, "effect\\T_전기.wav");
    // 85 updates fade a bolt out: the ring launched in update 21 goes in update 105, the last
    // (update 24) in update 108.
    Step(107 - 26);
    EXPECT_EQ(electric->Bolts().size(), 8u);
    Step();
    EXPECT_TRUE(electric->Bolts().empty());
    EXPECT_EQ(g_EffectMemoryMgr->FreeCount(0), 32u) << "every bolt went back to its pool";
}

} // namespace
