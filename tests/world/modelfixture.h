/*
 * Turns a model description into a loaded model and lets a test inspect what drawing it queued. A
 * test builds nodes with TriangleNode, wraps them with FirstGeneration or SecondGeneration, and
 * passes the result to Load, which writes the bytes to disk and reads them back through the
 * resource manager. After a draw, the queue helpers read the renderer's lists, and NextFrame
 * empties them for the next draw. SetUp and TearDown reset the global environment, blind flag and
 * texture hooks, which would otherwise carry over between tests.
 */
#pragma once

#include "3dlib/3dmodelresv1.h"
#include "3dlib/3dmodelresv2.h"
#include "3dlib/3ddevice.h"
#include "3dlib/matrix.h"
#include "3dlib/renderer.h"
#include "3dlib/texmgr.h"
#include "3dlib/trigtables.h"
#include "resource/resmgr.h"
#include "support/headlessrendererfixture.h"
#include "support/manualclock.h"
#include "support/modelwriter.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "world/mapenvironment.h"
#include "world/playerblindflag.h"

#include <string>
#include <string_view>

// The model tests: model files written into a temporary install root and loaded through the
// resource manager, textures from an image hook (names ending in ".tga" have alpha and so
// format 1), the headless renderer as g_Renderer and a manual clock.
class ModelFixture : public HeadlessRendererFixture {
protected:
    static constexpr int kScreenWidth = 64;
    static constexpr int kScreenHeight = 48;

    void SetUp() override
    {
        BuildTrigTables();
        // A failure here leaves SetUp and skips the test body, but GoogleTest still runs TearDown.
        ASSERT_TRUE(StartHeadlessRenderer(kScreenWidth, kScreenHeight));
        g_MapEnvironment = CMapEnvironment {};
        PlayerBlindFlag = 0;
        CTexMgr::SetHooks({ &ModelImage, nullptr, nullptr });
        m_mgr.RegisterType("rsm", "model\\", PrototypeOf<C3dModelResV1>());
        m_mgr.RegisterType("rsm2", "model\\", PrototypeOf<C3dModelResV2>());
        m_mgr.ErrorSink().SetChatLine([](const std::string&, std::uint32_t) {});
    }
    void TearDown() override
    {
        // Models go first, then the textures, and the renderer stops last, so nothing is released
        // after the device it was made with.
        m_mgr.UnloadAll();
        g_TexMgr.ReleaseAll();
        CTexMgr::SetHooks({});
        g_MapEnvironment = CMapEnvironment {};
        PlayerBlindFlag = 0;
        StopHeadlessRenderer();
    }

    template <class Model> const Model* Load(const std::string& name, const SRsmFile& desc)
    {
        const std::vector<std::uint8_t> bytes = WriteRsm(desc);
        // The file goes under data/model, but the manager is asked for the bare name. The
        // extension must be .rsm or .rsm2 to match the type registered for Model.
        m_root.WriteFile(
            "data/model/" + name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        return m_mgr.GetAs<Model>(name);
    }

    // A node holding one triangle (0, 0, 0), (10, 0, 0), (0, 10, 0) on texture 0, one-sided.
    static SRsmNode TriangleNode(std::string name, std::string parent)
    {
        SRsmNode node;
        node.name = std::move(name);
        node.parentName = std::move(parent);
        // The index points into the file's texture list, which FirstGeneration fills;
        // SecondGeneration leaves that list empty and relies on the node's own textureNames.
        // Setting both lets one node serve either kind.
        node.textureIndexes = { 0 };
        node.textureNames = { "plain.bmp" };
        node.vertices = { { 0, 0, 0 }, { 10, 0, 0 }, { 0, 10, 0 } };
        node.texCoords = { { 0, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } };
        node.faces = { { { 0, 1, 2 }, { 0, 1, 2 }, 0, 0, { 1 } } };
        return node;
    }
    static SRsmFile FirstGeneration(std::vector<SRsmNode> nodes)
    {
        SRsmFile desc;
        desc.textures = { "plain.bmp", "alpha.tga" };
        // The name is copied before the nodes are moved away, and front() needs at least one node.
        desc.mainNode = nodes.front().name;
        desc.nodes = std::move(nodes);
        return desc;
    }
    static SRsmFile SecondGeneration(std::vector<SRsmNode> nodes, std::vector<std::string> roots)
    {
        SRsmFile desc;
        desc.major = 2;
        desc.minor = 3;
        desc.secondGeneration = true;
        desc.framesPerSecond = 10;
        desc.rootNames = std::move(roots);
        desc.nodes = std::move(nodes);
        return desc;
    }

    // Looking along z from 1000 units before the origin: screen x and y follow world x and y.
    static CMatrix FrontView()
    {
        CMatrix view;
        // The last three numbers are the translation, so a point at the world origin lands at
        // depth 1000.
        view.m = { 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1000 };
        return view;
    }
    std::size_t Queued(RenderList list) const { return m_renderer->QueuedCount(list); }
    const SRenderPrim& QueuedPrim(RenderList list, std::size_t index) const
    {
        // The index must be below Queued(list), and the list must hold entries that are
        // SRenderPrim, since the cast is not checked.
        return *static_cast<const SRenderPrim*>(m_renderer->QueuedEntry(list, index));
    }
    // Triangle vertices queued in a list.
    std::int32_t QueuedVertices(RenderList list) const
    {
        std::int32_t count = 0;
        for (std::size_t i = 0; i < Queued(list); ++i) {
            count += QueuedPrim(list, i).vertexCount;
        }
        return count;
    }
    void NextFrame()
    {
        m_renderer->ResetLists();
        m_renderer->Flip(false);
    }

    // Each scope object refers to the member declared before it. Members are destroyed in reverse
    // order, so a scope ends before its clock or sink does.
    ManualClock m_clock { 5000 };
    ScopedClock m_scopedClock { m_clock };
    TempInstallRoot m_root;
    RecordingMessageSink m_boxes;
    ScopedMessageSink m_scopedBoxes { m_boxes };
    CResMgr m_mgr;

private:
    static bool ModelImage(std::string_view name, STexImage& out)
    {
        // Static, because out keeps only a pointer to the pixels after this function returns.
        static const std::uint32_t pixels[4] = { 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu };
        // The length test comes first because size() - 4 would wrap round for a shorter name.
        const bool alpha = name.size() >= 4 && name.substr(name.size() - 4) == ".tga";
        out = { 2, 2, pixels, alpha, nullptr };
        return true;
    }
};
