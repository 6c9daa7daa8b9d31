#pragma once

#include "mode/game/handlerwindows.h"
#include "ui/window/uiframewnd.h"
#include "windows/hud/seekpartysupport.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

class UIBitmapButton;
class UICheckBox;
class UIStaticText;
struct SPlacementRecord;

// The own advertisement (id 164), shown while the player's recruitment runs: an animated
// picture, the time since the recruitment began, a cancel button and a button that opens the
// job list. The registration handler hands it the wanted jobs (IOwnBookingJobs).
//
// Made by the window manager's factory; main thread only.
class UISeekPartyWnd : public UIFrameWnd, public IOwnBookingJobs {
public:
    static constexpr int kWindowId = 164;
    static constexpr int kJobListWindowId = 170;
    static constexpr int kCancelButton = 184;
    static constexpr int kRewriteButton = 267;
    static constexpr std::uint32_t kStepMs = 1000;
    static constexpr int kPictureTypes = 5;
    // The last frame of each picture type.
    static constexpr std::array<int, kPictureTypes> kLastFrame { 5, 5, 17, 11, 11 };

    // The picture type is drawn at random; the elapsed time counts from the recruitment's start.
    UISeekPartyWnd();

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void StoreInfo() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void SetOwnWantedJobs(std::span<const std::int16_t> jobs) override;

    // "hh:mm:ss" of a millisecond count, each part modulo 60.
    static std::string FormatElapsed(std::uint32_t ms);
    // The picture of a type and frame.
    static std::string PictureName(int type, int frame);

    void SetPictureType(int type) { m_type = type % kPictureTypes; }
    int GetPictureType() const { return m_type; }
    int GetFrame() const { return m_frame; }
    std::uint32_t GetElapsedMs() const { return m_elapsedMs; }
    const std::string& GetTitleText() const;

private:
    int m_type = 0;
    int m_frame = 1;
    std::uint32_t m_elapsedMs = 0;
    std::uint32_t m_lastStepMs = 0;
    SBookingFold m_fold;
    UIStaticText* m_title = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UIBitmapButton* m_rewriteButton = nullptr;
    SPlacementRecord* m_layoutRecord = nullptr;
};

// The jobs of the running recruitment (id 170), one check box each: the player unticks the
// jobs no longer wanted and tells the server on OK.
//
// Made by the window manager's factory; main thread only.
class UIJobListWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 170;
    static constexpr int kOkButton = 167;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // One box per job of the recruitment, checked while it is wanted.
    void RebuildJobCheckBoxes();
    const std::array<UICheckBox*, 6>& JobBoxes() const { return m_jobBoxes; }

private:
    void SendWantedJobs();

    std::array<UICheckBox*, 6> m_jobBoxes {};
    SPlacementRecord* m_layoutRecord = nullptr;
};
