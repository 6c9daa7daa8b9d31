/*
 * Checks the two halves of drawing a mercenary: which sprite name each job and layer gets, and how
 * the layers are placed when drawn. The drawing test writes small sprites under the names that
 * MercenaryLayerName returns, renders one actor and reads the queued quads back, telling them
 * apart by a tag in their colour.
 */
#include "actorfixture.h"

#include <optional>

namespace {

TEST(MercenaryLayerTest, FileNamesByJobAndLayer)
{
    struct SCase {
        int job;
        int layer;
        const char* name;
    };
    // Jobs 6036 and 6037 sit on either side of a boundary: the body changes from the spear set to
    // the sword set between them. An empty name means that the job has nothing on that layer, as
    // with layer 3 of 6026.
    const SCase cases[] = {
        { 6026, 1, "인간족\\머리통\\여\\1_여" },
        { 6020, 1, "인간족\\머리통\\여\\18_여" },
        { 6030, 1, "인간족\\머리통\\남\\5_남" },
        { 6026, 2, "인간족\\용병\\활용병_활" },
        { 6036, 2, "인간족\\용병\\창용병_창" },
        { 6037, 2, "인간족\\용병\\검용병_검" },
        { 6026, 3, "" },
        { 6036, 3, "인간족\\용병\\창용병_창_검광" },
        { 6046, 3, "인간족\\용병\\검용병_검_검광" },
        { 6017, 4, "악세사리\\여\\여_털모자" },
        { 6046, 4, "악세사리\\남\\남_태양신의모자" },
        { 6026, 5, "악세사리\\여\\여_꽃잎" },
        { 6036, 5, "악세사리\\남\\남_토스트" },
        { 6046, 5, "" },
        { 6046, 6, "악세사리\\남\\남_요정의귀" },
        { 6026, 7, "악세사리\\여\\여_미스틱로즈" },
        { 6046, 7, "악세사리\\남\\남_사이클롭스아이" },
        { 6020, 5, "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MercenaryLayerName(c.job, c.layer), c.name) << c.job << " layer " << c.layer;
    }
}

class MercenaryDrawTest : public ActorFixture {
protected:
    // The actor is a member and would otherwise outlive the base teardown, so it is destroyed
    // first, while the fixture it was drawn with is still up.
    void TearDown() override
    {
        m_made.reset();
        ActorFixture::TearDown();
    }
    std::optional<TestActor> m_made;
};

TEST_F(MercenaryDrawTest, LayersAttachToBodyAndHeadAndHeadGearRises)
{
    // Body and head gear anchored at (10, 5), the head at (4, 1): the head moves by (6, 4)
    // and the head gear by (6, 4) + (4 - 10, 1 - 5).
    WriteSprite("merc.spr", RowSprite(8, 8));
    WriteSprite("merc.act", TaggedAction(9, 1, 1, {}, { { 10, 5, 1 } }));
    const std::string head = MercenaryLayerName(6017, 1);
    const std::string gear = MercenaryLayerName(6017, 4);
    WriteSprite(head + ".spr", RowSprite(8, 8));
    WriteSprite(head + ".act", TaggedAction(9, 1, 2, {}, { { 4, 1, 1 } }));
    WriteSprite(gear + ".spr", RowSprite(8, 8));
    WriteSprite(gear + ".act", TaggedAction(9, 1, 3, {}, { { 10, 5, 1 } }));
    m_made.emplace();
    m_made->SetSprName("merc.spr");
    m_made->SetActName("merc.act");
    m_made->m_curAction = 8;
    m_made->RenderMercenary(LookAtOrigin(0, 100), 6017);
    const auto quads = Quads();
    ASSERT_EQ(quads.size(), 3u);
    // The tag sits in the red byte, bits 16 to 23. After a miss the first quad is returned only so
    // that the test can go on; the failure is already recorded.
    auto byTag = [&](std::uint8_t tag) {
        for (const auto& q : quads) {
            if (((q.Color() >> 16) & 0xFF) == tag) {
                return q;
            }
        }
        ADD_FAILURE() << "no layer " << int(tag);
        return quads[0];
    };
    const SQueuedQuad body = byTag(1);
    const SQueuedQuad headQuad = byTag(2);
    const SQueuedQuad gearQuad = byTag(3);
    // Screen size of one sprite pixel: the quad of an 8-pixel sprite is one wider than its scaled
    // width, hence the -1.
    const float scale = (body.prim->quad[1].x - body.prim->quad[0].x - 1) / 8;
    EXPECT_NEAR(headQuad.Left() - body.Left(), 6 * scale, 1e-3);
    EXPECT_NEAR(headQuad.Top() - body.Top(), 4 * scale, 1e-3);
    // Head and gear offsets cancel: 6 + (4 - 10) = 0, so the gear lines up with the body's left
    // edge.
    EXPECT_NEAR(gearQuad.Left() - body.Left(), 0, 1e-3);
    EXPECT_EQ(body.list, ChooseRenderList(257));
    EXPECT_EQ(gearQuad.list, ChooseRenderList(1));
    // Layer 4 lies 1e-4 nearer than it would at its place in the stack.
    EXPECT_GT(gearQuad.RhwTop() - headQuad.RhwTop(), 0.9e-4f);
}

} // namespace
