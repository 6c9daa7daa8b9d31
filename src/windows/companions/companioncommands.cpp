/*
 * Runs the steps the companion windows have in common. A rename passes its checks and the player's
 * confirmation in turn, and only then goes to the game mode and into the caller's name record;
 * each earlier exit leaves that record as it was. The windows own the state, which comes in by
 * reference.
 */
#include "windows/companions/companioncommands.h"

#include "gamedata/formatmsg.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "state/companionname.h"
#include "ui/manager/windowids.h"
#include "ui/text/uieditctrl2.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"

#include <string>

namespace {

constexpr int kItemLinkMsg = 2812;
constexpr int kForbiddenNameMsg = 2948;
constexpr int kKindOk = 1;
constexpr int kAnswerNo = 171;
constexpr int kUnknownStateMsg = 676;
constexpr int kNameEditWidth = 80;
constexpr int kNameEditHeight = 16;
constexpr int kNameEditMaxBytes = 50;
constexpr int kNameEditFill = 232;

int Ask(std::string_view text, int kind)
{
    return GetUIHost().ShowMsgBox(text, kind, "메시지", 280, 120);
}

void RestoreEdit(UIEditCtrl& edit, const SCompanionName& name)
{
    edit.SetText(name.Get());
    edit.Invalidate();
}

} // namespace

bool RenameCompanion(UIEditCtrl& edit, SCompanionName& name, const SCompanionRename& texts)
{
    // A copy, so that the name checked, confirmed and sent is the same one whatever happens to the
    // edit meanwhile.
    const std::string newName = edit.GetText();
    // The edit is given a limit of 50 bytes, more than a name may have, so the length has to be
    // tested here. It counts bytes, not characters.
    if (newName.size() > kMaxNameBytes) {
        Ask(GetMsgString(texts.tooLongMsg), kKindOk);
        return false;
    }
    if (newName.find("<ITEML>") != std::string::npos || newName.find("</ITEML>") != std::string::npos) {
        Ask(GetMsgString(kItemLinkMsg), kKindOk);
        return false;
    }
    const int answer = Ask(FormatMsg(texts.confirmMsg, newName), kKindYesNo);
    if (answer == kAnswerNo) {
        RestoreEdit(edit, name);
        return false;
    }
    // Only a yes is consent: a box that could not be shown answers otherwise.
    if (answer != kAnswerYes) {
        return false;
    }
    if (HasMannerWord(newName)) {
        Ask(GetMsgString(kForbiddenNameMsg), kKindOk);
        RestoreEdit(edit, name);
        return false;
    }
    // The message carries a pointer into the local string, which is valid only until this function
    // returns.
    GetUIHost().SendModeMsg(texts.modeMsg, reinterpret_cast<std::intptr_t>(newName.c_str()), 0, 0, 0);
    name.Set(newName);
    return true;
}

UIEditCtrl2* MakeCompanionNameEdit(UIWindow& window, SCompanionName& name, int job, int x, int y)
{
    auto* edit = new UIEditCtrl2;
    edit->Create(kNameEditWidth, kNameEditHeight);
    edit->Move(x, y);
    edit->SetMaxLength(kNameEditMaxBytes);
    edit->SetFillColor(kNameEditFill, kNameEditFill, kNameEditFill);
    // This writes to the caller's record, not just to the edit.
    if (name.IsEmpty()) {
        name.Set(g_clientState.GetJobName(job, -1));
    }
    edit->SetText(name.Get());
    window.AddChild(edit);
    return edit;
}

int CompanionBandMsg(std::span<const SCompanionBand> bands, std::int32_t value)
{
    if (value < 0) {
        return kUnknownStateMsg;
    }
    // The bands must be sorted by rising high, since the first match wins; each high belongs to
    // its own band.
    for (const SCompanionBand& band : bands) {
        if (value <= band.high) {
            return band.msg;
        }
    }
    return kUnknownStateMsg;
}
