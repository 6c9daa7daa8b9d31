#pragma once

#include "actorfixture.h"

#include "actor/actoreffecthooks.h"
#include "actor/actorfollower.h"
#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/qeneffectbase.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "world/world.h"

#include <memory>
#include <vector>

// An actor that logs every message id it gets (its own self-messages included) and then
// passes it down the chain, so the order of self-messages can be checked.
class RecordingActor : public TestActor {
public:
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        messages.push_back(message);
        values.push_back(value1);
        values3.push_back(value3);
        return CGameActor::SendMsg(sender, message, value1, value2, value3, value4);
    }
    std::vector<int> messages;
    std::vector<std::intptr_t> values;
    std::vector<std::intptr_t> values3;
};

// A scripted effect that logs its messages and copies the target records it is sent; with
// `endOnForward` it removes itself from the
// world when a forwarded message reaches it.
class FakeQenEffect : public CQenEffectBase {
public:
    struct SGot {
        int message;
        std::intptr_t value1, value2, value3;
    };
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        got.push_back({ message, value1, value2, value3 });
        if (message == AMSG_EFFECT_START && value1 != 0) {
            targets.push_back(*FromArg<const SEffectTargetRecord>(value1));
        }
        const std::intptr_t answer = CQenEffectBase::SendMsg(sender, message, value1, value2, value3, value4);
        if (endOnForward && message == 143 && world) {
            world->RemoveObject(this);
        }
        return answer;
    }
    std::vector<SGot> got;
    std::vector<SEffectTargetRecord> targets;
    bool endOnForward = false;
    CWorld* world = nullptr;
};

// A message effect (a mark over an actor) that records the messages it gets, remembers the
// actor it follows and can end itself, telling that actor as the real one does.
class FakeMsgEffect : public CRenderObject, public IActorFollower {
public:
    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t, std::intptr_t, std::intptr_t,
        std::intptr_t) override
    {
        got.push_back(message);
        if (message == 50 && sender) {
            owner = sender->ObjectId();
        }
        return 0;
    }
    void SetShown(bool on) override { shown = on; }
    int MsgEffectKind() const override { return request.kind; }
    void SetSpriteValue(std::uint8_t value) override { request.value = value; }
    void SetSignExtra(std::intptr_t value) override { request.value = value; }
    // Tells the followed actor that this mark ended.
    void Detach(CWorld& world)
    {
        if (CGameObject* actor = world.FindObject(owner)) {
            actor->SendMsg(this, 48, 0, 0, 0, 0);
        }
    }
    FakeActorHost::SSpriteRequest request {};
    std::vector<int> got;
    std::uint64_t owner = 0;
    bool shown = true;
};

// The chat window as a recording double: each line the window manager passes on (message 37:
// text, colour, kind), as the chat window reads them; its other messages are no lines.
class ActorChatRecorder final : public UIWindow {
public:
    struct SLine {
        std::string text;
        std::uint32_t color;
        std::intptr_t kind;
    };
    std::intptr_t SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3,
        std::intptr_t) override
    {
        if (message != kChatLineMsg || value1 == 0) {
            return 0;
        }
        s_lines.push_back({ reinterpret_cast<const char*>(value1), std::uint32_t(value2), value3 });
        return 0;
    }
    static inline std::vector<SLine> s_lines;

private:
    static constexpr int kChatLineMsg = 37;
};

// An actor fixture with a world in the fake host, a UI window manager and scripted effects
// made as FakeQenEffect; the effects made are listed in launch order.
class ActorWorldFixture : public ActorFixture {
protected:
    void SetUp() override
    {
        ActorFixture::SetUp();
        UIWindowMgr::CreateInstance();
        ActorChatRecorder::s_lines.clear();
        g_WindowMgr->RegisterWindowClass(1, { [](int) -> UIWindow* { return new ActorChatRecorder; } });
        g_WindowMgr->MakeWindow(1);
        m_world = std::make_unique<CWorld>();
        m_host.world = m_world.get();
        SActorEffectHooks hooks;
        hooks.createScripted = [this](int) {
            auto effect = std::make_unique<FakeQenEffect>();
            effect->world = m_world.get();
            made.push_back(effect.get());
            return effect;
        };
        SetActorEffectHooks(std::move(hooks));
        m_host.makeSprite = [this](const FakeActorHost::SSpriteRequest& request) {
            auto sprite = std::make_unique<FakeMsgEffect>();
            sprite->request = request;
            sprites.push_back(sprite.get());
            return m_world->AddObject(std::move(sprite));
        };
    }

    void TearDown() override
    {
        m_world->ClearObjects();
        m_host.makeSprite = nullptr;
        m_host.world = nullptr;
        m_world.reset();
        SetActorEffectHooks({});
        UIWindowMgr::DestroyInstance();
        ActorFixture::TearDown();
    }

    template <class T = RecordingActor> T* AddActor(int gid = 0)
    {
        auto* actor = static_cast<T*>(m_world->AddActor(std::make_unique<T>()));
        actor->m_gid = gid;
        return actor;
    }

    std::unique_ptr<CWorld> m_world;
    std::vector<FakeQenEffect*> made;
    std::vector<FakeMsgEffect*> sprites;
};
