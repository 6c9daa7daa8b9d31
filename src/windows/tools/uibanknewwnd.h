#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>

class UIEditCtrl;

// The bank window (275): moves money between the character and the account's bank. It shows
// the client state's bank balance and money, takes an amount (typed, stepped by the buttons or
// the max word, the largest amount allowed), checks it against both sums and the 32-bit limit
// and sends the deposit (0x09A7) or withdrawal (0x09A9) request. Refusals are red system lines
// with a shorter notice in the window; nothing is sent then.
//
// One at most, owned by the window manager; main thread only.
class UIBank_NewWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 275;
    static constexpr std::int64_t kLimit = 2147483647;
    // Button ids.
    enum : int {
        kUp = 262,
        kDown = 263,
        kPlus100k = 375,
        kPlus1m = 374,
        kPlus10m = 373,
        kMax = 372,
        kDeposit = 445,
        kWithdraw = 446,
    };

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    bool WantsFullRedraw() const override { return true; }
    // 6 runs a button (184 closes). Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The input's number (digits only, else 0) plus the step, limited to 0 ... kLimit, written
    // back into the input.
    void AddAmount(int step);
    // The amount the input asks for (the input is emptied), or 0 after a refusal.
    std::int64_t GetAmount(bool deposit);

    UIEditCtrl* Input() const { return m_input; }
    const std::string& GetNotice() const { return m_notice; }

private:
    void Refuse(int lineMsg, int noticeMsg);
    void Deposit();
    void Withdraw();
    void SendRequest(std::uint16_t packetId, std::int64_t amount);
    std::string TakeInput();

    UIEditCtrl* m_input = nullptr; // a child
    std::string m_notice;
};
