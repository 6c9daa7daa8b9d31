/*
 * Shows the client state's pet record and turns the user's choices into game-mode messages and
 * window calls. OnDraw reads the record directly, except for the intimacy text, which
 * UpdateIntimacy caches together with the bar's percentage and which therefore has to be refreshed
 * when the record changes. The command button opens a separate list window; its choice comes back
 * through SendMsg and is carried out by RunCommand. Feeding takes one more round, since its
 * question answers with a further button message.
 */
#include "windows/companions/uipetinfownd.h"

#include "gamedata/formatmsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/petevolutionmgr.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uinonevisiblebutton.h"
#include "ui/controls/uipetinfobargraph.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl2.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/companions/companioncommands.h"
#include "windows/companions/infotext.h"
#include "windows/windowsupport.h"

#include "resource/bitmapres.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr int kChoiceMsg = 39;
constexpr int kRenameModeMsg = 145;
constexpr int kPetModeMsg = 150;
// The command list's messages: an entry (text, id, value), open, where choices go.
constexpr int kListEntryMsg = 31;
constexpr int kListOpenMsg = 40;
constexpr int kListReportToMsg = 83;
constexpr int kEvolveMsg = 142;
constexpr int kListEntryHeight = 16;
constexpr int kMailComposeWindowId = 264;
constexpr int kEvolvableIntimacy = 900;

// Both ranges include their ends: 3998 and 20021 pass, 3999 and 20020 do not. OnDraw uses the
// result to decide whether to draw the picture, the command box and the two lines at the bottom.
bool HasCommandBox(std::int32_t job)
{
    return (job >= 1001 && job <= 3998) || (job >= 20021 && job <= 31999);
}

// Owns the text whose raw pointer goes to the list window. The value is the evolution target's egg
// item id for kEvolve entries and 0 for the others.
struct SListEntry {
    std::string text;
    int id = 0;
    std::intptr_t value = 0;
};

} // namespace

// Picks the band holding the intimacy, then measures how far the value lies along that band's own
// range, so the bar starts over in each higher band. An intimacy of 500 falls in 251 to 750 and
// gives message 669 with (500 - 250) / 500, or 50 percent.
UIPetInfoWnd::SIntimacy UIPetInfoWnd::IntimacyOf(std::int32_t intimacy, int displayJob)
{
    // The low and high ends choose the band and are both included; the range ends serve the
    // percentage alone.
    struct SBand {
        std::int32_t low, high;
        int msg;
        std::int32_t rangeLow, rangeHigh;
    };
    // Young pets of the three doram-type jobs have two more bands below 100.
    static constexpr SBand kYoungBands[]
        = { { 0, 20, 1022, 0, 100 }, { 21, 40, 1021, 20, 40 }, { 41, 100, 672, 40, 100 } };
    static constexpr SBand kBands[] = { { 0, 100, 672, 0, 100 }, { 101, 250, 673, 100, 250 },
        { 251, 750, 669, 250, 750 }, { 751, 900, 674, 750, 900 }, { 901, 1000, 675, 900, 1000 } };
    const auto find = [intimacy](std::span<const SBand> bands) -> std::optional<SIntimacy> {
        for (const SBand& band : bands) {
            if (intimacy >= band.low && intimacy <= band.high) {
                // The division must be done in double: in integers every value short of the
                // range's top would give 0. The cast below drops the fraction, so 751 gives 1 /
                // 150 and shows 0 percent.
                const double share = double(intimacy - band.rangeLow) / double(band.rangeHigh - band.rangeLow);
                return SIntimacy { band.msg, int(share * 100.0) };
            }
        }
        return std::nullopt;
    };
    const bool young = displayJob >= 4050 && displayJob <= 4052;
    // A young pet with more than 100 finds no band in its own table and falls through to the
    // common one.
    if (const auto found = young ? find(kYoungBands) : std::nullopt) {
        return *found;
    }
    // Values outside every band, such as -1 or 1001, give message 676 and an empty bar.
    return find(kBands).value_or(SIntimacy { 676, 0 });
}

int UIPetInfoWnd::HungerMsg(std::int32_t hunger)
{
    static constexpr SCompanionBand kBands[] = { { 10, 667 }, { 25, 668 }, { 75, 669 }, { 90, 670 }, { 100, 671 } };
    return CompanionBandMsg(kBands, hunger);
}

void UIPetInfoWnd::OnCreate(int /*width*/, int /*height*/)
{
    SPetInfo& pet = g_clientState.m_petInfo;
    MakeCloseButton("", 0);

    m_nameEdit = MakeCompanionNameEdit(*this, pet.name, pet.job, 135, 24);

    AddStateButton<UIBitmapButton>(*this, kRenameButton, 230, 21, PlainABNames("유저인터페이스\\btn_rewrite"));
    // An invisible click area over the command box. It has the same id as the arrow button below,
    // so a click on either opens the list.
    auto* commandBox = new UINoneVisibleButton;
    commandBox->Create(120, 18);
    commandBox->Move(150, 44);
    commandBox->SetId(kCommandButton);
    AddChild(commandBox);
    const std::string arrow = "유저인터페이스\\basic_interface\\txtbox_btn_";
    auto* arrowButton = AddStateButton<UIBitmapButton>(
        *this, kCommandButton, 0, 44, { arrow + "a.bmp", arrow + "b.bmp", arrow + "c.bmp" });
    // The arrow is made at x 0 and moved afterwards because its width is known only once it
    // exists; this puts its right edge at 270, where the command box drawn by OnDraw ends.
    arrowButton->Move(270 - arrowButton->GetWidth(), 44);
    arrowButton->SetToolTip("Pet Command");

    m_bar = new UIPetInfoBarGraph;
    m_bar->Create(120, 9);
    m_bar->Move(145, 105);
    AddChild(m_bar);
    // Comes after the bar is made, so that the bar gets its first percentage here.
    UpdateIntimacy();
    m_defaultButtonId = kCloseButtonId;
}

void UIPetInfoWnd::SetPetName(std::string_view name)
{
    if (m_nameEdit) {
        m_nameEdit->SetText(name);
    }
}

void UIPetInfoWnd::UpdatePetTexts()
{
    UpdateIntimacy();
}

void UIPetInfoWnd::UpdateIntimacy()
{
    const SIntimacy intimacy = IntimacyOf(g_clientState.m_petInfo.intimacy, g_clientState.GetDisplayJob());
    m_barPercent = intimacy.percent;
    if (m_bar) {
        m_bar->SetPercent(std::uint32_t(intimacy.percent));
    }
    // The percentage goes to the bar on every call, but the window itself draws just the text, so
    // it is redrawn only when the message differs.
    if (intimacy.msg != m_intimacyMsg) {
        m_intimacyMsg = intimacy.msg;
        Invalidate();
    }
}

void UIPetInfoWnd::OnDraw()
{
    const SPetInfo& pet = g_clientState.m_petInfo;
    const int width = GetWidth();
    const int height = GetHeight();
    ClearDC(GetColorChipColor(2, 2));
    DrawTitleBar(false, "", 0);
    DrawBackground(17, 0, "");
    CBitmapRes* leftCorner = GetUIBitmap("유저인터페이스\\sysboxs_ld.bmp");
    CBitmapRes* rightCorner = GetUIBitmap("유저인터페이스\\sysboxs_rd.bmp");
    if (leftCorner) {
        // The corners are placed by their bitmaps' own sizes, so they stay at the bottom edge
        // whatever the window's height.
        DrawBitmap(0, height - leftCorner->Height(), leftCorner, false);
    }
    if (rightCorner) {
        DrawBitmap(width - rightCorner->Width(), height - rightCorner->Height(), rightCorner, false);
    }
    // The name is drawn in green and then in dark grey one pixel to the right, which leaves a
    // green edge on the left of the letters.
    if (pet.nameChanged != 0) {
        InfoText(*this, 135, 24, pet.name.Get(), 0x00FF00);
        InfoText(*this, 136, 24, pet.name.Get(), 0x1E1E1E);
    }
    InfoText(*this, 5, 2, GetMsgString(584));
    for (const auto& [msg, y] :
        { std::pair { 407, 24 }, std::pair { 408, 44 }, std::pair { 585, 69 }, std::pair { 586, 89 } }) {
        InfoText(*this, 100, y, GetMsgString(msg));
    }
    InfoText(*this, 145, 69, GetMsgString(HungerMsg(pet.hunger)));
    InfoText(*this, 135, 44, std::to_string(pet.level));
    // Uses the cached message, so it is only as recent as the last UpdateIntimacy call.
    InfoText(*this, 145, 89, GetMsgString(m_intimacyMsg));
    if (pet.job == -1 || !HasCommandBox(pet.job)) {
        return;
    }
    if (CBitmapRes* illustration = GetUIBitmap(g_clientState.GetPetIllustName_V3(pet.job, pet.accessory != 0))) {
        DrawBitmap(5, 21, illustration, false);
    }
    DrawBox(160, 44, 110, 18, 0xFAE6E6);
    const char* command = "< Command >";
    // Centres the text on x 206: a width of 80 would start it at 166.
    InfoText(*this, 206 - GetTextWidth(command, 0, 0, 12) / 2, 48, command);
    InfoText(*this, 100, 119, GetMsgString(597));
    InfoText(*this, 100, 139, GetMsgString(pet.accessory != 0 ? 598 : 600));
}

void UIPetInfoWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

void UIPetInfoWnd::OpenCommandList()
{
    UIWindow* list = GetUIHost().MakeWindow(kCommandListId);
    if (!list) {
        return;
    }
    // These four entries are always offered; evolutions and automatic feeding are added below
    // according to the pet's egg item.
    std::vector<SListEntry> entries = { { GetMsgString(592), kFeed, 0 }, { GetMsgString(593), kPerform, 0 },
        { GetMsgString(595), kUnequip, 0 }, { GetMsgString(594), kToEgg, 0 } };
    const int eggId = g_clientState.GetItemByIndex(g_clientState.m_petInfo.eggItemIndex).GetItemId();
    if (g_PetEvolutionMgr) {
        for (const std::int32_t target : g_PetEvolutionMgr->GetEvolutionTargets(eggId).second) {
            // Evolution targets are egg item ids, so each is turned into a job to find a name. The
            // pet's own string is preferred, with the job name standing in when it is missing or
            // empty.
            const int job = g_clientState.GetPetJTID_by_PetEggITID(target);
            std::string name = g_clientState.GetPetString(job).value_or(std::string());
            if (name.empty()) {
                name = g_clientState.GetJobName(job, -1);
            }
            entries.push_back({ FormatMsg(2568, name), kEvolve, target });
        }
        if (g_PetEvolutionMgr->IsAutoFeedingPet(eggId)) {
            entries.push_back({ GetMsgString(2577), kAutoFeed, 0 });
        }
    }
    // The list is filled before it is opened. The text pointers sent here belong to the local
    // entries and are good only until this method returns.
    for (const SListEntry& entry : entries) {
        list->SendMsg(
            this, kListEntryMsg, reinterpret_cast<std::intptr_t>(entry.text.c_str()), entry.id, entry.value, 0);
    }
    list->SendMsg(this, kListOpenMsg, 0, 0, 0, 0);
    // One row per entry: four fixed ones, two evolutions and automatic feeding make 7 rows, or 112
    // pixels.
    list->Resize(110, kListEntryHeight * int(entries.size()));
    // Names this window as the receiver, so a choice arrives in SendMsg as kChoiceMsg.
    list->SendMsg(this, kListReportToMsg, kWindowId, 0, 0, 0);
    // The top left corner of the drawn command box, turned into screen coordinates for the list.
    int x = 160;
    int y = 44;
    GetGlobalCoor(x, y);
    list->Move(x, y);
}

void UIPetInfoWnd::RunCommand(int id, std::intptr_t value)
{
    UIHost& host = GetUIHost();
    // The list goes away first, whatever the choice, even for an id that no case handles.
    host.DeleteWindow(kCommandListId);
    switch (id) {
    case kFeed:
        // While window 264 is open, feeding is refused with a message and no question is asked.
        if (host.GetWindow(kMailComposeWindowId)) {
            host.SendMsg(1, GetMsgString(2985), kRefusalColor, 0, 0);
        } else {
            // Nothing is sent yet; the answer comes back to SendMsg as kFeedAnswer.
            m_feedQuestion.Ask(*this);
        }
        break;
    case kPerform:
        // The second argument selects the pet command and does not follow the order of the entry
        // ids: perform is 2, unequip 4 and return to egg 3.
        host.SendModeMsg(kPetModeMsg, 2, 0, 0, 0);
        break;
    case kUnequip:
        host.SendModeMsg(kPetModeMsg, 4, 0, 0, 0);
        break;
    case kToEgg:
        host.SendModeMsg(kPetModeMsg, 3, 0, 0, 0);
        break;
    case kEvolve:
        // Exactly 900 is still refused, so evolving needs the top band of IntimacyOf, which starts
        // at 901.
        if (g_clientState.m_petInfo.intimacy <= kEvolvableIntimacy) {
            host.SendMsg(1, GetMsgString(2576), kRefusalColor, 0, 0);
        } else {
            const int eggId = g_clientState.GetItemByIndex(g_clientState.m_petInfo.eggItemIndex).GetItemId();
            if (UIWindow* evolution = host.MakeWindow(kEvolutionWindowId)) {
                evolution->SendMsg(this, kEvolveMsg, eggId, value, 0, 0);
            }
            // Last: this closes the window.
            SendMsg(this, kButtonMsg, kCloseButtonId, 0, 0, 0);
        }
        break;
    case kAutoFeed:
        // Switches the setting over: 1 becomes 0, and every other value becomes 1.
        g_clientState.SendPetAutoFeedSetting(g_clientState.m_petAutoFeed != 1 ? 1 : 0);
        break;
    default:
        break;
    }
}

std::intptr_t UIPetInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // Must come before the switch, so that a blocked sender can neither run a command nor reach
    // the base class.
    if (m_feedQuestion.Blocks(sender)) {
        return 0;
    }
    switch (message) {
    case kEnterMsg:
        return 0;
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    case kChoiceMsg:
        RunCommand(int(value1), value2);
        return 0;
    case kButtonMsg:
        switch (value1) {
        case kRenameButton:
            // Recorded before the rename is tried, so the click is in the replay whatever
            // RenameCompanion returns.
            RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
            if (RenameCompanion(*m_nameEdit, g_clientState.m_petInfo.name, { 682, 2931, kRenameModeMsg })) {
                Invalidate();
            }
            return 0;
        case kCloseButtonId:
            // Recording comes before the deletion, and no member is used after DeleteWindow.
            RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        case kCommandButton:
            OpenCommandList();
            return 0;
        case kFeedAnswer:
            // value2 carries the answer; a feed that goes ahead uses the same game-mode message as
            // the other pet commands.
            m_feedQuestion.Answer(int(value2), 3550, kPetModeMsg);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
