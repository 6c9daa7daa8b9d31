#pragma once

#include "windows/styling/likelistfile.h"
#include "windows/styling/uistylingshoptabparentwnd.h"

#include <array>
#include <string>

class UIBitmapButton;
class UISlotOfMyStyleWnd;

// The styling shop's my-style page (tab 479): up to three saved looks of the own character,
// each a slot window with its delete and turn buttons. The looks of every character on this
// machine live in the like-list file, read when the page is made and rewritten when it goes
// (the shop closes); other characters' records are carried over untouched. Owned by the shop
// window; main thread only.
class UIMyStyleWnd : public UIStylingshopTabParentWnd {
public:
    static constexpr int kSlots = 3;
    static constexpr int kDeleteButton = 184;

    // Reads the file, then makes the page's select window and the buttons of the three slots
    // (disabled for an empty slot).
    void OnCreate(int width, int height) override;
    // Writes the file.
    void OnDestroy() override;
    void OnDraw() override;
    // 6 with 184 (delete, after a yes), 187 (select the slot under the point), 209/210 (turn a
    // slot); 121 (carry the selected look to the hair page). Others go to the window base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Makes the own character's records of the file into slots; a missing or unreadable file
    // leaves the page empty.
    void LoadLikeList();
    // Rewrites the file: the other characters' records, then this character's slots.
    void SaveLikeList();
    // Slot k's record text (empty for an empty slot).
    std::string FormatSlotRecord(int k) const;

    // A new slot window at slot k's place, replacing one that is there; its preview takes the
    // look. The buttons are left as they are.
    UISlotOfMyStyleWnd* MakeSlot(int k);
    // Removes and deletes slot k's window (deferred while it is being dispatched to) and
    // disables its buttons.
    void RemoveSlot(int k);
    // Enables (and shows) or disables (and hides) slot k's delete and turn buttons.
    void EnableSlotButtons(int k, bool enable);
    // The first empty slot, or -1.
    int FirstFreeSlot() const;
    UISlotOfMyStyleWnd* GetSlot(int k) const { return m_slots[std::size_t(k)]; }
    int GetSelected() const { return m_selected; }
    UISlotOfMyStyleWnd* GetSelectedSlot() const { return m_slots[std::size_t(m_selected)]; }
    UIBitmapButton* GetDeleteButton(int k) const { return m_deleteButtons[std::size_t(k)]; }
    UIBitmapButton* GetTurnButton(int k) const { return m_turnButtons[std::size_t(k)]; }
    UIBitmapButton* GetTurnBackButton(int k) const { return m_turnBackButtons[std::size_t(k)]; }

private:
    void AddSlotFromRecord(const SLikeListRecord& record);
    void DeleteAfterAsking(UIWindow* sender);
    void Select(int x);
    void CarryToHairPage();
    static int ButtonSlot(const std::array<UIBitmapButton*, kSlots>& buttons, const UIWindow* sender);

    int m_selected = 0;
    std::array<UISlotOfMyStyleWnd*, kSlots> m_slots {}; // children
    std::array<UIBitmapButton*, kSlots> m_deleteButtons {}; // children
    std::array<UIBitmapButton*, kSlots> m_turnButtons {}; // children
    std::array<UIBitmapButton*, kSlots> m_turnBackButtons {}; // children
};
