#pragma once

#include "3dlib/matrix.h"
#include "3dlib/trigtables.h"
#include "actor/actorhost.h"
#include "effect/primitives/effectprim.h"
#include "effect/primitives/primkindreport.h"
#include "platform/devicetexture.h"
#include "support/headlessrendererfixture.h"

#include "effect/support/fakeeffecthost.h"
#include "effect/support/fakemaster.h"
#include "effect/support/fakeprimenv.h"

#include <memory>

// The seams a primitive reaches through: a fake master, a fake environment and the fake game
// mode as both hosts. Install and Remove bracket a test.
class PrimSeams {
protected:
    void InstallPrimSeams()
    {
        SetActorHost(&m_host);
        SetEffectHost(&m_host);
        m_previousEnv = SetPrimEnv(&m_env);
        g_primKindReport.Clear();
    }

    void RemovePrimSeams()
    {
        SetPrimEnv(m_previousEnv);
        SetEffectHost(nullptr);
        SetActorHost(nullptr);
        g_primKindReport.Clear();
    }

    std::unique_ptr<CEffectPrim> Launch(int kind, float dx = 0, float dy = 0, float dz = 0)
    {
        auto prim = std::make_unique<CEffectPrim>();
        prim->Init(&m_master, kind, dx, dy, dz);
        return prim;
    }

    FakeEffectHost m_host;
    FakePrimEnv m_env;
    FakeMaster m_master;
    IPrimEnv* m_previousEnv = nullptr;
};

// Primitives driven directly on the headless renderer (640 x 480) through the seams above; the
// view puts the world origin 100 units in front of the camera.
class PrimFixture : public HeadlessRendererFixture, public PrimSeams {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartHeadlessRenderer(640, 480));
        BuildTrigTables();
        InstallPrimSeams();
        m_view.MakeTranslation(0, 0, 100);
    }

    void TearDown() override
    {
        RemovePrimSeams();
        m_renderer->ResetLists();
        StopHeadlessRenderer();
    }

    // Steps until the primitive ends (at most `limit` steps); the number of steps it lived.
    static int StepsLived(CEffectPrim& prim, int limit = 100000)
    {
        for (int step = 1; step <= limit; ++step) {
            if (!prim.OnProcess()) {
                return step;
            }
        }
        return -1;
    }

    // A texture without a device texture: enough to be held and named by the triangles.
    static std::unique_ptr<CTexture> MakeTexture()
    {
        return std::make_unique<CTexture>(std::unique_ptr<plat::DeviceTexture>());
    }

    // Triangles queued in every list.
    std::size_t QueuedTriangles() const
    {
        std::size_t count = 0;
        for (int list = 0; list < int(RenderList::Count); ++list) {
            count += m_renderer->QueuedCount(RenderList(list));
        }
        return count;
    }

    CMatrix m_view;
};
