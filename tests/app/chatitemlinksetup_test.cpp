// An item shift-clicked in the inventory while a chat line has the keyboard focus is linked into
// that line: the main chat window's line (through the window) and a whisper window's line.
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
    auto* chat = dynamic_cast<UINewChatWnd*>(g_WindowMgr->MakeWindow(UINewChatWnd::kWindowId));
    ASSERT_NE(chat, nullptr);
    g_WindowMgr->SetChatInputActive(true);
    g_WindowMgr->SetFocusEdit(chat->ChatInput());
    chat->ChatInput()->SetText("look ");

    UIChatEditCtrl* line = ShiftClickItem();
    ASSERT_EQ(line, chat->ChatInput());
    EXPECT_TRUE(line->HasItemLinks());
    EXPECT_EQ(g_Language->GetInputText(), "look <Egg>");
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
