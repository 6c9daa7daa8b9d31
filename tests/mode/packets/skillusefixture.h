/*
 * Delivers skill-use packets to a game mode and records what they set off as lines of text. SetUp
 * replaces some actor step hooks, some game mode hooks and two callbacks of the mode with
 * recorders that append to one `log`, so the order of its lines is the order of the calls. Effects
 * returned by launchEffect write their own messages into that same log. A test fills `registered`,
 * `failing` and `draws`, sends a packet with Use, then checks `log` through Lines and the actors'
 * messages through ActorGot.
 */
#pragma once

#include "actor/actorrecords.h"
#include "actorworldpacketfixture.h"
#include "appbase/soundmgr.h"
#include "effect/effect.h"
#include "gamedata/gamedatahooks.h"
#include "mode/game/gamemodehooks.h"
#include "support/bytewriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <set>
#include <string>
#include <vector>

// A scripted or registry effect made for a skill presentation: logs the aims it is sent.
class CSkillUseEffect final : public CGameObject {
public:
    CSkillUseEffect(std::vector<std::string>& log, int effectId)
        : m_log(log)
        , m_effectId(effectId)
    {
    }
    std::intptr_t SendMsg(
        CGameObject*, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t) override
    {
        if (message == AMSG_EFFECT_START) {
            // The start message carries its record as a pointer in v1; of the record's ids only
            // aid[1] is logged, after the `#`.
            const auto* aim = FromArg<const SEffectTargetRecord>(v1);
            m_log.push_back(
                "aim " + std::to_string(m_effectId) + " " + Point(aim->v) + " #" + std::to_string(aim->aid[1]));
        } else if (message == AMSG_EFFECT_VALUE) {
            // Here v1 and v2 are plain numbers, while v3 points to at least three floats.
            const auto* at = FromArg<const float>(v3);
            m_log.push_back("value " + std::to_string(m_effectId) + " " + std::to_string(v1) + " " + std::to_string(v2)
                + " " + Point({ at[0], at[1], at[2] }));
        } else {
            m_log.push_back("effect " + std::to_string(m_effectId) + " msg " + std::to_string(message));
        }
        return 0;
    }
    static std::string Point(const std::array<float, 3>& p)
    {
        char text[64];
        // Nine significant digits tell any two floats apart, yet whole numbers stay short: 10, 0,
        // 20 gives "(10,0,20)". Three numbers of at most 15 characters with their punctuation fit
        // the 64 bytes.
        std::snprintf(text, sizeof text, "(%.9g,%.9g,%.9g)", p[0], p[1], p[2]);
        return text;
    }

private:
    // Refers to the fixture's `log`, which is declared before `effects` and so is destroyed after
    // them.
    std::vector<std::string>& m_log;
    int m_effectId;
};

// The actor world with every service of the skill presentations recording into one transcript
// (`log`): scripted launches ("launch <actor> <id>"), registry effects ("create <owner> <id>
// <point> -> <target>", their parameter and delay), aims, actions and acts, sounds ("wave
// <name> <offset>"). The recording actors' own messages stay in actorLog. Registered effect ids
// are listed in `registered`; the random draws come from `draws` in order (0 after the end).
class SkillUseFixture : public ActorWorldPacketFixture {
protected:
    void SetUp() override
    {
        ActorWorldPacketFixture::SetUp();
        s_skillUseDraws = &draws;
        // Starts from the hooks ActorStepHooks() gives, so the members not replaced below keep
        // their values.
        SActorStepHooks steps = ActorStepHooks();
        steps.launchEffect = [this](CGameActor& actor, int effectId) -> CGameObject* {
            log.push_back("launch " + std::to_string(actor.m_gid) + " " + std::to_string(effectId));
            // The launch is logged before this check, so a failing id still leaves its "launch"
            // line, but it makes no effect and does not reach the actor's Run.
            if (std::find(failing.begin(), failing.end(), effectId) != failing.end()) {
                return nullptr;
            }
            // The cast is unchecked: an actor that launches effects in these tests has to be a
            // CRecordingGameActor.
            static_cast<CRecordingGameActor&>(actor).Run(effectId);
            return &effects.emplace_back(log, effectId);
        };
        steps.setAction = [this](CGameActor& actor, int action, int flag) {
            log.push_back(
                "action " + std::to_string(actor.m_gid) + " " + std::to_string(action) + " " + std::to_string(flag));
        };
        steps.playActIndex = [this](CGameActor& actor, int act, int mode, int flag) {
            log.push_back("act " + std::to_string(actor.m_gid) + " " + std::to_string(act) + " " + std::to_string(mode)
                + " " + std::to_string(flag));
        };
        SetActorStepHooks(steps);
        SGameModeHooks hooks = GameModeHooks();
        hooks.isRegisteredEffect = [this](int id) { return registered.count(id) != 0; };
        hooks.createEffect = [this](std::uint32_t owner, int id, const std::array<float, 3>& at, std::int32_t target,
                                 std::int32_t parameter) -> CEffect* {
            log.push_back("create " + std::to_string(owner) + " " + std::to_string(id) + " "
                + CSkillUseEffect::Point(at) + " -> " + std::to_string(target));
            // A parameter of -1 adds no line. Any other is logged just as setEffectLevel logs its
            // value: owner 5, id 12, point (10,0,20), target 7 and parameter 3 give "create 5 12
            // (10,0,20) -> 7", then "lv 3".
            if (parameter != -1) {
                log.push_back("lv " + std::to_string(parameter));
            }
            return &registryEffects.emplace_back(id);
        };
        hooks.setEffectLevel = [this](CEffect&, std::int32_t value) { log.push_back("lv " + std::to_string(value)); };
        // Neither "lv" nor "delay" lines name their effect, so a test has to tell whose they are
        // by their place in the transcript.
        hooks.setEffectStartDelay = [this](CEffect&, int ms) { log.push_back("delay " + std::to_string(ms)); };
        hooks.launchDummyEffect = [this](const std::array<float, 3>& at, int id, int lifeMs) {
            log.push_back(
                "ground " + std::to_string(id) + " " + std::to_string(lifeMs) + " " + CSkillUseEffect::Point(at));
        };
        hooks.launchArrowEffect
            = [this](const std::array<float, 3>& from, const std::array<float, 3>& to, float speed) {
                  // The speed loses its fraction in the log: 0.5 would show as 0.
                  log.push_back("arrow " + CSkillUseEffect::Point(from) + " " + CSkillUseEffect::Point(to) + " "
                      + std::to_string(static_cast<int>(speed)));
              };
        SetGameModeHooks(hooks);
        mode->playSkillWave = [this](const SWaveRequest& wave) {
            log.push_back(
                "wave " + std::string(wave.waveName) + " " + CSkillUseEffect::Point({ wave.x, wave.y, wave.z }));
        };
        // Captures nothing, and so reaches the test's draws through the static pointer set at the
        // top of SetUp.
        mode->skillRandom = [] {
            if (s_skillUseDraws->empty()) {
                return 0;
            }
            const int draw = s_skillUseDraws->front();
            s_skillUseDraws->pop_front();
            return draw;
        };
        // Three different places, so a point in a log line tells whose it is. The player and
        // Member() are 30 and 40 apart on the two ground axes, 50 in a straight line.
        player->m_pos = { 10, 0, 20 };
        Member()->m_pos = { 40, 0, 60 };
        Stranger()->m_pos = { 100, 0, 200 };
    }
    void TearDown() override
    {
        // The names, the monster table, the data hooks and the effect settings are global and
        // would otherwise carry over into the next test.
        g_clientState.m_jobNames.clear();
        g_clientState.m_monsterSkillDoc.Clear();
        SetGameDataHooks({});
        g_clientState.m_mapSession.alternateEffect = 0;
        g_clientState.m_cmdMinEffect = 0;
        // The draws die with the fixture, so the pointer is dropped here; no skillRandom call may
        // come after this.
        s_skillUseDraws = nullptr;
        ActorWorldPacketFixture::TearDown();
    }

    // The offline member becomes a monster ("PORING", job 1002) whose skills 7 and 28 have
    // action 3 (loop type 0) and skill 8 action 0 in the monster table.
    CRecordingGameActor* MakeMonster()
    {
        // Outside the Korean service the monster table is stored plain.
        SGameDataHooks dataHooks;
        dataHooks.serviceType = [] { return 1; };
        SetGameDataHooks(dataHooks);
        // 1100 empty names make 1002 a valid index.
        g_clientState.m_jobNames.assign(1100, "");
        g_clientState.m_jobNames[1002] = "PORING";
        // The monster's tag is its job name in lower case, and each skill's tag is an underscore
        // followed by the skill id.
        const std::string table = "<Monster_Action_Table><poring>"
                                  "<_7><action>3</action><loopType>0</loopType></_7>"
                                  "<_28><action>3</action><loopType>0</loopType></_28>"
                                  "<_8><action>0</action><loopType>1</loopType></_8>"
                                  "</poring></Monster_Action_Table>";
        // EXPECT rather than ASSERT, since a gtest ASSERT can only be used in a function that
        // returns void.
        EXPECT_TRUE(g_clientState.m_monsterSkillDoc.Parse(table.data(), table.data() + table.size()));
        actors[1]->m_job = 1002;
        return actors[1];
    }
    CRecordingGameActor* Member() const { return actors[0]; }
    CRecordingGameActor* Stranger() const { return actors[2]; }

    // The user comes before the target in the arguments but after it in the packet. The whole
    // packet is 2 + 2 + 4 + 4 + 4 + 1 = 17 bytes.
    void Use(std::uint16_t skill, std::int32_t level, std::uint32_t user, std::uint32_t target, std::uint8_t result = 1)
    {
        Deliver(ByteWriter().U16(0x09CB).U16(skill).I32(level).U32(target).U32(user).U8(result).Data());
    }
    // The transcript lines that start with one of the prefixes.
    std::vector<std::string> Lines(std::initializer_list<const char*> prefixes) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : log) {
            for (const char* prefix : prefixes) {
                // Matches at the start of the line only. "launch 1" also takes "launch 12 5", so
                // end a prefix with a space to pin a whole number.
                if (line.rfind(prefix, 0) == 0) {
                    lines.push_back(line);
                    // A line that fits two prefixes is still listed once.
                    break;
                }
            }
        }
        return lines;
    }
    bool ActorGot(const std::string& message) const
    {
        // Compares whole messages, not prefixes as Lines does.
        return std::find(actorLog.begin(), actorLog.end(), message) != actorLog.end();
    }
    void Clear()
    {
        // Only the transcripts are emptied; effects made so far stay alive, and unused draws
        // remain queued.
        log.clear();
        actorLog.clear();
    }

    static inline std::deque<int>* s_skillUseDraws = nullptr;
    std::vector<std::string> log;
    // A deque, because adding at its end leaves earlier elements in place and the pointers handed
    // out by launchEffect stay valid.
    std::deque<CSkillUseEffect> effects;
    // The registry effects the hooks made; plain effects, as the manager's are not world objects.
    std::deque<CEffect> registryEffects;
    std::set<int> registered;
    // Effect ids whose scripted launch gives null.
    std::vector<int> failing;
    std::deque<int> draws;
};
