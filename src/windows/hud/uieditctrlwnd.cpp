/*
 * Takes a short memo, adds it as a line to the map's memo file and has an open minimap load the
 * file again. The position comes not from this window but from the minimap's layout record, so
 * that has to be filled in before OK is pressed. Enter and the button both run through the button
 * message, which saves, reloads and then closes.
 */
#include "windows/hud/uieditctrlwnd.h"

#include "gamedata/msgstringtable.h"
#include "platform/fs.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/hud/uiminimapwnd.h"

namespace {

constexpr int kMemoMsgEnter = 0;
constexpr int kMemoMsgButton = 6;

} // namespace

void UIEditctrlWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeCloseButton(GetMsgString(2741), 0);
    MakeNumberedButton(kOkButtonId, 205, 19, "minimap\\memo_ok", GetMsgString(2754), true);
    m_memoEdit = new UIEditCtrl;
    m_memoEdit->Create(200, 18);
    m_memoEdit->Move(5, 19);
    m_memoEdit->SetMaxLength(20);
    m_memoEdit->SetFillColor(232, 232, 232);
    m_memoEdit->SetBorderColor(200, 100, 100);
    m_memoEdit->SetGuideText(GetMsgString(2753), kGuideTextColor);
    AddChild(m_memoEdit);
    GetUIHost().SetFocusEdit(m_memoEdit);
}

void UIEditctrlWnd::OnDraw()
{
    ClearDC(0xFFFFFF);
    DrawTitleBar(true, GetMsgString(2755), GetWidth());
}

bool UIEditctrlWnd::SaveMemo()
{
    const SPlacementRecord* record = g_WindowMgr ? g_WindowMgr->Layout().Record(UIMiniMapWnd::kWindowId) : nullptr;
    // Without a layout record there is no position to write, so nothing is saved and the window
    // stays open.
    if (!record || !m_memoEdit) {
        return false;
    }
    const std::string name = UIMiniMapWnd::MemoFileName();
    // The whole file is read, extended and written back; if the read gives nothing, the new line
    // becomes the whole file.
    std::vector<std::uint8_t> bytes = plat::ReadWholeFile(name).value_or(std::vector<std::uint8_t> {});
    const std::string line = UIMiniMapWnd::MemoLine(record->more[UIMiniMapWnd::kLayoutMemoX],
        record->more[UIMiniMapWnd::kLayoutMemoY], m_memoEdit->GetText());
    bytes.insert(bytes.end(), line.begin(), line.end());
    return plat::WriteWholeFile(name, bytes);
}

std::intptr_t UIEditctrlWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // Enter on an empty edit is not taken as OK; it goes on to UIFrameWnd.
    if (message == kMemoMsgEnter && sender && sender == m_memoEdit && !m_memoEdit->GetText().empty()) {
        return SendMsg(this, kMemoMsgButton, kOkButtonId, 0, 0, 0);
    }
    if (message != kMemoMsgButton) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (value1 == kOkButtonId) {
        if (!SaveMemo()) {
            return 0;
        }
        // The minimap may be closed; the cast then gives null and only the file has changed.
        if (auto* minimap = dynamic_cast<UIMiniMapWnd*>(GetUIHost().GetWindow(UIMiniMapWnd::kWindowId))) {
            minimap->LoadMemos();
        }
        GetUIHost().DeleteWindow(kWindowId);
    } else if (value1 == kCloseButtonId) {
        GetUIHost().DeleteWindow(kWindowId);
    }
    return 0;
}
