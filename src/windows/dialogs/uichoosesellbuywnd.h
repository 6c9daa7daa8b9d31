#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class UITextViewer;
struct SPlacementRecord;

// The accept dialogs: 280 x 120 boxes with a text and their answer buttons, each deleting
// itself when answered. This first class is the buy-or-sell choice of an NPC shop (id 25):
// buy, sell or cancel, for the NPC of message 28. Made by the window manager's factory; main
// thread only.
class UIChooseSellBuyWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 25;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kSellButton = 206;
    static constexpr int kBuyButton = 207;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 press (only while shown), 28 NPC id, 123 replay state.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Blocks 20850 and 20851.
    std::vector<std::uint8_t> GetReplayData() override;

    UITextViewer* GetViewer() const { return m_viewer; }
    // Every line of the viewer, joined.
    std::string GetShownText() const;

protected:
    // The viewer shows `text` alone, wrapped at 38 bytes (`plain`: cut plainly every 38).
    void ShowText(std::string_view text, bool plain = false);
    void AddText(std::string_view text, bool plain);
    // The replay state's bytes of a message-123 value pair; empty for a null or bad count.
    static std::span<const std::uint8_t> ReplayBytes(std::intptr_t data, std::intptr_t count);

    // The NPC id of the shop, the requester's id of the members; 0 at construction.
    std::int32_t m_answerId = 0;
    UITextViewer* m_viewer = nullptr;
};

// The trade request (id 32), and the base of the other accept dialogs: OK and cancel, the
// text "(" + name + ")" + the question, and a replay state that keeps the name the fill
// message gave (never read back from the wrapped text).
class UIExchangeAcceptWnd : public UIChooseSellBuyWnd {
public:
    static constexpr int kTradeWindowId = 32;

    void OnCreate(int width, int height) override;
    void StoreInfo() override;
    // 6 press, 34 placement, 50 trade request (name, character id, level), 123 replay state.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Blocks 21650, 21652 with the name, 21651.
    std::vector<std::uint8_t> GetReplayData() override;

    // The letter code of a character id: one letter per decimal digit from the 100,000,000
    // place down, leading zeros left out.
    static std::string TradeCode(std::uint32_t characterId);

    const std::string& GetName() const { return m_name; }

protected:
    // The fill of a member: "(" + name + ")" followed by the message's text.
    void ShowNameText(std::string_view name, int msgId);
    // A press: OK or cancel is recorded when `records`, the window `windowId` deleted, then
    // `answer(ok)`; other ids do nothing.
    void AnswerPress(std::intptr_t value1, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4,
        bool records, int windowId, const std::function<void(bool ok)>& answer);
    // The name section of the replay state: start, the name, start + 1.
    std::vector<std::uint8_t> NameReplayData(std::uint16_t startTag, bool withName) const;
    // Walks a section of `startTag`, giving each name block (start + 2) to `restore`.
    static void RestoreNames(
        std::span<const std::uint8_t> bytes, std::uint16_t startTag, const std::function<void(const char*)>& restore);

    std::string m_name;

private:
    void ShowTradeRequest(std::string_view name, std::int64_t characterId, std::int64_t level);

    SPlacementRecord* m_layoutRecord = nullptr;
};

// The accept dialogs of the other requests. Each fills from its own message and answers its
// own game-mode message; what they hold beyond the requester's id is noted per class.
class UIJoinPartyAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 35;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    std::vector<std::uint8_t> GetReplayData() override;
};

class UIJoinGuildAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 70;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    std::vector<std::uint8_t> GetReplayData() override;
};

class UIAllyGuildAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 72;
    static constexpr std::size_t kMaxNameBytes = 24;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
};

class UICoupleAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 104;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
};

// The adoption proposal: its OK only opens the confirmation (110), which answers.
class UIBabyAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 105;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    std::vector<std::uint8_t> GetReplayData() override;
};

// Holds the requester's account id and character id.
class UIJoinFriendAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 109;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    std::vector<std::uint8_t> GetReplayData() override;

private:
    std::int32_t m_characterId = 0;
};

class UIBabyAcceptWnd2 : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 110;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    std::vector<std::uint8_t> GetReplayData() override;
};

// Holds the one-byte kind of the star place.
class UIStarPlaceAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 119;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    std::vector<std::uint8_t> GetReplayData() override;

private:
    std::uint8_t m_kind = 0;
};

// Binding an item on wearing it: holds the item index and the wear location, and answers
// the server itself (request 0x0998).
class UIYourItemWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 138;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

private:
    std::uint16_t m_itemIndex = 0;
    std::uint32_t m_wearLocation = 0;
};

class UIMixAcceptWnd : public UIExchangeAcceptWnd {
public:
    static constexpr int kWindowId = 163;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
};
