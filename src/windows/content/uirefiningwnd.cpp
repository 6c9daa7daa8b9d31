/*
 * Runs the refining of one item: the player puts it in, chooses a material and perhaps a blessing,
 * sends the request and sees the outcome. m_state decides what input and drawing do. PutItem only
 * sends a request; SetRefineItem then brings the material list and enters kReady. RequestRefine
 * sends the choice, and SetRefineState with kProcess starts an animation, at whose end OnProcess
 * calls PrepareAgain and enters the result state. Past kReady a new list waits in the m_next
 * members until PrepareAgain takes it over. OnCreate must run first, because the other methods use
 * the child pointers unchecked.
 */
#include "windows/content/uirefiningwnd.h"

#include "appbase/soundmgr.h"
#include "appmode/gamemodeview.h"
#include "appmode/modemsg.h"
#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "nlib/bytereader.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "ui/controls/itemdragrecord.h"
#include "ui/controls/uibasicbutton.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "windows/content/optionitemname.h"
#include "windows/content/shortcutslots.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr std::uint32_t kNoticeMs = 3000;
constexpr std::uint32_t kAgainNoticeMs = 5000;
// A frame steps once strictly more than this has passed.
constexpr std::uint32_t kFrameIntervalMs = 100;
// Indexed by m_state, so it needs one entry for each EState value, 0 to 6. OnProcess counts
// m_frame up to the limit and then sets it back: with 4, the wait state shows frames 0 to 3.
constexpr std::array<int, 7> kFrameLimits = { 4, 3, 14, 17, 20, 20, 20 };
constexpr std::uint32_t kResultLineColor = 0xFFFF00;

// Both edges count as inside: kItemSlot spans x 109 to 155, which is 47 pixels.
struct SBox {
    int left, top, right, bottom;
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};
constexpr SBox kItemSlot { 109, 201, 155, 247 };
// This box and the next start where DrawSlots paints the two icons, (81, 150) and (161, 150). Move
// them together, or hover and right click will miss the pictures.
constexpr SBox kMaterialIcon { 81, 150, 105, 174 };
constexpr SBox kBlessingIcon { 161, 150, 185, 174 };

// The name comes from a temporary item built from the id alone. The inventory is not consulted, so
// this also works for a material the player does not hold. The result can be empty, and callers
// test for that.
std::string BaseNameOf(int itemId)
{
    SItemInfo item;
    item.SetItemId(itemId);
    item.m_isIdentified = 1;
    return item.GetBaseName();
}

// The notice a risky material gives when chosen; 0 for none.
int RiskNotice(std::uint32_t itemId)
{
    switch (itemId) {
    case 984:
    case 985:
    case 1010:
    case 1011:
    case 7619:
    case 7620:
        return 2988;
    case 6223:
    case 6224:
        return 2990;
    case 6225:
    case 6226:
    case 6240:
    case 6241:
    case 6327:
    case 6906:
    case 6910:
    case 6911:
        return 2989;
    default:
        return 0;
    }
}

void PlayRefineSound(const char* name)
{
    if (g_SoundMgr) {
        g_SoundMgr->PlayWave({ .waveName = name });
    }
}

// The bitmaps are set before Create because the button takes its size from them. The normal
// picture also serves for the mouse-over look. The parent gets the button as a child, and the
// returned pointer only lets the window reach it later.
template <class Button>
Button* AddRefiningButton(UIWindow& parent, int id, int x, int y, std::string_view normal, std::string_view pressed)
{
    auto* button = new Button;
    const std::string normalName = UIRefiningWnd::BitmapName(normal);
    button->SetBitmapName(normalName, UIBitmapButton::kNormal);
    button->SetBitmapName(normalName, UIBitmapButton::kOver);
    button->SetBitmapName(UIRefiningWnd::BitmapName(pressed), UIBitmapButton::kPressed);
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->SetId(id);
    button->Move(x, y);
    parent.AddChild(button);
    return button;
}

} // namespace

// The buttons start in the look that ShowReadyButtons gives them: refine greyed, return and again
// disabled. That fits the initial kWait state, in which there is nothing to refine yet.
void UIRefiningWnd::OnCreate(int width, int /*height*/)
{
    MakeBaseButton();
    MakeCloseButton("", width);
    auto* cancel = new UIBasicButton;
    cancel->Create(56, 20);
    AddChild(cancel);
    cancel->SetText(56, GetMsgString(218));
    cancel->SetId(kCancelButtonId);
    cancel->Move(204, 322);
    m_refineButton = AddRefiningButton<UIRefining_BtnRefining>(
        *this, kRefineButtonId, 84, 262, "bt_refining_normal.bmp", "bt_refining_press.bmp");
    m_refineButton->SetBitmapName(UIRefiningWnd::BitmapName("bt_refining_disable.bmp"), UIBitmapButton::kDisabled);
    m_refineButton->SetGreyed(true);
    m_returnButton = AddRefiningButton<UIRefining_BtnReturn>(*this, kReturnButtonId, 20, 267,
        "bt_refining_return_success_normal.bmp", "bt_refining_return_success_press.bmp");
    m_returnButton->SetEnable(false);
    m_againButton = AddRefiningButton<UIRefining_BtnAgain>(
        *this, kAgainButtonId, 142, 267, "bt_refining_again_success_normal.bmp", "bt_refining_again_success_press.bmp");
    m_againButton->SetEnable(false);
    m_notice = new UIRefining_Notice;
    m_notice->Create(194, 22);
    m_notice->Move(6, 322);
    AddChild(m_notice);
}

std::string UIRefiningWnd::BitmapName(std::string_view file)
{
    std::string name = "유저인터페이스\\refining_renewal\\";
    name.append(file);
    return name;
}

int UIRefiningWnd::HeldCount(int itemId)
{
    const std::vector<int> counts = g_clientState.CollectItemCountsById(itemId, false);
    return std::accumulate(counts.begin(), counts.end(), 0);
}

bool UIRefiningWnd::HasItem() const
{
    return m_item.GetItemId() != 0;
}

// The choice is an index into m_materials, with -1 for none. The list can be replaced or emptied
// while the index stays, so it is tested against the present size before use.
bool UIRefiningWnd::IsChosenValid() const
{
    return m_chosenMaterial >= 0 && std::size_t(m_chosenMaterial) < m_materials.size();
}

int UIRefiningWnd::GetSelectedCost() const
{
    return HasItem() && IsChosenValid() ? int(m_materials[std::size_t(m_chosenMaterial)].cost) : 0;
}

// Slots repeat every 49 pixels, 47 of them live and 2 a gap. For x = 57, (57 - 11) / 49 is 0 and
// 57 is still within 49 * 0 + 57, so the slot is 0. x = 58 also divides to 0 but lies past 57,
// giving -1, and x = 60 starts slot 1.
int UIRefiningWnd::SlotFromPoint(int x, int y)
{
    if (x < 11 || x > 253 || y < 55 || y > 107) {
        return -1;
    }
    const int slot = (x - 11) / 49;
    return slot < kMaxSlots && x <= 49 * slot + 57 ? slot : -1;
}

std::vector<SRefineMaterial> UIRefiningWnd::ReadMaterials(std::span<const std::uint8_t> records, std::size_t count)
{
    constexpr std::size_t kRecordBytes = 9;
    // The announced count is cut to the whole records present, so the reader never runs past the
    // span: 20 bytes with a count of 5 give 2 records, and the last 2 bytes are ignored.
    count = std::min(count, records.size() / kRecordBytes);
    std::vector<SRefineMaterial> materials(count);
    NByteReader reader(records);
    for (SRefineMaterial& material : materials) {
        material.itemId = reader.ReadU32();
        material.chance = reader.ReadU8();
        material.cost = reader.ReadU32();
    }
    return materials;
}

std::string UIRefiningWnd::MakeDisplayName(const SItemInfo& item)
{
    return MakeOptionItemName(*this, item);
}

void UIRefiningWnd::Warn(int msgId, std::uint32_t durationMs)
{
    m_notice->SetNotice(GetMsgString(msgId), durationMs, true);
}

// Refine is greyed even if a material is already chosen. OnProcess wakes it on a later call, once
// the state is kReady and both item and choice are valid.
void UIRefiningWnd::ShowReadyButtons()
{
    m_refineButton->SetGreyed(true);
    m_returnButton->SetEnable(false);
    m_againButton->SetEnable(false);
}

void UIRefiningWnd::SetRefineItem(
    std::uint16_t itemIndex, std::span<const std::uint8_t> records, std::size_t count, std::uint8_t value)
{
    // The cast to a signed 16-bit value turns 0xFFFF into -1, the index that means no item.
    const int index = std::int16_t(itemIndex);
    // In kWait and kReady the data takes effect at once. An absent item or an empty list only
    // warns, and the window keeps what it had.
    if (m_state <= kReady) {
        if (index == -1 || count == 0) {
            Warn(2970, kNoticeMs);
            return;
        }
        SItemInfo item = g_clientState.GetItemByIndex(index);
        if (item.GetItemId() != 0) {
            // The display name is stored in the item before the copy, because OnDraw takes the
            // name under the slot from m_item's aux text.
            item.SetAuxText(MakeDisplayName(item));
            m_item = item;
        }
        m_materials = ReadMaterials(records, count);
        m_chosenMaterial = -1;
        m_blessingsNeeded = value;
        m_blessingUsed = false;
        m_notice->SetNotice("", 0, false);
        m_state = kReady;
        m_result = 7;
        m_frame = 0;
        ShowReadyButtons();
        // Ends the wait that RequestRefine began, so the new item can be refined.
        m_requestPending = false;
        Invalidate();
        return;
    }
    // During the animation or a result, only data for the item already in the window is accepted.
    // It is parked in the m_next members so that the running animation keeps its item, choice and
    // blessing until PrepareAgain compares the old with the new.
    if (index != m_item.m_index) {
        return;
    }
    SItemInfo item = g_clientState.GetItemByIndex(index);
    if (item.GetItemId() == 0) {
        return;
    }
    item.SetAuxText(MakeDisplayName(item));
    m_nextItem = item;
    m_nextMaterials = ReadMaterials(records, count);
    m_nextBlessingsNeeded = value;
}

// For kProcess, `result` is the outcome to reveal later: it stays in m_result until the last
// animation frame. States up to kReady have no outcome and store 7, which matches no EState value.
void UIRefiningWnd::SetRefineState(int state, int result)
{
    // OnProcess indexes kFrameLimits with m_state, so a value outside 0 to 6 must not get in.
    if (state < kWait || state > kFailed) {
        return;
    }
    m_state = state;
    m_result = state <= kReady ? 7 : result;
    m_frame = 0;
    m_frameTimer.Start(plat::Ms32(), kFrameIntervalMs + 1);
    if (state <= kProcess) {
        ShowReadyButtons();
    } else {
        const int line = state == kSuccess ? 498 : state == kDowngraded ? 1537 : 499;
        GetUIHost().SendMsg(kChatLineMsg, GetMsgString(line), kResultLineColor, 0, 0);
    }
    Invalidate();
}

// Puts the window back into kWait from whatever state it is in. It sends nothing to the server,
// and the pending flag is dropped so that the next item is not blocked.
void UIRefiningWnd::ClearItem()
{
    m_item = SItemInfo {};
    m_requestPending = false;
    m_chosenMaterial = -1;
    m_materials.clear();
    m_blessingUsed = false;
    m_blessingsNeeded = 0;
    m_notice->ClearNotice();
    m_refineButton->SetCost(0);
    m_state = kWait;
    m_result = 7;
    m_frame = 0;
    m_frameTimer.Start(plat::Ms32(), kFrameIntervalMs + 1);
    ShowReadyButtons();
    Invalidate();
}

// Runs while m_result still holds the real outcome, since the SetRefineState call that follows in
// OnProcess overwrites it with 7. Again starts out enabled and each failed check greys it; no
// later step here calls SetGreyed(false), so one failure is enough.
void UIRefiningWnd::PrepareAgain()
{
    m_notice->ClearNotice();
    m_item = m_nextItem;
    m_refineButton->SetEnable(false);
    m_returnButton->SetEnable(true);
    m_againButton->SetEnable(true);
    const bool success = m_result == kSuccess;
    m_returnButton->SetSuccessLook(success);
    m_againButton->SetSuccessLook(success);
    if (m_result == kDestroyed) {
        m_againButton->SetGreyed(true);
    }
    // An invalid old choice finds nothing in the next list and takes the "lists differ" path.
    const bool chosenValid = IsChosenValid();
    // The id is taken from the old list before m_materials is replaced below; afterwards the old
    // index could point at another material.
    const std::uint32_t chosenId = chosenValid ? m_materials[std::size_t(m_chosenMaterial)].itemId : 0;
    const auto found = std::find_if(m_nextMaterials.begin(), m_nextMaterials.end(),
        [chosenId](const SRefineMaterial& material) { return material.itemId == chosenId; });
    const int position = int(found - m_nextMaterials.begin());

    const int cost = chosenValid ? int(m_materials[std::size_t(m_chosenMaterial)].cost) : 0;
    if (g_clientState.m_own.m_money < cost) {
        Warn(3244, kAgainNoticeMs);
        m_againButton->SetGreyed(true);
    } else {
        m_againButton->SetCost(cost);
    }

    m_blessingsNeeded = m_nextBlessingsNeeded;
    // A blessing stays switched on only if the next refine still takes some and enough are held.
    // Otherwise it is dropped and Again greyed, with 3245 for too few and 3242 when none are taken
    // any more.
    if (m_blessingUsed) {
        bool enough = false;
        if (m_nextBlessingsNeeded != 0) {
            m_notice->SetNotice(GetMsgString(2967), 0, false);
            enough = HeldCount(kBlessingItemId) >= m_nextBlessingsNeeded;
        }
        if (!enough) {
            m_blessingUsed = false;
            Warn(m_nextBlessingsNeeded != 0 ? 3245 : 3242, kAgainNoticeMs);
            m_againButton->SetGreyed(true);
        }
    }

    // With nothing to choose from, the old list and choice must go too, or a later request could
    // still name a material from them.
    if (m_nextMaterials.empty()) {
        m_materials.clear();
        m_chosenMaterial = -1;
        Warn(2970, kAgainNoticeMs);
        m_againButton->SetGreyed(true);
        m_requestPending = false;
        Invalidate();
        return;
    }
    // The lists match when they have the same size and every old id occurs in the new one; order
    // does not matter. With old ids 984, 985 and new ids 985, 984, a choice of 984 at index 0
    // moves to position 1. A match also proves that the chosen id was found, so `position` is a
    // valid index below.
    const bool match = chosenValid && m_materials.size() == m_nextMaterials.size()
        && std::all_of(m_materials.begin(), m_materials.end(), [this](const SRefineMaterial& old) {
               return std::any_of(m_nextMaterials.begin(), m_nextMaterials.end(),
                   [&old](const SRefineMaterial& next) { return next.itemId == old.itemId; });
           });
    m_materials = m_nextMaterials;
    m_againButton->SetChance(IsChosenValid() ? m_materials[std::size_t(m_chosenMaterial)].chance : 0);
    if (match) {
        m_chosenMaterial = position;
        const int materialId = int(m_materials[std::size_t(position)].itemId);
        if (const std::string name = BaseNameOf(materialId); !name.empty()) {
            m_againButton->SetToolTip(name.c_str());
        }
        if (HeldCount(materialId) <= 0) {
            Warn(3243, kAgainNoticeMs);
            m_againButton->SetGreyed(true);
        }
    } else {
        m_chosenMaterial = -1;
        Warn(3242, kAgainNoticeMs);
        m_againButton->SetGreyed(true);
    }
    // Cleared here as well as on the early exit above, because Again goes through RequestRefine,
    // which refuses while a request is pending.
    m_requestPending = false;
    Invalidate();
}

void UIRefiningWnd::OnProcess()
{
    m_notice->OnProcess();
    // ChooseSlot only records the choice; this is where the refine button comes alive. The
    // IsDisabled test keeps it from being done again on every call.
    if (m_state == kReady && m_refineButton->IsDisabled() && HasItem() && IsChosenValid()) {
        m_refineButton->SetGreyed(false);
        m_refineButton->SetCost(GetSelectedCost());
        Invalidate();
    }
    const int limit = kFrameLimits[std::size_t(m_state)];
    const std::uint32_t now = plat::Ms32();
    // The timer restarts from `now`, so a late call moves on by one frame and does not catch up on
    // missed ones.
    if (m_frame >= limit || !m_frameTimer.IsDue(now)) {
        return;
    }
    ++m_frame;
    if (m_state == kProcess && m_frame == 7) {
        PlayRefineSound("effect\\refine\\bs_refine_1.wav");
    } else if (m_state == kProcess && m_frame == 12) {
        PlayRefineSound("effect\\refine\\bs_refine_2.wav");
    }
    if (m_frame >= limit) {
        // Where each animation goes after its last frame: wait starts over at 0, success repeats
        // 13 to 16, the three other results repeat 18 and 19, and ready holds its last frame, 3 -
        // 1 = 2.
        m_frame = m_state == kWait ? 0 : m_state == kSuccess ? 13 : m_state >= kDestroyed ? 18 : limit - 1;
        if (m_state == kProcess) {
            // An outcome outside 3 to 6 counts as kFailed, so the next state is always one of the
            // result states.
            const int result = m_result >= kSuccess && m_result <= kFailed ? m_result : kFailed;
            PlayRefineSound(
                result == kSuccess ? "effect\\refine\\bs_refine_success.wav" : "effect\\refine\\bs_refine_failed.wav");
            // PrepareAgain has to come first: it reads m_result, which SetRefineState replaces.
            PrepareAgain();
            SetRefineState(result, 7);
            return;
        }
    }
    m_frameTimer.Start(now, kFrameIntervalMs + 1);
    Invalidate();
}

// Nothing in the window changes here apart from a possible warning. The item appears only when
// SetRefineItem is called for it.
void UIRefiningWnd::PutItem(int index)
{
    const SItemInfo item = g_clientState.GetItemByIndex(index);
    if (item.GetItemId() == 0) {
        return;
    }
    if (item.m_isIdentified) {
        SendWindowTablePacket(
            kPutItemRequest, 4, [index](CPacketWriter& packet) { packet.U16(2, std::uint16_t(index)); });
    } else {
        Warn(2970, kNoticeMs);
    }
}

// Serves both the refine and the again button. The state is left alone; the animation starts when
// SetRefineState is called with kProcess.
void UIRefiningWnd::RequestRefine()
{
    // A refine needs a valid material: Enter, a replayed click or a state 2 without a request
    // may come with none chosen.
    if (m_requestPending || !HasItem() || !IsChosenValid()) {
        return;
    }
    const SRefineMaterial& material = m_materials[std::size_t(m_chosenMaterial)];
    if (g_clientState.m_own.m_money < GetSelectedCost()) {
        Warn(2968, kNoticeMs);
        return;
    }
    // Blocks a second request until SetRefineItem, ClearItem or PrepareAgain clears it. It is set
    // after the money check, so a refusal there leaves the player free to try again.
    m_requestPending = true;
    const int index = m_item.m_index;
    const bool blessing = m_blessingUsed;
    // The 9 bytes hold the inventory index at 2, the material id at 4 and the blessing flag at 8.
    SendWindowTablePacket(kRefineRequest, 9, [index, &material, blessing](CPacketWriter& packet) {
        packet.U16(2, std::uint16_t(index));
        packet.U32(4, material.itemId);
        packet.U8(8, blessing ? 1 : 0);
    });
}

// Goes back to choosing with the item and list that PrepareAgain took over, but with choice and
// blessing dropped. A destroyed item leaves nothing to choose for, so that case empties the
// window.
void UIRefiningWnd::Return()
{
    m_notice->ClearNotice();
    m_chosenMaterial = -1;
    m_blessingUsed = false;
    if (m_state == kDestroyed) {
        ClearItem();
        return;
    }
    m_state = kReady;
    m_result = 7;
    m_frame = 0;
    ShowReadyButtons();
    Invalidate();
}

void UIRefiningWnd::ChooseSlot(int slot)
{
    // Materials take precedence: the last slot, 4, means the blessing only when the list has fewer
    // than five entries and the refine takes blessings. A material of which none is held cannot be
    // chosen.
    if (std::size_t(slot) < m_materials.size()) {
        const SRefineMaterial& material = m_materials[std::size_t(slot)];
        if (HeldCount(int(material.itemId)) <= 0) {
            return;
        }
        m_chosenMaterial = slot;
        m_refineButton->SetCost(int(material.cost));
        // The risk notice is for a chance below 100 without a blessing; with a blessing on, its
        // own notice stays.
        if (material.chance < 100 && !m_blessingUsed) {
            const int notice = RiskNotice(material.itemId);
            m_notice->SetNotice(notice ? GetMsgString(notice) : "", 0, false);
        }
    } else if (slot == kMaxSlots - 1 && m_blessingsNeeded >= 1) {
        if (HeldCount(kBlessingItemId) < m_blessingsNeeded) {
            Warn(2969, kNoticeMs);
        } else {
            m_blessingUsed = !m_blessingUsed;
            m_notice->SetNotice(m_blessingUsed ? GetMsgString(2967) : "", 0, false);
        }
    } else {
        return;
    }
    Invalidate();
}

// The drop goes through SendMsg so that it meets the same state and swap set checks as a put-item
// message from elsewhere. The drag is ended whether or not the item was taken.
void UIRefiningWnd::OnDropItem(int x, int y, SItemDragRecord* item)
{
    if (item && item->m_kind == 1 && kItemSlot.Contains(x, y)) {
        SendMsg(this, kPutItemMsg, item->m_index, 0, 0, 0);
    }
    GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
}

void UIRefiningWnd::OnLBtnDown(int x, int y)
{
    if (y <= kTitleBarHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (m_state == kReady && HasItem() && kItemSlot.Contains(x, y)) {
        if (IGameModeView* view = GetGameModeView()) {
            view->BeginItemDrag(kDragSourceKind, m_item, 1, -1);
        }
    }
}

void UIRefiningWnd::OnLBtnDblClk(int x, int y)
{
    if (HasItem() && kItemSlot.Contains(x, y)) {
        ClearItem();
    }
}

void UIRefiningWnd::OnLBtnUp(int x, int y)
{
    if (y <= kTitleBarHeight) {
        UIFrameWnd::OnLBtnUp(x, y);
        return;
    }
    if (m_state == kReady) {
        if (const int slot = SlotFromPoint(x, y); slot >= 0) {
            ChooseSlot(slot);
        }
    }
}

// The chosen icons are tested before the slot row. The balloon sits 20 pixels above what it names:
// for the slots, 55 - 20 gives the top of 35.
void UIRefiningWnd::OnMouseHover(int x, int y)
{
    if (m_state != kReady) {
        return;
    }
    std::string text;
    int left = 0;
    int top = 0;
    if (IsChosenValid() && kMaterialIcon.Contains(x, y)) {
        text = BaseNameOf(int(m_materials[std::size_t(m_chosenMaterial)].itemId));
        left = kMaterialIcon.left;
        top = kMaterialIcon.top - 20;
    } else if (m_blessingUsed && kBlessingIcon.Contains(x, y)) {
        text = BaseNameOf(kBlessingItemId);
        left = kBlessingIcon.left;
        top = kBlessingIcon.top - 20;
    } else if (const int slot = SlotFromPoint(x, y); slot >= 0) {
        if (std::size_t(slot) < m_materials.size()) {
            text = BaseNameOf(int(m_materials[std::size_t(slot)].itemId));
        } else if (slot == kMaxSlots - 1 && m_blessingsNeeded > 0) {
            text = BaseNameOf(kBlessingItemId);
        }
        left = 49 * slot + 11;
        top = 35;
    }
    if (text.empty()) {
        return;
    }
    GetGlobalCoor(left, top);
    GetUIHost().ShowBalloonText(text, left, top, 0xFFFFFFFF, false);
}

// In kReady a hit on a material or blessing shows that item's details and stops. In other states,
// or without such a hit, only the item slot is tested.
void UIRefiningWnd::OnRBtnUp(int x, int y)
{
    if (y < kTitleBarHeight + 1) {
        return;
    }
    if (m_state == kReady) {
        int itemId = 0;
        if (IsChosenValid() && kMaterialIcon.Contains(x, y)) {
            itemId = int(m_materials[std::size_t(m_chosenMaterial)].itemId);
        } else if (m_blessingUsed && kBlessingIcon.Contains(x, y)) {
            itemId = kBlessingItemId;
        } else if (const int slot = SlotFromPoint(x, y); slot >= 0) {
            if (std::size_t(slot) < m_materials.size()) {
                itemId = int(m_materials[std::size_t(slot)].itemId);
            } else if (slot == kMaxSlots - 1 && m_blessingsNeeded >= 1) {
                itemId = kBlessingItemId;
            }
        }
        if (itemId != 0) {
            ShowSlotItemInfo(g_clientState.FindItemByItemId(itemId, false));
            return;
        }
    }
    if (HasItem() && kItemSlot.Contains(x, y)) {
        ShowSlotItemInfo(m_item);
    }
}

std::intptr_t UIRefiningWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg) {
        switch (value1) {
        case kRefineButtonId:
        case kAgainButtonId:
            RequestRefine();
            break;
        case kCancelButtonId:
        case kCloseButtonId:
            SendWindowTablePacket(kCloseRequest, 2, [](CPacketWriter&) {});
            GetUIHost().DeleteWindow(kWindowId);
            // Returns at once, without the base class call at the end, since the host has just
            // been told to delete this window.
            return 0;
        case kReturnButtonId:
            Return();
            break;
        default:
            break;
        }
    } else if (message == kPutItemMsg && m_state <= kReady) {
        const int index = int(value1);
        // An item that belongs to a swap set is refused: the drag is ended and -1 tells the sender
        // that nothing was put in.
        if (g_clientState.IsInSwapSets(index)) {
            GetUIHost().SendModeMsg(GMSG_END_DRAG, 0, 0, 0, 0);
            return -1;
        }
        PutItem(index);
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
