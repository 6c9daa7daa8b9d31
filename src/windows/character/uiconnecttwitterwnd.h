#pragma once

#include "windows/character/uiconnectsnswnd.h"
#include "windows/windowlinks.h"

#include <cstdint>
#include <list>
#include <string>

class IWebBrowser;
class UIBitmapButton;
class UICheckBox;
class UITwitterEditCtrl3;

// The social-network posting window (282): a screenshot (the whole screen or a dragged part,
// through the capture overlay 283), a text of at most 140 characters with the game's hashtags,
// the send button and the connect box that links the account through the web service's
// sign-in page. The post itself goes to the web-service contents through ISnsPostService.
// It places its controls for the empty picture when made. No menu, key or command of the
// program opens it ("/twitter" is recognised and does nothing); the hotkey only closes it.
// Owned by the window manager; main thread only.
class UIConnectTwitterWnd : public UIConnectSnsWnd, public ISnsConnectWindow {
public:
    static constexpr int kWindowId = 282;
    static constexpr int kCaptureButtonId = 172;
    static constexpr int kCapturePartButtonId = 173;
    static constexpr int kSendButtonId = 328;
    static constexpr int kConnectBoxId = 196;
    static constexpr int kMargin = 9;
    static constexpr int kBottomBand = 29;
    static constexpr int kEditBorder = 2;
    // The longest sign-in address the web service takes.
    static constexpr std::size_t kMaxAddressBytes = 1023;

    void Resize(int width, int height) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with 184 closes, 172 and 173 start a capture of the whole screen or a part, 328 posts,
    // 196 from the connect box links or unlinks; everything else as a frame window. Either
    // way the link is dropped and the box left unchecked; without a sign-in address (3235)
    // nothing more. Checked, the browser shows the sign-in; unchecked, the browser is sent
    // to the sign-in address, hidden and removed.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Refused, in this order, while not linked (3234), without a picture (2844) or without the
    // web service's upload address (3235); else the post is handed over and the window closes.
    void Post() override;
    // Fits a picture into 582 x 436 (single precision, truncated at the end).
    void FitImageSize(int& width, int& height) const override;
    void ClampMinSize(int& width, int& height) const override;
    // The connect box takes the state without telling the window.
    void SetConnectCheck(bool connected) override;

    // The main window's browser, at most 620 x 850: its child browser, or in full screen the
    // shared pop-up; null when none can be made.
    IWebBrowser* GetBrowser();
    // The height of the caution text wrapped for a window `windowWidth` wide.
    int GetCautionHeight(int windowWidth);
    // The sign-in address "<link address>?AID=<account>&AuthToken=<token>"; empty when the
    // link address is empty, neither https nor http to the loopback (127.0.0.0/8, localhost,
    // [::1]), or the whole would pass 1023 bytes. Secret: it
    // carries the token, so it is never logged or shown.
    static std::string FormatLinkAddress();

    UITwitterEditCtrl3* GetEdit() const { return m_edit; }
    UICheckBox* GetConnectBox() const { return m_connectBox; }

private:
    void StartCapture(int mode);
    void OnConnectBox();
    // The caution text in lines for a window `windowWidth` wide: they start right of the
    // caution icon and end at the window's margin, so that no line runs past its edge.
    std::list<std::string> CautionLines(int windowWidth);

    // Children: the child list owns them.
    UITwitterEditCtrl3* m_edit = nullptr;
    UIBitmapButton* m_captureButton = nullptr;
    UIBitmapButton* m_capturePartButton = nullptr;
    UIBitmapButton* m_sendButton = nullptr;
    UIBitmapButton* m_closeButton = nullptr;
    UICheckBox* m_connectBox = nullptr;
    std::uint8_t m_hashtagPending = 1;
};
