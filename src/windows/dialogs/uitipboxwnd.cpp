/*
 * Runs a window that shows a tip's picture with animated marks on the left and its title, text and
 * page arrows on the right, plus a word search. The current tip and page live in the shared
 * g_TipBoxMgr, so handlers first change the page there and then call ShowPage, which rereads it.
 * ShowPage lays out titles, counter and marks at once but only flags the text, which OnProcess
 * fills in on its next run. OnProcess also steps the marks that OnDraw paints. A shown result list
 * is what puts the window in its search state. Without a manager the window still opens, with no
 * tip content.
 */
#include "windows/dialogs/uitipboxwnd.h"

#include "3dlib/actres.h"
#include "3dlib/sprres.h"
#include "appbase/setupsettings.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/tipboxmgr.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "resource/floattoint.h"
#include "resource/resmgr.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uilistboxid.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/textwrap.h"
#include "ui/text/uieditctrl4.h"
#include "ui/text/uitextviewer.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kTipCloseButton = 184;
constexpr const char* kTipFolder = "유저인터페이스\\tipbox\\";
constexpr std::uint32_t kTipMagenta = 0xFF00FF;
constexpr int kTipTitleBytes = 30;
// The WrapText limit for page text lies far above a visible row, because the viewer itself breaks
// the tip texts into rows.
constexpr int kTipTextBytes = 1000;
// The viewer's value of message 29 for the tip texts.
constexpr int kTipViewerValue = 32;
constexpr int kTipDefaultDots = 5;
constexpr int kTipBlue[3] = { 44, 77, 160 };

std::string TipPath(std::string_view name)
{
    return std::string(kTipFolder) + std::string(name);
}

UIStaticText* AddTipStatic(UIWindow& parent, int width, int height, int fontSize, bool bold)
{
    auto* text = new UIStaticText;
    text->Create(width, height);
    text->SetFont(0, fontSize, bold, false);
    text->SetColor(kTipBlue[0], kTipBlue[1], kTipBlue[2]);
    parent.AddChild(text);
    return text;
}

// The normal, hover and pressed states share one picture and only the disabled state has its own,
// so setting the disabled mark is enough to change how the arrow looks.
UIBitmapButton* AddTipArrow(UIWindow& parent, int id, int x, std::string_view side)
{
    const std::string on = TipPath("bt_arrow" + std::string(side) + "_on.bmp");
    auto* arrow = AddStateButton<UIBitmapButton>(parent, id, x, 319, { on, on, on });
    arrow->SetBitmapName(TipPath("bt_arrow" + std::string(side) + "_off.bmp"), UIBitmapButton::kDisabled);
    return arrow;
}

// A title without '#' comes back whole, because find then gives npos; "Fishing#lure" gives
// "Fishing" and a leading '#' gives an empty view. The result points into the argument's text, so
// that text must outlive it.
std::string_view TitleBeforeHash(std::string_view title)
{
    return title.substr(0, title.find('#'));
}

// Dots of a path: value B as a whole number, 5 for 0, never more than the window can draw.
int TipDotCount(float valueB)
{
    // The fraction is dropped before the test for zero, so 0.9 also gives 5 dots, while -3 is
    // raised to 1. A value that has no 32-bit whole number gives 5 too. The result is at least 1,
    // which BuildMarks needs for its division.
    const std::optional<std::int32_t> count = TruncToInt32(valueB);
    if (!count) {
        return kTipDefaultDots;
    }
    return *count == 0 ? kTipDefaultDots : std::clamp(*count, 1, UITipboxWnd::kMaxDots);
}

// Keeps NaN, infinite, zero and negative durations out of StepMoves, which divides by the
// duration; such an icon stays where it was placed.
bool TipIconMoves(const UITipboxWnd::SIconMark& icon)
{
    return std::isfinite(icon.durationSec) && icon.durationSec > 0;
}

} // namespace

void WriteShowTipsAtStartup(std::uint32_t value)
{
    plat::RegistryStore& store = plat::Registry();
    // When the key can't be created or opened the value is dropped silently, and the choice then
    // lasts only as long as the setting in memory.
    if (store.CreateKey(plat::RegRoot::Machine, kProgramKey)) {
        store.SetNumber32(plat::RegRoot::Machine, kProgramKey, "SHOWTIPSATSTARTUP", value);
    }
}

void SetShowTipsAtStartup(std::uint32_t value)
{
    g_setupSettings.showTipsAtStartup = value;
    WriteShowTipsAtStartup(value);
}

// Replaces the contents of both lists with the marks of one tip. A record's factor has two
// meanings: the number of dots for a dot path, the seconds of one run for an icon.
void UITipboxWnd::BuildMarks(const std::vector<STipMark>& records, std::uint32_t nowMs, std::vector<SIconMark>& icons,
    std::vector<SDotMark>& dots)
{
    icons.clear();
    dots.clear();
    for (const STipMark& record : records) {
        if (record.kind == kDotKind) {
            const int count = TipDotCount(record.factor);
            for (int j = 0; j < count; ++j) {
                // Dividing by count, not count - 1, leaves the end point out: five dots from x 10
                // to x 60 stand at 10, 20, 30, 40 and 50. They start hidden, and StepDots reveals
                // them in this order.
                const float step = float(j) / float(count);
                dots.push_back({ float(record.x1) + step * float(record.x2 - record.x1),
                    float(record.y1) + step * float(record.y2 - record.y1), false });
            }
            continue;
        }
        SIconMark icon;
        // Both timers start at the caller's single time stamp, so the icons of a tip begin their
        // moves and blinks together.
        icon.moveStartMs = nowMs;
        icon.blinkStartMs = nowMs;
        icon.icon = record.kind;
        icon.blink = record.value;
        icon.x = float(record.x1);
        icon.y = float(record.y1);
        icon.startX = record.x1;
        icon.startY = record.y1;
        icon.endX = record.x2;
        icon.endY = record.y2;
        icon.durationSec = record.factor;
        icons.push_back(icon);
    }
}

void UITipboxWnd::OnCreate(int width, int /*height*/)
{
    m_showAtStart = g_setupSettings.showTipsAtStartup;
    SetDefaultButtonId(kSearchButton);
    // Gives the first OnProcess a real earlier time to measure from; otherwise its elapsed time,
    // and so the first movement of the icons, would be arbitrary.
    m_lastStepMs = plat::Ms32();

    m_viewer = new UITextViewer;
    m_viewer->Create(226, 245);
    m_viewer->Move(250, 70);
    int red = 0;
    int green = 0;
    int blue = 0;
    GetColorChipRGB(2, 2, red, green, blue);
    m_viewer->SetViewerColor(0xFF000000u | RgbColour(red, green, blue));
    // The tip texts wrap at 32 bytes, so a link keeps one button per row it spans.
    m_viewer->SetSplitTipboxLinks(true);
    AddChild(m_viewer);

    for (int i = 0; i < 2; ++i) {
        m_titles[i] = AddTipStatic(*this, 220, 18, 13, true);
        m_titles[i]->Move(254, 50 + 20 * i);
    }
    if (g_TipBoxMgr) {
        // The page has to be picked before ShowPage at the end of this method reads the current
        // tip.
        g_TipBoxMgr->PickRandomPage();
    }
    m_pageNumber = AddTipStatic(*this, 150, 20, 12, true);
    m_pageNumber->SetText("1", 0);
    m_pageCount = AddTipStatic(*this, 90, 15, 12, false);

    AddStateButton<UIBitmapButton>(*this, kSearchButton, 448, 21, NormalOverPressNames(TipPath("btn_searchbar")));
    const char* label = "시작할 때 열기";
    m_checkBox = MakeCheckBoxEx(kCheckBox, GetTextWidth(label, -1, 0, 12) + 12, 12, label, 9, 347,
        m_showAtStart != 0, nullptr, 12, 0, (TipPath("checkBox_check.bmp")).c_str(), TipPath("checkBox.bmp").c_str());
    auto* close = AddStateButton<UIBitmapButton>(*this, kTipCloseButton, 415, 341, NormalOverPressNames(TipPath("btn_close")));
    close->SetCaption("닫기");

    // Each click into the field starts a new search word; unfocused, it shows its hint while
    // empty and its word in the hint's colour.
    auto* search = new UIEditCtrl4;
    search->Create(193, 15);
    search->Move(253, 22);
    search->SetMaxLength(150);
    search->SetTextColor(0, 0, 0, -1);
    search->SetFillColor(255, 255, 255);
    search->SetHintText(GetMsgString(3253));
    search->SetHintColor(kGuideTextColor);
    search->SetHintEnabled(1);
    m_searchField = search;
    AddChild(m_searchField);

    m_leftArrow = AddTipArrow(*this, kLeftArrow, 415, "L");
    m_rightArrow = AddTipArrow(*this, kRightArrow, 462, "R");

    m_resultList = new UIListBoxID;
    m_resultList->Create(216, 266);
    m_resultList->Move(250, 50);
    m_resultList->SetBackgroundColor(240, 240, 240);
    m_resultList->SetId(kResultList);
    // The list lies over the titles and the viewer, so it stays hidden until a search. DrawPicture
    // also reads its shown state to choose the left-hand picture.
    m_resultList->SetShow(0);
    AddChild(m_resultList);

    MakeCloseButton("", width - 1);

    // Has to come after the viewer, titles, counter texts and result list are made, because it
    // uses all of them without null checks.
    ShowPage();
    if (g_TipBoxMgr && g_TipBoxMgr->CurrentTip().pages.size() == 1) {
        m_rightArrow->SetDisabledMark(true);
    }
    m_leftArrow->SetDisabledMark(true);
}

// Goes through the button message instead of calling ShowPage directly, so that the arrows are
// also set for the first page of the new tip.
void UITipboxWnd::ShowTipPage(int tipId)
{
    if (g_TipBoxMgr) {
        g_TipBoxMgr->SelectPage(tipId);
    }
    SendMsg(this, kButtonMsg, kShowPageButton, 0, 0, 0);
}

void UITipboxWnd::UpdatePageCounter()
{
    const int index = g_TipBoxMgr ? g_TipBoxMgr->CurrentPage() : 0;
    const int count = g_TipBoxMgr ? int(g_TipBoxMgr->CurrentTip().pages.size()) : 0;
    // A negative index means that no page is chosen yet and counts as the first page, as it does
    // in OnProcess and SendMsg.
    const std::string number = std::to_string(index < 0 ? 1 : index + 1);
    const std::string total = "/" + std::to_string(count);
    m_pageNumber->SetText(number, 0);
    m_pageCount->SetText(total, 0);
    // The number is measured as bold and the total as plain, matching how the two texts were made;
    // a different weight here would leave a gap or an overlap.
    const int numberWidth = GetTextWidth(number, -1, 0, 12, true);
    const int totalWidth = GetTextWidth(total, -1, 0, 12);
    // Centres the pair in 36 pixels between the arrows: widths 7 and 13 leave 16, so the number
    // starts at 426 + 8 = 434 and the total follows directly at 441.
    const int x = 426 + (36 - numberWidth - totalWidth) / 2;
    m_pageNumber->Move(x, 320);
    m_pageCount->Move(x + numberWidth, 320);
}

void UITipboxWnd::RebuildMarks()
{
    const std::uint32_t now = plat::Ms32();
    if (g_TipBoxMgr) {
        BuildMarks(g_TipBoxMgr->CurrentTip().marks, now, m_icons, m_dots);
    }
    // Restarts the wait for the first dot, so that a new path doesn't inherit the time already
    // spent on the previous one.
    m_dotStepMs = now;
}

void UITipboxWnd::ShowPage()
{
    UpdatePageCounter();
    RebuildMarks();
    m_resultList->SetShow(0);
    std::vector<std::string> lines;
    if (g_TipBoxMgr) {
        WrapText(TitleBeforeHash(g_TipBoxMgr->CurrentTip().title), lines, kTipTitleBytes);
    }
    // Both rows are cleared and hidden first, so a one-line title can't leave the second row of
    // the previous tip standing.
    for (UIStaticText* title : m_titles) {
        title->SetText("", 0);
        title->SetShow(0);
    }
    // The window has two title rows; further wrapped lines are dropped.
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 2); ++i) {
        m_titles[i]->SetText(lines[i], 0);
        m_titles[i]->SetShow(1);
    }
    // A second title row pushes the viewer down by 20 and makes it 20 shorter, so its lower edge
    // stays at 315 (90 + 225 or 70 + 245), just above the page counter.
    if (lines.size() >= 2) {
        m_viewer->Move(250, 90);
        m_viewer->Resize(226, 225);
    } else if (lines.size() == 1) {
        m_viewer->Move(250, 70);
        m_viewer->Resize(226, 245);
    }
    if (!lines.empty()) {
        m_refreshText = true;
    }
}

// Each step reveals the first hidden dot, so the path grows from its start. Once all are visible,
// the next step hides them together: five dots make a cycle of six steps.
void UITipboxWnd::StepDots(std::uint32_t nowMs)
{
    if (plat::MsSince(m_lastStepMs, m_dotStepMs) < kDotStepMs) {
        return;
    }
    m_dotStepMs = nowMs;
    const auto hidden = std::find_if(m_dots.begin(), m_dots.end(), [](const SDotMark& dot) { return !dot.visible; });
    if (hidden != m_dots.end()) {
        hidden->visible = true;
        return;
    }
    for (SDotMark& dot : m_dots) {
        dot.visible = false;
    }
}

// Icons with a blink value of 0 are left alone. From its first restart on, a blinking icon is
// hidden until kBlinkOnMs and then visible until kBlinkCycleMs. The cycle's end is tested first,
// so kBlinkOnMs has to be the smaller of the two or the icon would not reappear.
void UITipboxWnd::StepBlinks(std::uint32_t nowMs)
{
    for (SIconMark& icon : m_icons) {
        if (icon.blink == 0) {
            continue;
        }
        const std::uint32_t since = plat::MsSince(nowMs, icon.blinkStartMs);
        if (since >= kBlinkCycleMs) {
            icon.visible = false;
            icon.blinkStartMs = m_lastStepMs;
        } else if (since >= kBlinkOnMs) {
            icon.visible = true;
        }
    }
}

// Moves each icon by its share of the path for the time since the last frame, then puts it back at
// the start when its duration is over. A path of 100 pixels in 2 seconds advances 1 pixel in a 20
// ms frame.
void UITipboxWnd::StepMoves(std::uint32_t nowMs)
{
    const float elapsedSec = float(plat::MsSince(nowMs, m_lastStepMs)) / 1000.0f;
    for (SIconMark& icon : m_icons) {
        if ((icon.startX == icon.endX && icon.startY == icon.endY) || !TipIconMoves(icon)) {
            continue;
        }
        const float movedSec = float(plat::MsSince(nowMs, icon.moveStartMs)) / 1000.0f;
        if (movedSec >= icon.durationSec) {
            icon.x = float(icon.startX);
            icon.y = float(icon.startY);
            // The new run is counted from the previous frame, the same moment from which the next
            // steps measure their elapsed time backwards.
            icon.moveStartMs = m_lastStepMs;
            continue;
        }
        icon.x += float(icon.endX - icon.startX) * elapsedSec / icon.durationSec;
        icon.y += float(icon.endY - icon.startY) * elapsedSec / icon.durationSec;
    }
}

void UITipboxWnd::OnProcess()
{
    const std::uint32_t now = plat::Ms32();
    if (m_refreshText) {
        m_refreshText = false;
        if (g_TipBoxMgr) {
            const STipData& tip = g_TipBoxMgr->CurrentTip();
            const int index = std::max(g_TipBoxMgr->CurrentPage(), 0);
            std::vector<std::string> lines;
            if (std::size_t(index) < tip.pages.size()) {
                WrapText(tip.pages[std::size_t(index)], lines, kTipTextBytes);
            }
            // The viewer appends, so the old page has to be removed before the new lines are sent.
            m_viewer->ResetContent();
            for (const std::string& line : lines) {
                // The message carries a bare pointer into lines, which is destroyed at the end of
                // this block; the pointer is good only until then.
                m_viewer->SendMsg(
                    this, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(line.c_str()), kTipViewerValue, 0, 0);
            }
        }
        Invalidate();
    }
    // A tip with effects is redrawn on every pass, because the steps below change marks without
    // asking for a redraw themselves.
    if (g_TipBoxMgr && g_TipBoxMgr->HasEffects()) {
        Invalidate();
    }
    StepDots(now);
    StepBlinks(now);
    StepMoves(now);
    // Has to stay last: the steps above read m_lastStepMs as the time of the previous frame, and
    // setting it earlier would make the elapsed time in StepMoves zero.
    m_lastStepMs = now;
}

void UITipboxWnd::DrawPicture()
{
    // During a search the result picture replaces the tip's own, whichever kind of image the
    // current tip has.
    if (m_resultList->IsShown()) {
        const bool found = g_TipBoxMgr && g_TipBoxMgr->HasSearchResults();
        DrawBitmap(1, 17, GetUIBitmap(TipPath(found ? "img_loading.bmp" : "img_NoSearchResults.bmp")), false);
        return;
    }
    if (!g_TipBoxMgr) {
        return;
    }
    const CTipBoxMgr& tips = *g_TipBoxMgr;
    switch (tips.ImageKind()) {
    case CTipBoxMgr::kImageBitmap:
        if (tips.CurrentTip().imageSlot == 5 && tips.CurrentTip().imageScale == 100) {
            DrawBitmap(1, 17, GetUIBitmap(tips.ImagePath()), false);
        } else {
            DrawBitmapScaledCut(int(tips.ImageX()), int(tips.ImageY()), int(tips.ImageWidth()), int(tips.ImageHeight()),
                tips.ClipX(), tips.ClipY(), GetUIBitmap(tips.ImagePath()), false);
        }
        break;
    case CTipBoxMgr::kImageSprite: {
        CResMgr& resources = InstanceCResMgr();
        const std::string sprName = tips.ImagePath() + ".spr";
        const std::string actName = tips.ImagePath() + ".act";
        // Both files are checked before either is loaded; if one is absent the picture area keeps
        // its background, without the picture used for tips that have no image.
        if (!resources.IsExistFromString(sprName) || !resources.IsExistFromString(actName)) {
            break;
        }
        CSprRes* sprite = resources.GetAs<CSprRes>(sprName);
        CActRes* action = resources.GetAs<CActRes>(actName);
        if (sprite && action && !action->GetMotion(0, 0).clips.empty()) {
            // The laid-out rectangle is the first picture's own, scaled: its clip is drawn
            // from the rectangle's corner at the tip's scale alone, in the sprite's colours.
            CMotion first;
            // The clip is copied into a motion of its own, so resetting its offset and zoom leaves
            // the loaded action as it was.
            first.clips.push_back(action->GetMotion(0, 0).clips.front());
            CSprClip& clip = first.clips.front();
            clip.x = 0;
            clip.y = 0;
            clip.zoomX = 1.0f;
            clip.zoomY = 1.0f;
            DrawMotionClips(*sprite, first, int(tips.ImageX()), int(tips.ImageY()), int(tips.ImageWidth()),
                int(tips.ImageHeight()), 0, 0, tips.ImageFactor(), sprite->Palette().data());
        }
        break;
    }
    default:
        DrawBitmap(1, 17, GetUIBitmap(TipPath("img_noImage.bmp")), false);
        break;
    }
}

void UITipboxWnd::OnDraw()
{
    ClearDC(kTipMagenta);
    DrawTitleBar(true, GetMsgString(3238), 0);
    DrawBitmap(0, 17, GetUIBitmap(TipPath("TipboxBG.bmp")), false);
    DrawPicture();
    for (const SIconMark& icon : m_icons) {
        if (icon.visible) {
            DrawBitmap(int(icon.x), int(icon.y), GetUIBitmap(TipPath("ico_effect" + std::to_string(icon.icon) + ".bmp")),
                true);
        }
    }
    CBitmapRes* dot = GetUIBitmap(TipPath("ico_effect6.bmp"));
    for (const SDotMark& mark : m_dots) {
        if (mark.visible) {
            DrawBitmap(int(mark.x), int(mark.y), dot, true);
        }
    }
    // Painted after the picture and the marks, so that this panel and the bar below cover whatever
    // runs over from the picture area.
    DrawBitmap(241, 17, GetUIBitmap(TipPath("bg_tipbox.bmp")), false);
    DrawBitmap(0, 337, GetUIBitmap(TipPath("btnbar_bottom.bmp")), false);
}

// Only state 1 enables the arrow; any other value disables it. Arrow numbers other than 0 and 1
// are ignored before a button is looked up.
void UITipboxWnd::SetArrowState(int arrow, int state)
{
    if (arrow != 0 && arrow != 1) {
        return;
    }
    UIBitmapButton* button = Arrow(arrow);
    button->SetDisabledMark(state != 1);
}

void UITipboxWnd::WriteShowAtStart() const
{
    WriteShowTipsAtStartup(m_showAtStart);
}

// Switches to the result list and clears what belongs to the tip page. An empty field returns
// before anything changes, so the current page stays in view.
void UITipboxWnd::RunSearch()
{
    // Kept as a separate string because the field is emptied below, before the search runs.
    const std::string text = m_searchField->GetText();
    if (text.empty()) {
        return;
    }
    m_resultList->SetShow(1);
    m_resultList->ResetContent();
    m_viewer->ResetContent();
    for (UIStaticText* title : m_titles) {
        title->SetText("", 0);
    }
    m_pageNumber->SetText("", 0);
    m_pageCount->SetText("", 0);
    m_leftArrow->SetShow(0);
    m_rightArrow->SetShow(0);
    m_searchField->SetText("");
    // The marks belong to the tip's own picture, which the result picture now replaces; ShowPage
    // builds them again.
    m_icons.clear();
    m_dots.clear();
    if (!g_TipBoxMgr) {
        return;
    }
    for (const std::int32_t id : g_TipBoxMgr->Search(text)) {
        const std::string_view title = TitleBeforeHash(g_TipBoxMgr->GetPageTitle(id));
        // A title with nothing before its '#' would give a blank row, so it is left out. The id
        // stored with each row comes back as value2 when the row is chosen.
        if (!title.empty()) {
            m_resultList->AddItem(title, id);
        }
    }
}

std::intptr_t UITipboxWnd::SendMsg(
    UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message != kButtonMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    // Turns "no page yet" (-1) into 0, so the right arrow then leads to the second page, in line
    // with the counter that already shows 1.
    const int index = g_TipBoxMgr ? std::max(g_TipBoxMgr->CurrentPage(), 0) : 0;
    switch (value1) {
    case kRightArrow:
        if (g_TipBoxMgr) {
            // The page is changed before the arrows are set, because IsLastText here and
            // CurrentPage in the left arrow's case have to answer for the new page.
            g_TipBoxMgr->SetCurrentPage(index + 1);
            m_rightArrow->SetDisabledMark(g_TipBoxMgr->IsLastText());
        }
        m_leftArrow->SetDisabledMark(false);
        ShowPage();
        break;
    case kLeftArrow:
        if (g_TipBoxMgr) {
            g_TipBoxMgr->SetCurrentPage(index - 1);
        }
        m_rightArrow->SetDisabledMark(false);
        m_leftArrow->SetDisabledMark(g_TipBoxMgr && g_TipBoxMgr->CurrentPage() == 0);
        ShowPage();
        break;
    case kSearchButton:
        RunSearch();
        break;
    case kResultList:
        // RunSearch hid the arrows, so they are brought back here; the show-page message sets
        // their disabled marks, and ShowPage hides the list.
        m_leftArrow->SetShow(1);
        m_rightArrow->SetShow(1);
        if (g_TipBoxMgr) {
            g_TipBoxMgr->SelectPage(std::int32_t(value2));
        }
        return SendMsg(this, kButtonMsg, kShowPageButton, 0, 0, 0);
    case kShowPageButton:
        m_rightArrow->SetDisabledMark(g_TipBoxMgr && g_TipBoxMgr->IsLastText());
        m_leftArrow->SetDisabledMark(true);
        ShowPage();
        RebuildMarks();
        break;
    case kCheckBox:
        m_showAtStart = value2 != 0 ? 1 : 0;
        SetShowTipsAtStartup(m_showAtStart);
        break;
    case kTipCloseButton:
        // No member is touched after this call, and that should stay so, since the request is to
        // delete this very window.
        GetUIHost().DeleteWindow(kWindowId);
        break;
    default:
        break;
    }
    return 0;
}
