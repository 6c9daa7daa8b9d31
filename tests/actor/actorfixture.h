#pragma once

#include "actor/gameactor.h"
#include "actor/renderobject.h"

#include "3dlib/charlayerhooks.h"
#include "3dlib/renderer.h"
#include "support/characterlayerfixture.h"
#include "support/fakeactorhost.h"
#include "support/manualclock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <map>
#include <string>
#include <vector>

// A concrete actor that stays in the world and records the frame sounds it plays.
class TestActor : public CGameActor {
public:
    bool OnProcess() override { return true; }
    std::vector<std::string> sounds;

protected:
    void PlayEventSound(const std::string& waveName) const override
    {
        const_cast<TestActor*>(this)->sounds.push_back(waveName);
    }
    // Centred sounds are logged with their height: "name@height".
    void PlayFlatSound(const std::string& waveName, float height) const override
    {
        const_cast<TestActor*>(this)->sounds.push_back(waveName + "@" + std::to_string(int(height)));
    }
};

// One queued sprite quad: its primitive and the list its render flags chose.
struct SQueuedQuad {
    const SQuadPrim* prim;
    RenderList list;
    float Left() const { return std::min(prim->quad[0].x, prim->quad[1].x) - 0.5f; }
    float Top() const { return prim->quad[0].y - 0.5f; }
    std::uint32_t Color() const { return prim->quad[0].diffuse; }
    float RhwTop() const { return prim->quad[0].rhw; }
    float RhwBottom() const { return prim->quad[2].rhw; }
};

// Actors drawn on the headless renderer (640 x 480) over a temporary install root with the
// placeholder, shadow and cursor files, a manual clock and a camera distance of 400, so that
// one effect unit is one pixel. The host is the fake above, set for each test.
class ActorFixture : public CharacterLayerFixture {
protected:
    void SetUp() override
    {
        CharacterLayerFixture::SetUp();
        SCharLayerHooks hooks;
        hooks.cameraDistance = [] { return 400.0f; };
        SetCharLayerHooks(hooks);
        const std::string placeholder = "NPC\\" + g_clientState.GetJobName(46, 0);
        WriteSprite(placeholder + ".spr", RowSprite(4, 4));
        WriteSprite(placeholder + ".act", TaggedAction(1, 1, 46));
        WriteSprite("shadow.spr", RowSprite(8, 4));
        WriteSprite("shadow.act", TaggedAction(1, 1, 99));
        WriteSprite("cursors.spr", RowSprite(4, 4));
        WriteSprite("cursors.act", TaggedAction(4, 6, 50));
        SetActorHost(&m_host);
    }

    void TearDown() override
    {
        SetActorHost(nullptr);
        CharacterLayerFixture::TearDown();
    }

    // Every sprite quad queued so far, list by list.
    std::vector<SQueuedQuad> Quads() const
    {
        std::vector<SQueuedQuad> out;
        for (int l = 0; l < int(RenderList::Count); ++l) {
            const auto list = RenderList(l);
            for (std::size_t i = 0; i < m_renderer->QueuedCount(list); ++i) {
                const auto* prim = static_cast<const SRenderPrim*>(m_renderer->QueuedEntry(list, i));
                if (prim->vertexCount == 4 && prim->primitiveType == kPrimTriangleStrip) {
                    out.push_back({ static_cast<const SQuadPrim*>(prim), list });
                }
            }
        }
        return out;
    }

    ManualClock m_clock { 1000 };
    ScopedClock m_clockScope { m_clock };
    FakeActorHost m_host;
};
