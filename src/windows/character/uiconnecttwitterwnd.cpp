/*
 * Runs a window that posts a captured picture and a text to a linked account. SendMsg routes the
 * buttons: the capture ones hide the window and start a selection overlay, the send one goes to
 * Post, and the check box starts or drops the account link in a browser. The picture name and
 * rectangle kept by the base class decide what OnDraw shows and whether Post goes ahead. The
 * login's socialNetworkFlag ties linking to posting: OnConnectBox clears it and Post refuses while
 * it is 0. Resize places all the controls, so it must run after they are created.
 */
#include "windows/character/uiconnecttwitterwnd.h"

#include "3dlib/3ddevice.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/webbrowser.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/character/uicontrolrectwnd.h"
#include "windows/character/uitwittereditctrl3.h"
#include "windows/contentshooks.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <list>

namespace {

constexpr int kSnsNoPictureMsg = 2844;
constexpr int kSnsTitleMsg = 2845;
constexpr int kSnsEmptyTextMsg = 2901;
constexpr int kSnsCaptureTipMsg = 2954;
constexpr int kSnsCapturePartTipMsg = 2955;
constexpr int kSnsSendTipMsg = 2956;
constexpr int kSnsNoImageMsg = 2961;
constexpr int kSnsGameTagMsg = 3038;
constexpr int kSnsCautionMsg = 3039;
constexpr int kSnsNotLinkedMsg = 3234;
constexpr int kSnsNoAddressMsg = 3235;
// Red sits in the lowest byte: 0x0000FF is pure red, and 0x64FFFF is red 255, green 255 and blue
// 100.
constexpr std::uint32_t kSnsRed = 0x0000FF;
constexpr std::uint32_t kSnsYellow = 0x64FFFF;
constexpr int kSnsEditHeight = 82;
constexpr int kSnsCautionLineHeight = 13;
// The caution lines stand this far right of the text box, past the caution icon.
constexpr int kSnsCautionIndent = 23;
constexpr int kSnsMaxPictureWidth = 582;
constexpr int kSnsMaxPictureHeight = 436;

// The login's web token up to its first zero byte. Secret.
std::string SnsWebToken()
{
    const auto& token = g_clientState.m_login.webToken;
    // A token without a zero byte is taken whole, since the search then stops at the array's end.
    return std::string(token.begin(), std::find(token.begin(), token.end(), std::uint8_t { 0 }));
}

std::uint32_t SnsEditFrameColor()
{
    int red = 0;
    int green = 0;
    int blue = 0;
    GetColorChipRGB(6, 1, red, green, blue);
    // Each channel is capped at 255, because a larger sum would no longer fit its byte: a red of
    // 200 would give 277.
    return RgbColour(std::min(red + 77, 255), std::min(green + 48, 255), std::min(blue + 10, 255));
}

// The sign-in address carries the login's token: it goes out encrypted, or in the clear only
// to this machine (a web service on the loopback, as in development).
bool CarriesTokenSafely(std::string_view link)
{
    // The comparison is case-sensitive, and a link with neither prefix, the empty one included, is
    // refused.
    if (link.starts_with("https://")) {
        return true;
    }
    constexpr std::string_view kHttp = "http://";
    if (!link.starts_with(kHttp)) {
        return false;
    }
    // A user-info part ("127.0.0.1:80@elsewhere") would name another host after the '@'.
    const std::string_view rest = link.substr(kHttp.size());
    // The authority ends at the first slash, question mark or hash, or at the link's end:
    // "localhost:8080/login" gives "localhost:8080", and cutting at the colon below leaves the
    // host "localhost".
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) {
        return false;
    }
    // A bracketed address has colons of its own, so it is handled before the cut at the first
    // colon. After the bracket only the end or a port may follow.
    if (authority.starts_with("[::1]")) {
        return authority.size() == 5 || authority[5] == ':';
    }
    const std::string_view host = authority.substr(0, authority.find(':'));
    // The digits-and-dots test refuses host names that merely begin like a loopback address, such
    // as "127.example".
    return host == "localhost"
        || (host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string_view::npos);
}

void SnsChatLine(int msgId, std::uint32_t color)
{
    GetUIHost().SendMsg(kChatLineMsg, GetMsgString(msgId), color, 0, 0);
}

} // namespace

void UIConnectTwitterWnd::OnCreate(int /*width*/, int /*height*/)
{
    m_closeButton = MakeCloseButton("", 0);
    m_edit = new UITwitterEditCtrl3;
    m_edit->Create(300 - 2 * kEditBorder, 88 - 2 * kEditBorder);
    m_edit->SetMaxLength(UITwitterEditCtrl3::kMaxChars);
    // The text box is filled with the same colour as the frame box OnDraw paints around it, so the
    // two look like one field.
    const std::uint32_t frame = SnsEditFrameColor();
    m_edit->SetFillColor(int(frame & 0xFF), int(frame >> 8 & 0xFF), int(frame >> 16 & 0xFF));
    m_edit->SetTextColor(49, 49, 49, -1);
    m_edit->SetBarColor(0xFF000000u | frame);
    AddChild(m_edit);
    GetUIHost().SetFocusEdit(m_edit);
    // The buttons are made at 0, 0 because Resize gives them their places.
    const auto addButton = [this](int id, const char* stem, int tipMsg) {
        auto* button = AddStateButton<UIBitmapButton>(*this, id, 0, 0, NormalOverPressNames(stem));
        button->SetToolTip(GetMsgString(tipMsg));
        return button;
    };
    m_captureButton = addButton(kCaptureButtonId, "유저인터페이스\\sns\\btn_capture", kSnsCaptureTipMsg);
    m_capturePartButton
        = addButton(kCapturePartButtonId, "유저인터페이스\\sns\\btn_capturePart", kSnsCapturePartTipMsg);
    m_sendButton = addButton(kSendButtonId, "유저인터페이스\\sns\\btn_send", kSnsSendTipMsg);
    m_connectBox = new UICheckBox;
    m_connectBox->Create(90, 12);
    m_connectBox->SetBitmapEx("유저인터페이스\\checkbox_1.bmp", "유저인터페이스\\checkbox_0.bmp", " ConnectSns");
    m_connectBox->SetCheckQuiet(g_clientState.m_login.socialNetworkFlag != 0 ? 1 : 0);
    AddChild(m_connectBox);
    // Must stay last: Resize tests only the text box for null and then uses the close button, the
    // three picture buttons and the check box.
    Resize(kNoPictureWidth, kNoPictureHeight);
}

void UIConnectTwitterWnd::FitImageSize(int& width, int& height) const
{
    float w = float(width);
    float h = float(height);
    // The picture is only ever shrunk, with its proportions kept. The height is worked out before
    // the width is overwritten, since it needs the old one.
    if (w > float(kSnsMaxPictureWidth)) {
        h = h / w * float(kSnsMaxPictureWidth);
        w = float(kSnsMaxPictureWidth);
    }
    // Tested on the height left by the first step: 600 x 900 becomes 582 x 873, then 290 x 436
    // after the fractions are cut.
    if (h > float(kSnsMaxPictureHeight)) {
        w = w / h * float(kSnsMaxPictureHeight);
        h = float(kSnsMaxPictureHeight);
    }
    width = int(w);
    height = int(h);
}

void UIConnectTwitterWnd::ClampMinSize(int& width, int& height) const
{
    // This may change the proportions, so it serves the window's layout only; OnDraw draws a small
    // picture at its fitted size within the larger area.
    width = std::max(width, kNoPictureWidth);
    height = std::max(height, kNoPictureHeight);
}

std::list<std::string> UIConnectTwitterWnd::CautionLines(int windowWidth)
{
    std::list<std::string> lines;
    // The window width is a parameter because Resize needs the wrapped lines before the window has
    // its new width. OnDraw wraps through here too, so the height reserved matches the lines
    // drawn.
    const int left = kMargin + kEditBorder + kSnsCautionIndent;
    BreakText(GetMsgString(kSnsCautionMsg), lines, windowWidth - kMargin - left, 0, 11, false);
    return lines;
}

int UIConnectTwitterWnd::GetCautionHeight(int windowWidth)
{
    return kSnsCautionLineHeight * int(CautionLines(windowWidth).size());
}

void UIConnectTwitterWnd::Resize(int width, int height)
{
    // Before OnCreate has made the text box there is nothing to lay out.
    if (!m_edit) {
        return;
    }
    FitImageSize(width, height);
    ClampMinSize(width, height);
    // The text box is resized first because its height goes into the window's height, as does the
    // number of caution lines, which depends on the window's width.
    m_edit->Resize(width - 2 * kEditBorder, kSnsEditHeight);
    const int windowWidth = width + 2 * kMargin;
    const int caution = GetCautionHeight(windowWidth);
    const int windowHeight = height + 17 + 3 * kMargin + m_edit->GetHeight() + kBottomBand + caution;
    // The base class is named explicitly; a plain call would enter this override again.
    UIFrameWnd::Resize(windowWidth, windowHeight);
    m_closeButton->Move(windowWidth - 14, 3);
    m_edit->Move(windowWidth / 2 - m_edit->GetWidth() / 2,
        windowHeight - m_edit->GetHeight() - kEditBorder - kBottomBand - kMargin - caution - 1);
    const int buttonWidth = m_captureButton->GetWidth();
    // The three buttons are taken as equally wide, with gaps of 4 pixels. Together they take 3
    // widths + 8, so the last one ends 5 pixels before the window's right edge.
    const int captureX = windowWidth - 3 * buttonWidth - 13;
    m_captureButton->Move(captureX, windowHeight - m_captureButton->GetHeight() - 4);
    m_capturePartButton->Move(captureX + buttonWidth + 4, windowHeight - m_capturePartButton->GetHeight() - 4);
    m_sendButton->Move(captureX + 2 * buttonWidth + 8, windowHeight - m_sendButton->GetHeight() - 4);
    m_connectBox->Move(GetTextWidth(GetMsgString(kSnsTitleMsg), 0, 0, 12) + 11, windowHeight - 20);
    // Every change of size centres the window on the screen again, so a place the player dragged
    // it to is lost.
    Move(g_screenWidth / 2 - windowWidth / 2, g_screenHeight / 2 - windowHeight / 2);
}

void UIConnectTwitterWnd::OnDraw()
{
    ClearDC(0xFFFFFFFF);
    DrawTitleBar(true, GetMsgString(kSnsTitleMsg), 0);
    DrawButtonBar(2, 0, 1);
    int pictureWidth = m_captureRect.right - m_captureRect.left;
    int pictureHeight = m_captureRect.bottom - m_captureRect.top;
    FitImageSize(pictureWidth, pictureHeight);
    // An empty rectangle also drops the picture name, so Post then reports a missing picture.
    if (pictureWidth < 1 || pictureHeight < 1) {
        m_pictureName.clear();
    }
    const int editX = m_edit->GetX();
    const int editY = m_edit->GetY();
    CBitmapRes* picture = m_pictureName.empty() ? nullptr : InstanceCResMgr().GetAs<CBitmapRes>(m_pictureName);
    if (picture) {
        // Centred across the window, and vertically between 17 and the top of the text box.
        DrawBitmapScaled((m_width - pictureWidth) / 2, (editY + 17) / 2 - pictureHeight / 2 - 1, pictureWidth,
            pictureHeight, picture, false);
    } else {
        const int boxHeight = editY - 2 * kMargin - 17;
        DrawBox(kMargin, 26, kNoPictureWidth, boxHeight, 0xE7E0DF);
        TextOutCentered(
            kMargin, 26 + boxHeight / 2 - 7, GetMsgString(kSnsNoImageMsg), kNoPictureWidth, 0, 14, 0xB3ADAC, true);
    }
    const std::list<std::string> lines = CautionLines(m_width);
    const int top = editY + m_edit->GetHeight() + 6;
    const int count = int(lines.size());
    // The bitmap's own height sets its place, so it must be loaded before it can be positioned.
    if (CBitmapRes* left = GetUIBitmap("유저인터페이스\\sns\\img_lumet2.bmp")) {
        DrawBitmap(editX, top + 16 - left->Height(), left, true);
    }
    if (CBitmapRes* right = GetUIBitmap("유저인터페이스\\sns\\img_lumet1.bmp")) {
        DrawBitmap(m_width - right->Width(), m_height - kBottomBand - right->Height(), right, true);
    }
    DrawBitmap(editX, top + count, GetUIBitmap("유저인터페이스\\sns\\ico_caution.bmp"), true);
    int k = 0;
    for (const std::string& line : lines) {
        // The block moves down one pixel for each line it holds, and the icon above uses the same
        // offset to stay level with the first line.
        TextOut(editX + kSnsCautionIndent, top + count + kSnsCautionLineHeight * k++, line, 0, 0, 11, 0x713C28);
    }
    DrawBox(kMargin, editY - kEditBorder + 1, m_width - 2 * kMargin, 88, SnsEditFrameColor());
    // The tag text is put in once, on the first draw with the flag set. The caret goes to the
    // start, so typing lands before the tag. It comes ahead of the empty test below, which would
    // otherwise fill the box first.
    if (m_hashtagPending != 0) {
        m_edit->SetText(std::string("   #") + GetMsgString(kSnsGameTagMsg) + "#Quenmark");
        m_edit->SetCaret(0);
        m_hashtagPending = 0;
    }
    if (m_edit->GetText().empty()) {
        m_edit->SetText(GetMsgString(kSnsEmptyTextMsg));
    }
    TextOut(5, m_height - 20, GetMsgString(kSnsTitleMsg), 0, 0, 12, 0);
}

std::string UIConnectTwitterWnd::FormatLinkAddress()
{
    const ISnsPostService* service = SnsPostService();
    const std::string link = service ? service->GetAuthUrl() : std::string();
    // An empty result stands for no service, no address, a refused address or one too long;
    // OnConnectBox reports them all with the same line.
    if (!CarriesTokenSafely(link)) {
        return {};
    }
    // The question mark is added as it is, so the service's address must not bring a query of its
    // own. The result holds the login's token and must not reach a log or the chat.
    std::string address = link + "?AID=" + std::to_string(g_clientState.m_accountId) + "&AuthToken=" + SnsWebToken();
    // A long address is given up rather than cut, because a cut would lose the end of the token.
    return address.size() <= kMaxAddressBytes ? address : std::string();
}

IWebBrowser* UIConnectTwitterWnd::GetBrowser()
{
    if (!g_WindowMgr) {
        return nullptr;
    }
    // The size shrinks to fit the screen: at 1024 x 768 the browser is 620 x 768.
    const int width = std::min(g_screenWidth, 620);
    const int height = std::min(g_screenHeight, 850);
    // Over a full screen only the shared pop-up shows.
    return g_3dDevice.IsFullScreen() ? g_WindowMgr->OpenMainBrowser(width, height)
                                     : g_WindowMgr->OpenChildBrowser(kMainWindowBrowserOwner, width, height);
}

void UIConnectTwitterWnd::OnConnectBox()
{
    // Cleared for linking and unlinking alike, so Post refuses until the flag is set again, also
    // when one of the returns below is taken.
    g_clientState.m_login.socialNetworkFlag = 0;
    // Read before the box is unchecked below, which would lose the player's choice.
    const bool linking = m_connectBox->GetCheck() == 1;
    // Checked, the box stays unchecked until the sign-in's result checks it.
    m_connectBox->SetCheckQuiet(0);
    // The address is checked before a browser is made, so a refused one opens nothing.
    const std::string address = FormatLinkAddress();
    if (address.empty()) {
        SnsChatLine(kSnsNoAddressMsg, kSnsRed);
        return;
    }
    IWebBrowser* browser = GetBrowser();
    if (!browser) {
        return;
    }
    browser->Navigate(address);
    if (!linking) {
        // Unchecked: the sign-in address is visited once more, and the browser goes, with a
        // sign-in page that may still be open in it.
        browser->Show(false);
        // The window manager is not tested here because GetBrowser returns null without one.
        g_WindowMgr->RemoveBrowserWnd(browser->GetHandle());
    }
}

void UIConnectTwitterWnd::SetConnectCheck(bool connected)
{
    if (m_connectBox) {
        m_connectBox->SetCheckQuiet(connected ? 1 : 0);
    }
}

void UIConnectTwitterWnd::StartCapture(int mode)
{
    // Hidden first, so that the window stays out of the captured frame; the base's TakeCapture
    // shows it again.
    SetShow(0);
    if (auto* overlay = dynamic_cast<UIControlRectWnd*>(GetUIHost().MakeWindow(UIControlRectWnd::kWindowId))) {
        overlay->SetCancelled(false);
        overlay->SetMode(mode);
        overlay->Start();
    }
}

void UIConnectTwitterWnd::Post()
{
    ISnsPostService* service = SnsPostService();
    // The checks run in order and only the first that fails is told in the chat; the window stays
    // open with its text and picture.
    if (g_clientState.m_login.socialNetworkFlag == 0) {
        SnsChatLine(kSnsNotLinkedMsg, kSnsRed);
    } else if (m_pictureName.empty()) {
        SnsChatLine(kSnsNoPictureMsg, kSnsYellow);
    } else if (!service || service->GetUploadUrl().empty()) {
        SnsChatLine(kSnsNoAddressMsg, kSnsRed);
    } else {
        service->Send(m_edit->GetText(), m_pictureName);
        // Kept as the last step because it deletes this window. It closes without looking at a
        // result from Send.
        SendMsg(this, kButtonMsg, kCloseButtonId, 0, 0, 0);
    }
}

std::intptr_t UIConnectTwitterWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kButtonMsg) {
        switch (value1) {
        case kCloseButtonId:
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        case kCaptureButtonId:
            StartCapture(UIControlRectWnd::kWholeScreen);
            return 0;
        case kCapturePartButtonId:
            StartCapture(UIControlRectWnd::kPickPart);
            return 0;
        case kSendButtonId:
            Post();
            return 0;
        case kConnectBoxId:
            // The sender is compared as well as the id, so another control reporting the same
            // value can't start or drop the link.
            if (sender == m_connectBox) {
                OnConnectBox();
            }
            return 0;
        default:
            break;
        }
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
