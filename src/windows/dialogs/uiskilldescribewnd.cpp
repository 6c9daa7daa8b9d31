/*
 * Two small windows driven by messages. The description window gets a skill's text from the Lua
 * script, hands it to its text viewer and then takes its own height from the number of lines the
 * viewer reports; m_skillId remembers the skill shown, so a repeated request stops early. The
 * rename window is filled by one message carrying a skill id, and on OK it passes the edited text
 * to the mode before it asks for its own deletion. In both, a skill id of -1 means that no skill
 * has been set yet.
 */
#include "windows/dialogs/uiskilldescribewnd.h"

#include "appmode/modemsg.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "gamedata/skillinfo.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uitextviewer.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

// The value is a bare pointer into `text`, good only while that string lives unchanged. Callers
// therefore pass a named string that outlasts the SendMsg call.
std::intptr_t TextValue(const std::string& text)
{
    return reinterpret_cast<std::intptr_t>(text.c_str());
}

} // namespace

void UISkillDescribeWnd::OnCreate(int width, int height)
{
    m_viewer = new UITextViewer;
    // Six pixels less each way and the offset of 3 leave a rim for the two outlines that OnDraw
    // paints; Show keeps the same margin when it resizes the viewer.
    m_viewer->Create(width - 6, height - 6);
    m_viewer->Move(3, 3);
    const std::uint32_t fill = GetColorChipColor(2, 2);
    m_viewer->SetBackgroundColor(int(fill & 0xFF), int(fill >> 8 & 0xFF), int(fill >> 16 & 0xFF));
    AddChild(m_viewer);
    m_closeButton = MakeCloseButton("ESC", 0);
    m_skillId = -1;
}

void UISkillDescribeWnd::OnDraw()
{
    ClearDC(kColorKey);
    DrawRoundBoxLine(0, 0, GetWidth(), GetHeight(), 0xFF000000u | ColorRefFromRgb(0xC3C3C3));
    DrawRoundBoxLine(2, 2, GetWidth() - 4, GetHeight() - 4, 0xFF000000u | kWhite);
}

int UISkillDescribeWnd::Show(int skillId, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    // This comes before the same-skill test, so a repeated request can still hide or bring back
    // the close button. Hiding is a move out of the window; the button stays a child.
    if (value4 != 0) {
        m_closeButton->Move(-100, -100);
    } else {
        m_closeButton->Move(GetWidth() - 14, 3);
    }
    if (skillId == m_skillId) {
        return -1;
    }
    m_skillId = skillId;
    m_viewer->ResetContent();
    const int shortForm = value2 == 0 && value3 == 0 && value4 == 1 ? 1 : 0;
    std::string description;
    CLuaBridge* lua = MainLuaBridge();
    // The format means three numbers in and one string out. A missing bridge and a failed call
    // both end in the fallback text.
    if (lua && lua->Call("GetSkillDescript", "ddd>s", g_clientState.m_job, skillId, shortForm, &description)) {
        const auto charsetTag = GameDataHooks().charsetTag;
        const std::string text = (charsetTag ? charsetTag() : std::string()) + description;
        m_viewer->SendMsg(this, UITextViewer::kAppendMsg, TextValue(text), 0, 0, 1);
    } else {
        const std::string text = "Unknown Skill";
        m_viewer->SendMsg(this, UITextViewer::kAppendMsg, TextValue(text), 33, 0, 0);
    }
    // Counted after the append, as the new text decides it. Ten lines give 10 * 18 + 10 = 190 for
    // the window and 184 for the viewer. The limit itself never drops below 28, the height for one
    // line, however small the screen height is.
    const int lines = m_viewer->GetItemCount();
    // A long description would make the window taller than the screen: the window stops at the
    // screen's height and the viewer scrolls what does not fit.
    const int height = std::min(lines * kLineHeight + 10, std::max(g_screenHeight, kLineHeight + 10));
    m_viewer->Resize(m_viewer->GetWidth(), height - 6);
    Resize(GetWidth(), height);
    Invalidate();
    GetUIHost().BringToFront(this);
    return 0;
}

std::intptr_t UISkillDescribeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kShowMsg) {
        return Show(int(value1), value2, value3, value4);
    }
    if (message == kButtonMsg && value1 == kCloseButtonId) {
        GetUIHost().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UISkillNameChangeWnd::OnCreate(int width, int height)
{
    m_edit = new UIEditCtrl;
    m_edit->Create(width - 77, 16);
    m_edit->Move(15, 22);
    m_edit->SetMaxLength(kMaxNameBytes);
    m_edit->SetFillColor(232, 232, 232);
    m_edit->SetText("");
    AddChild(m_edit);
    GetUIHost().SetFocusEdit(m_edit);
    m_edit->SelectAll();
    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 55, height - 32, PlainABNames("유저인터페이스\\btn_ok"));
    m_skillId = -1;
    m_defaultButtonId = kOkButton;
}

void UISkillNameChangeWnd::OnDraw()
{
    DrawSysBox(0, 0, 0, 0);
    TextOut(15, 6, m_name, 0, 0, 12, kBlack);
}

std::intptr_t UISkillNameChangeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kFillMsg) {
        m_skillId = int(value1);
        // m_name keeps the old name for the caption in OnDraw, while the edit line holds the copy
        // the player changes.
        m_name = GetSkillName(m_skillId);
        m_edit->SetText(m_name);
        GetUIHost().SetFocusEdit(m_edit);
        m_edit->SelectAll();
        Invalidate();
        return 0;
    }
    if (message == kButtonMsg && value1 == kOkButton) {
        // The message carries a pointer into this local copy, so the copy has to live until
        // SendModeMsg returns.
        const std::string name = m_edit->GetText();
        // Without a skill or with an empty line nothing is sent, but the window closes all the
        // same.
        if (m_skillId != -1 && !name.empty()) {
            GetUIHost().SendModeMsg(GMSG_NOP_98, m_skillId, reinterpret_cast<std::intptr_t>(name.c_str()), 0, 0);
        }
        GetUIHost().DeleteWindow(kWindowId);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
