#pragma once

#include "ui/manager/candidatepage.h"
#include "ui/window/uiframewnd.h"

// The input method's candidates, one page of up to nine (window 51): a row with page arrows,
// or a column with a page counter for language type 2. Made by the window manager's factory
// and replaced in place by every message 65; main thread only.
class UICandidateWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 51;
    static constexpr int kSetCandidatesMsg = 65;
    static constexpr std::uint32_t kArrowGrey = 0xD2D2D2;
    static constexpr std::uint32_t kArrowLit = 0xFF9F70;

    explicit UICandidateWnd(int languageType);

    void OnCreate(int /*width*/, int /*height*/) override { }
    void OnDraw() override;
    // Message 65: the first value is the address of an SCandidatePage (null is ignored).
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const SCandidatePage& Page() const { return m_page; }

private:
    void SetCandidates(const SCandidatePage& page);
    std::string LineText(int index) const;

    int m_languageType;
    SCandidatePage m_page;
};
