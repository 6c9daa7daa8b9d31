#pragma once

#include "ui/text/tipboxwindow.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <vector>

class UIBitmapButton;
class UICheckBox;
class UIEditCtrl4;
class UIListBoxID;
class UIStaticText;
class UITextViewer;
struct STipMark;

// The tip box (315): the tip manager's current tip with its picture and the effect marks drawn
// over it (blinking or moving icons, dotted paths whose dots appear one after another), arrows
// through the tip's texts, a title search and the show-at-start check box. The window manager
// makes and owns it; the tip manager keeps the current tip and text. Main thread only.
class UITipboxWnd : public UIFrameWnd, public ITipBoxWindow {
public:
    static constexpr int kWindowId = 315;
    static constexpr int kRightArrow = 201;
    static constexpr int kLeftArrow = 229;
    static constexpr int kSearchButton = 348;
    static constexpr int kResultList = 167;
    static constexpr int kShowPageButton = 526;
    static constexpr int kCheckBox = 196;
    static constexpr int kDotKind = 6;
    // Bounds of a dotted path's dot count, whatever the tip data says.
    static constexpr int kMaxDots = 64;
    static constexpr std::uint32_t kDotStepMs = 300;
    static constexpr std::uint32_t kBlinkOnMs = 500;
    static constexpr std::uint32_t kBlinkCycleMs = 1000;

    // A blinking or moving icon over the picture. Times are on the millisecond clock.
    struct SIconMark {
        std::uint32_t moveStartMs = 0;
        std::uint32_t blinkStartMs = 0;
        int icon = 0;
        int blink = 0;
        float x = 0;
        float y = 0;
        int startX = 0;
        int startY = 0;
        int endX = 0;
        int endY = 0;
        float durationSec = 0;
        bool visible = true;
    };
    struct SDotMark {
        float x = 0;
        float y = 0;
        bool visible = false;
    };

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Makes the tip current and shows it from its first text.
    void ShowTipPage(int tipId);
    void ShowTip(int tipId) override { ShowTipPage(tipId); }

    // The per-frame steps, each on its own: the next dot of the paths, the blinking and the
    // movement of the icons. They read the step times that OnProcess keeps.
    void StepDots(std::uint32_t nowMs);
    void StepBlinks(std::uint32_t nowMs);
    void StepMoves(std::uint32_t nowMs);
    // Arrow 0 (left) or 1 (right): state 1 enables it, any other state disables it; other
    // arrow numbers do nothing.
    void SetArrowState(int arrow, int state);
    // Stores the window's show-at-start value as "SHOWTIPSATSTARTUP", creating the key;
    // failures are ignored.
    void WriteShowAtStart() const;

    const std::vector<SIconMark>& Icons() const { return m_icons; }
    const std::vector<SDotMark>& Dots() const { return m_dots; }
    UITextViewer* Viewer() const { return m_viewer; }
    UIListBoxID* ResultList() const { return m_resultList; }
    UIBitmapButton* Arrow(int arrow) const { return arrow == 0 ? m_leftArrow : m_rightArrow; }
    UIStaticText* TitleLine(int line) const { return m_titles[line]; }
    UIStaticText* PageNumber() const { return m_pageNumber; }
    UIStaticText* PageCount() const { return m_pageCount; }
    UICheckBox* CheckBox() const { return m_checkBox; }
    UIEditCtrl4* SearchField() const { return m_searchField; }
    std::uint32_t ShowAtStart() const { return m_showAtStart; }

    // The marks of a tip's effect records, all starting at `nowMs`.
    static void BuildMarks(const std::vector<STipMark>& records, std::uint32_t nowMs, std::vector<SIconMark>& icons,
        std::vector<SDotMark>& dots);

private:
    void ShowPage();
    void UpdatePageCounter();
    void RebuildMarks();
    void RunSearch();
    void DrawPicture();

    UIEditCtrl4* m_searchField = nullptr;
    UIListBoxID* m_resultList = nullptr;
    UITextViewer* m_viewer = nullptr;
    UIStaticText* m_titles[2] = {};
    UIStaticText* m_pageNumber = nullptr;
    UIStaticText* m_pageCount = nullptr;
    UIBitmapButton* m_leftArrow = nullptr;
    UIBitmapButton* m_rightArrow = nullptr;
    UICheckBox* m_checkBox = nullptr;
    std::vector<SIconMark> m_icons;
    std::vector<SDotMark> m_dots;
    std::uint32_t m_dotStepMs = 0;
    std::uint32_t m_lastStepMs = 0;
    bool m_refreshText = false;
    std::uint32_t m_showAtStart = 0;
};

// The show-at-start value of the tip box and the tip of the day: the global value and
// "SHOWTIPSATSTARTUP" under the program key both take `value`; a failed write leaves the
// global changed.
void SetShowTipsAtStartup(std::uint32_t value);
// Writes `value` as "SHOWTIPSATSTARTUP", creating the key; failures are ignored.
void WriteShowTipsAtStartup(std::uint32_t value);
