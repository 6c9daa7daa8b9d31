#pragma once

#include <cstdint>

class UIWindow;

// The feeding question that a companion window (the homunculus's, the pet's) asks: a yes/no
// box with the feeding text, owned by the window, which hears the answer as button 471. While
// the box waits the window hears nobody else. The box is kept by its serial; one still open
// when the window goes goes with it. A member of its window; main thread only.
class CCompanionFeedQuestion {
public:
    static constexpr int kQuestionMsg = 601;

    CCompanionFeedQuestion() = default;
    CCompanionFeedQuestion(const CCompanionFeedQuestion&) = delete;
    CCompanionFeedQuestion& operator=(const CCompanionFeedQuestion&) = delete;
    ~CCompanionFeedQuestion();

    // Shows the box for the owner; nothing when one is waiting already or no window manager
    // takes it.
    void Ask(UIWindow& owner);
    // True while a box waits and the message comes from someone else: the window ignores it.
    bool Blocks(const UIWindow* sender) const;
    // The box's answer (it deletes itself): on yes, the trade refusal text while a trade
    // window is open, else the game-mode message with value 1.
    void Answer(int answer, int tradeRefusalMsg, int modeMsg);

private:
    UIWindow* PendingBox() const;

    std::uint32_t m_boxSerial = 0;
};
