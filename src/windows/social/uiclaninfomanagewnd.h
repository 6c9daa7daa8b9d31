#pragma once

#include "windows/social/uiclanwnd.h"

#include <string>
#include <string_view>

// The clan information page (window 237): the clan's name, level, master, member count,
// territory, emblem and illustration, and up to three allied and three hostile clans, read
// from the clan information holder at every draw. It sends nothing. Made and owned by the
// window manager; main thread only.
class UIClanInfoManageWnd final : public UIClanWnd {
public:
    static constexpr int kWindowId = 237;
    static constexpr int kShownRelations = 3;
    static constexpr const char* kDefaultIllustration = "유저인터페이스\\illust\\펫_포포링.bmp";

    // Where and which illustration the page draws.
    struct SIllustration {
        std::string path;
        int x = 0;
        bool operator==(const SIllustration&) const = default;
    };

    UIClanInfoManageWnd()
        : UIClanWnd(kWindowId)
    {
    }

    // The tab label and close button; a character in a clan shows level 1; the emblem.
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Any press only moves the window.
    void OnLBtnDown(int x, int y) override;
    // 6 with the close button deletes the window; 60 reloads the emblem and redraws. Others as
    // UIClanWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    int GetPageKind() const override { return 0; }

    // "유저인터페이스\clan_system\clan_emblem%02d.bmp" and "...\clan_illust%02d.bmp".
    static std::string EmblemPath(int emblemId);
    static std::string IllustrationPath(int emblemId);
    // The display name of the territory's map: a territory longer than 4 bytes has its first
    // ".gat" made ".rsw" first.
    static std::string TerritoryDisplayName(std::string_view territory);
    // The illustration for the current clan: its own at x 8 (the default one there when its
    // file is missing), the default at x 50 without an emblem.
    static SIllustration Illustration();

    // The emblem loaded last (kept while the character is in no clan); empty before any.
    const std::string& EmblemName() const { return m_emblemName; }

private:
    // In a clan: the clan's emblem, else emblem 1 when the clan's cannot be loaded.
    void LoadEmblem();

    std::string m_emblemName;
};
