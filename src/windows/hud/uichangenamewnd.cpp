/*
 * Prefills an edit with a character's present name, checks what the player makes of it and sends
 * the rename once it is confirmed. Message 34 has to hand in the record before OK can succeed; the
 * window keeps the bare pointer and reads the character id from it only at the end. A message box
 * runs frames in which this window may go, so after a box the code looks itself up by serial
 * before it touches a member again.
 */
#include "windows/hud/uichangenamewnd.h"

#include "appbase/clientinfo.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "net/charserverrequests.h"
#include "platform/codepage.h"
#include "state/characterrecord.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uibitmapeditctrl.h"
#include "ui/uihost.h"
#include "windows/charnamerules.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kShortestName = 4;
constexpr int kConfirmMsgId = 1213;

} // namespace

void UIChangeNameWnd::OnCreate(int width, int height)
{
    auto* ok = AddStateButton<UIBitmapButton>(*this, kOkButton, 0, 0, PlainABNames("유저인터페이스\\btn_ok"));
    ok->Move(width - 93, height - 24);
    auto* cancel
        = AddStateButton<UIBitmapButton>(*this, kCancelButton, 0, 0, PlainABNames("유저인터페이스\\btn_cancel"));
    cancel->Move(width - 46, height - 24);

    m_nameEdit = new UIBitmapEditCtrl;
    m_nameEdit->SetBitmap("유저인터페이스\\login_interface\\name-edit.bmp");
    m_nameEdit->Create(m_nameEdit->GetWidth(), m_nameEdit->GetHeight());
    m_nameEdit->Move(60, 44);
    m_nameEdit->SetMaxLength(kNameBytes);
    m_nameEdit->SetId(kOkButton);
    AddChild(m_nameEdit);
    GetUIHost().SetFocusEdit(m_nameEdit);
    m_defaultButtonId = kOkButton;
}

void UIChangeNameWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\login_interface\\change_name.bmp"), false);
}

std::intptr_t UIChangeNameWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kEnterMsg:
        return SendMsg(this, kButtonMsg, m_defaultButtonId, 0, 0, 0);
    case kLayoutMsg:
        m_record = reinterpret_cast<SCharacterRecord*>(value1);
        if (m_record && m_nameEdit) {
            m_nameEdit->SetText(m_record->GetName());
        }
        return 0;
    case kButtonMsg:
        if (value1 == kOkButton) {
            Rename();
        } else if (value1 == kCancelButton) {
            GetUIHost().PostDelete(this);
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

bool UIChangeNameWnd::IsNameWidthWithin(std::string_view name, int limit)
{
    int width = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A lead byte that ends the text has no partner and counts as 1. Eleven double-byte
        // characters and one letter give 23, which passes a limit of 24; twelve double-byte
        // characters give 24, which does not.
        if (plat::IsLeadByte(949, std::uint8_t(name[i])) && i + 1 < name.size()) {
            ++i;
            width += 2;
        } else {
            ++width;
        }
    }
    return width < limit;
}

// The serial is read before the box, since afterwards this object may no longer exist; the lookup
// only compares the pointer. On false the caller has to return without using the window.
bool UIChangeNameWnd::Refuse(int msgId)
{
    // The box runs frames in which the login mode may remove this window.
    const std::uint32_t serial = GetSerial();
    AskPlayer(GetMsgString(msgId), kMsgBoxKindOk, false);
    return GetUIHost().FindWindowBySerial(serial) == this;
}

void UIChangeNameWnd::Rename()
{
    if (!m_nameEdit) {
        return;
    }
    const std::string name = m_nameEdit->GetText();
    const SCharNameVerdict verdict = CheckCharName(name);
    // Refusals whose name cannot be mended by editing empty the edit.
    for (const auto& [failed, msgId] : { std::pair { CTagMgr::HasLinkTag(name), 2812 },
             std::pair { name.find('\n') != std::string::npos, 3334 }, std::pair { !verdict.ascii, 2018 } }) {
        if (failed) {
            if (Refuse(msgId)) {
                m_nameEdit->SetText("");
            }
            return;
        }
    }
    if (m_nameEdit->GetTextLength() < kShortestName) {
        Refuse(21);
        return;
    }
    if (!verdict.clean) {
        // The second box is shown only if the window outlived the first, as Refuse reads the
        // serial from it.
        if (Refuse(20) && verdict.edgeBlank) {
            Refuse(199);
        }
        return;
    }
    if (verdict.edgeBlank) {
        Refuse(199);
        return;
    }
    // 23 bytes pass and 24 do not, which leaves one of the kNameBytes for the closing zero.
    if (name.size() > std::size_t(kNameBytes - 1) || !IsNameWidthWithin(name, kNameBytes)) {
        if (Refuse(531)) {
            m_nameEdit->SetText("");
        }
        return;
    }
    m_newName = name;
    // m_newName is already set here, so NewName gives the name even when the rename stops at this
    // point.
    if (IsReservedCharName(m_newName)) {
        return;
    }
    // Taken before the box for the same reason as in Refuse; the serial test below has to come
    // before m_record, which is a member.
    const std::uint32_t serial = GetSerial();
    const int answer = AskPlayer(FormatMsg(kConfirmMsgId, m_newName), kMsgBoxKindYesNo, false);
    // The record is read again from the window: the box may have let the login mode change it.
    if (answer != kMsgBoxAnswerYes || GetUIHost().FindWindowBySerial(serial) != this || !m_record) {
        return;
    }
    const auto characterId = m_record->Get<std::uint32_t>(SCharacterRecord::kCharacterId);
    SendWindowPacket(BuildRenameRequest(characterId, m_newName));
    g_clientState.m_login.renameCharId = characterId;
    g_clientState.m_login.renameNewName = m_newName;
    GetUIHost().PostDelete(this);
}
