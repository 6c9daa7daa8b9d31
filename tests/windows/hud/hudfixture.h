/*
 * Gives each test a live window manager, a generated message table and a known client state, and
 * takes the manager down again afterwards. A test fills the chat records with Dock and Detach,
 * opens the main window with Chat and reaches detached ones through SubChat. What the windows send
 * out comes back through modeMessages and the recorder windows. Everything meets in the globals
 * g_WindowMgr and g_clientState, so the manager has to exist before classes and hooks are
 * registered on it.
 */
#pragma once

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uichathisbox.h"
#include "ui/uitestsupport.h"
#include "windows/hud/uinewchatwnd.h"
#include "windows/hud/uisubchathiswnd.h"
#include "windows/hud/uisubchatminiwnd.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

// The chat windows over a real window manager in a temporary install root: classes 1, 130,
// 131 and 133 registered, a recording drop-down list (26) and option window (132), mode
// messages and chat lines recorded, the client state's chat records filled directly, and
// text 6 pixels per byte.
class HudFixture : public ::testing::Test {
protected:
    // The defaulted comparison lets a test compare the whole recorded list with an expected one.
    struct SModeMsg {
        int message = 0;
        std::intptr_t value1 = 0;
        std::string text; // the text of message 11's name or message 42's first argument
        bool operator==(const SModeMsg&) const = default;
    };

    HudFixture()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        // Message n reads "m<n>" (the table file is read outside the Korean service).
        std::string table;
        // Each entry ends with '#', so id 1289 reads "m1289" and a test can tell from a text which
        // message was used. The file has to be written before LoadMsgStringTable runs.
        for (int id = 0; id < 3200; ++id) {
            table += "m" + std::to_string(id) + "#";
        }
        root.WriteFile("data/msgStringTable.txt", table);
        SetGameDataHooks({ .serviceType = [] { return 1; } });
        LoadMsgStringTable();
        g_clientState.SetCharName("Me");
        g_clientState.BuildChatCommandTable();
        g_clientState.m_canDragWnd = 1;
        g_clientState.m_heldOptions.canSetChatMode = true;
        g_clientState.m_chatChannel = 0;
        g_clientState.m_subChatTabSettings.clear();
        g_clientState.m_subChatWndSettings.clear();
        g_WindowMgr->RegisterWindowClass(1, { [](int) -> UIWindow* { return new UINewChatWnd(); } });
        for (const int id : { 130, 131 }) {
            g_WindowMgr->RegisterWindowClass(id, { [](int) -> UIWindow* { return new UISubChatHisWnd(); } });
        }
        g_WindowMgr->RegisterWindowClass(133, { [](int) -> UIWindow* { return new UISubChatMiniWnd(); } });
        // The map is static and outlives the fixture, so it still holds the previous test's window
        // pointers.
        recorders.clear();
        g_WindowMgr->RegisterWindowClass(26, { [](int) -> UIWindow* { return MakeRecorder(26); } });
        g_WindowMgr->RegisterWindowClass(132, { [](int) -> UIWindow* { return MakeRecorder(132); } });
        // Changes one hook in a copy and sets the whole set back, which keeps the manager's other
        // hooks.
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.sendModeMsg = [this](int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t,
                                std::intptr_t) -> std::intptr_t {
            SModeMsg sent { message, value1, {} };
            // Message 11 passes a text pointer in value1. The text is copied during the call and
            // value1 set to 0, since an address could not be compared with an expected value.
            if (message == 11) {
                sent.text = reinterpret_cast<const char*>(value1);
                sent.value1 = 0;
            } else if (message == 42) {
                // Message 42 passes the address of three strings in value2; only the first is
                // kept, and value1 stays as sent.
                sent.text = (*reinterpret_cast<const std::array<std::string, 3>*>(value2))[0];
            }
            modeMessages.push_back(sent);
            return 0;
        };
        g_WindowMgr->SetHooks(hooks);
    }
    ~HudFixture() override
    {
        // The manager goes first, while the members that its hook writes to through the captured
        // this are still alive.
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
        SetGameDataHooks({});
        LoadMsgStringTable();
        g_clientState.SetCharName("");
        g_clientState.m_subChatTabSettings.clear();
        g_clientState.m_subChatWndSettings.clear();
        g_clientState.m_canDragWnd = 0;
        g_clientState.m_chatChannel = 0;
        g_clientState.m_heldOptions.canSetChatMode = true;
    }

    // Static because the window factories capture nothing and so have no fixture to reach.
    static std::map<int, InfoWndRecorder*>& Recorders()
    {
        static std::map<int, InfoWndRecorder*> made;
        return made;
    }
    static UIWindow* MakeRecorder(int id)
    {
        auto* window = new InfoWndRecorder;
        window->textMessages = { 31 };
        // A second window with the same id replaces the first here, so the map gives the latest
        // one made.
        Recorders()[id] = window;
        return window;
    }
    // Each type is an index into the record's option flags and must lie within them; flags not
    // listed stay off.
    static SSubChatWndSetting Record(const std::string& name, std::initializer_list<int> types = {})
    {
        SSubChatWndSetting record;
        record.tabName = name;
        for (const int type : types) {
            record.options[std::size_t(type)] = true;
        }
        return record;
    }
    // Uses the current count as the key, giving 0, 1, 2 in call order. This needs keys without
    // gaps: with only 0 and 2 present, the count 2 is already taken and emplace would add nothing.
    static void Dock(const SSubChatWndSetting& record)
    {
        auto& docked = g_clientState.m_subChatTabSettings;
        docked.emplace(int(docked.size()), record);
    }
    // The record is taken by value, so setting its place and size leaves the caller's copy alone.
    static void Detach(SSubChatWndSetting record, int x = 200, int y = 150)
    {
        auto& detached = g_clientState.m_subChatWndSettings;
        record.x = x;
        record.y = y;
        record.width = 300;
        record.height = 100;
        detached.emplace(int(detached.size()), record);
    }
    // The main chat window as the window manager makes it (message 34 included).
    UINewChatWnd& Chat()
    {
        auto* chat = dynamic_cast<UINewChatWnd*>(g_WindowMgr->MakeWindow(1));
        EXPECT_NE(chat, nullptr);
        return *chat;
    }
    // Null when there is no window for the key or it is of another class.
    static UISubChatHisWnd* SubChat(int key) { return dynamic_cast<UISubChatHisWnd*>(g_WindowMgr->GetSubChatWnd(key)); }
    static std::vector<std::string> Names(const std::map<int, SSubChatWndSetting>& records)
    {
        std::vector<std::string> names;
        int expected = 0;
        for (const auto& [key, record] : records) {
            // A map is walked in key order, so the running number exposes a gap or a wrong first
            // key, for example keys 0 and 2 after a removal that did not renumber.
            EXPECT_EQ(key, expected++) << "records numbered 0..n-1";
            names.push_back(record.tabName);
        }
        return names;
    }
    static std::vector<std::string> BoxLines(const UIChatHisBox& box) { return box.GetSourceLines(); }

    // Members are ready before the constructor body runs, so the install root can take the message
    // table there; it also outlives the destructor's body.
    TempInstallRoot root;
    FakeTextScope text;
    std::map<int, InfoWndRecorder*>& recorders = Recorders();
    std::vector<SModeMsg> modeMessages;
};
