/*
 * Gives short-lived copies of an actor their look, fade and drawing. CopyActorBase sets what all
 * copies share and CopyPlayerLook adds the player's layers and palettes, so it has to run second.
 * Messages then set the tint and step that Fade uses up call by call, while RenderPlayerCopy
 * applies the hiding tests before it draws.
 */
#include "actor/actorcopy.h"

#include "actor/abletomakeeffect.h"
#include "actor/pc.h"
#include "appbase/clientinfo.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/optionbits.h"

namespace {

constexpr std::uint32_t kShrinkFlag = 0x10;
constexpr std::uint8_t kHalfSizeIndex = 45;

} // namespace

bool SCopyFade::OnMessage(CRenderObject& copy, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, int fixedRed, int fixedGreen, int fixedBlue, bool keepStep)
{
    switch (message) {
    case 0:
        // Only the sign of the red value picks the source of the colour, so a fixed red of 0 still
        // counts as fixed.
        if (fixedRed >= 0) {
            copy.SetColor(kCopyTintAlpha, fixedRed, fixedGreen, fixedBlue);
        } else {
            copy.SetColor(kCopyTintAlpha, int(value1), int(value2), int(value3));
        }
        if (!keepStep) {
            fadeStep = 0x08000000;
        }
        return true;
    case 1:
        // Unsigned: an alpha of 128 or more would overflow a signed shift.
        copy.m_tint &= (std::uint32_t(value1) << 24) | 0x00FFFFFFu;
        // A step of 0 never exceeds the tint, so Fade then keeps answering true and the copy stays
        // as it is.
        fadeStep = std::uint32_t(value2) << 24;
        return true;
    case 2:
        ignoredValue = float(value1);
        return true;
    case 3:
        copy.m_motionHeld = 1;
        return true;
    default:
        return false;
    }
}

bool SCopyFade::Fade(CRenderObject& copy) const
{
    // The step has no bits below the alpha byte, so comparing whole words compares alphas, and
    // stopping here keeps the subtraction from wrapping. An alpha of 180 with step 8 passes 22
    // times, down to 4; the next call answers false and leaves the tint alone.
    if (copy.m_tint < fadeStep) {
        return false;
    }
    copy.m_tint -= fadeStep;
    return true;
}

void CopyActorBase(CGameActor& copy, const CGameActor& source, bool playerCopy)
{
    copy.m_visible = 1;
    copy.m_shadowVisible = 0;
    copy.m_actionStartTime = plat::Ms32();
    copy.SetSex(source.m_sex);
    copy.SetJob(source.GetDisplayJob());
    if (playerCopy) {
        copy.SetRiding(source.GetRiding());
    } else {
        copy.m_riding = source.m_riding;
    }
    copy.m_disguiseJobTop = source.GetDisguiseJob();
    copy.m_disguiseValue = 0;
    // Reads the disguise job stored just above, so that assignment must come first; without a
    // disguise the body is the display job's.
    copy.SetBody(copy.m_disguiseJobTop > 0 ? copy.m_disguiseJobTop : source.GetDisplayJob());
    copy.SetAction(source.m_actionKind, 1);
    copy.m_pos = source.m_pos;
    copy.m_screenScale = source.m_screenScale;
    copy.m_scale = source.m_scale;
    copy.m_spriteShiftX = source.m_spriteShiftX;
    // Assigned after SetAction so that the source's exact action and motion stand, whatever that
    // call has set.
    copy.m_baseAction = source.m_baseAction;
    copy.m_curAction = source.m_curAction;
    copy.m_curMotion = source.m_curMotion;
    if (const char* act = source.GetActName()) {
        copy.SetActName(act);
    }
    copy.m_screenDepth = source.m_screenDepth;
    copy.m_depthBias = source.m_depthBias;
    copy.m_lyingFlat = source.m_lyingFlat;
    copy.m_highlighted = source.m_highlighted;
    copy.m_spriteRotation = source.m_spriteRotation;
    // Palette use starts off for every copy; CopyPlayerLook later puts the player's own setting
    // back.
    copy.m_usePalette = 0;
    copy.m_option = source.m_option;
}

void CopyPlayerLook(CPc& copy, const CPc& source)
{
    copy.SetLayerSprs(source.GetLayerSprNames());
    copy.SetLayerActs(source.GetLayerActNames());
    copy.m_imfName = source.m_imfName;
    copy.m_hairStyle = source.m_hairStyle;
    copy.m_weapon = source.m_weapon;
    copy.m_leftHand = source.m_leftHand;
    copy.m_bottomAccessory = source.m_bottomAccessory;
    copy.m_topAccessory = source.m_topAccessory;
    copy.m_midAccessory = source.m_midAccessory;
    copy.m_shield = source.m_shield;
    copy.m_robe = source.m_robe;
    copy.m_costume = source.m_costume;
    copy.m_helmRobe = source.m_helmRobe;
    copy.m_headTurn = source.m_headTurn;
    copy.m_usePalette = source.m_usePalette;
    copy.m_paletteName = source.m_paletteName;
    copy.m_headPalette = source.m_headPalette;
    copy.m_headPaletteName = source.m_headPaletteName;
    copy.SetGuildId(source.GetGuildId());
    copy.m_gid = source.m_gid;
}

void TakeOverShrink(CRenderObject& copy, std::uint64_t sourceId)
{
    // The source is looked up by id on each call, as it may have left the world; a missing or
    // unshrunk source leaves the copy unchanged.
    const auto* source = dynamic_cast<const CRenderObject*>(FindWorldObject(sourceId));
    if (source && (source->m_renderFlags & kShrinkFlag)) {
        // Replaces the whole flag word, so the copy's other render flags are dropped.
        copy.m_renderFlags = kShrinkFlag;
        copy.m_shrinkIndex = kHalfSizeIndex;
    }
}

bool IsHiddenCopy(const CGameActor& copy)
{
    const auto word = std::uint32_t(copy.m_option);
    return IsOptionBit1(word) || IsOptionBit2(word) || IsOptionBit6(word);
}

bool IsPrivilegedCopyHiddenHere(const CGameActor& copy)
{
    constexpr int kHidingMapType = 4;
    return g_clientState.m_mapNumber == kHidingMapType && copy.m_gid != g_clientState.m_accountId
        && IsPrivilegedAid(std::uint32_t(copy.m_gid));
}

void RenderPlayerCopy(CPc& copy, const CMatrix& viewMatrix, int variant)
{
    if (IsHiddenCopy(copy) || IsPrivilegedCopyHiddenHere(copy)) {
        return;
    }
    // A copy that is merely not visible still gets its screen position updated, unlike the hidden
    // ones above, which return untouched.
    if (!copy.m_visible) {
        copy.UpdateScreenPos(viewMatrix);
        return;
    }
    if (copy.m_actionKind != 3 && copy.m_actionKind != 6) {
        copy.DrawShadow(viewMatrix, copy.m_scale);
    }
    if (!copy.m_bodyVisible) {
        copy.UpdateScreenPos(viewMatrix);
    } else {
        copy.DrawLayersOrOperatorBody(viewMatrix, 1, variant);
    }
}
