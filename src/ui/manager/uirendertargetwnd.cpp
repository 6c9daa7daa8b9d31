/*
 * Draws a composed character and the primitives of an effect into one window. OnCreate sets up the
 * composer and asks the effect hooks for the effect, whose draw callback then delivers primitives
 * between draws; OnDraw puts the character's quads down first and the collected ones after them.
 * The hooks are shared by all instances and have to be set before a window is created for it to
 * get its effect.
 */
#include "ui/manager/uirendertargetwnd.h"

#include "3dlib/characterrender.h"
#include "3dlib/renderer.h"
#include "3dlib/renderprim.h"
#include "nlib/hookmembers.h"
#include "ui/uihost.h"

namespace {

UIRenderTargetWnd::SEffectHooks s_effectHooks;

std::uint32_t CurrentFrame()
{
    // Without a renderer the frame number stays 0, so primitives then count as belonging to one
    // frame.
    return g_Renderer ? g_Renderer->FrameCount() : 0;
}

} // namespace

void UIRenderTargetWnd::SetEffectHooks(const SEffectHooks& hooks)
{
    s_effectHooks = hooks;
}

const UIRenderTargetWnd::SEffectHooks& UIRenderTargetWnd::EffectHooks()
{
    return s_effectHooks;
}

UIRenderTargetWnd::UIRenderTargetWnd()
    : UIFrameWnd(true)
{
}

UIRenderTargetWnd::~UIRenderTargetWnd()
{
    // The hook may be unset, in which case the serials are simply forgotten.
    if (s_effectHooks.remove) {
        for (const std::uint64_t effect : m_effects) {
            s_effectHooks.remove(effect);
        }
    }
    m_effects.clear();
    m_effectPrims.clear();
}

void UIRenderTargetWnd::OnCreate(int width, int height)
{
    m_composer = std::make_unique<CCharacterRender>(width, height);
    CCharacterRender& c = *m_composer;
    c.m_pos = { 0, 0, 0 };
    c.m_job = 4073;
    c.m_sex = 1;
    c.m_head = 1;
    c.m_bodyPalette = 0;
    c.m_headPalette = 0;
    c.m_action = 4;
    c.m_motion = 0;
    c.m_accessory = { 1267, 495, 873 };
    c.SetRobe(17);
    if (!s_effectHooks.create) {
        return;
    }
    // Serial 0 means no effect was made, so it is neither given a callback nor kept for removal.
    if (const std::uint64_t effect = s_effectHooks.create(kEffectId, c.m_pos)) {
        if (s_effectHooks.setDrawCallback) {
            s_effectHooks.setDrawCallback(effect, &CollectEffectPrimitive);
        }
        m_effects.push_back(effect);
    }
}

void UIRenderTargetWnd::OnProcess()
{
    // Asks for a redraw on each pass, as the animation and the effect change without any input.
    Invalidate();
}

void UIRenderTargetWnd::OnDraw()
{
    // A black quad over the full window comes first; the order in the list is background,
    // character, effect.
    SetColorQuad(m_width, m_height, 0xFF000000);
    if (m_composer) {
        std::vector<SQuadPrim*> prims;
        m_composer->RenderToList(prims);
        for (const SQuadPrim* prim : prims) {
            m_quads.push_back(ToWindowQuad(*prim));
        }
    }
    m_quads.insert(m_quads.end(), m_effectPrims.begin(), m_effectPrims.end());
    // Emptied once handed over, or a second draw in the same frame would add the same primitives
    // again.
    m_effectPrims.clear();
}

void UIRenderTargetWnd::CollectEffectPrimitive(const SQuadPrim& prim)
{
    // The callback carries no window, so the target is looked up by id each time. The cast yields
    // null when the window is absent or of another type, and the primitive is dropped.
    if (auto* window = dynamic_cast<UIRenderTargetWnd*>(GetUIHost().GetWindow(kWindowId))) {
        window->AddEffectPrimitive(prim);
    }
}

void UIRenderTargetWnd::AddEffectPrimitive(const SQuadPrim& prim)
{
    const std::uint32_t frame = CurrentFrame();
    // The first primitive of a new frame throws out the leftovers. With two from frame 10 still
    // waiting, one arriving in frame 11 clears both and is then the single entry.
    if (frame != m_effectFrame) {
        m_effectPrims.clear();
        m_effectFrame = frame;
    }
    m_effectPrims.push_back(ToWindowQuad(prim));
}

namespace {

constexpr NHookMemberList kRenderTargetEffectHookMembers {
    HookMember("create", &UIRenderTargetWnd::SEffectHooks::create),
    HookMember("setDrawCallback", &UIRenderTargetWnd::SEffectHooks::setDrawCallback),
    HookMember("remove", &UIRenderTargetWnd::SEffectHooks::remove),
};
// Stops the build when a hook is added to the record without a row in the table above.
static_assert(kRenderTargetEffectHookMembers.Count() == AggregateMemberCount<UIRenderTargetWnd::SEffectHooks>(),
    "a member without its row");

} // namespace

std::vector<SHookMemberState> ListRenderTargetEffectHooks(const UIRenderTargetWnd::SEffectHooks& hooks)
{
    return kRenderTargetEffectHookMembers.States(hooks);
}
