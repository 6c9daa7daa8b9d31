#pragma once

#include "nlib/singleton.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One mark the tip box draws over a tip's image. Kind 6 is a path from the first to the second
// point drawn in `factor` steps (5 when 0); the other kinds are timed marks.
struct STipMark {
    std::int32_t kind = 0;
    std::int32_t value = 0;
    std::int32_t x1 = 0;
    std::int32_t y1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y2 = 0;
    float factor = 0;
};

// One tip: its title, whether the random pick and the search list it, its image (a bitmap of
// the user-interface folder or a sprite name; empty for none) placed in cell 1 to 9 of a
// 3 x 3 grid at a scale in percent, its pages and its marks.
struct STipData {
    std::string title;
    bool listed = false;
    std::string imageName;
    std::vector<std::string> pages;
    std::int32_t imageSlot = 0;
    std::int32_t imageScale = 0;
    std::vector<STipMark> marks;
};

class CTipBoxMgr;
extern CTipBoxMgr* g_TipBoxMgr;

// The tips of the tip box window, filled at start-up from "System/tipbox.lua" (or its compiled
// form "System/tipbox.lub"), and the tip the window shows with its image laid out. Created
// and loaded by the client state's second start-up step, destroyed by the client state. The
// tips never change after the load. Main thread only.
class CTipBoxMgr : public NSingleton<CTipBoxMgr, g_TipBoxMgr> {
public:
    static constexpr std::int32_t kImageBitmap = 0;
    static constexpr std::int32_t kImageSprite = 1;
    static constexpr std::int32_t kImageNone = 2;
    // Ids from here on are searchable but never picked at random.
    static constexpr std::int32_t kFirstUnpickedId = 1000;

    CTipBoxMgr() = default;
    virtual ~CTipBoxMgr() = default;

    // Runs the script, which calls AddTip, AddImgcoord, AddPageEx and AddPage per row. False
    // after a box captioned "TipBox"; the tips added before the failure stay.
    bool Init();
    bool Load() { return Init(); }

    // The random source of SelectRandomTip; null goes back to std::rand.
    static void SetRandomSource(int (*random)());

    // Picks one listed tip below id 1000 at random (the result list then holds the
    // candidates), shows its first page and lays its image out. With no candidate the current
    // tip becomes the empty tip and shows no image.
    const STipData& SelectRandomTip();
    // Shows the first page of the tip of `id` (the current tip stays when the id has none)
    // and lays the image out again.
    void SelectTip(std::int32_t id);
    // The tip of `id`, or the empty tip.
    const STipData& GetTip(std::int32_t id) const;
    // Refills the result list with the ids of the listed tips whose title holds `text` at a
    // character boundary of the language's code page (case-sensitive; empty matches all).
    const std::vector<std::int32_t>& SearchTips(std::string_view text);
    bool IsLastPage() const;
    bool HasMarks() const { return !m_currentTip.marks.empty(); }
    bool HasSearchResults() const { return !m_results.empty(); }

    // The names the tip box window knows these by.
    const STipData& PickRandomPage() { return SelectRandomTip(); }
    void SelectPage(std::int32_t id) { SelectTip(id); }
    const std::vector<std::int32_t>& Search(std::string_view text) { return SearchTips(text); }
    bool IsLastText() const { return IsLastPage(); }
    bool HasEffects() const { return HasMarks(); }
    const std::string& GetPageTitle(std::int32_t id) const { return GetTip(id).title; }

    // The tip of `id`, created empty when absent; for the row functions.
    STipData& Tip(std::int32_t id) { return m_tips[id]; }

    const std::map<std::int32_t, STipData>& Tips() const { return m_tips; }
    const std::vector<std::int32_t>& Results() const { return m_results; }
    const STipData& CurrentTip() const { return m_currentTip; }
    std::int32_t ImageKind() const { return m_imageKind; }
    float ImageX() const { return m_imageX; }
    float ImageY() const { return m_imageY; }
    float ImageWidth() const { return m_imageWidth; }
    float ImageHeight() const { return m_imageHeight; }
    std::int32_t ClipX() const { return m_clipX; }
    std::int32_t ClipY() const { return m_clipY; }
    float ImageFactor() const { return m_imageFactor; }
    const std::string& ImagePath() const { return m_imagePath; }
    std::int32_t CurrentPage() const { return m_currentPage; }
    void SetCurrentPage(std::int32_t page) { m_currentPage = page; }

private:
    // Places the current tip's image in its grid cell at its scale. An image whose size
    // cannot be had, or whose place does not fit an int, is not drawn (kind 2).
    void LayoutImage();
    bool LayoutBitmap(float factor);
    bool LayoutSprite(float factor);

    std::map<std::int32_t, STipData> m_tips;
    std::vector<std::int32_t> m_results;
    STipData m_currentTip;
    std::int32_t m_imageKind = kImageNone;
    float m_imageX = 0;
    float m_imageY = 0;
    float m_imageWidth = 0;
    float m_imageHeight = 0;
    std::int32_t m_clipX = 0;
    std::int32_t m_clipY = 0;
    float m_imageFactor = 0;
    std::string m_imagePath;
    std::int32_t m_currentPage = 0;
    STipData m_emptyTip;
};
