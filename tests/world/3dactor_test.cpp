// Placed model instances: the offset and matrices, the boxes, the animation clocks of both
// generations, and lighting on two threads at once.
#include "modelfixture.h"
#include "world/3dactorv1.h"
#include "world/3dactorv2.h"
#include "world/3dground15.h"

#include <cmath>
#include <thread>

// Builds small one-node models of both generations whose bounds are easy to work out by hand, and
// leaves loading and the clock to ModelFixture. The tests place actors on them, step the fixture's
// clock and compare boxes, matrices, frames and face colours with those hand-worked numbers.
class ActorTest : public ModelFixture {
protected:
    // A first-generation model whose one node spans y from -20 to 5.
    const C3dModelResV1* TallModel(std::int32_t animLength)
    {
        SRsmNode node = TriangleNode("root", "");
        node.vertices = { { 0, -20, 0 }, { 10, 5, 0 }, { 0, 0, 10 } };
        SRsmFile desc = FirstGeneration({ node });
        desc.animLength = animLength;
        // The length is part of the name, so models of different lengths do not share one resource
        // name.
        return Load<C3dModelResV1>("tall" + std::to_string(animLength) + ".rsm", desc);
    }
    const C3dModelResV2* SecondModel(std::int32_t frames, float framesPerSecond, const std::string& name)
    {
        SRsmNode node = TriangleNode("root", "");
        // The bounds are x 0 to 10, y 0 to 5 and z 0 to 2, which the box test relies on.
        node.vertices = { { 0, 0, 0 }, { 10, 5, 0 }, { 0, 0, 2 } };
        SRsmFile desc = SecondGeneration({ node }, { "root" });
        desc.animLength = frames;
        desc.framesPerSecond = framesPerSecond;
        SVolumeBox box;
        // The first three values are the half sizes and the fourth moves the box to x 10.
        box.values = { 1, 2, 3, 10, 0, 0, 0, 0, 0 };
        desc.boxes = { box };
        return Load<C3dModelResV2>(name, desc);
    }
};

TEST_F(ActorTest, FirstGenerationStandsOnTheTopOfItsBox)
{
    const auto* model = TallModel(0);
    ASSERT_NE(model, nullptr);
    C3dActorV1 actor;
    actor.SetPosition({ 100, 50, 0 });
    actor.Init(*model);
    // The model is centred in x and z, where 0 to 10 gives -5, and its largest y of 5 is brought
    // to 0, which gives -5 as well.
    EXPECT_EQ(actor.Offset(), (std::array<float, 3> { -5, -5, -5 }));
    EXPECT_FLOAT_EQ(actor.WorldBox()[4], 50.0f) << "the highest y ends at the position";
    // The world box holds the three lows and then the three highs. The lowest y is -20 - 5 + 50 =
    // 25, so the height is 25 and half of it is the 12.5 below.
    EXPECT_FLOAT_EQ(actor.WorldBox()[1], 25.0f);
    EXPECT_FLOAT_EQ(actor.WorldBox()[0], 95.0f);
    EXPECT_FLOAT_EQ(actor.OrientedBox().center[0], 100.0f);
    EXPECT_FLOAT_EQ(actor.OrientedBox().halfExtent[1], 12.5f);
}

TEST_F(ActorTest, MatricesApplyScaleBeforeRotationAndPositionLast)
{
    C3dActorV1 first;
    first.SetScale({ 2, 1, 1 });
    first.SetRotation({ 0, 90, 0 });
    first.SetPosition({ 100, 0, 0 });
    first.UpdateMatrix();
    EXPECT_FALSE(first.IsTransformChanged());
    const float unitX[3] = { 1, 0, 0 };
    const auto p = first.WorldMatrix().Apply(unitX);
    EXPECT_NEAR(p[0], 100.0f, 1e-4f);
    // Turning first would leave a length of 1, because the scale acts on x alone. The sign depends
    // on the direction of the turn, so it is not checked.
    EXPECT_NEAR(std::fabs(p[2]), 2.0f, 1e-4f) << "scaled by 2, then turned onto z";
    const auto back = first.InverseMatrix().Apply(p.data());
    EXPECT_NEAR(back[0], 1.0f, 1e-4f);

    C3dActorV2 second;
    second.UpdateMatrix();
    const float unitY[3] = { 0, 1, 0 };
    EXPECT_EQ(second.WorldMatrix().Apply(unitY)[1], -1.0f) << "the second generation negates y first";
}

TEST_F(ActorTest, SecondGenerationBoxesAndVolumeBoxes)
{
    const auto* model = SecondModel(20, 10, "boxes.rsm2");
    ASSERT_NE(model, nullptr);
    C3dActorV2 actor;
    // Copied before Init, which then works out their corners in the world together with the
    // actor's own box.
    actor.CopyVolumeBoxes(model->VolumeBoxes());
    actor.SetPosition({ 100, 0, 0 });
    actor.Init(*model);
    // The model's y of 0 to 5 becomes -5 to 0, as the second generation negates y.
    EXPECT_EQ(actor.WorldBox(), (std::array<float, 6> { 100, -5, 0, 110, 0, 2 }));
    ASSERT_EQ(actor.VolumeBoxes().size(), 1u);
    const SVolumeBoxInstance& box = actor.VolumeBoxes()[0];
    EXPECT_EQ(box.size, (std::array<float, 3> { 1, 2, 3 }));
    // The starting values lie far outside the box, so the first corner replaces them all.
    float low[3] = { 1e9f, 1e9f, 1e9f }, high[3] = { -1e9f, -1e9f, -1e9f };
    for (const auto& corner : box.corners) {
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], corner[std::size_t(a)]);
            high[a] = std::max(high[a], corner[std::size_t(a)]);
        }
    }
    // The centre is at 100 + 10 = 110 and the half size in x is 1, which gives 109 to 111.
    EXPECT_FLOAT_EQ(low[0], 109.0f);
    EXPECT_FLOAT_EQ(high[0], 111.0f);
    EXPECT_FLOAT_EQ(low[1], -2.0f);
    EXPECT_FLOAT_EQ(high[2], 3.0f);
    // 20 frames at 10 per second last 2000 ms.
    EXPECT_DOUBLE_EQ(actor.AnimLengthMs(), 2000.0);
    ASSERT_NE(actor.FindNode("root"), nullptr);
}

TEST_F(ActorTest, FirstGenerationStepsOncePerTick)
{
    const auto* model = TallModel(100);
    ASSERT_NE(model, nullptr);
    for (const std::int32_t type : { 1, 2 }) {
        C3dActorV1 actor;
        actor.SetAnimSpeed(1.0f);
        actor.SetAnimType(type);
        actor.Init(*model);
        std::vector<std::int32_t> frames;
        for (int i = 0; i < 5; ++i) {
            // 16 ms make one tick, which moves the frame on by 33 at speed 1.
            m_clock.AdvanceMs(16);
            actor.Animate();
            actor.Animate(); // the same tick: no step
            frames.push_back(actor.Frame());
        }
        // The fourth step would reach 132, past the length of 100. Type 1 stays at 99, while type
        // 2 starts again at 0 and does not carry over the remaining 32.
        const std::vector<std::int32_t> expected = type == 1 ? std::vector<std::int32_t> { 33, 66, 99, 99, 99 }
                                                             : std::vector<std::int32_t> { 33, 66, 99, 0, 33 };
        EXPECT_EQ(frames, expected) << "type " << type;
    }
    C3dActorV1 still;
    still.SetAnimSpeed(0.0f);
    // A speed of 0 is kept as it is, and the actor then stays on frame 0.
    EXPECT_EQ(still.AnimSpeed(), 0.0f);
    still.Init(*model);
    m_clock.AdvanceMs(16);
    still.Animate();
    EXPECT_EQ(still.Frame(), 0);
}

TEST_F(ActorTest, SecondGenerationRestartsAcrossTheClockWrap)
{
    const auto* model = SecondModel(20, 10, "loop.rsm2");
    ASSERT_NE(model, nullptr);
    // The second start lies 1024 ms before the 32-bit clock wraps, so after 1999 ms the clock
    // reads 975. Only an unsigned difference still gives 1999 there; comparing the two ticks
    // directly would go wrong.
    for (const std::uint32_t start : { 1000u, 0xFFFFFC00u }) {
        m_clock.SetMs(start);
        C3dActorV2 actor;
        actor.SetAnimSpeed(1.0f);
        actor.Init(*model);
        m_clock.AdvanceMs(1999);
        actor.Animate();
        EXPECT_EQ(actor.StartTick(), start);
        m_clock.AdvanceMs(1);
        actor.Animate();
        EXPECT_EQ(actor.StartTick(), start + 2000u) << "at 2000 ms the time restarts";
    }

    const auto* frozen = SecondModel(20, 0, "still.rsm2");
    ASSERT_NE(frozen, nullptr);
    C3dActorV2 still;
    still.SetAnimSpeed(std::nanf(""));
    still.Init(*frozen);
    m_clock.AdvanceMs(5000);
    still.Animate();
    // The expected value is the clock at Init, so 5000 ms passed without a restart.
    EXPECT_EQ(still.StartTick(), m_clock.Ms32() - 5000) << "a frame rate of 0 plays nothing";
}

TEST_F(ActorTest, TwoThreadsLightLikeOne)
{
    SRsmNode node = TriangleNode("root", "");
    node.vertices = { { 0, 0, 0 }, { 10, 0, 3 }, { 0, 10, 7 } };
    // The second face uses the same corners in the order 0, 2, 1, so there is more than one face
    // to compare.
    node.faces.push_back({ { 0, 2, 1 }, { 0, 2, 1 }, 0, 0, { 1 } });
    SRsmFile desc = FirstGeneration({ node });
    desc.shadeType = 2;
    const auto* model = Load<C3dModelResV1>("threads.rsm", desc);
    ASSERT_NE(model, nullptr);
    const float light[3] = { 0.3f, -0.8f, 0.5f }, diffuse[3] = { 0.9f, 0.8f, 0.7f }, ambient[3] = { 0.1f, 0.2f, 0.3f };
    C3dActorV1 a, b, reference;
    // All three actors share one model, but each Init gives its actor its own faces to light.
    for (C3dActorV1* actor : { &a, &b, &reference }) {
        actor->Init(*model);
    }
    // Runs before the second thread starts, so the reference cannot be affected by it.
    reference.Light(light, diffuse, ambient, nullptr);
    // Both calls can overlap, so working data shared between actors inside Light could mix their
    // results.
    std::thread other([&] { a.Light(light, diffuse, ambient, nullptr); });
    b.Light(light, diffuse, ambient, nullptr);
    // The results of a may be read only after the join, and the captured locals must live until
    // then.
    other.join();
    for (const C3dActorV1* actor : { &a, &b }) {
        ASSERT_EQ(actor->Root()->Faces().size(), 2u);
        for (std::size_t f = 0; f < 2; ++f) {
            // The colours must match exactly, since the same inputs go through the same
            // arithmetic.
            EXPECT_EQ(actor->Root()->Faces()[f].color, reference.Root()->Faces()[f].color);
            EXPECT_EQ(actor->Root()->GroundColors()[f], reference.Root()->GroundColors()[f]);
        }
    }
}
