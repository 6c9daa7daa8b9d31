#pragma once

#include "resource/bitmapres.h"
#include "resource/errorbox.h"
#include "resource/res.h"
#include "resource/resmgr.h"
#include "support/bmpwriter.h"
#include "support/tempinstallroot.h"
#include "support/focushandover.h"
#include "ui/uihost.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// One message a control sent to a window.
struct SControlMsg {
    UIWindow* sender = nullptr;
    int message = 0;
    std::intptr_t value1 = 0;
    std::intptr_t value2 = 0;
    std::intptr_t value3 = 0;
    bool operator==(const SControlMsg&) const = default;
};

// A balloon the controls asked the mode to show.
struct SShownBalloon {
    std::string text;
    int x = 0;
    int y = 0;
    bool operator==(const SShownBalloon&) const = default;
};

// A window manager and mode stand-in for the controls: capture, window option 3, member
// windows, the cursor, the tooltip balloon and the mode's messages.
class ControlHost final : public UIHost {
public:
    ControlHost() { SetUIHost(this); }
    ~ControlHost() override { SetUIHost(nullptr); }

    UIWindow* GetCapture() const override { return capture; }
    void SetCapture(UIWindow* window) override { capture = window; }
    void ReleaseCapture() override { capture = nullptr; }
    bool GetWindowOption(int option, int) const override
    {
        optionQueries.push_back(option);
        return option == 3 && clicksAllowed;
    }
    UIWindow* GetMember(EHostMember member) const override
    {
        const auto found = members.find(member);
        return found != members.end() ? found->second : nullptr;
    }
    void SetCursorAction(int action) override { cursorActions.push_back(action); }
    void ShowBalloonText(std::string_view text, int x, int y, std::uint32_t, bool) override
    {
        balloons.push_back({ std::string(text), x, y });
    }
    std::intptr_t SendModeMsg(int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3, std::intptr_t) override
    {
        modeMessages.push_back({ nullptr, message, v1, v2, v3 });
        return 0;
    }

    UIWindow* capture = nullptr;
    // The window options asked, in order (option 6: the edit texts of a replay).
    mutable std::vector<int> optionQueries;
    bool clicksAllowed = true;
    std::map<EHostMember, UIWindow*> members;
    std::vector<int> cursorActions;
    std::vector<SShownBalloon> balloons;
    std::vector<SControlMsg> modeMessages;
};

// A window manager stand-in for the edit controls: it moves the focus edit as the manager
// does, the old edit losing the focus before the new one gains it.
class FocusEditHost : public UIHost {
public:
    FocusEditHost() { SetUIHost(this); }
    ~FocusEditHost() override { SetUIHost(nullptr); }
    UIWindow* GetFocusEdit() const override { return focus; }
    void SetFocusEdit(UIWindow* window) override { HandOverFocus(focus, window); }

    UIWindow* focus = nullptr;
};

// A window that records the messages and mouse operations its controls hand it.
class MsgRecorderWindow : public UIWindow {
public:
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t v1, std::intptr_t v2, std::intptr_t v3,
        std::intptr_t) override
    {
        messages.push_back({ sender, message, v1, v2, v3 });
        if (onMessage) {
            onMessage(sender, message);
        }
        return 0;
    }
    void OnLBtnDown(int x, int y) override { mouse.push_back({ nullptr, 100, x, y }); }
    void OnLBtnUp(int x, int y) override { mouse.push_back({ nullptr, 101, x, y }); }
    void OnMouseMove(int x, int y) override { mouse.push_back({ nullptr, 102, x, y }); }
    void OnMouseHover(int x, int y) override { mouse.push_back({ nullptr, 103, x, y }); }
    void OnRBtnDown(int x, int y) override { mouse.push_back({ nullptr, 104, x, y }); }
    void OnWheel(int delta) override { mouse.push_back({ nullptr, 105, delta, 0 }); }

    std::vector<SControlMsg> messages;
    std::vector<SControlMsg> mouse;
    std::function<void(UIWindow*, int)> onMessage;
};

// Interface bitmaps on the disk of a temporary install root, loaded through the process's
// resource manager; everything loaded is unloaded at the end.
class UIBitmapFiles {
public:
    UIBitmapFiles()
    {
        SetErrorBox([](const std::string&) {});
        InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    }
    ~UIBitmapFiles()
    {
        InstanceCResMgr().UnloadAll();
        SetErrorBox(nullptr);
    }
    // A solid bitmap below the interface folder: `rest` is the part after it, with "/".
    void Write(const std::string& rest, int width, int height, std::uint32_t rgb) const
    {
        WritePixels(rest, width, height, std::vector<std::uint32_t>(std::size_t(width * height), rgb));
    }
    void WritePixels(const std::string& rest, int width, int height, const std::vector<std::uint32_t>& pixels) const
    {
        const std::vector<std::uint8_t> bytes = WriteBmp24(width, height, pixels);
        root.WriteFile(std::filesystem::path(u8"data/texture/유저인터페이스/") / rest,
            std::string(bytes.begin(), bytes.end()));
    }

    TempInstallRoot root;
};
