#pragma once

#include "ui/text/itemlinktarget.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <memory>
#include <string_view>

class UIEditCtrl;
class UIItemTagOnMegaPhone;

// The NPC's number question (id 56): OK (or Enter) answers the number typed, read as a
// leading decimal integer and clamped to 32 bits. An empty text answers nothing. Made by the
// window manager's factory; main thread only. Every message is refused while the mail
// compose window is open.
class UINpcEditDialogWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 56;
    static constexpr int kOkButton = 167;
    static constexpr int kNpcIdMsg = 28;
    static constexpr int kNumberModeMsg = 99;
    static constexpr int kMaxNumberBytes = 12;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 press, 28 NPC id.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIEditCtrl* GetEdit() const { return m_edit; }

protected:
    // The edit at (15, 22), focused with its text selected, and OK at the bottom right.
    void AddInput(int width, int height, int maxBytes, std::string_view text, int editId);

    UIEditCtrl* m_edit = nullptr;
    std::int32_t m_npcId = -1;
};

// The NPC's text question (id 100): one line, into which item links can be put. The answer
// carries the links' tag text when there are links. A line with a word of the bad-word list
// or a raw link tag is refused and the window stays.
class UINpcTextEditDialogWnd : public UINpcEditDialogWnd, public IItemLinkTarget {
public:
    static constexpr int kTextWindowId = 100;
    static constexpr int kEditId = 475;
    static constexpr int kTextModeMsg = 164;
    static constexpr int kMaxTextBytes = 70;

    UINpcTextEditDialogWnd();
    // The tag control goes before the children: its buttons live among them.
    ~UINpcTextEditDialogWnd() override;

    void OnCreate(int width, int height) override;
    // The frame; the tag control follows the edit text and goes when it holds no link.
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void InsertItemLink(const SItemInfo& item) override;
    UIWindow* GetItemTagEdit() override;
    int MeasureLinkText(std::string_view text) override;

    UIItemTagOnMegaPhone* GetItemTags() const { return m_itemTags.get(); }

private:
    void Answer();

    std::unique_ptr<UIItemTagOnMegaPhone> m_itemTags;
};
