/*
 * Runs the list dialogs in which the player picks an item to make, repair or refine. The base
 * window keeps the rows, handles the buttons and writes and reads the replay data, while the
 * derived windows define how an entry is added, stored and answered. Live and replayed entries
 * both arrive through the add message. Item ids, list rows and any extra data of a derived window
 * are appended together, so one row number addresses them all.
 */
#include "windows/items/uimaketargetlistwnd.h"

#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/serverlistlimits.h"
#include "nlib/bytereader.h"
#include "nlib/replayblock.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicontrolhooks.h"
#include "ui/lists/uilistbox.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kChoiceListSelectRowMsg = 40;
constexpr int kChoiceListMakeModeMsg = GMSG_REQ_MAKE_ITEM;
constexpr int kChoiceListRepairModeMsg = GMSG_REQ_REPAIR;
constexpr int kChoiceListRefineModeMsg = GMSG_REQ_WEAPON_REFINE;
// The jobs that make items without additives.
constexpr std::array<int, 3> kDirectMakeJobs = { 4054, 4060, 4096 };

// Writes each value low byte first, whatever the machine's byte order: 4054 (0x0FD6) becomes D6 0F
// 00 00. The unsigned cast makes a negative value such as -1 come out as four FF bytes.
std::vector<std::uint8_t> Int32Bytes(std::initializer_list<std::int32_t> values)
{
    std::vector<std::uint8_t> bytes;
    for (const std::int32_t value : values) {
        const auto raw = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(std::uint8_t(raw >> shift));
        }
    }
    return bytes;
}

} // namespace

void UIItemChoiceListWnd::OnCreate(int width, int height)
{
    m_list = new UIListBox;
    m_list->Create(12, 22, width - 24, height - 55, 0);
    m_list->SetBackgroundColor(240, 240, 240);
    // The list shares the OK button's id, so a button message carrying the list's id is handled by
    // Press as OK.
    m_list->SetId(kOkButtonId);
    AddChild(m_list);
    const std::string folder = "유저인터페이스\\";
    AddStateButton<UIBitmapButton>(*this, kOkButtonId, width - 91, height - 24, PlainABNames(folder + "btn_ok"));
    AddStateButton<UIBitmapButton>(
        *this, kCancelButtonId, width - 46, height - 24, PlainABNames(folder + "btn_cancel"));
    SetDefaultButtonId(kOkButtonId);
}

void UIItemChoiceListWnd::OnDraw()
{
    DrawTitleBar(false, GetMsgString(m_choice.titleMsg), 0);
    DrawBackground(17, 0, {});
    DrawButtonBar(2, 0, 1);
}

// The temporary item serves only to form the name. It is marked identified and unrefined so that
// the row shows the name for that state. Each call must add one id and one row, or selections
// would point at the wrong entry.
void UIItemChoiceListWnd::AppendLine(int itemId)
{
    m_itemIds.push_back(itemId);
    SItemInfo item;
    item.SetItemId(itemId);
    item.m_isIdentified = 1;
    item.m_refineLevel = 0;
    m_list->AddItem(item.GetFullName());
}

// Callers make this their last step. Keep it so, because the window may be gone when the call
// returns.
void UIItemChoiceListWnd::Close()
{
    GetUIHost().DeleteWindow(m_choice.windowId);
}

void UIItemChoiceListWnd::Press(int buttonId, std::intptr_t recordedSelection)
{
    // In a replay the recorded row is selected first, so the code below reads it as if the player
    // had chosen it. The value -1, no selection, is accepted as well.
    if (IsReplayPlaying() && recordedSelection >= -1 && recordedSelection < GetEntryCount()) {
        // A recorded selection beyond the list comes from a broken file and is ignored.
        m_list->SendMsg(this, kChoiceListSelectRowMsg, recordedSelection, 0, 0, 0);
    }
    const int selected = m_list->GetSelected();
    // The event is recorded before the button is acted on, since both answers can close the
    // window.
    RecordWindowEvent(buttonId, selected, 0, 0);
    if (buttonId == kCancelButtonId) {
        GetUIHost().SendModeMsg(m_choice.answerModeMsg, m_choice.cancelValue, 0, 0, 0);
        Close();
        return;
    }
    if (buttonId != kOkButtonId) {
        return;
    }
    // With no rows there is nothing to select, so OK answers -1 and the dialog can still be
    // closed. If there are rows but none is selected, OK does nothing and the window stays open.
    if (m_itemIds.empty()) {
        AnswerOk(-1);
    } else if (selected >= 0 && selected < GetEntryCount()) {
        AnswerOk(selected);
    }
}

std::intptr_t UIItemChoiceListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        Press(int(value1), value2);
        return 0;
    case kUpMsg:
    case kDownMsg:
        return m_list->SendMsg(this, message, 0, 0, 0, 0);
    case kAddEntryMsg:
        // Entries beyond the limit are dropped without notice. Restored entries use this same
        // message, so the limit holds for replay data too.
        if (m_itemIds.size() < kMaxPickListEntries) {
            AddEntry(value1, value2);
        }
        return 0;
    case kReplayRestoreMsg:
        // Here value1 is the address of the replay bytes and value2 their length; both are checked
        // before the span is built.
        if (value1 != 0 && value2 > 0) {
            const std::span bytes(reinterpret_cast<const std::uint8_t*>(value1), std::size_t(value2));
            const std::uint16_t entryTag = std::uint16_t(m_choice.firstTag + 2);
            ReadReplaySection(
                bytes, m_choice.firstTag, [this, entryTag](std::uint16_t tag, std::span<const std::uint8_t> payload) {
                    // Blocks with another tag, such as the empty opening and closing ones, carry
                    // no entry and are skipped.
                    if (tag == entryTag) {
                        RestoreEntry(payload);
                    }
                });
        }
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

// Writes an empty opening block, one block per entry and an empty closing block, so three entries
// make five blocks. The closing tag is the first tag plus 1 and the entry tag plus 2, which the
// restore message relies on.
std::vector<std::uint8_t> UIItemChoiceListWnd::GetReplayData()
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, m_choice.firstTag, {});
    for (int entry = 0; entry < GetEntryCount(); ++entry) {
        MakeReplayBlock(out, std::uint16_t(m_choice.firstTag + 2), EntryPayload(entry));
    }
    MakeReplayBlock(out, std::uint16_t(m_choice.firstTag + 1), {});
    return out;
}

void UIMakeTargetListWnd::AddEntry(std::intptr_t value1, std::intptr_t)
{
    AppendLine(int(value1));
}

void UIMakeTargetListWnd::RestoreEntry(std::span<const std::uint8_t> payload)
{
    if (payload.size() == 4) {
        // Going through SendMsg and not straight to AddEntry applies the entry limit.
        SendMsg(this, kAddEntryMsg, NByteReader(payload).ReadI32(), 0, 0, 0);
    }
}

std::vector<std::uint8_t> UIMakeTargetListWnd::EntryPayload(int entry) const
{
    return Int32Bytes({ ItemIdAt(entry) });
}

// For the listed jobs the request goes out at once with three empty additives. Other jobs get the
// process window, placed where this one stands. An answer of -1 only closes the dialog.
void UIMakeTargetListWnd::AnswerOk(int selected)
{
    UIHost& host = GetUIHost();
    if (selected >= 0) {
        const int itemId = ItemIdAt(selected);
        const int job = g_clientState.m_job;
        if (std::find(kDirectMakeJobs.begin(), kDirectMakeJobs.end(), job) != kDirectMakeJobs.end()) {
            const std::array<SItemInfo, 3> noAdditives {};
            // The additives live on this stack frame, so their address is good only during the
            // call.
            host.SendModeMsg(kChoiceListMakeModeMsg, itemId, reinterpret_cast<std::intptr_t>(noAdditives.data()), 0, 0);
        } else if (UIWindow* process = host.MakeWindow(kProcessWindowId)) {
            process->SendMsg(this, kSetTargetMsg, itemId, 0, 0, 0);
            process->Move(m_x, m_y);
        }
    }
    Close();
}

void UIItemRepairWnd::AddEntry(std::intptr_t value1, std::intptr_t)
{
    const auto* record = reinterpret_cast<const SRepairRecord*>(value1);
    if (!record) {
        return;
    }
    // The record is copied because the sender's may be short-lived: RestoreEntry passes a local
    // one.
    m_records.push_back(*record);
    NByteReader reader(*record);
    // The reader advances with each read, so the order follows the record: first the 16-bit index,
    // then the 32-bit item id.
    m_entryIndexes.push_back(reader.ReadI16());
    AppendLine(reader.ReadI32());
}

void UIItemRepairWnd::RestoreEntry(std::span<const std::uint8_t> payload)
{
    SRepairRecord record {};
    // The exact size is required before the copy, so a short or long payload is ignored.
    if (payload.size() == record.size()) {
        std::memcpy(record.data(), payload.data(), record.size());
        SendMsg(this, kAddEntryMsg, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    }
}

std::vector<std::uint8_t> UIItemRepairWnd::EntryPayload(int entry) const
{
    const SRepairRecord& record = m_records[std::size_t(entry)];
    return { record.begin(), record.end() };
}

void UIItemRepairWnd::AnswerOk(int selected)
{
    if (selected < 0) {
        // The same message value is either -1, for an empty list, or the address of a record.
        GetUIHost().SendModeMsg(kChoiceListRepairModeMsg, -1, 0, 0, 0);
    } else {
        const int index = m_entryIndexes[std::size_t(selected)];
        // The record is looked up by its index; if two share one, the first is sent.
        const auto kept = std::find_if(m_records.begin(), m_records.end(),
            [index](const SRepairRecord& record) { return NByteReader(record).ReadI16() == index; });
        if (kept != m_records.end()) {
            // The address points into m_records, so the message must go out before Close.
            GetUIHost().SendModeMsg(kChoiceListRepairModeMsg, reinterpret_cast<std::intptr_t>(&*kept), 0, 0, 0);
        }
    }
    Close();
}

void UIWeaponRefineWnd::AddEntry(std::intptr_t value1, std::intptr_t value2)
{
    m_entryIndexes.push_back(int(value2));
    AppendLine(int(value1));
}

void UIWeaponRefineWnd::RestoreEntry(std::span<const std::uint8_t> payload)
{
    if (payload.size() == 8) {
        NByteReader reader(payload);
        const std::int32_t itemId = reader.ReadI32();
        // The item id is read in its own statement because C++ does not fix the order in which
        // arguments are evaluated; two reads inside one call could swap the values.
        SendMsg(this, kAddEntryMsg, itemId, reader.ReadI32(), 0, 0);
    }
}

std::vector<std::uint8_t> UIWeaponRefineWnd::EntryPayload(int entry) const
{
    // The item id comes before the index, the order in which RestoreEntry reads them.
    return Int32Bytes({ ItemIdAt(entry), m_entryIndexes[std::size_t(entry)] });
}

void UIWeaponRefineWnd::AnswerOk(int selected)
{
    // What is sent is the entry's stored index, not its row: with stored indexes 7 and 12,
    // choosing row 1 sends 12. An empty list sends -1.
    GetUIHost().SendModeMsg(
        kChoiceListRefineModeMsg, selected < 0 ? -1 : m_entryIndexes[std::size_t(selected)], 0, 0, 0);
    Close();
}
