#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CGameObject;
struct SQuadPrim;

// One timed event of an effect: at a frame of its counter, a sound (kind 0) or the view shake
// (kind 1); other kinds do nothing.
struct STimedEvent {
    int kind = 0;
    int frame = 0;
    float height = 0;
    std::string fileName;
};

// The base of every registry effect. Only the effect manager creates, steps, draws and deletes
// effects; anything that keeps one across frames keeps its serial (never reused; 0 = none) and
// asks the manager again (Resolve). Main thread only.
class CEffect {
public:
    using DrawCallback = std::function<void(SQuadPrim* prim, std::uint32_t renderFlags)>;

    explicit CEffect(int effectId = -1);
    virtual ~CEffect();
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;

    // The operations through which the manager and other subsystems drive every class; the
    // base ignores what a class does not use.
    virtual void SetDrawCallback(DrawCallback callback);
    virtual void Init();
    // Stores and returns whether the effect is 130 units or more from the player.
    virtual bool UpdateCulling();
    virtual void Update();
    virtual void Render();
    virtual void Release();
    // True while the owner exists (always for an ownerless effect).
    virtual bool IsAlive();
    virtual void Reset();
    virtual void SetColor(int red, int green, int blue);
    virtual void SetParam9(std::int32_t value);
    virtual void SetBlendMode(int mode);
    virtual void SetTexture(std::string fileName);
    virtual void InitSound();
    virtual void SetStartPosition(float start);
    virtual void SetLifeTime(float lifeTime);
    virtual void SetRepeatCount(int count);
    virtual void SetStartDelay(int delay);
    virtual void SetRotation(float rotation);
    virtual void SetFileName(std::string_view fileName);
    virtual void SetRenderFlags(int flags);
    virtual void SetScale(float scale);
    virtual void SetAlpha(float alpha);
    virtual void SetParam22(float a, float b, float c, bool flag, int value);
    // A numbered parameter of the map's effect-tool script for the classes the emitter and
    // paw functions reach (function: the native's name); values are the Lua numbers after the
    // number, text the first of them as text. The base ignores it.
    virtual void ApplyToolParam(std::string_view function, int number, std::span<const double> values,
        std::string_view text);
    // Called instead of Render in a frame where the effect is hidden by the display option or
    // its owner's visibility (not by distance): classes whose animations advance only while
    // drawn move them on here, so play-once effects still end on time.
    virtual void SkipHiddenFrame();

    void SetOwner(std::int32_t ownerId) { m_ownerId = ownerId; }
    // Stores the target and its position when the actor exists; otherwise changes nothing.
    void SetTarget(std::int32_t targetId);
    void AddTimedEvent(int kind, std::string_view fileName, int frame, float height);
    // When IsAlive says the effect ended, queues it (leaving it in its owner list) and returns
    // true.
    bool CheckAlive();
    // One logic step for the owner list key ownerId: follow the owner, cull, fire the events of
    // this frame, Update, count the frame.
    void ProcessFrame(std::int32_t ownerId);
    // Render unless hidden by the display option, the owner's visibility or distance.
    void RenderIfVisible();
    bool IsOwnerAlive() const;
    bool IsLifeOver() const { return m_frameCount >= m_lifeTime; }

    // The numbered tool parameters the map's effect-tool script writes. Numbers 0, 1, 18 and
    // 21..41 address float values, 17, 19 and 20 whole numbers (value index = number - 15 from
    // 17 on). False for any other number.
    static bool ToolParamIndex(int number, int& index, bool& isFloat);

    int m_effectId;
    std::array<float, 3> m_pos {};
    std::array<float, 3> m_targetPos {};
    std::int32_t m_ownerId = 0;
    std::int32_t m_targetId = 0;
    int m_frameCount = 0;
    int m_lifeTime = 60;
    int m_level = 1;
    bool m_isCulled = false;
    // One typed value per tool parameter; only the value of the parameter's type is used.
    static constexpr int kToolParamCount = 27;
    std::array<float, kToolParamCount> m_toolFloats {};
    std::array<std::int32_t, kToolParamCount> m_toolInts {};
    int m_param = -1;
    std::vector<STimedEvent> m_timedEvents;
    bool m_isUnique = false;
    bool m_isForceRender = false;

    // Set by the manager: the serial (never reused, 0 = none), whether the effect is queued
    // for deletion, and the step in which it was made.
    std::uint64_t m_serial = 0;
    bool m_isQueued = false;
    std::uint64_t m_bornInStep = 0;

private:
    void FireTimedEvents();
    bool IsHiddenByOwner() const;
};

// The actor of a server id in the game mode's world: the player for the own account id, else a
// game actor, else a ground-skill object; null without a game mode.
CGameObject* GetActorById(std::int32_t id);
// The player's position; without a player the centre of the last recorded cell at ground
// height; the origin without a game mode.
std::array<float, 3> GetPlayerPosition();
// A value from low upward in steps of 0.1, by at most |high - low|; exactly low when equal.
float RandomRange(float low, float high);
// The angle in degrees (0..360) of a direction, 0 along +x growing toward +y; 0 for the zero
// vector.
float GetVectorAngle(float x, float y);
