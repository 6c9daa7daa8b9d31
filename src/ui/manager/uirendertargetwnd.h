#pragma once

#include "nlib/hookmembers.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CCharacterRender;
struct SQuadPrim;

// Window 293: a quarter-screen render target showing a fixed character with an effect (1090)
// over it, redrawn every frame. The window owns its composer; its effect belongs to the
// effect manager, which hands the window the effect's primitives through a draw callback
// instead of queuing them. A frame window: the player drags it like any other. Main thread
// only.
class UIRenderTargetWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 293;
    static constexpr int kEffectId = 1090;

    // The effect manager, which lives above this library; set when it is created. Unset:
    // there are no effects, and the window shows the character alone. The window keeps its
    // effects by serial (0 = none): the manager ends effects on its own and at map changes, so
    // the other two do nothing for an effect that is gone.
    struct SEffectHooks {
        // An effect without owner at the position (further values 0, -1, 0).
        std::uint64_t (*create)(int effectId, const std::array<float, 3>& position) = nullptr;
        void (*setDrawCallback)(std::uint64_t effect, void (*callback)(const SQuadPrim& prim)) = nullptr;
        void (*remove)(std::uint64_t effect) = nullptr;
    };
    static void SetEffectHooks(const SEffectHooks& hooks);
    static const SEffectHooks& EffectHooks();

    UIRenderTargetWnd();
    ~UIRenderTargetWnd() override;

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;

    // The effects' draw callback: gives the primitive to window 293, when it exists.
    static void CollectEffectPrimitive(const SQuadPrim& prim);

    CCharacterRender* Composer() const { return m_composer.get(); }
    const std::vector<std::uint64_t>& Effects() const { return m_effects; }
    std::size_t PendingEffectPrimitives() const { return m_effectPrims.size(); }

private:
    void AddEffectPrimitive(const SQuadPrim& prim);

    std::unique_ptr<CCharacterRender> m_composer;
    std::vector<std::uint64_t> m_effects;
    // This frame's effect primitives, by value: an effect keeps handing them over while the
    // window is not drawn, so older frames' are dropped.
    std::vector<SUIQuad> m_effectPrims;
    std::uint32_t m_effectFrame = 0;
};

// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListRenderTargetEffectHooks(const UIRenderTargetWnd::SEffectHooks& hooks);
