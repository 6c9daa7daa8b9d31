#pragma once

#include "windows/social/menuitem.h"
#include "windows/social/uiguildwnd.h"

#include <cstdint>
#include <string>
#include <vector>

class CGifRes;
class UIBitmapButton;
class UIListBoxAgit;
class UIListBoxAgitMenu;

// Page 0 of the guild window (60), the page every member may open: the guild's facts, its
// emblem, its allies and hostile guilds, and the guild bases it owns. The master chooses a new
// emblem from the install's emblem folder and hands it to the emblem upload, ends alliances
// and hostilities through the relation menu, and opens the disband dialog.
//
// Made and owned by the window manager; main thread only.
class UIGuildInfoManageWnd : public UIGuildWnd {
public:
    static constexpr int kWindowId = 60;
    static constexpr int kEmblemButtonId = 261;
    static constexpr int kDisbandButtonId = 432;
    static constexpr int kEmblemChosenMsg = 39;
    static constexpr int kMenuChoiceMsg = 48;
    static constexpr int kMenuMsg = 49;
    static constexpr int kEndRelationEntry = 27;
    // The largest emblem file the upload takes, and the emblem's size in pixels.
    static constexpr std::uint32_t kMaxEmblemBytes = 51200;
    static constexpr int kEmblemPixels = 24;

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    // 6 buttons (184 close, 261 emblem choice, 432 disband), 39 the chosen emblem file, 48 a
    // relation menu entry, 49 the relation menu, 60 refresh, 162/163 show and hide the base
    // menu. Others go to UIGuildWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    int GetPageIndex() const override { return 0; }

    // The base list anew: one named row per owned base, keeping its base id.
    void FillAgitList();
    void HideAgitMenu();

    const std::vector<std::string>& GetEmblemFiles() const { return m_emblemFiles; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }
    int GetSelectedAlly() const { return m_selectedAlly; }
    int GetSelectedHostile() const { return m_selectedHostile; }
    UIBitmapButton* EmblemButton() const { return m_emblemButton; }
    UIBitmapButton* DisbandButton() const { return m_disbandButton; }
    UIListBoxAgit* AgitList() const { return m_agitList; }
    UIListBoxAgitMenu* AgitMenu() const { return m_agitMenu; }

protected:
    // The emblem picture of the guild (null when it cannot be had); the benchmark and tests
    // count what it costs.
    virtual CGifRes* EmblemBitmap();

private:
    void PlaceMasterButtons();
    void OfferEmblemFiles();
    void ChooseEmblem(std::intptr_t index);
    void SelectRelationRow(int x, int y);
    void OpenMenu();
    void EndRelation();
    void AskDisband();

    UIBitmapButton* m_emblemButton = nullptr; // children from here on
    UIBitmapButton* m_disbandButton = nullptr;
    UIListBoxAgit* m_agitList = nullptr;
    UIListBoxAgitMenu* m_agitMenu = nullptr;
    std::vector<std::string> m_emblemFiles;
    std::vector<SMenuItem> m_menuItems;
    int m_guildId = 0;
    int m_selectedAlly = -1;
    int m_selectedHostile = -1;
};
