// The lightmap option as the program sets it up: the "/lightmap" chat command and the graphic
// settings' lightmap box change what the ground and the models draw, through the renderer's
// option that the game scene's hooks answer from the command switch and the map environment's
// lightmap-off byte.
#include "app/windowmgrsetup.h"
#include "appmode/gamemodeview.h"
#include "appmode/modemgr.h"
#include "appmode/modemsg.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodewindows.h"
#include "net/network.h"
#include "state/viewsettings.h"
#include "ui/controls/uicheckbox.h"
#include "ui/manager/uiwindowmgr.h"
#include "windows/character/uigraphicsettingwnd.h"
#include "world/3dactorv1.h"
#include "world/3dground15.h"
#include "world/groundfixture.h"
#include "world/modelfixture.h"

#include "programgamemode.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// What one frame drew: the ground's surfaces with their lightmap (one two-texture primitive)
// or without (one texture quad), and the colour of the model's first vertex.
struct SDrawn {
    std::size_t groundWithLightmap = 0;
    std::size_t groundPlain = 0;
    std::uint32_t modelColor = 0;
    bool operator==(const SDrawn&) const = default;
};

class LightmapOptionTest : public ModelFixture {
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        CanModulateAlphaAddColor = 1;
        // The program's window manager set-up installs the game scene's hooks.
        ASSERT_TRUE(CreateWindowMgr());
        // A map was entered: the models draw their lightmaps.
        g_MapEnvironment.SetLightmapOff(0);
        g_MapEnvironment.SetMapColors({ 0.5f, 0.5f, 0.5f }, { 0.5f, 0.25f, 0.0f });
        g_MapEnvironment.Update();

        CGndRes groundRes;
        static_cast<SGndFile&>(groundRes) = FlatGround(1, 1);
        const float up[3] = { 0, 1, 0 }, white[3] = { 1, 1, 1 }, black[3] = { 0, 0, 0 };
        m_ground = std::make_unique<C3dGround15>();
        m_ground->Build(groundRes, up, white, black);
        m_ground->SetWater(100.0f, 0, 3, 50, 2, 0.0f);

        SRsmNode node = TriangleNode("root", "");
        node.faces[0].twoSided = 1;
        SRsmFile desc = FirstGeneration({ node });
        desc.shadeType = 1;
        const auto* model = Load<C3dModelResV1>("lit.rsm", desc);
        ASSERT_NE(model, nullptr);
        m_model = std::make_unique<C3dActorV1>();
        m_model->Init(*model);
        const float light[3] = { 0, 0, -1 }, diffuse[3] = { 0.5f, 0.5f, 0.5f }, ambient[3] = { 0, 0, 0 };
        m_model->Light(light, diffuse, ambient, nullptr);
    }
    void TearDown() override
    {
        m_model.reset();
        m_ground.reset();
        SetGameModeView(nullptr);
        DestroyWindowMgr();
        g_cmdLightmap = 1;
        CanModulateAlphaAddColor = 0;
        ModelFixture::TearDown();
    }

    SDrawn Draw()
    {
        CMatrix top;
        top.m = { 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 1000 };
        m_ground->Render(top, { 0, 0, 0, 0 }, true);
        m_model->Render(FrontView(), false);
        SDrawn drawn { Queued(RenderList::GroundMultiTexture), Queued(RenderList::Ground),
            Queued(RenderList::Opaque) > 0 ? QueuedPrim(RenderList::Opaque, 0).vertices[0].diffuse : 0 };
        NextFrame();
        return drawn;
    }

    std::unique_ptr<C3dGround15> m_ground;
    std::unique_ptr<C3dActorV1> m_model;
};

// The model's colour with its lightmap, and with its ground colours under the map's light.
constexpr std::uint32_t kModelLit = 0xFF5F4F3Fu;
constexpr std::uint32_t kModelGroundColours = 0xFFBF9F7Fu;

TEST_F(LightmapOptionTest, TheCommandAndTheSettingsBoxSwitchTheGroundsAndTheModelsLightmaps)
{
    const SDrawn lit { 1, 0, kModelLit };
    const SDrawn plain { 0, 1, kModelGroundColours };
    EXPECT_EQ(Draw(), lit) << "on by default";

    SProgramGameMode program;
    CGameMode& mode = program.mode;
    SetGameModeView(&mode);
    mode.SendMsg(GMSG_RUN_CHAT_COMMAND, 117, 0);
    EXPECT_EQ(Draw(), plain) << "\"/lightmap\" turned them off";
    mode.SendMsg(GMSG_RUN_CHAT_COMMAND, 117, 0);
    EXPECT_EQ(Draw(), lit) << "and on again";

    auto* settings = dynamic_cast<UIGraphicSettingWnd*>(g_WindowMgr->MakeWindow(UIGraphicSettingWnd::kWindowId));
    ASSERT_NE(settings, nullptr);
    UICheckBox* box = settings->GetSwitchBox(UIGraphicSettingWnd::ESwitch::LightMap);
    EXPECT_EQ(box->GetCheck(), 1);
    box->SetCheck(0);
    EXPECT_EQ(Draw(), plain) << "the box turned them off";
    box->SetCheck(1);
    EXPECT_EQ(Draw(), lit) << "and on again";
}

} // namespace
