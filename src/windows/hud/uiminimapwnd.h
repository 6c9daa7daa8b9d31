#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDCBitmap;
class UIBitmapButton;
class UICheckBox;
class UIHeadsprButton;
struct SPlacementRecord;

// The minimap (window 273): the current map's picture at 512 x 512 with the own head, a boss,
// party and guild members, warp points, the town facilities and quest markers (a click starts
// the route guide there) and up to 20 memos that the player places, kept one file per map
// ("Memo\$$<map>.txt" below the install root). Built for the map that is current when it is
// made. The window manager owns it; main thread only.
class UIMiniMapWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 273;
    static constexpr int kPictureSize = 512;
    static constexpr int kMaxMemos = 20;
    static constexpr int kFirstMemoId = 548;
    static constexpr int kFirstFacilityId = 1000;
    static constexpr int kMaxFacilities = 999;
    static constexpr int kFirstQuestId = 2001;
    static constexpr int kMemoButtonId = 339;
    static constexpr int kQuestCheckId = 344;
    static constexpr int kFacilityCheckId = 177;
    static constexpr int kMemberCheckId = 356;
    static constexpr int kHeadButtonId = 183;
    static constexpr int kBossButtonId = 188;
    // The layout record: the three check states, then the pending memo position.
    static constexpr std::size_t kLayoutQuest = 0;
    static constexpr std::size_t kLayoutFacility = 1;
    static constexpr std::size_t kLayoutMember = 2;
    static constexpr std::size_t kLayoutMemoX = 3;
    static constexpr std::size_t kLayoutMemoY = 4;

    struct SPoint {
        int x = -100;
        int y = -100;
        bool operator==(const SPoint&) const = default;
    };

    UIMiniMapWnd();
    ~UIMiniMapWnd() override;

    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    // The game's cursor shows the memo pin while a memo is being placed.
    void OnSetCursor(int x, int y) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Reads the map's memo file into the memo buttons; the number of memos shown.
    int LoadMemos();
    // Rewrites the memo file from the memo buttons; the number of memos written.
    int SaveMemos();
    void MakeFacilityIcons();
    // The uncalled operations of the window, kept with it.
    void ParkMemoButtons();
    void ApplyFacilityCheck();
    void ApplyQuestCheck();
    // Scale and origin from the attribute map's size: 512 / max(w, h), the map centred
    // along its shorter side; a 0 x 0 map gives scale 0.
    void ComputeScaleAndOrigin();
    void RefreshHeadSprite();
    // Cell to picture pixel with an icon offset; a value that does not fit gives -100.
    int CellToPixelX(int cellX, int offset) const;
    int CellToPixelY(int cellY, int offset) const;

    // The memo file of the current map: the install root's "Memo" folder and one safe
    // component "$$<map without extension>.txt".
    static std::string MemoFileName();
    // A memo line as written: "x\ty\ttext\r\n" with control bytes of the text made blanks.
    static std::string MemoLine(int x, int y, std::string_view text);

    float GetScale() const { return m_scale; }
    float GetOriginX() const { return m_originX; }
    float GetOriginY() const { return m_originY; }
    bool IsPlacingMemo() const { return m_placingMemo != 0; }
    int GetMemoCount() const { return m_memoCount; }
    const std::array<std::vector<SPoint>, 3>& Points() const { return m_points; }
    UIBitmapButton* MemoButton(int index) const { return m_memoButtons[static_cast<std::size_t>(index)]; }
    const std::map<int, UIBitmapButton*>& QuestMarkers() const { return m_questMarkers; }
    const std::map<int, UIBitmapButton*>& FacilityIcons() const { return m_facilityIcons; }

private:
    // The picture area: the map picture over grey, darkened by 50 once per window (the window
    // belongs to one map) and copied on every redraw; grey alone without a picture.
    void DrawPicture();
    void MovePoint(UIWindow* button, int cellX, int cellY, int offset);
    void AddQuestMarker(int kind, int state, int cellX, int cellY);
    void RemoveQuestMarkers();
    void DeleteMemo(int index);
    void GuideTo(int cellX, int cellY);
    void OnButton(int id);

    float m_scale = 0.0f;
    float m_originX = 2.0f;
    float m_originY = 531.0f;
    SPlacementRecord* m_layout = nullptr;
    int m_memoCount = 0;
    std::uint8_t m_placingMemo = 0;
    UICheckBox* m_questCheck = nullptr;
    UICheckBox* m_facilityCheck = nullptr;
    UICheckBox* m_memberCheck = nullptr;
    UIHeadsprButton* m_headButton = nullptr;
    UIBitmapButton* m_bossButton = nullptr;
    std::array<UIBitmapButton*, kMaxMemos> m_memoButtons {};
    std::map<int, UIBitmapButton*> m_facilityIcons;
    std::map<int, UIBitmapButton*> m_questMarkers;
    std::map<int, std::pair<int, int>> m_questPositions;
    std::array<std::vector<SPoint>, 3> m_points;
    std::unique_ptr<CDCBitmap> m_darkPicture;
};
