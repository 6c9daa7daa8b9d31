#pragma once

#include "mode/game/replayeventwindows.h"
#include "nlib/mstimer.h"
#include "ui/manager/navigationwindow.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CNavi_Object;
class UIBitmapButton;
class UIBitmapEditCtrl;
class UICheckBox;
class UIComboBox_BmpWnd;
class UIListBox_NaviSearch;
class UIStaticText;
struct NaviDestination;
struct SPlacementRecord;

// The navigation window (203): the player's front end to the route guide (g_NavigationMgr).
// It searches the guide's data, lists the results grouped and one group's entries, shows the
// destination's picture, starts the guide, shares a destination as a chat link, loads
// destination lists from "Navigationdata\*.txt" and chooses the road-icon style. Its state
// (view, compact and hidden flags, search kind and text, chosen group and entry) lives in the
// guide, which calls back through the navigation hooks. A full layout of 272 x 338 with three
// views (0 search, 1 guide, 2 map) and a compact one of 134 x 61. Owned by the window
// manager (member slot 203); main thread only.
class UINavigationV4Wnd : public UIFrameWnd, public INavigationWindow, public IReplayNavigationWindow {
public:
    static constexpr int kWindowId = 203;
    static constexpr int kFullWidth = 272;
    static constexpr int kFullHeight = 338;
    static constexpr int kCompactWidth = 134;
    static constexpr int kCompactHeight = 61;

    // Control ids.
    static constexpr int kCloseId = 184;
    static constexpr int kMinimizeId = 185;
    static constexpr int kMaximizeId = 183;
    static constexpr int kHelpId = 326;
    static constexpr int kRoadIconId = 172;
    static constexpr int kDataFileId = 174;
    static constexpr int kDataFileLoadedId = 173;
    static constexpr int kBackId = 267;
    static constexpr int kAutoMinimizeId = 547;
    static constexpr int kRouteListId = 425;
    static constexpr int kSearchEditId = 499;
    static constexpr int kSearchId = 304;
    static constexpr int kResultListId = 319;
    static constexpr int kDetailListId = 424;
    static constexpr int kServiceId = 196;
    static constexpr int kShareId = 337;
    static constexpr int kFindId = 413;
    static constexpr int kAirplaneId = 482;

    // Views (the guide's view state).
    static constexpr int kSearchView = 0;
    static constexpr int kGuideView = 1;
    static constexpr int kMapView = 2;

    // The map picture of the guide and map views.
    static constexpr int kPictureX = 3;
    static constexpr int kPictureY = 46;
    static constexpr int kPictureSize = 266;
    static constexpr std::uint32_t kHintMs = 5000;
    // Data files above this are refused like files that cannot be opened.
    static constexpr std::size_t kMaxDataFileBytes = 1024 * 1024;
    // A data-file line is read as fgets reads it into a 1024-byte buffer.
    static constexpr std::size_t kMaxDataLineBytes = 1023;
    static constexpr std::size_t kResultLineBytes = 49;

    UINavigationV4Wnd();
    ~UINavigationV4Wnd() override;

    void OnCreate(int width, int height) override;
    // Redraws every frame in the map view, where lines follow the mouse over the picture.
    void OnProcess() override;
    void OnDraw() override;
    // In the compact layout a click only fades the window to 153; in the map view a click on
    // the picture shares the cell under it.
    void OnLBtnUp(int x, int y) override;
    // The map view's cursor lines follow the mouse.
    void OnMouseMove(int x, int y) override;
    // The layout record's place and size, kept inside the screen.
    void StoreInfo() override;
    // 0 (Enter in the search edit), 6 (a control; recorded for the replay first), 34 (the
    // layout record), 39 (the search kind from the combo, or a data file from the file list),
    // 40 (the road-icon style). Others do nothing.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // INavigationWindow: the "Minimize" box is checked while the full layout shows.
    bool IsReadyForSearch() const override;
    // The hidden flag is cleared and the layout applied; the compact flag stays.
    void LeaveCompactLayout() override;
    void ShowSearchResult(int index) override { ShowResultGroup(index); }
    void SelectSearchResult(int index) override { SelectGroupEntry(index); }
    // IReplayNavigationWindow: the recorded message goes through SendMsg with its value and the
    // text as the second value, except the layout record's message, which a text never stands
    // in for.
    void OnReplayText(int message, std::int32_t value, std::string_view text) override;
    void FillSearchResultList() override;

    // The compact or full layout by the guide's flags, shown unless hidden, then the lists,
    // the destination picture and the five text lines are rebuilt.
    void ApplyLayoutMode();
    void LayoutSearchView();
    void LayoutDestinationView();
    // The entries of one result group in the detail list; an index outside the groups
    // (from a replay or a stale group) counts as -1.
    void ShowResultGroup(int index);
    // The entry of the current group becomes the destination (entry 0 when that fails).
    void SelectGroupEntry(int index);
    // 1..8: the style button's pictures and the guide's arrow textures; others do nothing.
    void SetRoadIconStyle(int style);
    // The data file of the last listing at that index replaces the search results; false
    // (nothing changed) for an index outside the list or a file that cannot be read.
    bool LoadNavigationDataFile(int index);
    // "<NAVIL>" + map + base-62 x and y + "</NAVIL>" inserted at the caret of the chat input.
    void ShareNaviLink(std::string_view mapName, int x, int y);

    // The lines of one data file as fgets reads them into 1024 bytes: at most 1023 bytes
    // each, a newline ends a line and stays in it.
    static std::vector<std::string_view> SplitDataFileLines(std::string_view text);
    // Tokens split at tab, space, comma and newline.
    static std::vector<std::string> SplitDataFileTokens(std::string_view line);
    // The cell under a map-picture click (a, b in window pixels) on a W x H map; none outside
    // the picture, outside the map or on a map without size.
    static std::optional<std::pair<int, int>> PictureCell(int a, int b, int mapWidth, int mapHeight);
    // The texts of the lists.
    static std::string GetEntryName(const NaviDestination& entry);
    static std::string GetEntryDetailText(const NaviDestination& entry);
    static std::string GetMonsterEntryText(const CNavi_Object& monster);
    static std::string AmountText(std::int32_t amount);
    static std::string ResultLine(int count, std::string_view name);

    // The five text lines: guide 1 and 2, destination, compact 1 and 2.
    const std::string& GetTextLine(int line) const { return m_textLines[std::size_t(line)]; }
    const std::vector<std::string>& GetDataFileNames() const { return m_dataFiles; }
    bool IsHintShown() const;
    UIListBox_NaviSearch* GetResultList() const { return m_resultList; }
    UIListBox_NaviSearch* GetDetailList() const { return m_detailList; }
    UIStaticText* GetResultCount() const { return m_resultCount; }
    UICheckBox* GetAutoMinimizeBox() const { return m_autoMinimize; }
    UICheckBox* GetServiceBox() const { return m_serviceBox; }
    UIBitmapEditCtrl* GetSearchEdit() const { return m_searchEdit; }
    UIBitmapButton* GetRoadIconButton() const { return m_roadIcon; }
    // The children in the order of the layout table: compact close, maximise, help, frame
    // close, frame minimise, combo, search edit, search, data files, back, road icon,
    // auto-minimise, route list, then the seven of the search view (result count, result
    // list, detail list, service box, share, find, airplane).
    std::vector<UIWindow*> LayoutChildren() const;

private:
    void MakeChildren();
    // The placement both full layouts share, with the seven search-view children at their
    // places or hidden.
    void LayoutFull(bool searchChildren);
    void RebuildTextLines();
    void OnControl(int controlId, std::intptr_t state);
    void ToggleWindow(int windowId);
    void Search();
    void Back();
    void Find();
    void Share();
    void ListDataFiles();
    void Close();
    void Minimize();
    void Maximize();
    void OnResultListClick(std::intptr_t replayed);
    void OnDetailListClick(std::intptr_t replayed);
    void OpenPrivateAirplane();
    // A list index: the list's selection, or while a replay plays the recorded one; an index
    // outside the list is -1.
    int ListIndex(const UIListBox_NaviSearch& list, std::intptr_t replayed) const;
    // The entries of a data file, lines that do not fit skipped.
    void AddDataFileEntries(std::string_view text);

    void DrawCompact();
    void DrawGuideView();
    void DrawMapView();
    void DrawSearchView();
    void DrawMapImage(int x, int y, int size);
    void DrawDestinationNpc(int x, int y, int width, int height, const char* background);
    // An NPC with a job among its extras, as a still picture of a player character fitted into
    // the box: garment, body, head and headgears over the background.
    void DrawNpcAsCharacter(const CNavi_Object& npc, int x, int y, int width, int height, const char* background);

    UIBitmapButton* m_frameClose = nullptr; // children from here on
    UIBitmapButton* m_compactClose = nullptr;
    UIBitmapButton* m_frameMinimize = nullptr;
    UIBitmapButton* m_help = nullptr;
    UIBitmapButton* m_maximize = nullptr;
    UIBitmapButton* m_roadIcon = nullptr;
    UIBitmapButton* m_dataFile = nullptr;
    UIBitmapButton* m_back = nullptr;
    UICheckBox* m_autoMinimize = nullptr;
    UIBitmapButton* m_routeList = nullptr;
    UIComboBox_BmpWnd* m_searchKind = nullptr;
    UIBitmapEditCtrl* m_searchEdit = nullptr;
    UIBitmapButton* m_search = nullptr;
    UIStaticText* m_resultCount = nullptr;
    UIListBox_NaviSearch* m_resultList = nullptr;
    UIListBox_NaviSearch* m_detailList = nullptr;
    UICheckBox* m_serviceBox = nullptr;
    UIBitmapButton* m_share = nullptr;
    UIBitmapButton* m_find = nullptr;
    UIBitmapButton* m_airplane = nullptr;

    std::vector<std::string> m_dataFiles;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's; outlives the window
    SMsTimer m_hint;
    int m_mouseX = -1;
    int m_mouseY = -1;
    std::string m_textLines[5];
};
