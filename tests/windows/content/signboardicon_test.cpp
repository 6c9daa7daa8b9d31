// A sprite sign board draws its sprite's frame at its world point; one whose sprite files are
// missing sends the device no draw at all. The headless device records every draw of a
// frame instead of rasterising it.
#include "windows/content/icon.h"

#include "3dlib/3ddevice.h"
#include "3dlib/renderer.h"
#include "platform/device3d_headless.h"
#include "support/characterlayerfixture.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

class SignIconDrawTest : public CharacterLayerFixture {
protected:
    // The device's draws of one frame with the icon's drawing.
    std::size_t DrawsOfFrame(CIcon& icon, const CMatrix& view)
    {
        auto* device = dynamic_cast<plat::HeadlessDevice3D*>(g_3dDevice.Device());
        EXPECT_NE(device, nullptr);
        m_renderer->Clear(true);
        icon.OnProcess();
        icon.Render(view);
        m_renderer->DrawScene();
        const std::size_t draws = device ? device->Draws().size() : 0;
        m_renderer->Flip(false);
        return draws;
    }
};

TEST_F(SignIconDrawTest, AnIconWithoutSpriteFilesDrawsNothing)
{
    WriteSprite("sign.spr", RowSprite(8, 8));
    WriteSprite("sign.act", TaggedAction(1, 1, 200));
    const CMatrix view = LookAtOrigin(100, 300);

    CIcon drawn;
    drawn.SetSpriteName("sign.spr");
    ASSERT_NE(drawn.GetSprRes(), nullptr);
    EXPECT_GT(DrawsOfFrame(drawn, view), 0u);

    CIcon missing;
    missing.SetSpriteName("nothing.spr");
    EXPECT_EQ(missing.GetSprRes(), nullptr);
    EXPECT_EQ(DrawsOfFrame(missing, view), 0u);
    EXPECT_EQ(missing.m_curMotion, 0);
}

} // namespace
