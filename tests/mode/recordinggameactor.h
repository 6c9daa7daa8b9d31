#pragma once

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "mode/game/actorstephooks.h"
#include "world/gameobject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The log the recording actors and effects write, one line per call in call order.
using ActorCallLog = std::vector<std::string>;

// An effect launched on a recording actor: logs the messages it is sent. Its start message
// is read as a scripted effect reads it, a target record, and logged by its values and ids.
class CRecordingEffect final : public CGameObject {
public:
    CRecordingEffect(ActorCallLog& log, int effectId) : m_log(log), m_effectId(effectId) { }
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t,
        std::intptr_t) override
    {
        std::ostringstream line;
        line << "effect " << m_effectId << " msg " << message << ' ';
        if (const auto* record = message == AMSG_EFFECT_START ? FromArg<const SEffectTargetRecord>(v1) : nullptr) {
            line << record->v[0] << ' ' << record->v[1] << ' ' << record->v[2] << " ids " << record->aid[0] << ' '
                 << record->aid[1] << ' ' << record->aid[2];
        } else {
            line << v1;
        }
        line << ' ' << v2;
        m_log.push_back(line.str());
        return 1;
    }

private:
    ActorCallLog& m_log;
    int m_effectId;
};

// An actor with a list of running effect ids: the effect query and the stop message work on
// it (a stop removes nothing when `stopRemoves` is false), and every other message is logged.
class CRecordingGameActor final : public CGameActor {
public:
    CRecordingGameActor(ActorCallLog& log, std::uint32_t id) : m_log(log) { m_gid = static_cast<std::int32_t>(id); }

    bool OnProcess() override { return true; }
    std::intptr_t SendMsg(CGameObject*, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3,
        std::intptr_t v4) override
    {
        if (message == AMSG_EFFECT_QUERY) {
            auto* queried = reinterpret_cast<std::int32_t*>(v1);
            if (std::find(running.begin(), running.end(), *queried) != running.end()) {
                *queried = -1;
            }
            return 0;
        }
        if ((message == AMSG_CHAT_BALLOON || message == AMSG_BUY_SIGN || message == AMSG_SHOP_SIGN) && v1 != 0) {
            texts.emplace_back(reinterpret_cast<const char*>(v1));
        }
        m_log.push_back("msg " + std::to_string(message) + " " + std::to_string(v1) + " " + std::to_string(v2) + " "
            + std::to_string(v3) + " " + std::to_string(v4));
        if (message == AMSG_EFFECT_STOP && stopRemoves) {
            const auto it = std::find(running.begin(), running.end(), static_cast<int>(v1));
            if (it != running.end()) {
                running.erase(it);
                m_effects.pop_back();
            }
        }
        return 0;
    }

    // The look operations.
    void SetBody(int job) override { Look("body", job); }
    void SetHead(int hairStyle) override { Look("head", hairStyle); }
    void SetWeaponByClass(int weapon, int leftHand) override { Look("weapon only", weapon, leftHand); }
    void SetWeapon(int weapon, int leftHand) override { Look("weapons", weapon, leftHand); }
    void SetBottomAccessory(int item) override { Look("headgear A", item); }
    void SetTopAccessory(int item) override { Look("headgear B", item); }
    void SetMidAccessory(int item) override { Look("headgear C", item); }
    void SetShield(int shield) override { Look("shield", shield); }
    void SetLookKind9(int value) override { Look("look 9", value); }
    void UpdateImfName() override { m_log.push_back("rebuild head sprite"); }
    void UpdateHeadPalette() override { m_log.push_back("rebuild head palette"); }
    void UpdateBodyPalette() override { m_log.push_back("rebuild body palette"); }
    void SetBodyPalette(int index) override { Look("cloth colour", index); }
    void SetHeadPalette(int index) override { Look("hair colour", index); }
    void SetRobe(int robe, int skip) override { Look("robe", robe, skip); }
    void SetCostume(int costume, int reload) override { Look("body style", costume, reload); }

    void Run(int effectId)
    {
        running.push_back(effectId);
        m_effects.push_back(m_effects.size() + 1);
    }
    int CountRunning(int effectId) const { return static_cast<int>(std::count(running.begin(), running.end(), effectId)); }

    std::vector<int> running;
    bool stopRemoves = true;
    std::vector<std::string> texts; // the texts of the chat balloon messages

private:
    void Look(const char* what, int value) { m_log.push_back(std::string(what) + " " + std::to_string(value)); }
    void Look(const char* what, int value, int second)
    {
        m_log.push_back(std::string(what) + " " + std::to_string(value) + " " + std::to_string(second));
    }

    ActorCallLog& m_log;
};

// Binds the actor step hooks to the recording actors for a test's span: launches log and run
// (an id in `failingLaunches` makes nothing), the job state refresh logs, and the player
// character jobs are the ones below 4300 outside 1000..3999.
class ScopedRecordingActorSteps {
public:
    explicit ScopedRecordingActorSteps(ActorCallLog& log)
    {
        SActorStepHooks hooks;
        hooks.launchEffect = [this, &log](CGameActor& actor, int effectId) -> CGameObject* {
            log.push_back("launch " + std::to_string(effectId));
            if (std::find(failingLaunches.begin(), failingLaunches.end(), effectId) != failingLaunches.end()) {
                return nullptr;
            }
            static_cast<CRecordingGameActor&>(actor).Run(effectId);
            effects.push_back(std::make_unique<CRecordingEffect>(log, effectId));
            return effects.back().get();
        };
        hooks.updateJobState = [&log](CGameActor&) { log.push_back("update job state"); };
        hooks.isPcJob = [](int job) { return job < 1000 || (job >= 4000 && job < 4300); };
        SetActorStepHooks(std::move(hooks));
    }
    ~ScopedRecordingActorSteps() { SetActorStepHooks({}); }
    ScopedRecordingActorSteps(const ScopedRecordingActorSteps&) = delete;
    ScopedRecordingActorSteps& operator=(const ScopedRecordingActorSteps&) = delete;

    std::vector<int> failingLaunches;
    std::vector<std::unique_ptr<CRecordingEffect>> effects;
};
