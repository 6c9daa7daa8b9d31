/*
 * Holds the small steps the chat windows share: deciding which lines a record lets through,
 * keeping record keys in order, cutting names, building header buttons and passing on texts and
 * notices. The functions keep no state of their own. Notices reach other windows through the UI
 * host, and texts travel in integer message values as plain pointers.
 */
#include "windows/hud/chatwndsupport.h"

#include "platform/codepage.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"

namespace {

constexpr int kChatOptionButtonId = 176;
constexpr int kChatWndLineKind = 1;
constexpr int kChatWndShowKind = 3;

} // namespace

int ChatTabWidthForService(int serviceType)
{
    switch (serviceType) {
    case 1:
    case 7:
    case 11:
        return 110;
    case 18:
        return 90;
    default:
        return 71;
    }
}

bool IsChatDragOn()
{
    return g_clientState.m_canDragWnd != 0;
}

bool AdmitsChatLine(const SSubChatWndSetting& record, int type, std::uint32_t colour)
{
    // Both exceptions come before the filter test: type 22 has no option of its own, and a red
    // type 0 line must pass even when options[0] is off.
    if (type == kChatTypeEveryTab || (type == 0 && colour == ColorRefFromRgb(0xFF0000))) {
        return true;
    }
    return type >= 0 && type < SSubChatWndSetting::kOptionCount && record.options[std::size_t(type)];
}

void RenumberChatRecords(ChatRecordMap& records)
{
    ChatRecordMap renumbered;
    for (auto& [key, record] : records) {
        // The size before the insertion is the next free key, so keys 2, 5 and 9 become 0, 1 and
        // 2.
        renumbered.emplace(int(renumbered.size()), std::move(record));
    }
    records.swap(renumbered);
}

SSubChatWndSetting* FindChatRecord(ChatRecordMap& records, int key)
{
    const auto found = records.find(key);
    return found != records.end() ? &found->second : nullptr;
}

std::string CutChatName(std::string_view name)
{
    std::size_t length = 0;
    while (length < name.size()) {
        const std::size_t next = plat::CharNext(plat::AnsiCodePage(), name, length);
        // A two-byte character starting at byte 23 would end at 25, past the limit of 24, so the
        // cut falls at 23.
        if (next > kMaxChatNameBytes) {
            break;
        }
        length = next;
    }
    return std::string(name.substr(0, length));
}

UIBitmapButton* MakeChatHeaderButton(UIWindow& parent, int id, const std::string& base)
{
    auto* button = new UIBitmapButton;
    button->SetBitmapName(base + "_a.bmp", UIBitmapButton::kNormal);
    button->SetBitmapName(base + "_b.bmp", UIBitmapButton::kOver);
    button->SetBitmapName(base + "_b.bmp", UIBitmapButton::kPressed);
    // The size comes from the bitmaps, so they must be set before this.
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->SetId(id);
    parent.AddChild(button);
    return button;
}

void NotifyChatOptionWindow(UIWindow* sender, int index, int value3, int value4)
{
    if (UIWindow* options = GetUIHost().GetWindow(kChatOptionWindowId)) {
        options->SendMsg(sender, 6, kChatOptionButtonId, index, value3, value4);
    }
}

void ShowChatWndLine(std::string_view text, std::uint32_t colour)
{
    GetUIHost().SendMsg(kChatWndLineKind, text, colour, 0, 0);
}

void ShowChatWnd()
{
    GetUIHost().SendMsg(kChatWndShowKind, "", 0, 0, 0);
}

// The value is only a pointer into the string, so the string must outlive the handling of the
// message.
std::intptr_t ChatTextValue(const std::string& text)
{
    return reinterpret_cast<std::intptr_t>(text.c_str());
}

const char* ChatTextOf(std::intptr_t value)
{
    return value ? reinterpret_cast<const char*>(value) : "";
}

std::string ChatInterfaceImage(std::string_view name)
{
    return std::string(kChatInterfaceFolder).append(name);
}
