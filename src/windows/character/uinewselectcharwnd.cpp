/*
 * Shows the account's characters one page of slots at a time and lets the player start, create,
 * delete, move or rename one. Input arrives in SendMsg, which picks a handler by message and then
 * by button id; the handlers question the player where needed, then send a packet or a message to
 * the login mode. The mode owns the records, which are looked up again by slot at each use. m_page
 * and m_index hold the cursor, while the slot number in the mode's selected record is what
 * starting, deleting and moving act on; SelectIndex sets both. OnCreate restores the cursor,
 * builds the children and then reads the records, in that order.
 */
#include "windows/character/uinewselectcharwnd.h"

#include "appbase/mouse.h"
#include "appbase/setupsettings.h"
#include "appmode/loginmodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "net/charserverrequests.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "resource/bitmapres.h"
#include "state/characterrecord.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uislotbmpbutton.h"
#include "ui/controls/uistaticbitmap.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/uimetrics.h"
#include "ui/window/funcdrawwndchar.h"
#include "windows/character/uislotservicelabels.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// Message 13 runs both ways: to this window it carries the new index in value1, and to a slot
// button it carries 1 for the selected button or 0 for the others.
constexpr int kSetSelectedMsg = 13;
constexpr int kKeyUpMsg = 18;
constexpr int kArrowDownMsg = 19;
constexpr int kKeyLeftMsg = 20;
constexpr int kKeyRightMsg = 21;
constexpr int kDeleteKeyMsg = 33;
constexpr int kSlotLookMsg = 414;
// The value a slot button passes for a right press, which opens the slot menu and does not lead to
// character creation.
constexpr int kRightPress = 209;
constexpr int kSlotMenuWnd = 18;
constexpr int kNoticeWnd = 93;
constexpr int kRenameWnd = 128;
constexpr int kSecondPasswordInputWnd = 199;
constexpr int kSecondPasswordEditWnd = 200;
constexpr int kCreationWnd = 278;
constexpr int kPasswordFormButton = 275;
// Commands 417 to 419 press slot button 0 to 2 and mark it for moving.
constexpr int kPressSlot0 = 417;
// 10002 and 10010 travel as the first value of kActionModeMsg, while 10011 and 10020 are mode
// messages in their own right.
constexpr int kEnterWorldAction = 10002;
constexpr int kDeleteAction = 10010;
constexpr int kBackToLoginModeMsg = 10011;
constexpr int kServiceTextModeMsg = 10020;
constexpr int kWrongSexErrorCode = 40001;
constexpr int kAnswerOk = 167;
// One number holds the whole cursor, page * kSlotsPerPage + index, so a change of kSlotsPerPage
// changes what a stored value means.
constexpr const char kCurSlotValue[] = "CURSLOT";
constexpr const char kSelectCharFolder[] = "유저인터페이스\\select_character_ver3\\";
constexpr std::uint32_t kCaptionGrey = 0x909090;
// Five texts for job, base level, experience, HP and SP, six for the stats and one for the map: 5
// + 6 + 1 = 12. UpdateInfo addresses them by these fixed positions.
constexpr int kInfoTexts = 12;

std::string InSelectFolder(std::string_view name)
{
    return std::string(kSelectCharFolder) + std::string(name);
}

// Columns are 157 pixels apart but a slot button is 161 wide, so neighbours overlap by 4. Column 0
// starts at 10, column 1 at 167 and column 2 at 324.
int SlotBoxX(int index)
{
    return (index % UINewSelectCharWnd::kColumns) * 157 + 10;
}

// Rows are 195 pixels apart and a button is 197 high, an overlap of 2. The first row starts at 21
// and the second at 216.
int SlotBoxY(int index)
{
    return (index / UINewSelectCharWnd::kColumns) * 195 + 21;
}

// A captioned button of the window: the three state bitmaps, an optional disabled one, and the
// caption styles of its normal, over and pressed states.
UIBmpTextButton* AddSelectCaptionButton(UIWindow& parent, int id, int x, int y, const std::array<std::string, 3>& names,
    int captionMsg, int fontSize, std::uint32_t color, int bold, int styleY)
{
    auto* button = AddStateButton<UIBmpTextButton>(parent, id, x, y, names);
    button->SetText(GetMsgString(captionMsg));
    SetCaptionStyle(*button, fontSize, color, bold, 1, styleY);
    return button;
}

std::array<std::string, 3> InfoButtonNames()
{
    return { InSelectFolder("bt_info_normal.bmp"), InSelectFolder("bt_info_over.bmp"), InSelectFolder("bt_info_press.bmp") };
}

} // namespace

// Takes the slot counts from the login values and sizes the per-slot arrays, which are not resized
// afterwards in this code. Everything that indexes them checks against m_slotCapacity first.
UINewSelectCharWnd::UINewSelectCharWnd()
{
    const SLoginValues& login = g_clientState.m_login;
    m_normalSlots = login.slotCounts[0];
    m_premiumSlots = login.slotCounts[1];
    m_totalSlots = login.slotCounts[0] + login.slotCounts[1] + login.slotCounts[2];
    m_validSlots = login.slotCounts[3];
    m_openSlots = login.slotCounts[4];
    const ILoginModeView* view = GetLoginModeView();
    const int highest = view ? view->GetHighestCharSlot() : -1;
    // A character may sit above the slots the account has now and must still be shown. With 12
    // slots in total and the highest character in slot 17, 18 slots are shown.
    m_shownSlots = std::max(m_totalSlots, highest + 1);
    // Rounds up to whole pages, so a partly filled last page still has an entry in the arrays for
    // each of its slot buttons.
    m_pageCount = (m_shownSlots + kSlotsPerPage - 1) / kSlotsPerPage;
    m_slotCapacity = m_pageCount * kSlotsPerPage;
    m_slotViews.resize(std::size_t(m_slotCapacity));
    // 1 means empty. Each slot starts that way and ReadRecords clears the flag where it finds a
    // character.
    m_emptySlots.assign(std::size_t(m_slotCapacity), 1);
    m_openTimeMs = plat::Ms32();
}

// Restores the cursor that WriteCurSlot stored, or page 0 and index 0 when there is no stored
// value. It needs m_pageCount, which the constructor has worked out.
void UINewSelectCharWnd::ReadCurSlot()
{
    m_page = 0;
    m_index = 0;
    const std::optional<std::uint32_t> value
        = plat::Registry().QueryNumber32(plat::RegRoot::Machine, kProgramKey, kCurSlotValue);
    if (!value) {
        return;
    }
    // A stored 2 * kSlotsPerPage + 3 gives page 2, index 3. If only two pages exist now, the page
    // falls back to 0 but the index stays 3; the remainder keeps the index within a page in either
    // case.
    const std::uint32_t page = *value / kSlotsPerPage;
    m_index = int(*value % kSlotsPerPage);
    m_page = page < std::uint32_t(m_pageCount) ? int(page) : 0;
}

// Stores the cursor for the next ReadCurSlot. When the key cannot be created the position is
// simply not kept, and the player is not told.
void UINewSelectCharWnd::WriteCurSlot() const
{
    plat::RegistryStore& registry = plat::Registry();
    if (registry.CreateKey(plat::RegRoot::Machine, kProgramKey)) {
        registry.SetNumber32(
            plat::RegRoot::Machine, kProgramKey, kCurSlotValue, std::uint32_t(m_page * kSlotsPerPage + m_index));
    }
}

void UINewSelectCharWnd::OnMadeByFactory(UIWindow& window, int /*windowId*/)
{
    auto& select = static_cast<UINewSelectCharWnd&>(window);
    for (int id : { kAccountRequest, kMakeButton, kDeletePasswordButton }) {
        select.DisableButton(id);
    }
}

// Two ids map to a button here; any other id gives null and is ignored, so callers may pass ids
// that have no button of their own.
void UINewSelectCharWnd::EnableButton(int id)
{
    UIBitmapButton* button = id == kMakeButton ? m_makeButton
        : id == kDeletePasswordButton          ? m_deletePasswordButton
                                               : nullptr;
    if (button) {
        button->SetEnable(true);
    }
}

// Uses the same id mapping as EnableButton, so an id added to one has to be added to the other.
void UINewSelectCharWnd::DisableButton(int id)
{
    UIBitmapButton* button = id == kMakeButton ? m_makeButton
        : id == kDeletePasswordButton          ? m_deletePasswordButton
                                               : nullptr;
    if (button) {
        button->SetEnable(false);
    }
}

// The cursor is restored first because CreateChildren marks the selected button and loads the
// page's characters from it. The name labels come after CreateChildren, so they lie above the slot
// buttons, and after ReadRecords; UpdateInfo comes last because it needs the empty flags and the
// information texts.
void UINewSelectCharWnd::OnCreate(int width, int /*height*/)
{
    ReadCurSlot();
    SetChosenSlot(m_page * kSlotsPerPage + m_index);
    CreateChildren(width);
    ReadRecords();
    for (int i = 0; i < kSlotsPerPage; ++i) {
        auto* label = new UIStaticText;
        label->Create(100, 20);
        label->Move(SlotBoxX(i) + 78, SlotBoxY(i));
        label->SetFont(0, 11, true, false);
        label->SetColor(55, 65, 119);
        AddChild(label);
        m_nameLabels.push_back(label);
        const int slot = m_page * kSlotsPerPage + i;
        if (const SCharacterRecord* record = Record(slot)) {
            CentreNameLabel(i, record->GetName());
        }
    }
    UpdateInfo();
    m_defaultButtonId = kStartButton;
}

// Builds the children in drawing order: slot buttons, the service labels over them, the
// information panel, then the buttons and texts that stand on the panel. The ids given here are
// the ones SendMsg switches on.
void UINewSelectCharWnd::CreateChildren(int width)
{
    for (int i = 0; i < kSlotsPerPage; ++i) {
        auto* slot = new UISlotBmpButton(i, 1);
        slot->SetBitmapName(InSelectFolder("img_slot2_normal.bmp"), UIBitmapButton::kNormal);
        slot->SetBitmapName(InSelectFolder("img_slot2_over.bmp"), UIBitmapButton::kOver);
        slot->SetBitmapName(InSelectFolder("img_slot2_press.bmp"), UIBitmapButton::kPressed);
        slot->SetBitmapName(InSelectFolder("img_slot_lock.bmp"), UIBitmapButton::kDisabled);
        slot->Create(161, 197);
        slot->Move(SlotBoxX(i), SlotBoxY(i));
        slot->SetId(kSlotButton);
        AddChild(slot);
        const int slotNumber = m_page * kSlotsPerPage + i;
        // The record itself is asked for, not IsSlotEmpty, because ReadRecords has not run yet and
        // each slot is still flagged as empty. -1 tells the button that it has no character.
        slot->SetCharacter(Record(slotNumber) ? slotNumber : -1);
        slot->SendMsg(this, kSetSelectedMsg, i == m_index ? 1 : 0, 0, 0, 0);
        m_slotButtons.push_back(slot);
    }
    // Over the slot buttons, so that the premium and billing slots show their labels; cut at
    // the slot area's edge, beside which the information panel stands.
    m_serviceLabels = new UISlotServiceLabels;
    m_serviceLabels->Create(SlotBoxX(kColumns - 1) + 161, SlotBoxY(kSlotsPerPage - 1) + 197);
    AddChild(m_serviceLabels);
    auto* info = new UIStaticBitmap;
    const std::string infoName = InSelectFolder("img_info.bmp");
    const CBitmapRes* infoBitmap = GetUIBitmap(infoName);
    // A bitmap that cannot be loaded leaves a panel of size 0 by 0; the later children have fixed
    // positions and do not depend on it.
    info->Create(infoBitmap ? int(infoBitmap->Width()) : 0, infoBitmap ? int(infoBitmap->Height()) : 0);
    info->Move(809, 26);
    info->SetBitmap(infoName);
    AddChild(info);

    AddStateButton<UIBitmapButton>(*this, kCloseButton, width - 52, 5,
        { InSelectFolder("bt_close2_normal.bmp"), InSelectFolder("bt_close2_over.bmp"), InSelectFolder("bt_close2_press.bmp") });
    m_infoButton
        = AddSelectCaptionButton(*this, kInfoButton, 830, 351, InfoButtonNames(), 3344, 12, kCaptionTextColor, 0, kCentred);
    // This button stands at the same place as the delete button made below, 830 by 351, and both
    // start disabled.
    m_infoButton->SetEnable(false);
    m_makeButton = AddStateButton<UIBitmapButton>(*this, kMakeButton, 200, 334,
        { "유저인터페이스\\btn_make.bmp", "유저인터페이스\\btn_make_a.bmp", "유저인터페이스\\btn_make_b.bmp" });
    m_makeButton->SetEnable(false);
    m_deletePasswordButton = AddStateButton<UIBitmapButton>(*this, kDeletePasswordButton, 200, 334,
        { "유저인터페이스\\btn_del.bmp", "유저인터페이스\\btn_del_a.bmp", "유저인터페이스\\btn_del_b.bmp" });
    m_deletePasswordButton->SetEnable(false);
    m_deleteRequestButton
        = AddSelectCaptionButton(*this, kDeleteRequest, 830, 322, InfoButtonNames(), 3339, 12, kCaptionTextColor, 0, kCentred);
    // The disabled look reuses the normal bitmap, so the grey caption is what sets it apart.
    m_deleteRequestButton->SetBitmapName(InSelectFolder("bt_info_normal.bmp"), UIBitmapButton::kDisabled);
    m_deleteRequestButton->SetTextStyle(3, 12, kCaptionGrey, 0, 0, kCentred, kCentred);
    // Shares its place with the request button. UpdateInfo greys the request button whenever it
    // enables this one, and disables this one whenever a deletion can be requested.
    m_deleteCancelButton
        = AddSelectCaptionButton(*this, kDeleteCancel, 830, 322, InfoButtonNames(), 3340, 12, kCaptionTextColor, 0, kCentred);
    m_deleteCancelButton->SetEnable(false);
    m_startButton = AddSelectCaptionButton(*this, kStartButton, 816, 407,
        { InSelectFolder("bt_gameStart_off.bmp"), InSelectFolder("bt_gameStart_over.bmp"), InSelectFolder("bt_gameStart_press.bmp") },
        3341, 18, 0xFFFFFF, 1, 57);
    m_startButton->SetBitmapName(InSelectFolder("bt_gameStart_off.bmp"), UIBitmapButton::kDisabled);
    m_startButton->SetTextStyle(3, 18, 0x7F74DC, 1, 0, kCentred, 57);
    m_deleteButton
        = AddSelectCaptionButton(*this, kDeleteButton, 830, 351, InfoButtonNames(), 3342, 12, kCaptionTextColor, 0, kCentred);
    m_deleteButton->SetEnable(false);
    // The page arrows are made without bitmaps; TurnPage picks them by whether there is a page on
    // that side, and then sizes the buttons to fit.
    m_pageLeftButton = AddStateButton<UIBitmapButton>(*this, kPageLeft, 830, 558, {});
    m_pageRightButton = AddStateButton<UIBitmapButton>(*this, kPageRight, 939, 558, {});

    auto* caption = new UIStaticText;
    const std::string captionText = GetMsgString(3343);
    caption->SetFont(0, 12, true, false);
    caption->SetColor(87, 102, 145);
    const int captionWidth = GetTextWidth(captionText, 0, 0, 12, true);
    caption->Create(captionWidth, GetTextHeight(captionText, 0, 0, 12, true));
    caption->Move(896 - captionWidth / 2, 538);
    caption->SetText(captionText, 0);
    AddChild(caption);

    m_pageText = new UIStaticText;
    m_pageText->Create(1, 1);
    m_pageText->SetFont(0, 18, true, false);
    m_pageText->SetColor(255, 255, 255);
    AddChild(m_pageText);
    // A step of 0 sets only the arrows and the page number. It has to come after both arrows and
    // m_pageText exist, and it must not go further, since the name labels are not made yet.
    TurnPage(0);

    m_infoTexts.resize(kInfoTexts);
    for (int k = 0; k < kInfoTexts; ++k) {
        auto* text = new UIStaticText;
        text->Create(107, 15);
        // Lines are 17 pixels apart from 133, so text 10 stands at 303. The last text, the map
        // name, goes at 116, one line above the first.
        text->Move(868, k == kInfoTexts - 1 ? 116 : 133 + 17 * k);
        text->SetFont(0, 11, false, false);
        AddChild(text);
        m_infoTexts[std::size_t(k)] = text;
    }
}

// Fills the per-slot data from the mode's records: the character ids, the empty flags and where
// and how each character is drawn. It also corrects hair styles in the mode's records. Without a
// login mode the slots all stay empty.
void UINewSelectCharWnd::ReadRecords()
{
    ILoginModeView* view = GetLoginModeView();
    if (!view) {
        return;
    }
    for (int slot = 0; slot < m_slotCapacity; ++slot) {
        const SCharacterRecord* found = view->FindCharacterInSlot(slot);
        if (!found) {
            continue;
        }
        SCharacterRecord record = *found;
        int sex = record.Get<std::uint8_t>(SCharacterRecord::kSex);
        // A record sex of 99 means that the account's sex applies. The same replacement is made
        // wherever a record's sex is used, as the look-ups and the drawing need the real value.
        if (sex == 99) {
            sex = AccountSex();
        }
        const int job = record.Get<std::int16_t>(SCharacterRecord::kJob);
        // A job that does not fit the sex ends the session: the player is told, the mode is asked
        // to quit, and this slot and the ones after it keep their empty flag.
        if (CClientState::IsWrongSexJob(job, sex)) {
            AskPlayer(FormatMsg(2420, slot, kWrongSexErrorCode), kMsgBoxKindOk, false);
            GetUIHost().SendModeMsg(kQuitModeMsg, 0, 0, 0, 0);
            return;
        }
        // Keyed by the slot that was searched, while the flags and views below use the slot number
        // inside the record. Cancelling a deletion reads its id from this map.
        m_characterIds[slot] = record.Get<std::uint32_t>(SCharacterRecord::kCharacterId);
        const int recordSlot = record.Get<std::uint8_t>(SCharacterRecord::kSlot);
        // The slot number comes from the record's own byte, so it is checked before it indexes the
        // arrays.
        if (recordSlot < m_slotCapacity) {
            m_emptySlots[std::size_t(recordSlot)] = 0;
            const int i = recordSlot % kSlotsPerPage;
            SCharSlotView& slotView = m_slotViews[std::size_t(recordSlot)];
            // The drawing point is 80 pixels right of the box's left edge and 137 below its top:
            // in the first box, 10 + 80 = 90 and 21 + 137 = 158.
            slotView.x = (i % kColumns) * 157 + 90;
            slotView.y = (i / kColumns) * 195 + 158;
            slotView.action = record.Get<std::uint32_t>(SCharacterRecord::kDeleteTime) != 0 ? kDeletePendingAction : 0;
            slotView.direction = 0;
        }
        int hairStyle = record.Get<std::int16_t>(SCharacterRecord::kLook1);
        // Called for their effect on hairStyle, not for the names they return: each look-up may
        // replace a style it cannot use. A changed style is written back to the mode, because
        // OnDraw reads the style from there.
        g_clientState.GetHeadActName(job, sex, &hairStyle);
        g_clientState.GetHeadSprName(job, sex, &hairStyle);
        if (hairStyle != record.Get<std::int16_t>(SCharacterRecord::kLook1)) {
            view->SetRecordHairStyle(slot, hairStyle);
        }
    }
}

// Centres a name under its slot's character. A name 60 pixels wide in the first box gives x = 10 +
// 78 - 30 = 58 and y = 21 + 168 = 189. The index is a position on the page, and the labels must
// already exist.
void UINewSelectCharWnd::CentreNameLabel(int index, std::string_view name)
{
    UIStaticText* label = m_nameLabels[std::size_t(index)];
    const int width = GetTextWidth(name, 0, 0, 12);
    label->Move(SlotBoxX(index) + 78 - width / 2, SlotBoxY(index) + 168);
    label->SetTextEllipsis(name);
}

// Returns null for a negative slot, without a login mode, or when the mode finds no character
// there. The pointer leads into the mode's data, so callers look it up again after anything that
// may change the records.
const SCharacterRecord* UINewSelectCharWnd::Record(int slot) const
{
    ILoginModeView* view = GetLoginModeView();
    return view && slot >= 0 ? view->FindCharacterInSlot(slot) : nullptr;
}

// The selected record's slot number is the authority while the login mode runs; the cursor only
// stands in for it when there is no mode.
int UINewSelectCharWnd::GetChosenSlot() const
{
    ILoginModeView* view = GetLoginModeView();
    return view ? view->SelectedCharacter().Get<std::uint8_t>(SCharacterRecord::kSlot)
                : m_page * kSlotsPerPage + m_index;
}

// The field is a single byte, so slot numbers have to stay below 256. Without a login mode nothing
// is stored, and GetChosenSlot then works from the cursor.
void UINewSelectCharWnd::SetChosenSlot(int slot)
{
    if (ILoginModeView* view = GetLoginModeView()) {
        view->SelectedCharacter().Set<std::uint8_t>(SCharacterRecord::kSlot, std::uint8_t(slot));
    }
}

const SCharacterRecord* UINewSelectCharWnd::ChosenRecord() const
{
    return Record(GetChosenSlot());
}

// Returns 0 for an empty slot, which lets AskStillHere compare the choice before and after a
// question even when no character is chosen.
std::uint32_t UINewSelectCharWnd::ChosenCharacterId() const
{
    const SCharacterRecord* record = ChosenRecord();
    return record ? record->Get<std::uint32_t>(SCharacterRecord::kCharacterId) : 0;
}

int UINewSelectCharWnd::AccountSex() const
{
    return g_clientState.m_login.accountSex;
}

// Slots outside the arrays count as empty, so a caller may test any number and look up a record
// only when the answer is false.
bool UINewSelectCharWnd::IsSlotEmpty(int slot) const
{
    return slot < 0 || slot >= m_slotCapacity || m_emptySlots[std::size_t(slot)] != 0;
}

const UINewSelectCharWnd::SCharSlotView* UINewSelectCharWnd::SlotView(int slot) const
{
    return slot >= 0 && slot < m_slotCapacity ? &m_slotViews[std::size_t(slot)] : nullptr;
}

// A new character can go into a slot only if it is empty and lies below both limits. With 12 valid
// and 9 open slots, an empty slot 8 qualifies and an empty slot 9 does not.
bool UINewSelectCharWnd::IsOpenEmptySlot(int slot) const
{
    return slot < m_validSlots && IsSlotEmpty(slot) && slot < m_openSlots;
}

// Returns the text of the first entry with this id, or null if the character is not blocked. The
// pointer leads into the login values' list, so callers format their message from it before they
// open a dialog.
const std::string* UINewSelectCharWnd::BlockedUntil(std::uint32_t characterId) const
{
    for (const SLoginBlockedCharacter& blocked : g_clientState.m_login.blockedCharacters) {
        if (blocked.charId == characterId) {
            return &blocked.untilText;
        }
    }
    return nullptr;
}

// Asks a question and then checks that the window and its choice are still what the question was
// about. If either changed, stillHere is false and the answer counts as closed, so a late Yes
// cannot act on another character.
int UINewSelectCharWnd::AskStillHere(std::string_view text, int kind, std::uint32_t characterId, bool& stillHere)
{
    // Copied before the dialog because the window may be gone afterwards. The comparison uses only
    // this copy and the address, and the && keeps ChosenCharacterId from running on a window that
    // no longer exists.
    const std::uint32_t serial = GetSerial();
    const int answer = AskPlayer(text, kind, false);
    stillHere = GetUIHost().FindWindowBySerial(serial) == this && ChosenCharacterId() == characterId;
    return stillHere ? answer : kMsgBoxAnswerClosed;
}

// Brings the information panel, the slot looks and the start and deletion buttons into line with
// the slot under the cursor. It works from m_page and m_index, not from the chosen slot, so
// whoever moves the cursor has to call it.
void UINewSelectCharWnd::UpdateInfo()
{
    const int slot = m_page * kSlotsPerPage + m_index;
    if (!IsBuilt() || slot >= m_slotCapacity) {
        return;
    }
    const SCharacterRecord* record = IsSlotEmpty(slot) ? nullptr : Record(slot);
    if (record) {
        int sex = record->Get<std::uint8_t>(SCharacterRecord::kSex);
        if (sex == 99) {
            sex = AccountSex();
        }
        m_infoTexts[0]->SetText(g_clientState.GetJobName(record->Get<std::int16_t>(SCharacterRecord::kJob), sex), 0);
        m_infoTexts[1]->SetText(std::to_string(record->Get<std::int16_t>(SCharacterRecord::kBaseLevel)), 0);
        m_infoTexts[2]->SetText(std::to_string(record->Get<std::int64_t>(SCharacterRecord::kBaseExp)), 0);
        m_infoTexts[3]->SetText(std::to_string(record->Get<std::int32_t>(SCharacterRecord::kHp)), 0);
        m_infoTexts[4]->SetText(std::to_string(record->Get<std::int16_t>(SCharacterRecord::kSp)), 0);
        // The stats are six single bytes in a row, shown in texts 5 to 10.
        for (std::size_t k = 0; k < 6; ++k) {
            m_infoTexts[5 + k]->SetText(std::to_string(record->bytes[SCharacterRecord::kStats + k]), 0);
        }
        const char* mapField = reinterpret_cast<const char*>(&record->bytes[SCharacterRecord::kMapName]);
        // The map name may fill its field without a terminating zero, so the length is limited to
        // the field's size.
        const std::string mapName(mapField, strnlen(mapField, SCharacterRecord::kMapNameBytes));
        m_infoTexts[11]->SetText(CClientState::GetMapDisplayName(mapName), 0);
    } else {
        for (UIStaticText* text : m_infoTexts) {
            text->SetText("", 0);
        }
    }
    m_startButton->SetGreyed(record == nullptr);
    for (int j = 0; j < kSlotsPerPage; ++j) {
        const int t = m_page * kSlotsPerPage + j;
        if (t < m_slotCapacity) {
            // The look is 0 for a slot that can take a new character and 1 for the others, whether
            // occupied or closed.
            m_slotButtons[std::size_t(j)]->SendMsg(this, kSlotLookMsg, IsOpenEmptySlot(t) ? 0 : 1, 0, 0, 0);
        }
    }
    InvalidateAll();
    if (!record) {
        m_deleteRequestButton->SetGreyed(true);
        m_deleteCancelButton->SetEnable(false);
        m_deleteButton->SetEnable(false);
        return;
    }
    // A deletion time of 0 means that none is requested, and only the request button is offered.
    // Any other time offers the cancel button, and the delete button as well once that time is
    // reached.
    const std::uint32_t deleteTime = record->Get<std::uint32_t>(SCharacterRecord::kDeleteTime);
    if (deleteTime == 0) {
        m_deleteRequestButton->SetGreyed(false);
        m_deleteCancelButton->SetEnable(false);
        m_deleteButton->SetEnable(false);
        return;
    }
    m_deleteRequestButton->SetGreyed(true);
    m_deleteCancelButton->SetEnable(true);
    ShowDeleteButtonOnceDue(deleteTime);
}

// Called from UpdateInfo and from each OnDraw, so the button can appear while the window stands
// open with the same slot chosen. With a deletion time of 1000 it is off at second 999 and on from
// second 1000.
void UINewSelectCharWnd::ShowDeleteButtonOnceDue(std::uint32_t deleteTime)
{
    // Deletion times are unsigned 32-bit calendar seconds, compared widened.
    const bool passed = plat::UnixTime() >= std::int64_t(deleteTime);
    // SetEnable is called only when the state changes, as this runs again with each redraw.
    if (bool(m_deleteButton->IsShown()) != passed) {
        m_deleteButton->SetEnable(passed);
    }
}

// Draws the page's characters onto the window and passes the premium and billing marks to the
// label child, which lies above the slot buttons.
void UINewSelectCharWnd::OnDraw()
{
    if (!IsBuilt()) {
        return;
    }
    ClearDC(kColorKey);
    std::vector<UISlotServiceLabels::SLabel> labels;
    for (int i = 0; i < kSlotsPerPage; ++i) {
        const int slot = m_page * kSlotsPerPage + i;
        if (slot >= m_slotCapacity) {
            break;
        }
        SCharSlotView& view = m_slotViews[std::size_t(slot)];
        const SCharacterRecord* record = IsSlotEmpty(slot) ? nullptr : Record(slot);
        if (record) {
            int sex = record->Get<std::uint8_t>(SCharacterRecord::kSex);
            if (sex == 99) {
                sex = AccountSex();
            }
            // The look values are read from the mode's record on each draw, so a changed record
            // shows without rebuilding the window. The opening time is the same for all the
            // characters.
            FuncDrawWNDChar draw(this, view.x, view.y, sex, record->Get<std::int16_t>(SCharacterRecord::kJob),
                record->Get<std::int16_t>(SCharacterRecord::kBodyStyle),
                record->Get<std::int16_t>(SCharacterRecord::kLook1),
                record->Get<std::int16_t>(SCharacterRecord::kHeadBottom),
                record->Get<std::int16_t>(SCharacterRecord::kLook6),
                record->Get<std::int16_t>(SCharacterRecord::kLook7), record->Get<std::int32_t>(SCharacterRecord::kRobe),
                0, 0, record->Get<std::int16_t>(SCharacterRecord::kLook9),
                record->Get<std::int16_t>(SCharacterRecord::kLook8), view.action, view.direction, int(m_openTimeMs));
            draw.Draw(1);
        }
        // Greys an empty slot that lies beyond either limit. An occupied slot stays normal even
        // there, so its character can still be chosen.
        m_slotButtons[std::size_t(i)]->SetGreyed(IsSlotEmpty(slot) && (slot >= m_validSlots || slot >= m_openSlots));
        if (record) {
            // Set after the character is drawn, so a requested or cancelled deletion changes the
            // pose from the next draw on.
            view.action = record->Get<std::uint32_t>(SCharacterRecord::kDeleteTime) != 0 ? kDeletePendingAction : 0;
        }
        // The slot kinds follow one another: normal, premium, billing. With counts of 9, 3 and 3,
        // slots 9 to 11 are premium and 12 to 14 billing; characters beyond slot 14 get no label.
        const bool premium = slot >= m_normalSlots && slot < m_normalSlots + m_premiumSlots;
        const bool billing = slot >= m_normalSlots + m_premiumSlots && slot < m_totalSlots;
        if (premium || billing) {
            labels.push_back({ SlotBoxX(i) + 126, SlotBoxY(i) + 29, premium });
        }
    }
    m_serviceLabels->SetLabels(std::move(labels));
    if (const SCharacterRecord* chosen = ChosenRecord()) {
        const std::uint32_t deleteTime = chosen->Get<std::uint32_t>(SCharacterRecord::kDeleteTime);
        if (deleteTime != 0) {
            ShowDeleteButtonOnceDue(deleteTime);
        }
    }
}

// Keeps the moving parts alive between messages: it redraws while a mouse button is in use, closes
// the slot menu when the left button is released, and holds the notice window in front.
void UINewSelectCharWnd::OnProcess()
{
    if (!IsBuilt()) {
        return;
    }
    const CMouse::ButtonState left = g_mouse.GetLBtn();
    if (left != CMouse::BUTTON_NONE) {
        Invalidate();
    }
    if (left == CMouse::BUTTON_RELEASED) {
        GetUIHost().DeleteWindow(kSlotMenuWnd);
    }
    if (UIWindow* notice = GetUIHost().GetWindow(kNoticeWnd)) {
        GetUIHost().BringToFront(notice);
    }
    // The selected slot's button is processed and redrawn each time, so that its animation runs;
    // the others are left alone here.
    if (m_index >= 0 && m_index < kSlotsPerPage) {
        UISlotBmpButton* chosen = m_slotButtons[std::size_t(m_index)];
        chosen->OnProcess();
        chosen->InvalidateAll();
    }
}

// Sorts by message first and, for button presses, by the id in value1 in the second switch.
// Unknown messages go to UIFrameWnd; unknown button ids are dropped with 0.
std::intptr_t UINewSelectCharWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    UIHost& host = GetUIHost();
    if (!IsBuilt()) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    // While a second password window or the creation window is open, every message is swallowed,
    // so keys and presses cannot change the choice behind it.
    if (host.GetWindow(kSecondPasswordInputWnd) || host.GetWindow(kSecondPasswordEditWnd)
        || host.GetWindow(kCreationWnd)) {
        return 0;
    }
    switch (message) {
    case kButtonMsg:
        break;
    case kSetSelectedMsg:
        // Only the index changes here. The mode's chosen slot, the panel and the stored cursor
        // stay as they are until SelectIndex or OnArrowKey brings them up to date.
        if (value1 >= 0 && value1 < kSlotsPerPage) {
            m_index = int(value1);
        }
        return 0;
    case kKeyUpMsg:
    case kArrowDownMsg:
    case kKeyLeftMsg:
    case kKeyRightMsg:
        OnArrowKey(message);
        return 0;
    case kDeleteKeyMsg:
        CarryOutDeletion();
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    switch (value1) {
    case kStartButton:
        Start();
        break;
    case kCloseButton:
        Close();
        break;
    case kOpenCreation:
        if (value2 >= 0 && value2 < kSlotsPerPage) {
            ChooseIndex(int(value2));
        }
        break;
    case kSlotButton:
        OnSlotPressed(sender, value2);
        break;
    case kDeleteButton:
        CarryOutDeletion();
        break;
    case kServiceText:
    case kInfoButton:
        ShowServiceText();
        break;
    case kPageLeft:
        // TurnPage does not check its target, so the range is tested here. The arrow still accepts
        // a press at the end of the range, where it merely looks inactive.
        if (m_page >= 1) {
            TurnPage(-1);
        }
        break;
    case kPageRight:
        if (m_page < m_pageCount - 1) {
            TurnPage(1);
        }
        break;
    case kOpenRename:
        OpenRename();
        break;
    case kRenamed:
        OnRenamed();
        break;
    case kDeleteRequest:
        RequestDeletion();
        break;
    case kDeleteCancel: {
        // The id comes from the map that ReadRecords filled; a slot without an entry sends id 0.
        const auto found = m_characterIds.find(GetChosenSlot());
        SendWindowPacket(BuildDeleteReservationCancel(found != m_characterIds.end() ? found->second : 0));
        break;
    }
    case kMakeButton:
        if (UIWindow* edit = host.MakeWindow(kSecondPasswordEditWnd)) {
            // The form is opened and then driven by two button messages from here, so their order
            // matters.
            edit->SendMsg(this, kButtonMsg, kPasswordFormButton, 0, 0, 0);
            edit->SendMsg(this, kButtonMsg, kAnswerOk, 1, 0, 0);
        }
        break;
    case kDeletePasswordButton:
        host.MakeWindow(kSecondPasswordEditWnd);
        break;
    case kAccountRequest:
        SendWindowPacket(BuildSecondPasswordRequest(std::uint32_t(g_clientState.m_accountId)));
        break;
    case kMarkMove:
        m_moveSource = GetChosenSlot();
        break;
    case kMoveHere:
        MoveHere();
        break;
    case kPressSlot0:
    case kPressSlot0 + 1:
    case kPressSlot0 + 2:
        // The press goes through the button as a mouse press would, and the slot to move is read
        // only after it, once the press has had its effect on the choice.
        m_slotButtons[std::size_t(value1 - kPressSlot0)]->OnLBtnDown(0, 0);
        m_moveSource = GetChosenSlot();
        break;
    default:
        break;
    }
    return 0;
}

void UINewSelectCharWnd::SelectIndexButtons()
{
    for (int j = 0; j < kSlotsPerPage; ++j) {
        m_slotButtons[std::size_t(j)]->SendMsg(this, kSetSelectedMsg, j == m_index ? 1 : 0, 0, 0, 0);
    }
}

// Handles a left or right press on a slot button. The sender's position among the slot buttons
// gives the index on the page; a sender that is not one of them, or an open modal dialog, ends it
// here.
void UINewSelectCharWnd::OnSlotPressed(UIWindow* sender, std::intptr_t value)
{
    if (GetUIHost().IsModalOpen()) {
        return;
    }
    const auto found = std::find(m_slotButtons.begin(), m_slotButtons.end(), sender);
    if (found == m_slotButtons.end()) {
        return;
    }
    const int j = int(found - m_slotButtons.begin());
    const int slot = m_page * kSlotsPerPage + j;
    // Decided before the selection changes anything. A left press on an empty slot goes on to
    // creation, and a right press opens the menu even on an empty slot.
    const bool opensCreation = value != kRightPress && IsSlotEmpty(slot) && (*found)->GetSlotKind() == 0;
    // The press chooses the slot first: the button's 13 with 0 has already made index 0 the
    // current one, so the creation path alone would keep the slot chosen before.
    SelectIndex(j);
    if (opensCreation) {
        ChooseIndex(j);
    } else if (value == kRightPress) {
        BuildSlotMenu();
    }
}

// The complete way to move the cursor within a page: it updates the mode's choice, the buttons,
// the panel and the stored position together. The index must lie within the page, since UpdateInfo
// and OnProcess use it directly.
void UINewSelectCharWnd::SelectIndex(int index)
{
    m_index = index;
    SetChosenSlot(m_page * kSlotsPerPage + index);
    SelectIndexButtons();
    UpdateInfo();
    WriteCurSlot();
    Invalidate();
}

// Selects the slot and, if it is empty and valid, replaces this window with the creation window.
// An occupied slot is only selected.
void UINewSelectCharWnd::ChooseIndex(int index)
{
    if (index != m_index) {
        SelectIndex(index);
    }
    const int slot = GetChosenSlot();
    // MakeWindow stands last so that the window is made only for a slot that passed the other
    // tests. If it cannot be made, this window stays open.
    if (IsSlotEmpty(slot) && slot < m_validSlots && GetUIHost().MakeWindow(kCreationWnd)) {
        // Queued, not freed: the press that brought us here is still being dispatched.
        GetUIHost().PostDelete(this);
    }
}

// Asks the mode for up to three menu entries. The flag passed along is false for the first entry
// and true once one was added. With source 2 and slot 5 chosen, '.' goes out with false and '-',
// if that character has moves left, with true.
void UINewSelectCharWnd::BuildSlotMenu()
{
    ILoginModeView* view = GetLoginModeView();
    if (!view) {
        return;
    }
    const int chosen = GetChosenSlot();
    const SCharacterRecord* record = Record(chosen);
    bool started = false;
    // The slot marked for moving gets neither move entry. A slot past the account's total
    // qualifies only while it holds a character.
    if (m_moveSource != chosen && (chosen < m_totalSlots || record)) {
        if (m_moveSource != -1) {
            view->ShowCharNotice('.', false);
            started = true;
        }
        if (record && record->Get<std::int32_t>(SCharacterRecord::kSlotMovesLeft) > 0) {
            view->ShowCharNotice('-', started);
            started = true;
        }
    }
    // Looked up again because the calls above went into the mode that owns the records.
    record = Record(chosen);
    if (record && record->Get<std::int32_t>(SCharacterRecord::kRenamesLeft) > 0) {
        view->ShowCharNotice('/', started);
    }
}

// Moves the cursor by one slot or one row, turning the page at its edges. At the first or last
// slot it returns early with nothing changed, so the choice and the stored position stay as they
// were.
void UINewSelectCharWnd::OnArrowKey(int message)
{
    GetUIHost().DeleteWindow(kSlotMenuWnd);
    if (GetUIHost().IsModalOpen() || m_busy) {
        return;
    }
    const int old = m_index;
    switch (message) {
    case kKeyUpMsg:
    case kKeyLeftMsg: {
        const int step = message == kKeyUpMsg ? kColumns : 1;
        m_index -= step;
        if (m_index < 0) {
            if (m_page == 0) {
                // Up in the top row of the first page keeps its old place. Left gets here only
                // from index 0, so 0 is its old place too.
                m_index = message == kKeyUpMsg ? old : 0;
                return;
            }
            TurnPage(-1);
            // Up leaves a negative index, and adding a page's worth lands in the bottom row of the
            // page before: -2 becomes kSlotsPerPage - 2. Left always lands on the last slot.
            m_index = message == kKeyUpMsg ? m_index + kSlotsPerPage : kSlotsPerPage - 1;
        }
        break;
    }
    default: {
        const int step = message == kArrowDownMsg ? kColumns : 1;
        m_index += step;
        // The limit is the account's total, not the slots shown, so Down and Right stop before any
        // character stored beyond it. The last page ends at or after this limit, so an index past
        // that page's end returns here.
        if (m_page * kSlotsPerPage + m_index >= m_totalSlots) {
            m_index = old;
            return;
        }
        if (m_index >= kSlotsPerPage) {
            if (m_page < m_pageCount - 1) {
                TurnPage(1);
            }
            // The index on the next page (the same column for Down).
            m_index -= kSlotsPerPage;
        }
        break;
    }
    }
    // TurnPage refreshed the panel with an index not yet fitted to the new page and left the
    // chosen slot alone, so the buttons, the choice and the panel are all set again from the final
    // index.
    SelectIndexButtons();
    SetChosenSlot(m_page * kSlotsPerPage + m_index);
    UpdateInfo();
    WriteCurSlot();
}

// Changes the page by step and refreshes what depends on it. Callers must keep the result between
// 0 and m_pageCount - 1. The index and the mode's chosen slot are not touched.
void UINewSelectCharWnd::TurnPage(int step)
{
    m_page += step;
    const bool left = m_page > 0;
    const bool right = m_page < m_pageCount - 1;
    const std::array<std::string, 3> leftNames = left ? std::array<std::string, 3> { InSelectFolder("bt_left_on.bmp"),
        InSelectFolder("bt_left_over.bmp"), InSelectFolder("bt_left_press.bmp") }
                                                      : std::array<std::string, 3> { InSelectFolder("bt_left_off.bmp"),
                                                            InSelectFolder("bt_left_off.bmp"), InSelectFolder("bt_left_off.bmp") };
    const std::array<std::string, 3> rightNames = right
        ? std::array<std::string, 3> { InSelectFolder("bt_right_on.bmp"), InSelectFolder("bt_right_over.bmp"),
              InSelectFolder("bt_right_press.bmp") }
        : std::array<std::string, 3> { InSelectFolder("bt_right_off.bmp"), InSelectFolder("bt_right_off.bmp"),
              InSelectFolder("bt_right_off.bmp") };
    // At either end the arrow gets its off bitmap for all three states, so hovering or pressing
    // does not change it.
    for (int state = 0; state <= 2; ++state) {
        m_pageLeftButton->SetBitmapName(leftNames[std::size_t(state)], state);
        m_pageRightButton->SetBitmapName(rightNames[std::size_t(state)], state);
    }
    for (UIBitmapButton* button : { m_pageLeftButton, m_pageRightButton }) {
        button->Resize(button->GetMaxWidth(), button->GetMaxHeight());
    }
    char pageText[32];
    std::snprintf(pageText, sizeof pageText, "%d / %d", m_page + 1, m_pageCount);
    const int width = GetTextWidth(pageText, 0, 0, 18, true);
    m_pageText->Resize(width, GetTextHeight(pageText, 0, 0, 18, true));
    // The number is centred on x = 896, like the caption above it: a text 40 pixels wide starts at
    // 876.
    m_pageText->Move(896 - width / 2, 564);
    m_pageText->SetText(pageText, 0);
    if (step == 0) {
        return;
    }
    // Each button gets the character, look and name of its slot on the new page. Empty slots have
    // to be cleared explicitly, or the previous page's names would remain.
    for (int j = 0; j < kSlotsPerPage; ++j) {
        const int t = m_page * kSlotsPerPage + j;
        UISlotBmpButton* button = m_slotButtons[std::size_t(j)];
        const SCharacterRecord* record = IsSlotEmpty(t) ? nullptr : Record(t);
        if (!record) {
            button->SetCharacter(-1);
            m_nameLabels[std::size_t(j)]->SetText("", 0);
            if (t >= m_validSlots) {
                button->SetGreyed(true);
            } else {
                button->SendMsg(this, kSlotLookMsg, 0, 0, 0, 0);
            }
        } else {
            button->SendMsg(this, kSlotLookMsg, 1, 0, 0, 0);
            CentreNameLabel(j, record->GetName());
            button->SetCharacter(t);
        }
    }
    InvalidateAll();
    UpdateInfo();
}

// Enters the world with the chosen character, or goes to creation when the slot is empty. A
// character with a requested deletion cannot start.
void UINewSelectCharWnd::Start()
{
    const SCharacterRecord* record = ChosenRecord();
    if (!record) {
        ChooseIndex(m_index);
        return;
    }
    if (record->Get<std::uint32_t>(SCharacterRecord::kDeleteTime) != 0) {
        return;
    }
    int sex = record->Get<std::uint8_t>(SCharacterRecord::kSex);
    if (sex == 99) {
        sex = AccountSex();
    }
    // The name and sex are placed in the client state before the mode is asked to enter the world.
    g_clientState.SetCharName(record->GetName());
    g_clientState.SetCharSex(sex);
    // Makes OnArrowKey ignore the arrow keys. It is cleared after the blocked notice, if the
    // window still exists, but stays set once entering has begun, so the cursor cannot move off
    // the character being started.
    m_busy = true;
    if (const std::string* until = BlockedUntil(record->Get<std::uint32_t>(SCharacterRecord::kCharacterId))) {
        const std::string text = FormatMsg(823, *until);
        const std::uint32_t serial = GetSerial();
        AskPlayer(text, kMsgBoxKindOk, false);
        if (GetUIHost().FindWindowBySerial(serial) == this) {
            m_busy = false;
        }
        return;
    }
    PlayButtonSound();
    GetUIHost().SendModeMsg(kActionModeMsg, kEnterWorldAction, 0, 0, 0);
    // All three states get the same bitmap, so the button looks lit whatever the mouse does.
    for (int state = 0; state <= 2; ++state) {
        m_startButton->SetBitmapName(InSelectFolder("bt_gameStart_on.bmp"), state);
    }
}

// Sends the request only; the record's deletion time is not changed here, and the buttons follow
// that time when UpdateInfo next reads it.
void UINewSelectCharWnd::RequestDeletion()
{
    const int slot = GetChosenSlot();
    if (IsSlotEmpty(slot)) {
        return;
    }
    if (const SCharacterRecord* record = Record(slot)) {
        SendWindowPacket(BuildDeleteReservation(record->Get<std::uint32_t>(SCharacterRecord::kCharacterId)));
    }
}

// Deletes the chosen character after a yes/no question and the email address window. A blocked
// character gets the notice with its end time and goes no further.
void UINewSelectCharWnd::CarryOutDeletion()
{
    const SCharacterRecord* record = ChosenRecord();
    if (!record || IsSlotEmpty(GetChosenSlot())) {
        return;
    }
    // The id is copied before any dialog, so that later checks compare with the character the
    // player was asked about and do not use the old record pointer.
    const std::uint32_t characterId = record->Get<std::uint32_t>(SCharacterRecord::kCharacterId);
    if (const std::string* until = BlockedUntil(characterId)) {
        AskPlayer(FormatMsg(823, *until), kMsgBoxKindOk, false);
        return;
    }
    bool stillHere = false;
    if (AskStillHere(GetMsgString(19), kMsgBoxKindYesNo, characterId, stillHere) != kMsgBoxAnswerYes) {
        return;
    }
    m_busy = true;
    const int answer = GetUIHost().ShowEmailAddressWnd();
    if (GetUIHost().FindWindowBySerial(GetSerial()) != this) {
        return;
    }
    // The choice is compared once more because it may have changed while the address was entered.
    // The window is only queued for deletion, so the busy flag can still be cleared below.
    if (answer == kAnswerOk && ChosenCharacterId() == characterId) {
        GetUIHost().SendModeMsg(kActionModeMsg, kDeleteAction, 0, 0, 0);
        GetUIHost().PostDelete(this);
    }
    m_busy = false;
}

// Moves the marked character into the chosen slot after a question. Both slots are noted before
// the dialog, so the packet names the pair the question was about.
void UINewSelectCharWnd::MoveHere()
{
    const int source = m_moveSource;
    const int target = GetChosenSlot();
    // The mark is used up whatever the answer, so a refused move has to be marked again.
    m_moveSource = -1;
    bool stillHere = false;
    const int answer = AskStillHere(GetMsgString(2016), kMsgBoxKindYesNo, ChosenCharacterId(), stillHere);
    if (!stillHere) {
        return;
    }
    if (answer == kMsgBoxAnswerYes) {
        // Without a character in the source slot, which includes a source of -1, nothing is sent.
        if (const SCharacterRecord* record = Record(source)) {
            SendWindowPacket(BuildMoveCharacterSlot(std::uint16_t(source), std::uint16_t(target),
                std::uint16_t(record->Get<std::int32_t>(SCharacterRecord::kSlotMovesLeft))));
        }
    }
    // Drops a mark that was set while the question was open.
    m_moveSource = -1;
}

// Leaves the screen after a question: back to the login mode if the login window was shown,
// otherwise out of the program. The account data is saved first, so it is saved even if the player
// then decides to stay.
void UINewSelectCharWnd::Close()
{
    SaveAccountLinkedData();
    bool stillHere = false;
    if (g_clientState.m_loginWndShown) {
        if (AskStillHere(GetMsgString(3432), kMsgBoxKindYesNo, ChosenCharacterId(), stillHere) == kMsgBoxAnswerYes) {
            GetUIHost().SendModeMsg(kBackToLoginModeMsg, 0, 0, 0, 0);
        }
        return;
    }
    if (AskStillHere(GetMsgString(17), kMsgBoxKindYesNo, ChosenCharacterId(), stillHere) == kMsgBoxAnswerYes) {
        GetUIHost().SendModeMsg(kQuitModeMsg, 0, 0, 0, 0);
        GetUIHost().PostDelete(this);
    }
}

// An open rename window is deleted first, so the new one starts fresh for the character chosen
// now. The record travels as a raw pointer in value1 and is 0 when the slot is empty.
void UINewSelectCharWnd::OpenRename()
{
    UIHost& host = GetUIHost();
    host.DeleteWindow(kRenameWnd);
    if (UIWindow* rename = host.MakeWindow(kRenameWnd)) {
        rename->SendMsg(this, kLayoutMsg, reinterpret_cast<std::intptr_t>(ChosenRecord()), 0, 0, 0);
    }
}

// Takes over a new name from the login values, but only if the character chosen now is the one
// that was renamed; the choice may have moved on.
void UINewSelectCharWnd::OnRenamed()
{
    const int slot = GetChosenSlot();
    const SCharacterRecord* record = Record(slot);
    const SLoginValues& login = g_clientState.m_login;
    if (record && record->Get<std::uint32_t>(SCharacterRecord::kCharacterId) == login.renameCharId) {
        // The mode is known to exist here, since Record returns null without it.
        GetLoginModeView()->SetRecordName(slot, login.renameNewName);
    }
    // The labels belong to the page on view, so a slot on another page has none to update;
    // TurnPage sets its name when that page is shown.
    if (slot / kSlotsPerPage == m_page) {
        if (const SCharacterRecord* renamed = Record(slot)) {
            CentreNameLabel(slot % kSlotsPerPage, renamed->GetName());
        }
    }
}

void UINewSelectCharWnd::ShowServiceText()
{
    // The mode returns the address of its text as an integer, and 0 when it has none, which shows
    // as an empty message. The text is copied before the dialog opens.
    const auto text = reinterpret_cast<const char*>(GetUIHost().SendModeMsg(kServiceTextModeMsg, 0, 0, 0, 0));
    AskPlayer(text ? std::string(text) : std::string(), kMsgBoxKindOk, false);
}
