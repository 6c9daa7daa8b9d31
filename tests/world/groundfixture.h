#pragma once

#include "3dlib/3ddevice.h"
#include "3dlib/matrix.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "resource/gndres.h"
#include "support/gndwriter.h"
#include "support/headlessrendererfixture.h"
#include "world/3dground15.h"
#include "world/mapenvironment.h"
#include "world/playerblindflag.h"

#include <memory>

// A flat ground of the size at height 0, cell size 10, one white surface per cell (cell (c, r)
// has surface c + r x width on top), one neutral lightmap.
inline SGndFile FlatGround(std::int32_t width, std::int32_t height)
{
    SGndFile ground = GndWriter::Flat(width, height).ground;
    ground.versionMinor = 7;
    ground.lightmapBlocks.clear();
    ground.channelBlocks.clear();
    SGndFile::Lightmap lightmap {};
    lightmap.fill(0);
    ground.lightmaps = { lightmap };
    ground.surfaces.assign(std::size_t(width) * std::size_t(height), ground.surfaces[0]);
    for (std::size_t i = 0; i < ground.cells.size(); ++i) {
        ground.cells[i].topSurface = std::int32_t(i);
    }
    return ground;
}

// The ground tests: the process device on a headless window with the renderer as g_Renderer,
// the map environment and the blind flag at their start-up values, and ground resources made
// in memory.
class GroundFixture : public HeadlessRendererFixture {
protected:
    static constexpr int kScreenWidth = 64;
    static constexpr int kScreenHeight = 48;

    void SetUp() override
    {
        BuildTrigTables();
        ASSERT_TRUE(StartHeadlessRenderer(kScreenWidth, kScreenHeight));
        g_MapEnvironment = CMapEnvironment {};
        PlayerBlindFlag = 0;
        CanModulateAlphaAddColor = 1;
    }
    void TearDown() override
    {
        m_ground.reset();
        CRenderer::SetLightmapOptionHook(nullptr);
        CanModulateAlphaAddColor = 0;
        PlayerBlindFlag = 0;
        g_MapEnvironment = CMapEnvironment {};
        g_TexMgr.ReleaseAll();
        StopHeadlessRenderer();
    }

    C3dGround15& Build(const SGndFile& file, const float lightDir[3] = kUp, const float diffuse[3] = kWhite,
        const float ambient[3] = kBlack)
    {
        CGndRes res;
        static_cast<SGndFile&>(res) = file;
        m_ground = std::make_unique<C3dGround15>();
        m_ground->Build(res, lightDir, diffuse, ambient);
        return *m_ground;
    }

    // Looking straight down from 1000 units above the origin: screen x follows world x and
    // screen y follows -z, so the ground's quads face the camera.
    static CMatrix TopView()
    {
        CMatrix view;
        view.m = { 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 0, 1000 };
        return view;
    }

    std::size_t Queued(RenderList list) const { return m_renderer->QueuedCount(list); }
    const SQuadPrim& QueuedQuad(RenderList list, std::size_t index) const
    {
        return *static_cast<const SQuadPrim*>(m_renderer->QueuedEntry(list, index));
    }

    static constexpr float kDown[3] = { 0, -1, 0 };
    static constexpr float kUp[3] = { 0, 1, 0 };
    static constexpr float kWhite[3] = { 1, 1, 1 };
    static constexpr float kBlack[3] = { 0, 0, 0 };

    std::unique_ptr<C3dGround15> m_ground;
};
