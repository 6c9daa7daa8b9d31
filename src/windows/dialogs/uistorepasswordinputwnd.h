#pragma once

#include "nlib/secretbytes.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <optional>

class UIBitmapButton;
class UIStaticText;

// The input state of a password typed on an on-screen pad: three PIN fields (current, new,
// new again), the stage (0 entry, 1 current PIN of a change, 2 new PIN, 3 new PIN again), the
// digits tapped in the stage and where the next asterisk goes. The fields are secrets: wiped
// after every request and when the window goes, never logged or recorded.
//
// The base of the second-password key pads; on its own (no window id makes it) it only keeps
// and draws that state. Made by the window manager's factory; main thread only.
class UIStorePasswordInputWnd : public UIFrameWnd {
public:
    static constexpr int kEchoX = 416;
    static constexpr int kEchoStep = 5;
    static constexpr std::size_t kFieldBytes = 9;
    using SPinField = SSecretBytes<kFieldBytes>;

    // A key pad of an account that creates its PIN starts at the new PIN (stage 2).
    UIStorePasswordInputWnd();
    ~UIStorePasswordInputWnd() override;

    // The frame and the asterisks of the three fields.
    void OnDraw() override;

    // Sets the stage, the asterisk row, the digit count and the echo offset, and empties
    // each field whose flag is set.
    void SetInputState(int stage, int cursorY, int digitCount, int echoOffset, bool clearField1, bool clearField2,
        bool clearField3);

    int GetStage() const { return m_stage; }
    int GetCursorY() const { return m_cursorY; }
    int GetDigitCount() const { return m_digitCount; }
    int GetEchoOffset() const { return m_echoOffset; }
    // Field 1, 2 or 3.
    const SPinField& GetField(int field) const { return m_fields.at(std::size_t(field - 1)); }

protected:
    void WipeFields();
    void DrawEchoes();

    std::array<SPinField, 3> m_fields;
    int m_digitCount = 0;
    int m_echoOffset = 0;
    int m_stage = 0;
    int m_cursorY = 40;
    std::array<int, 3> m_rowY { 40, 80, 119 };
    bool m_changeRequested = false;
    bool m_isCreate = false;
};

// The second-password key pad (id 199): enter the PIN at login, or change it. The ten digit
// buttons are laid out by a permutation of the server's seed, and each sends the index of
// its slot, which the server maps back. The permutation's generator constants come from the
// start-up configuration; without them the pad sends nothing (a guessed order would spend
// the account's PIN tries) and only Cancel works. Reset moves the buttons on the screen by a
// random order that nobody can predict, never changing what each sends.
//
// Made by the window manager's factory, which calls SetupKeyPad and SetMode on every request;
// main thread only.
class UISecondPasswordInputWnd : public UIStorePasswordInputWnd {
public:
    static constexpr int kInputWindowId = 199;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kNextButton = 201;
    static constexpr int kChangeButton = 275;
    static constexpr int kFirstDigitButton = 276;
    static constexpr int kResetButton = 286;
    static constexpr int kOkAliasButton = 287;
    static constexpr int kStopUsingButton = 402;
    static constexpr int kDigitLimit = 4;

    ~UISecondPasswordInputWnd() override;

    void OnDraw() override;
    // 6 with a button id; every message then goes to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Builds the pad for the server's seed; on an open pad the old controls go first.
    void SetupKeyPad(std::uint32_t seed);
    // 0 PIN entry at login (its own first info text), 1 edit.
    void SetMode(int mode);
    // The slot whose button shows `digit`; -1 when none.
    int GetKeySlot(int digit) const;
    // A new random screen arrangement of the digit buttons.
    void ShuffleKeyPositions();
    // Every button gets or loses its disabled mark; unlocking leaves Change and Stop using
    // disabled for an account that creates its PIN.
    void LockButtons();
    void UnlockButtons();

    bool IsConfigured() const { return m_configured; }
    const std::array<std::uint8_t, 10>& GetPermutation() const { return m_permutation; }
    UIBitmapButton* GetDigitButton(int slot) const { return m_digitButtons.at(std::size_t(slot)); }
    UIBitmapButton* GetButton(int buttonId) const;
    UIStaticText* GetInfoText() const { return m_infoText; }
    int GetMode() const { return m_mode; }

protected:
    // The create-or-delete pad (200) sends other requests and trusts the login mode's
    // presses in stage 1.
    virtual bool IsCreateDeletePad() const { return false; }

private:
    void RemoveControls();
    void PressDigit(int digit);
    void PressOk();
    void PressReset();
    void PressChange();
    void PressStopUsing();
    void PressCancel();
    void ResetTo(int stage, bool clearField1, bool clearField2, bool clearField3);
    void ShowOk(bool ok);
    void RefuseLength(int stage, bool clearField1, bool clearField2, bool clearField3);
    // Sends the request with the account value and the fields named, then wipes every field
    // and locks the pad.
    void SendRequest(std::uint16_t id, std::initializer_list<int> fields);

    std::array<std::uint8_t, 10> m_permutation {};
    int m_mode = 0;
    bool m_configured = false;
    bool m_unconfiguredShown = false;
    std::array<UIBitmapButton*, 10> m_digitButtons {}; // children; the child list owns them
    UIBitmapButton* m_resetButton = nullptr;
    UIBitmapButton* m_okButton = nullptr;
    UIBitmapButton* m_changeButton = nullptr;
    UIBitmapButton* m_stopButton = nullptr;
    UIBitmapButton* m_nextButton = nullptr;
    UIBitmapButton* m_cancelButton = nullptr;
    UIStaticText* m_infoText = nullptr;
    UIStaticText* m_infoText2 = nullptr;
};

// The key pad that creates a PIN (new PIN, new PIN again) or deletes it (id 200).
class UISecondPasswordEditWnd : public UISecondPasswordInputWnd {
public:
    static constexpr int kEditWindowId = 200;

    ~UISecondPasswordEditWnd() override;

protected:
    bool IsCreateDeletePad() const override { return true; }
};
