/*
 * Draws three small pop-up windows that are driven by messages: a card's picture, the first frame
 * of a sprite, and a one-line text entry for a ground skill. In the first two, a show message
 * carries a text pointer in value1, the handler copies it into a member and invalidates, and
 * OnDraw works from that member. The text window first receives four skill numbers, then joins
 * them with the typed text in one request when OK is pressed. Control ends either in the window
 * being deleted or in messages passed on to UIFrameWnd.
 */
#include "windows/dialogs/uicarditemillustwnd.h"

#include "3dlib/actres.h"
#include "3dlib/motion.h"
#include "3dlib/sprres.h"
#include "appmode/modemsg.h"
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "nlib/leadingint.h"
#include "platform/fs.h"
#include "resource/resmgr.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicontrolsupport.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <algorithm>

namespace {

constexpr int kPictureClose = 184;

// Only the monster window uses this test, so its other button messages go on to UIFrameWnd, while
// the card window answers all button messages itself.
bool IsCloseButton(int message, std::intptr_t value1)
{
    return message == kButtonMsg && value1 == kPictureClose;
}

} // namespace

void UICardItemIllustWnd::OnCreate(int /*width*/, int /*height*/)
{
    // Until a card arrives, message text 527 stands in the id member and the picture path is
    // empty, so OnDraw shows the title bar without a picture.
    m_identified = 0;
    m_itemIdText = GetMsgString(527);
    MakeCloseButton("", 0);
}

void UICardItemIllustWnd::OnDraw()
{
    DrawTitleBar(false, "", 0);
    if (!m_picturePath.empty()) {
        DrawBitmap(0, 17, GetUIBitmap(m_picturePath), false);
    }
    // The name is drawn through a temporary item holding just the id text and the identified flag.
    // It comes after the title bar because it is painted on top of it.
    SItemInfo item;
    item.m_itemId = m_itemIdText;
    item.m_isIdentified = std::uint8_t(m_identified);
    DrawItemName(10, 3, item, 0, false);
}

std::intptr_t UICardItemIllustWnd::SendMsg(
    UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    UIHost& host = GetUIHost();
    if (message == kButtonMsg) {
        if (value1 == kPictureClose) {
            host.DeleteWindow(kWindowId);
        }
        return 0;
    }
    if (message != kShowCardMsg) {
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
    // The identified flag is reduced to 0 or 1 because OnDraw narrows it to eight bits; a value
    // such as 256 would otherwise turn into 0.
    m_identified = value2 != 0 ? 1 : 0;
    // Copying the text here means the sender's buffer need not outlive the call; a zero value1
    // counts as an empty id.
    const std::string idText = value1 != 0 ? reinterpret_cast<const char*>(value1) : "";
    const int itemId = ReadLeadingInt(idText);
    // The picture name comes from a data table; it names one file of the card folder.
    const std::string picture = HasCardIllustName(itemId) ? GetCardNameEntry(itemId).m_illustName : std::string();
    // The name becomes part of a path, so it must pass SafeComponent unchanged. The id is compared
    // as text with the card on show, which makes a second request for the same card close the
    // window. No member is touched after the delete.
    if (picture.empty() || plat::SafeComponent(picture) != picture || idText == m_itemIdText) {
        host.DeleteWindow(kWindowId);
        return 0;
    }
    m_itemIdText = idText;
    m_picturePath = "유저인터페이스\\cardBmp\\" + picture + ".bmp";
    Invalidate();
    host.BringToFront(this);
    return 0;
}

// Finds the layer reaching furthest left and the one reaching furthest up, and centres the area on
// their sizes. One layer at (-20, -40) sized 40 x 80 gives mostLeft 20 and centreX 17, mostUp 40
// and centreY 22, so it lands at (17, 22). With no negative offset on an axis both values stay 0
// and the layers keep their own offsets.
std::vector<UIMonsterDisplayWnd::SPlacement> UIMonsterDisplayWnd::PlaceLayers(const std::vector<SLayer>& layers)
{
    int mostLeft = 0;
    int centreX = 0;
    int mostUp = 0;
    int centreY = 0;
    for (const SLayer& layer : layers) {
        if (-layer.x > mostLeft) {
            mostLeft = -layer.x;
            centreX = (kAreaWidth - layer.width) / 2;
        }
        if (-layer.y > mostUp) {
            mostUp = -layer.y;
            centreY = (kAreaHeight - layer.height) / 2;
        }
    }
    std::vector<SPlacement> placed;
    for (const SLayer& layer : layers) {
        SPlacement place;
        place.x = std::max(0, layer.x + centreX + mostLeft);
        place.y = std::max(0, layer.y + centreY + mostUp);
        // Cuts the width at the right edge: with the sums above, a second layer at x 10 and 40
        // wide starts at 47 and keeps 28 of the 75. A start past the edge gives a negative
        // remainder, which becomes 0.
        place.width = std::max(0, std::min(layer.width, kAreaWidth - place.x));
        place.height = std::max(0, std::min(layer.height, kAreaHeight - place.y));
        placed.push_back(place);
    }
    return placed;
}

// Returns the path without an extension, so "abc" gives "npc\abc"; OnDraw adds ".spr" and ".act"
// to it. An empty result tells OnDraw to stop after the box.
std::string UIMonsterDisplayWnd::SpriteStem(std::string_view name)
{
    if (name.empty() || plat::SafeComponent(name) != name) {
        return {};
    }
    return "npc\\" + std::string(name);
}

void UIMonsterDisplayWnd::OnCreate(int /*width*/, int /*height*/)
{
    MakeCloseButton("", 0);
}

void UIMonsterDisplayWnd::OnDraw()
{
    DrawTitleBar(true, "", 0);
    int red = 0;
    int green = 0;
    int blue = 0;
    GetColorChipRGB(2, 2, red, green, blue);
    DrawBox(0, 17, GetWidth(), GetHeight() - 38, RgbColour(red, green, blue));
    const std::string stem = SpriteStem(m_spriteName);
    if (stem.empty()) {
        return;
    }
    CResMgr& resources = InstanceCResMgr();
    const std::string sprName = stem + ".spr";
    const std::string actName = stem + ".act";
    // Both files are needed, the images from one and the layer offsets from the other. If either
    // is missing, the empty box stays as the whole picture.
    if (!resources.IsExistFromString(sprName) || !resources.IsExistFromString(actName)) {
        return;
    }
    CSprRes* sprite = resources.GetAs<CSprRes>(sprName);
    CActRes* action = resources.GetAs<CActRes>(actName);
    if (!sprite || !action) {
        return;
    }
    const CMotion& motion = action->GetMotion(0, 0);
    std::vector<const CSprClip*> clips;
    std::vector<const CSprImg*> images;
    std::vector<SLayer> layers;
    // The three lists grow together, so one index means the same layer in each. A clip without an
    // image must be left out of all of them, or later layers would be drawn with the wrong image.
    for (const CSprClip& clip : motion.clips) {
        const CSprImg* image = sprite->GetImage(clip.kind, clip.imageIndex);
        if (!image) {
            continue;
        }
        clips.push_back(&clip);
        images.push_back(image);
        layers.push_back({ clip.x, clip.y, image->FullWidth(), image->FullHeight() });
    }
    // The placement already holds each layer's offset, so the image goes to its rectangle as it is.
    const std::vector<SPlacement> placed = PlaceLayers(layers);
    // PlaceLayers returns one rectangle per layer in the same order, which lets i index images and
    // clips too. Later layers are painted over earlier ones.
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const SPlacement& place = placed[i];
        DrawClipImageCut(*this, *images[i], *clips[i], sprite->Palette().data(), place.x, place.y, place.width,
            place.height);
    }
}

std::intptr_t UIMonsterDisplayWnd::SendMsg(
    UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (IsCloseButton(message, value1)) {
        GetUIHost().DeleteWindow(kWindowId);
        return 0;
    }
    if (message == kShowMonsterMsg) {
        // Only the name is stored; it is checked and its files looked up at drawing time, so an
        // unusable name leaves the window open with an empty box.
        m_spriteName = value1 != 0 ? reinterpret_cast<const char*>(value1) : "";
        Invalidate();
        GetUIHost().BringToFront(this);
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIGraffiStrboxWnd::OnCreate(int /*width*/, int /*height*/)
{
    // The pointer is kept because the OK branch reads the text from it; it has to be set before
    // any button message arrives.
    m_edit = new UIEditCtrl;
    m_edit->Create(240, 16);
    m_edit->Move(22, 50);
    m_edit->SetMaxLength(kMaxTextBytes);
    m_edit->SetFillColor(242, 242, 242);
    AddChild(m_edit);
    GetUIHost().SetFocusEdit(m_edit);
    AddStateButton<UIBitmapButton>(*this, kOkButton, 189, 96, PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(*this, kCancelButton, 234, 96, PlainABNames("유저인터페이스\\btn_cancel"));
    SetDefaultButtonId(kOkButton);
}

void UIGraffiStrboxWnd::OnDraw()
{
    const int top = DrawTitleBar(false, "", 0);
    DrawBackground(top, 0, "");
    DrawButtonBar(2, GetWidth(), 1);
    const char* prompt = GetMsgString(436);
    // The white copy lies one pixel right and down of the black one and must be drawn first, so
    // that the black text stays on top.
    TextOut(17, 23, prompt, -1, 0, 12, 0xFFFFFF);
    TextOut(16, 22, prompt, -1, 0, 12, 0);
}

std::intptr_t UIGraffiStrboxWnd::SendMsg(
    UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    UIHost& host = GetUIHost();
    if (message == kButtonMsg) {
        if (value1 == kOkButton) {
            // The request lives on the stack and only its address is sent, so it is valid just for
            // the duration of SendModeMsg. It holds its own skill numbers and text, apart from the
            // window.
            SGroundSkillTextRequest request { m_skill[0], m_skill[1], m_skill[2], m_skill[3], m_edit->GetText() };
            host.SendModeMsg(GMSG_REQ_GROUND_SKILL_TEXT, reinterpret_cast<std::intptr_t>(&request), 0, 0, 0);
            // The deletion is posted, not done at once, as this handler is still running inside
            // the window.
            host.PostDelete(this);
        } else if (value1 == kCancelButton) {
            host.PostDelete(this);
        }
        return 0;
    }
    if (message == kSkillMsg) {
        if (value1 != 0) {
            // The sender must point to at least four 32-bit integers, in the order of m_skill. A
            // zero pointer leaves the earlier values in place, which are zeros at first.
            std::copy_n(reinterpret_cast<const std::int32_t*>(value1), 4, m_skill);
        }
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
