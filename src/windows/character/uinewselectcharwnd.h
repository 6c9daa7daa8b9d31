#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

class UIBitmapButton;
class UIBmpTextButton;
class UISlotBmpButton;
class UISlotServiceLabels;
class UIStaticText;
struct SCharacterRecord;

// The character selection screen (window 277): the account's characters in numbered slots,
// 15 to a page (5 columns, 3 rows), an information panel for the chosen slot, and the start,
// deletion, paging and close buttons. The records belong to the login mode, which the window
// reads by slot through ILoginModeView and never copies; the chosen slot is the slot byte of
// the login mode's selected record (the mode sends it with the selection, the creation and the
// deletion) and is remembered as "CURSLOT" in the program's registry key.
//
// Made by the window factory only while the login mode runs; main thread only. Modal boxes run
// frames in which this window may be deleted: after every box the window checks that it is
// still listed (by serial) and that the chosen record did not change before it goes on.
class UINewSelectCharWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 277;
    static constexpr int kSlotsPerPage = 15;
    static constexpr int kColumns = 5;

    // Button and command ids (message 6).
    static constexpr int kStartButton = 167;
    static constexpr int kCloseButton = 168;
    static constexpr int kOpenCreation = 186;
    static constexpr int kSlotButton = 187;
    static constexpr int kDeleteButton = 194;
    static constexpr int kServiceText = 267;
    static constexpr int kInfoButton = 269;
    static constexpr int kPageLeft = 299;
    static constexpr int kPageRight = 300;
    static constexpr int kOpenRename = 334;
    static constexpr int kRenamed = 335;
    static constexpr int kDeleteRequest = 390;
    static constexpr int kDeleteCancel = 391;
    static constexpr int kMakeButton = 399;
    static constexpr int kDeletePasswordButton = 400;
    static constexpr int kAccountRequest = 401;
    static constexpr int kMarkMove = 415;
    static constexpr int kMoveHere = 416;

    // The action a character with a pending deletion is drawn in.
    static constexpr int kDeletePendingAction = 16;

    // Where a slot's character stands, in window coordinates, and how it is drawn.
    struct SCharSlotView {
        int x = 0;
        int y = 0;
        int action = 0;
        int direction = 0;
    };

    // Reads the slot counts of the login and the highest listed slot.
    UINewSelectCharWnd();

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    // A press on the window itself does nothing: the screen cannot be dragged.
    void OnLBtnDown(int, int) override { }
    // 6 buttons and commands, 13 the chosen index (0 to 14), 18 to 21 the arrow keys, 33 the
    // deletion; every message is ignored (answer 0) while window 199, 200 or 278 exists.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Shows (Enable) or hides (Disable) the make button for 399 and the delete-password button
    // for 400; other ids do nothing.
    void EnableButton(int id);
    void DisableButton(int id);
    // The information panel, the start and deletion buttons and the slot looks for the slot
    // at the current page and index.
    void UpdateInfo();
    // Page and index from "CURSLOT" (page 0, index 0 when it is missing; a page beyond the
    // pages becomes 0) / stores them; registry failures are silent.
    void ReadCurSlot();
    void WriteCurSlot() const;

    // The window factory's step once it made the window: the make, delete-password and
    // account-request buttons start disabled.
    static void OnMadeByFactory(UIWindow& window, int windowId);

    int GetPage() const { return m_page; }
    int GetIndex() const { return m_index; }
    int GetPageCount() const { return m_pageCount; }
    int GetSlotCapacity() const { return m_slotCapacity; }
    int GetTotalSlots() const { return m_totalSlots; }
    int GetShownSlots() const { return m_shownSlots; }
    int GetMoveSource() const { return m_moveSource; }
    bool IsBusy() const { return m_busy; }
    bool IsSlotEmpty(int slot) const;
    const SCharSlotView* SlotView(int slot) const;
    // The chosen slot: the selected record's slot byte (page × 15 + index without a login mode).
    int GetChosenSlot() const;
    UISlotBmpButton* SlotButton(int index) const { return m_slotButtons.at(std::size_t(index)); }
    UIStaticText* NameLabel(int index) const { return m_nameLabels.at(std::size_t(index)); }
    UIStaticText* InfoText(int index) const { return m_infoTexts.at(std::size_t(index)); }
    UIStaticText* PageText() const { return m_pageText; }
    UIBmpTextButton* StartButton() const { return m_startButton; }
    UIBmpTextButton* DeleteRequestButton() const { return m_deleteRequestButton; }
    UIBmpTextButton* DeleteCancelButton() const { return m_deleteCancelButton; }
    UIBmpTextButton* DeleteButton() const { return m_deleteButton; }
    UIBitmapButton* MakeButton() const { return m_makeButton; }
    UIBitmapButton* DeletePasswordButton() const { return m_deletePasswordButton; }
    UIBitmapButton* PageLeftButton() const { return m_pageLeftButton; }
    UIBitmapButton* PageRightButton() const { return m_pageRightButton; }

private:
    // The window manager lists the window without creating it when its background picture is
    // missing; it then has no children and does nothing.
    bool IsBuilt() const { return !m_slotButtons.empty(); }
    void CreateChildren(int width);
    void ReadRecords();
    void CentreNameLabel(int index, std::string_view name);
    void SetChosenSlot(int slot);
    void SelectIndexButtons();
    const SCharacterRecord* Record(int slot) const;
    const SCharacterRecord* ChosenRecord() const;
    std::uint32_t ChosenCharacterId() const;
    int AccountSex() const;
    // Whether the empty slot shows the new-character look.
    bool IsOpenEmptySlot(int slot) const;
    // The block list's text for the character, or null when it is not blocked.
    const std::string* BlockedUntil(std::uint32_t characterId) const;
    // A box of the window, then whether the window is still listed and the chosen record is
    // the one it asked about; a box answered while the window went away counts as closed.
    int AskStillHere(std::string_view text, int kind, std::uint32_t characterId, bool& stillHere);

    void OnSlotPressed(UIWindow* sender, std::intptr_t value);
    // The index becomes the chosen one: the buttons' selection, the panel, "CURSLOT".
    void SelectIndex(int index);
    // Chooses the index and opens the creation window (deleting this one) when its slot is
    // empty and may receive a character.
    void ChooseIndex(int index);
    void ShowDeleteButtonOnceDue(std::uint32_t deleteTime);
    void BuildSlotMenu();
    void OnArrowKey(int message);
    void TurnPage(int step);
    void Start();
    void RequestDeletion();
    void CarryOutDeletion();
    void MoveHere();
    void Close();
    void OpenRename();
    void OnRenamed();
    void ShowServiceText();

    std::vector<UISlotBmpButton*> m_slotButtons; // children, one per page index
    UISlotServiceLabels* m_serviceLabels = nullptr; // child, over the slot buttons
    std::vector<UIStaticText*> m_nameLabels; // children
    std::vector<UIStaticText*> m_infoTexts; // children: job, level, experience, hp, sp, six stats, map
    UIBmpTextButton* m_infoButton = nullptr; // children from here on
    UIBitmapButton* m_makeButton = nullptr;
    UIBitmapButton* m_deletePasswordButton = nullptr;
    UIBmpTextButton* m_deleteRequestButton = nullptr;
    UIBmpTextButton* m_deleteCancelButton = nullptr;
    UIBmpTextButton* m_startButton = nullptr;
    UIBmpTextButton* m_deleteButton = nullptr;
    UIBitmapButton* m_pageLeftButton = nullptr;
    UIBitmapButton* m_pageRightButton = nullptr;
    UIStaticText* m_pageText = nullptr;

    std::map<int, std::uint32_t> m_characterIds; // slot -> character id, read when opening
    std::vector<SCharSlotView> m_slotViews; // one per slot of the capacity
    std::vector<std::uint8_t> m_emptySlots; // 1: no character in the slot
    std::uint32_t m_openTimeMs = 0;
    bool m_busy = false;
    int m_page = 0;
    int m_index = 0;
    int m_pageCount = 0;
    int m_slotCapacity = 0;
    int m_totalSlots = 0;
    int m_shownSlots = 0;
    int m_normalSlots = 0;
    int m_premiumSlots = 0;
    int m_validSlots = 0;
    int m_openSlots = 0;
    int m_moveSource = -1;
};
