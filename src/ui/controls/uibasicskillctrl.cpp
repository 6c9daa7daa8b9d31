/*
 * Stores only a skill id and a level, and looks the record up again for each draw, tooltip and
 * right press, so these follow the player's current skills. A drop fills both fields and a double
 * click resets the id. When the lookup yields nothing, the slot draws the empty picture, gives an
 * empty tooltip and ignores the right press.
 */
#include "ui/controls/uibasicskillctrl.h"

#include "gamedata/skillinfo.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"

#include <array>
#include <optional>

namespace {

// The held skill's record; none for an empty slot or a skill the player does not have.
std::optional<SSkillInfo> HeldSkill(int skillId)
{
    if (skillId < 0) {
        return std::nullopt;
    }
    SSkillInfo record = g_clientState.GetSkillInfo(skillId);
    if (record.m_skillId == -1) {
        return std::nullopt;
    }
    return record;
}

} // namespace

void UIBasicSkillCtrl::Create() { UIWindow::Create(24, 24); }

void UIBasicSkillCtrl::OnDropItem(int, int, SItemDragRecord* item)
{
    if (item && item->m_isSkill != 0) {
        const SSkillInfo record = g_clientState.GetSkillInfo(item->m_index);
        // A skill without a name, level or type is refused, and the slot then keeps the one it
        // had.
        if (!record.m_idName.empty() && record.m_level != 0 && record.m_type != 0) {
            m_skillId = item->m_index;
            m_level = item->m_skillLevel;
            InvalidateWithRoot(*this);
        }
    }
    GetUIHost().SendModeMsg(18, 0, 0, 0, 0);
}

void UIBasicSkillCtrl::OnDraw()
{
    ClearDC(kKeyColor);
    const std::optional<SSkillInfo> record = HeldSkill(m_skillId);
    if (!record) {
        DrawBitmap(0, 0, GetBasicInterfaceBitmap("no_skill.bmp"), false);
        return;
    }
    // A positive dropped level wins, else the record's level is used: dropped at 3 with a record
    // at 5 shows 3, dropped at 0 shows 5.
    const int level = m_level > 0 ? m_level : record->m_level;
    const std::string iconPath = "유저인터페이스\\item\\" + record->m_idName + ".bmp";
    if (CBitmapRes* icon = InstanceCResMgr().GetAs<CBitmapRes>(iconPath)) {
        DrawBitmap(0, 0, icon, true);
    }
    if (level == 0) {
        return;
    }
    const std::string text = std::to_string(level);
    // Right-aligns the text with its outline. In a width of 24, text 12 wide gives d = 12: the
    // white copies start at 12, 10, 11 and 11, the black text at 11, and the rightmost copy ends
    // at the slot's edge.
    const int d = m_width - GetTextWidth(text, 0, 0, 11);
    const std::array<std::array<int, 2>, 4> outline { { { d, 15 }, { d - 2, 15 }, { d - 1, 16 }, { d - 1, 14 } } };
    for (const auto& at : outline) {
        TextOut(at[0], at[1], text, 0, 0, 11, kWhite);
    }
    TextOut(d - 1, 15, text, 0, 0, 11, kBlack);
}

std::string UIBasicSkillCtrl::HoverText() const
{
    const std::optional<SSkillInfo> record = HeldSkill(m_skillId);
    if (!record) {
        return {};
    }
    const bool percent = CClientState::IsSpPercentItem(record->m_skillId);
    return record->GetSkillName() + " Use Lv " + std::to_string(record->m_level) + " (Sp : "
        + std::to_string(record->GetLevelUseSpAmount(record->m_level)) + (percent ? "%)" : ")");
}

void UIBasicSkillCtrl::OnMouseHover(int, int) { ShowToolTipAt(*this, HoverText(), 0, 0); }

void UIBasicSkillCtrl::OnLBtnDblClk(int, int)
{
    // The level keeps its old value, which OnDraw does not reach while the id is -1; the next
    // accepted drop overwrites it.
    m_skillId = -1;
    InvalidateWithRoot(*this);
}

void UIBasicSkillCtrl::OnRBtnDown(int x, int y)
{
    if (!HeldSkill(m_skillId)) {
        return;
    }
    UIWindow* description = GetUIHost().MakeWindow(kSkillInfoWindow);
    if (!description) {
        return;
    }
    description->SendMsg(nullptr, 61, m_skillId, 0, 0, 0);
    int screenX = 0;
    int screenY = 0;
    GetGlobalCoor(screenX, screenY);
    // The press position is relative to the slot, so the slot's screen origin is added. A slot at
    // (100, 50) pressed at (10, 5) puts the window at (134, 55).
    description->Move(screenX + x + 24, screenY + y);
}
