/*
 * Stands in for the skill effect link in tests and records what the code under test asks of it.
 * Each action appends a line to a shared log, and Take hands the lines over and empties it. The
 * queries answer from public fields that a test fills beforehand, so the same object steers the
 * code and observes it. Name and Where shorten known actors and positions to letters, which keeps
 * the expected lines short.
 */
#pragma once

#include "state/actorview.h"
#include "state/skillfxlink.h"

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// A skill presentation link that writes one line per action ("T 26", "count 3",
// "R 1294 owner=T delay=600"). Actors are named S, T and P by their account ids; positions
// equal to an actor's position are named after it. Tests choose which effects come back
// null, which are registry effects, and what the game mode answers.
class SkillFxRecorder final : public ISkillFxLink {
public:
    // The ids differ from each other and from 0, which requests use for no actor.
    static constexpr int kSourceAid = 100;
    static constexpr int kTargetAid = 200;
    static constexpr int kPlayerAid = 300;

    SkillFxRecorder()
    {
        // The two positions differ from each other and from the origin. Where can therefore tell
        // them apart, and neither is taken for an unset position.
        source.aid = kSourceAid;
        source.x = 1.0f;
        source.height = 2.0f;
        source.z = 3.0f;
        target.aid = kTargetAid;
        target.x = 4.0f;
        target.height = 5.0f;
        target.z = 6.0f;
    }

    SActorView source;
    SActorView target;
    std::vector<std::string> log;
    // An id listed here is still logged when launched; only its handle comes back as 0.
    std::set<int> nullEffects; // scripted and registry ids whose effect is not made
    std::set<int> registered;
    std::set<std::pair<int, int>> ownedRegistry; // {owner aid, id}
    std::set<std::pair<int, int>> shownScripted; // {aid, id}
    std::map<int, int> frames;
    bool gameMode = true;
    float viewAngle = 0.0f;

    std::vector<std::string> Take()
    {
        std::vector<std::string> taken;
        taken.swap(log);
        return taken;
    }

    FxHandle LaunchScriptedEffect(int aid, int effectId) override
    {
        log.push_back(Name(aid) + " " + std::to_string(effectId));
        // The line is written before the handle is decided, so a refused launch shows in the log
        // too.
        return Made(effectId);
    }
    // The handle is ignored, so the line does not say which effect it belongs to; its place after
    // the launch does.
    void SendEffectPosition(FxHandle, const SFxPosition& position) override { log.push_back("pos " + Where(position)); }
    void SendEffectCount(FxHandle, std::int64_t count) override { log.push_back("count " + std::to_string(count)); }
    bool ShowsScriptedEffect(int aid, int effectId) override { return shownScripted.count({ aid, effectId }) > 0; }
    int ScriptedEffectFrames(int effectId) override
    {
        const auto found = frames.find(effectId);
        // -1 marks an effect without a known duration, which keeps it apart from a duration of 0.
        return found != frames.end() ? found->second : -1;
    }
    bool IsRegisteredEffect(int effectId) override { return registered.count(effectId) > 0; }
    bool OwnsRegistryEffect(int ownerAid, int effectId) override
    {
        return ownedRegistry.count({ ownerAid, effectId }) > 0;
    }
    FxHandle CreateRegistryEffect(const SRegistryEffectRequest& request) override
    {
        std::string line = "R " + std::to_string(request.effectId) + " owner=" + Name(request.ownerAid);
        // Values that mean unset leave no trace: a position at the origin, a target of 0 and a
        // parameter of -1. The owner is printed even when it is 0.
        if (request.position.x != 0.0f || request.position.y != 0.0f || request.position.z != 0.0f) {
            line += " at=" + Where(request.position);
        }
        if (request.targetAid != 0) {
            line += " target=" + Name(request.targetAid);
        }
        if (request.parameter != -1) {
            line += " param=" + std::to_string(request.parameter);
        }
        log.push_back(line);
        return Made(request.effectId);
    }
    // Adds to the last line instead of starting one, so it has to follow the creation it delays
    // directly, and the log must not be empty.
    void SetStartDelay(FxHandle, int delayMs) override { log.back() += " delay=" + std::to_string(delayMs); }
    bool HasGameMode() override { return gameMode; }
    int OwnPlayerAid() override { return gameMode ? kPlayerAid : 0; }
    float ViewAngleDegrees() override { return viewAngle; }
    // Cells are ten units wide; the ground stands at height 7.
    void WorldToCell(float x, float z, int& cellX, int& cellY) override
    {
        // The cast cuts toward zero: x = 25 is cell 2, and CellToWorld gives the middle of that
        // cell, 2 * 10 + 5 = 25.
        cellX = static_cast<int>(x / 10.0f);
        cellY = static_cast<int>(z / 10.0f);
    }
    SFxPosition CellToWorld(int cellX, int cellY) override
    {
        return { static_cast<float>(cellX * 10 + 5), 0.0f, static_cast<float>(cellY * 10 + 5) };
    }
    float GroundHeight(float, float) override { return 7.0f; }
    void LaunchEffectOnActorPair(int effectId, int sourceAid, int targetAid) override
    {
        log.push_back("pair " + std::to_string(effectId) + " " + Name(sourceAid) + " " + Name(targetAid));
    }
    void LaunchDummyEffect(const SFxPosition& at, int effectId, int framesToShow) override
    {
        log.push_back(
            "dummy " + std::to_string(effectId) + " at=" + Where(at) + " frames=" + std::to_string(framesToShow));
    }
    void LaunchArrow(const SFxPosition& from, const SFxPosition& to, float speed) override
    {
        log.push_back("arrow " + Where(from) + ">" + Where(to) + " speed=" + Number(speed));
    }
    void ShakeScreen() override { log.push_back("shake"); }
    void PlayWave(std::string_view fileName, const SFxPosition& at) override
    {
        std::string line = "wave " + std::string(fileName);
        // A wave at the origin is logged by name alone, as "wave use.wav".
        if (at.x != 0.0f || at.y != 0.0f || at.z != 0.0f) {
            line += " at=" + Where(at);
        }
        log.push_back(line);
    }

private:
    // Counting up before returning makes 1 the first handle, so 0 stays free to mean that no
    // effect was made. Refused ids use up no number.
    FxHandle Made(int effectId) { return nullEffects.count(effectId) ? 0 : ++m_handles; }

    std::string Name(int aid) const
    {
        switch (aid) {
        case kSourceAid:
            return "S";
        case kTargetAid:
            return "T";
        case kPlayerAid:
            return "P";
        default:
            return std::to_string(aid);
        }
    }

    static std::string Number(float value)
    {
        char text[32];
        // %g drops trailing zeros, so 10.0f prints as "10". It keeps six significant digits, which
        // fits the buffer easily.
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
        return text;
    }

    std::string Where(const SFxPosition& at) const
    {
        // Exact float comparison works because positions are expected to be passed on unchanged; a
        // value computed anew may print as numbers. The source is tried first, so it gives the
        // name if both actors stand at one spot.
        if (at.x == source.x && at.y == source.height && at.z == source.z) {
            return "S";
        }
        if (at.x == target.x && at.y == target.height && at.z == target.z) {
            return "T";
        }
        return Number(at.x) + "," + Number(at.y) + "," + Number(at.z);
    }

    FxHandle m_handles = 0;
};
