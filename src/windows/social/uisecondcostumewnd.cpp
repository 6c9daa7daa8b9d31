/*
 * Fills four choice lists from script functions, remembers one chosen row per category and draws
 * the character from those rows. OnCreate runs LoadChoices before FillList, because the list
 * control shows what m_choices holds and starts at the row in m_chosen. A category message swaps
 * the names in the list, a list message stores the new row, and the turn buttons step m_direction.
 * OnDraw gathers the numbers afresh through PreviewValues, so these handlers only change a member
 * and invalidate.
 */
#include "windows/social/uisecondcostumewnd.h"

#include "appmode/gamemodeview.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/lists/uicomboboxdefwnd.h"
#include "ui/lists/uilistboxnavi.h"
#include "ui/uihost.h"
#include "ui/window/funcdrawwndchar.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <optional>

namespace {

constexpr const char* kDressRoomTitle = "Dress Room";
constexpr const char* kDressRoomCloseTip = "Close";
// The four category names have consecutive message ids, 2763 to 2766, in the order of ECategory.
constexpr int kFirstCategoryMsg = 2763;
constexpr int kCategoryListHeight = 67;
constexpr int kPreviewDirections = 8;
// Indexed by ECategory, so the order here must follow the enum.
constexpr const char* kListFunctions[UISecondCostumeWnd::kCategories]
    = { "_get_DressHeadPaletteList", "_get_Headstylelist", "_get_DressBodyPaletteList", "_get_dresslist" };

// failures counts every failed call of the scan, not just those in a row; cut is set only when a
// name beyond the limit was offered.
struct SScanResult {
    std::vector<UISecondCostumeWnd::SChoice> choices;
    int failures = 0;
    bool cut = false;
};

// Asks the category's function for index 1, 2, ... until an answer has no name, the list holds
// kMaxChoices names, or kMaxFailuresInRow calls in a row failed.
SScanResult ScanList(CLuaBridge& lua, int category, int sex, int job)
{
    SScanResult result;
    const char* function = kListFunctions[category];
    // A data set without the function simply has no such choices.
    if (!lua.IsFunction(function)) {
        return result;
    }
    int failuresInRow = 0;
    // A failed call still moves on to the next index, so one bad entry costs only itself; 32
    // failures in a row end the scan, which keeps a function that always fails from looping
    // forever.
    for (int index = 1; failuresInRow < UISecondCostumeWnd::kMaxFailuresInRow; ++index) {
        std::optional<std::string> name;
        int number = 0;
        // Only the dress function takes the job as well, so its argument format has one more
        // number.
        const bool called = category == UISecondCostumeWnd::kDress
            ? lua.Call(function, "ddd>sd", sex, job, index, &name, &number)
            : lua.Call(function, "dd>sd", sex, index, &name, &number);
        if (!called) {
            ++failuresInRow;
            ++result.failures;
            continue;
        }
        // A call that succeeds without giving a name is the normal end of the list.
        if (!name) {
            break;
        }
        // Tested before the push and after the name check, so a list of exactly 1000 names is
        // complete and only a 1001st name marks it as cut.
        if (result.choices.size() == UISecondCostumeWnd::kMaxChoices) {
            result.cut = true;
            break;
        }
        failuresInRow = 0;
        result.choices.push_back({ std::move(*name), number });
    }
    return result;
}

// The own character's look value that each category starts from.
int CurrentLook(int category)
{
    switch (category) {
    case UISecondCostumeWnd::kHeadPalette: return g_clientState.m_headPalette;
    case UISecondCostumeWnd::kHeadStyle: return g_clientState.m_head;
    case UISecondCostumeWnd::kBodyPalette: return g_clientState.m_bodyPalette;
    default: return g_clientState.m_own.m_lookType13;
    }
}

std::string InterfaceName(std::string_view file)
{
    return "유저인터페이스\\" + std::string(file);
}

} // namespace

UISecondCostumeWnd::UISecondCostumeWnd()
    : m_startTimeMs(plat::Ms32())
{
}

// With a null bridge the lists stay as they are and only the chosen rows are worked out again.
void UISecondCostumeWnd::LoadChoices(CLuaBridge* lua)
{
    const int sex = g_clientState.GetCharSex();
    const int job = g_clientState.GetDisplayJob();
    int failures = 0;
    bool cut = false;
    if (lua) {
        // Lives only to the end of this block, so it is gone before the summary box below is
        // shown.
        CLuaErrorBoxMute mute;
        for (int category = 0; category < kCategories; ++category) {
            SScanResult scan = ScanList(*lua, category, sex, job);
            m_choices[std::size_t(category)] = std::move(scan.choices);
            failures += scan.failures;
            cut |= scan.cut;
        }
    }
    if (failures > 0 || cut) {
        LuaMessageBox(kDressRoomTitle,
            "The dress room lists were read only in part (" + std::to_string(failures) + " failed calls"
                + (cut ? ", cut at a limit" : "") + ").");
    }
    for (int category = 0; category < kCategories; ++category) {
        const std::vector<SChoice>& choices = m_choices[std::size_t(category)];
        const int look = CurrentLook(category);
        // The first entry with the look's number wins when several share it. Row 0 is also stored
        // for an empty list, which ChosenNumber has to allow for.
        const auto found = std::find_if(
            choices.begin(), choices.end(), [look](const SChoice& choice) { return choice.number == look; });
        m_chosen[std::size_t(category)] = found == choices.end() ? 0 : int(found - choices.begin());
    }
}

void UISecondCostumeWnd::OnCreate(int width, int /*height*/)
{
    LoadChoices(MainLuaBridge());
    MakeCloseButton(kDressRoomCloseTip, 0);
    m_list = new UIListBoxNavi;
    // The list takes the left part and leaves 212 pixels for the preview: a window 400 wide gets a
    // list 188 wide.
    m_list->Create(4, 40, width - 212, 160, 0);
    m_list->SetId(kChoiceList);
    m_list->SetBackgroundColor(210, 210, 210);
    AddChild(m_list);
    FillList();
    m_categoryBox = new UIComboBoxDefWnd;
    m_categoryBox->SetListHeight(kCategoryListHeight);
    m_categoryBox->SetBorderColor(100, 100, 100);
    m_categoryBox->SetBackgroundColor(232, 232, 232);
    m_categoryBox->Create(width - 212, 18);
    m_categoryBox->Move(4, 20);
    AddChild(m_categoryBox);
    // The items must be added in enum order, because SendMsg uses the position it receives
    // directly as the category.
    for (int category = 0; category < kCategories; ++category) {
        m_categoryBox->AddItem(GetMsgString(kFirstCategoryMsg + category), 0);
    }
    m_categoryBox->SetCurSel(m_category);
    const std::string left = InterfaceName("scroll1left.bmp");
    const std::string right = InterfaceName("scroll1right.bmp");
    AddStateButton<UIBitmapButton>(*this, kTurnLeftButton, width - 202, 110, { left, left, left });
    AddStateButton<UIBitmapButton>(*this, kTurnRightButton, width - 19, 110, { right, right, right });
}

// Rebuilds the list control for the current category. The remembered row is handed over only after
// the names are in, since the reset drops the old rows.
void UISecondCostumeWnd::FillList()
{
    if (!m_list) {
        return;
    }
    m_list->ResetContent();
    for (const SChoice& choice : m_choices[std::size_t(m_category)]) {
        m_list->AddItem(choice.name);
    }
    m_list->SendMsg(nullptr, 40, m_chosen[std::size_t(m_category)], 0, 0, 0);
    m_list->Invalidate();
    Invalidate();
}

// Turns the remembered row into the script's number. An empty category has row 0 but no entry, so
// the bounds test fails and the result is 0.
int UISecondCostumeWnd::ChosenNumber(int category) const
{
    const std::vector<SChoice>& choices = m_choices[std::size_t(category)];
    const int chosen = m_chosen[std::size_t(category)];
    return chosen >= 0 && std::size_t(chosen) < choices.size() ? choices[std::size_t(chosen)].number : 0;
}

// altBody and motion are not set here and keep their default of 0.
UISecondCostumeWnd::SPreview UISecondCostumeWnd::PreviewValues() const
{
    const IGameModeView* view = GetGameModeView();
    SPreview preview;
    preview.sex = g_clientState.GetCharSex();
    preview.job = g_clientState.GetDisplayJob();
    preview.dress = ChosenNumber(kDress);
    preview.headStyle = ChosenNumber(kHeadStyle);
    // The accessory values are narrowed to signed 16 bits: 65535 becomes -1.
    preview.accessoryBottom = std::int16_t(g_clientState.m_accessoryBottom);
    preview.accessoryTop = std::int16_t(g_clientState.m_accessoryTop);
    preview.accessoryMid = std::int16_t(g_clientState.m_accessoryMid);
    preview.robe = g_clientState.m_robe;
    // Without a game mode view the character counts as not riding.
    preview.riding = view && view->IsOwnPlayerRiding() ? 1 : 0;
    preview.bodyPalette = ChosenNumber(kBodyPalette);
    preview.headPalette = ChosenNumber(kHeadPalette);
    preview.direction = m_direction;
    // The time is taken once in the constructor, so redraws and new choices do not change the
    // start time passed on.
    preview.startTimeMs = int(m_startTimeMs);
    return preview;
}

void UISecondCostumeWnd::OnDraw()
{
    const int titleHeight = DrawTitleBar(true, kDressRoomTitle, 0);
    DrawBackground(17, 0, "");
    DrawBitmap(m_width - 204, titleHeight + 3, GetBasicInterfaceBitmap("dressroomback.bmp"), true);
    const SPreview p = PreviewValues();
    // The arguments are positional and mostly plain ints, so a swapped pair would still compile;
    // keep them in the order of SPreview.
    FuncDrawWNDChar draw(this, m_width - 104, m_height - 35, p.sex, p.job, p.dress, p.headStyle, p.accessoryBottom,
        p.accessoryTop, p.accessoryMid, p.robe, p.riding, p.altBody, p.bodyPalette, p.headPalette, p.direction,
        p.motion, p.startTimeMs);
    draw.Draw(0);
}

std::intptr_t UISecondCostumeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == kCategoryMsg) {
        // A category out of range is ignored, which keeps m_category valid as an index into both
        // arrays.
        if (value1 >= 0 && value1 < kCategories) {
            m_category = int(value1);
            FillList();
        }
        return 0;
    }
    if (message != 6) {
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    switch (value1) {
    case kCloseButtonId:
        GetUIHost().DeleteWindow(kWindowId);
        break;
    case kTurnRightButton:
        // Adding 8 before subtracting 1 keeps the left side of % from going negative: direction 0
        // turns to 7, and 3 turns to 2.
        m_direction = (m_direction + kPreviewDirections - 1) % kPreviewDirections;
        Invalidate();
        break;
    case kTurnLeftButton:
        m_direction = (m_direction + 1) % kPreviewDirections;
        Invalidate();
        break;
    case kChoiceList:
        // With no row selected the earlier choice stays.
        if (m_list && m_list->GetSelected() != -1) {
            m_chosen[std::size_t(m_category)] = m_list->GetSelected();
            Invalidate();
        }
        break;
    default:
        break;
    }
    return 0;
}
