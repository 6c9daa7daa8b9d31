// An item shift-clicked in the inventory while a chat line has the keyboard focus is linked into
// that line: the main chat window's line (through the window, and sent with it) and a whisper
// window's line.
#include "app/windowmgrsetup.h"
#include "appbase/language.h"
#include "platform/virtualkey.h"
#include "state/clientstate.h"
#include "support/itemtablescope.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uichateditctrl.h"
#include "windows/hud/uinewchatwnd.h"
#include "windows/items/uiitemwnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

class ChatItemLinkSetup : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_Language = m_language.get();
        ASSERT_TRUE(CreateWindowMgr());
        g_WindowMgr->SetScreenSize(1024, 768);
        SWindowMgrHooks hooks = g_WindowMgr->Hooks();
        hooks.isKeyHeld = [](int key) { return key == plat::VK_SHIFT; };
        g_WindowMgr->SetHooks(hooks);
        SItemInfo egg = ItemTableScope::Item(ItemTableScope::kEgg, 0, { 0, 0, 0, 0 });
        egg.m_index = 2;
        egg.m_count = 1;
        g_clientState.UpdateInventoryItem(egg, false);
        m_inventory = dynamic_cast<UIItemWnd*>(g_WindowMgr->MakeWindow(UIItemWnd::kWindowId));
        ASSERT_NE(m_inventory, nullptr);
        m_inventory->SendMsg(nullptr, 22, 0, 0, 0, 0);
    }
    void TearDown() override
    {
        DestroyWindowMgr();
        g_clientState.ClearItemList();
        g_Language = nullptr;
    }

    // The main chat window, its line open and focused with the text in it.
    UINewChatWnd* OpenChatLine(std::string_view text)
    {
        auto* chat = dynamic_cast<UINewChatWnd*>(g_WindowMgr->MakeWindow(UINewChatWnd::kWindowId));
        if (chat) {
            g_WindowMgr->SetChatInputActive(true);
            g_WindowMgr->SetFocusEdit(chat->ChatInput());
            chat->ChatInput()->SetText(text);
        }
        return chat;
    }
    // A shift-click on the inventory's first item; the focused line afterwards.
    UIChatEditCtrl* ShiftClickItem()
    {
        m_inventory->OnLBtnDown(45, 20);
        return dynamic_cast<UIChatEditCtrl*>(g_WindowMgr->GetFocusEdit());
    }

    const ItemTableScope m_tables;
    std::unique_ptr<CLanguage> m_language = CreateLanguage(SLanguageConfig {});
    UIItemWnd* m_inventory = nullptr;
};

TEST_F(ChatItemLinkSetup, TheMainChatLineTakesTheLinkThroughItsWindow)
{
    UINewChatWnd* chat = OpenChatLine("look ");
    ASSERT_NE(chat, nullptr);

    UIChatEditCtrl* line = ShiftClickItem();
    ASSERT_EQ(line, chat->ChatInput());
    EXPECT_TRUE(line->HasItemLinks());
    EXPECT_EQ(g_Language->GetInputText(), "look <Egg>");
}

// A drawn line without a navigation link composes nothing, so Enter sends its item link.
TEST_F(ChatItemLinkSetup, EnterAfterAFrameSendsTheLinkedItem)
{
    UINewChatWnd* chat = OpenChatLine("look ");
    ASSERT_NE(chat, nullptr);
    ASSERT_EQ(ShiftClickItem(), chat->ChatInput());

    g_WindowMgr->OnProcess(SMouseFrame {});
    g_WindowMgr->RenderWallpaper();
    chat->SendMsg(nullptr, 6, UINewChatWnd::kSendId, 0, 0, 0); // Enter in the line
    const std::string& sent = g_WindowMgr->GetChatText();
    EXPECT_EQ(sent.find("look <ITEML>"), 0u) << sent;
    EXPECT_NE(sent.find("</ITEML>"), std::string::npos) << sent;
    EXPECT_FALSE(chat->ChatInput()->HasItemLinks());
}

TEST_F(ChatItemLinkSetup, AWhisperLineTakesTheLinkItself)
{
    ASSERT_EQ(g_WindowMgr->OpenWhisperWnd("Alma", nullptr, nullptr), 1);
    UIWindow* focus = g_WindowMgr->GetFocusEdit();
    ASSERT_NE(focus, nullptr);
    ASSERT_EQ(focus->GetId(), 473);

    UIChatEditCtrl* line = ShiftClickItem();
    ASSERT_EQ(line, focus);
    EXPECT_TRUE(line->HasItemLinks());
    EXPECT_EQ(g_Language->GetInputText(), "<Egg>");
}

} // namespace
