/*
 * Runs the window that makes one chosen item with up to three additives. A drop moves one piece
 * from the inventory count into the first empty slot, a press on a filled slot starts a drag, and
 * message 75 puts a piece back. OK sends the target id and the slots to the game mode, while
 * Cancel sends target 0 and returns the pieces. Both set m_answered, which the destructor reads to
 * decide whether the pieces still have to go back. Message 40 should come first, since the target
 * id decides whether there are slots at all.
 */
#include "windows/items/uimaketargetprocesswnd.h"

#include "appmode/modemsg.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "nlib/bytereader.h"
#include "nlib/replayblock.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/window/bitmapsize.h"
#include "windows/items/uiitemwnd.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::uint16_t kProcessFirstTag = 22000;
constexpr std::uint16_t kProcessTargetTag = 22002;
constexpr int kProcessRefillMsg = 23;
constexpr int kProcessFontSize = 12;
// The slots' left edges; a slot's icon box is 30 pixels wide, 4 to the left of its edge.
constexpr std::array<int, UIMakeTargetProcessWnd::kSlotCount> kSlotLeft = { 8, 40, 72 };

void RefillInventoryWindow()
{
    // Without an inventory window there is nothing to refill; the counts themselves are kept in
    // g_clientState.
    if (UIWindow* inventory = GetUIHost().GetWindow(UIItemWnd::kWindowId)) {
        inventory->SendMsg(nullptr, kProcessRefillMsg, 0, 0, 0, 0);
    }
}

} // namespace

UIMakeTargetProcessWnd::~UIMakeTargetProcessWnd()
{
    // A window removed with the screen or a map change never answered: the additives it took
    // off the inventory count would otherwise stay lost until the server refreshes the list.
    if (!m_answered && ReturnSlotItems()) {
        g_clientState.RefreshItemWnd();
    }
}

bool UIMakeTargetProcessWnd::HasAdditiveSlots() const
{
    // Before message 40 arrives the id is 0, which counts as a target with slots.
    return m_targetId < 994 || m_targetId > 1000;
}

int UIMakeTargetProcessWnd::SlotAt(int x, int y) const
{
    // Both vertical bounds are exclusive: in a window 200 high, y 145 to 167 hits the slots.
    if (!HasAdditiveSlots() || y <= m_height - 56 || y >= m_height - 32) {
        return -1;
    }
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const int left = kSlotLeft[std::size_t(slot)] - 4;
        // Both edges count, so the slots cover x 4-34, 36-66 and 68-98; x 35 and 67 hit none.
        if (x >= left && x <= left + 30) {
            return slot;
        }
    }
    return -1;
}

bool UIMakeTargetProcessWnd::AcceptsAdditive(const SItemInfo& item) const
{
    if (!item.IsForgeAdditive()) {
        return false;
    }
    // One element stone at most.
    return !item.IsElementAdditive() || std::none_of(m_slots.begin(), m_slots.end(), [](const SItemInfo& held) {
        // Empty slots are ruled out by their index before the item's kind is asked.
        return held.m_index != 0 && held.IsElementAdditive();
    });
}

void UIMakeTargetProcessWnd::OnDropItem(int /*x*/, int /*y*/, SItemDragRecord* drag)
{
    if (drag && HasAdditiveSlots() && drag->m_kind == kDragFromInventory) {
        const auto empty
            = std::find_if(m_slots.begin(), m_slots.end(), [](const SItemInfo& held) { return held.m_index == 0; });
        // This is a copy, so setting the slot's count to 1 leaves the inventory's own record
        // alone; only DecreaseItem changes that.
        const SItemInfo item = g_clientState.GetItemByIndex(drag->m_index);
        if (empty != m_slots.end() && item.m_index != 0 && AcceptsAdditive(item)) {
            // The slot holds the one piece taken off the inventory, so that giving it back
            // restores the count exactly.
            *empty = item;
            empty->m_count = 1;
            g_clientState.DecreaseItem(item.m_index, 1);
            RefillInventoryWindow();
            Invalidate();
        }
    }
    // Sent for refused drops too, so the drag ends whether or not a slot took the item.
    GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

void UIMakeTargetProcessWnd::OnCreate(int width, int height)
{
    const std::string folder = "유저인터페이스\\";
    AddStateButton<UIBitmapButton>(*this, kOkButtonId, width - 91, height - 24, PlainABNames(folder + "btn_ok"));
    AddStateButton<UIBitmapButton>(
        *this, kCancelButtonId, width - 46, height - 24, PlainABNames(folder + "btn_cancel"));
    SetDefaultButtonId(kOkButtonId);
}

void UIMakeTargetProcessWnd::OnDraw()
{
    DrawTitleBar(false, {}, 0);
    DrawBackground(17, 0, {});
    DrawButtonBar(2, 0, 1);
    if (HasAdditiveSlots()) {
        // The boxes sit 32 pixels above the button bar. SlotAt has the same band as fixed numbers:
        // with a bar 24 high the boxes start at m_height - 56, its upper bound. A change of layout
        // has to be made in both places.
        const int bar = HeightOf(GetUIBitmap("유저인터페이스\\basic_interface\\btnbar_right2.bmp"));
        for (int slot = 0; slot < kSlotCount; ++slot) {
            const int left = kSlotLeft[std::size_t(slot)];
            DrawItemWinMid(left - 4, m_height - bar - 32);
            if (m_slots[std::size_t(slot)].m_index != 0) {
                DrawItemIcon(left, m_height - bar - 28, &m_slots[std::size_t(slot)], false);
            }
        }
    }
    // Only the target's id is known, so a temporary record is built for drawing and marked
    // identified.
    SItemInfo target;
    target.SetItemId(m_targetId);
    target.m_isIdentified = 1;
    for (const auto& [y, msg] : { std::pair { 2, 426 }, std::pair { 22, 427 } }) {
        // The result of DrawItemName is added to its left edge 16, so the message starts where the
        // name ends.
        const int x = 16 + DrawItemName(16, y, target, 0, false);
        TextOutWithShadow(x, y, GetMsgString(msg), 0, 0xFFFFFF, 0, 0, kProcessFontSize);
    }
    int y = 42;
    for (const std::string& line : GetItemTableEntry(m_targetId).m_identifiedDesc) {
        TextOut(16, y, line, 0, 0, kProcessFontSize, 0x000000);
        y += 20;
    }
}

void UIMakeTargetProcessWnd::OnLBtnDown(int x, int y)
{
    const int slot = SlotAt(x, y);
    if (slot >= 0 && m_slots[std::size_t(slot)].m_index != 0) {
        // The address points into the slot's own string and holds only while the slot keeps its
        // item. The slot is not emptied here; message 75 with the same id text does that.
        GetUIHost().SendModeMsg(GMSG_BEGIN_NAMED_DRAG,
            reinterpret_cast<std::intptr_t>(m_slots[std::size_t(slot)].m_itemId.c_str()), 0, 0, 0);
        return;
    }
    UIFrameWnd::OnLBtnDown(x, y);
}

bool UIMakeTargetProcessWnd::ReturnSlotItems()
{
    bool returned = false;
    for (SItemInfo& slot : m_slots) {
        if (slot.m_index != 0) {
            g_clientState.AddItem(slot, false);
            // Emptying the slot makes a second call harmless: it finds index 0 and cannot add the
            // same piece twice.
            slot = SItemInfo {};
            returned = true;
        }
    }
    return returned;
}

void UIMakeTargetProcessWnd::Answer(int buttonId)
{
    // Recorded before the id is checked, so buttons that lead to no answer are recorded as well.
    RecordWindowEvent(buttonId, 0, 0, 0);
    if (buttonId == kOkButtonId) {
        // The game mode gets the address of m_slots without a count, so its handler has to rely on
        // kSlotCount records. The array belongs to this window, hence the send comes before
        // DeleteWindow.
        GetUIHost().SendModeMsg(GMSG_REQ_MAKE_ITEM, m_targetId, reinterpret_cast<std::intptr_t>(m_slots.data()), 0, 0);
    } else if (buttonId == kCancelButtonId) {
        GetUIHost().SendModeMsg(GMSG_REQ_MAKE_ITEM, 0, 0, 0, 0);
        if (ReturnSlotItems()) {
            g_clientState.RefreshItemWnd();
        }
        // Comes after the pieces are back, so the refill works from the restored counts.
        RefillInventoryWindow();
    } else {
        // Any other button leaves the window open and unanswered, so the destructor still returns
        // the pieces.
        return;
    }
    // Must be set before the window is deleted: after OK the slots are still filled, and the
    // destructor would otherwise give back pieces that went out with the request.
    m_answered = true;
    GetUIHost().DeleteWindow(kWindowId);
}

std::intptr_t UIMakeTargetProcessWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        Answer(int(value1));
        return 0;
    case kSetTargetMsg:
        m_targetId = std::int32_t(value1);
        Invalidate();
        return 0;
    case kReturnSlotMsg: {
        // A null address becomes an empty view, because building a string_view from a null char
        // pointer is undefined.
        const std::string_view text
            = value1 == 0 ? std::string_view {} : std::string_view(reinterpret_cast<const char*>(value1));
        // Searches from the last slot backwards: with the same item in slots 0 and 2, slot 2 is
        // emptied first.
        const auto held = std::find_if(m_slots.rbegin(), m_slots.rend(),
            [text](const SItemInfo& slot) { return slot.m_index != 0 && slot.m_itemId == text; });
        if (held != m_slots.rend()) {
            g_clientState.AddItem(*held, true);
            *held = SItemInfo {};
            Invalidate();
        }
        return 0;
    }
    case kReplayRestoreMsg:
        if (value1 != 0 && value2 > 0) {
            const std::span bytes(reinterpret_cast<const std::uint8_t*>(value1), std::size_t(value2));
            ReadReplaySection(
                bytes, kProcessFirstTag, [this](std::uint16_t tag, std::span<const std::uint8_t> payload) {
                    // The length is checked before reading, so a target block that is not exactly
                    // 4 bytes is skipped.
                    if (tag == kProcessTargetTag && payload.size() == 4) {
                        // Goes through the normal message, so a restored target also causes a
                        // redraw.
                        SendMsg(this, kSetTargetMsg, NByteReader(payload).ReadI32(), 0, 0, 0);
                    }
                });
        }
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

std::vector<std::uint8_t> UIMakeTargetProcessWnd::GetReplayData()
{
    // The tags go out in the order 22000, 22002, 22001: two empty blocks enclose the target id.
    // The slot contents are not part of the record.
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kProcessFirstTag, {});
    MakeReplayValueBlock(out, kProcessTargetTag, m_targetId);
    MakeReplayBlock(out, std::uint16_t(kProcessFirstTag + 1), {});
    return out;
}
