#pragma once

#include "gamedata/entryqueueinfo.h"
#include "mode/game/entryqueuepackets.h"
#include "state/entryqueuelink.h"
#include "windows/windowlinks.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct lua_State;
class UITextViewer;

// The queues the data scripts declare, in ascending id; each record is owned here. Filled by
// AddEntryQueue while the manager is made, emptied (nodes included) when it is destroyed.
using EntryQueueList = std::map<int, std::unique_ptr<SEntryQueueInfo>>;
extern EntryQueueList g_entryQueueList;

// AddEntryQueue(id, name, displayName, memberLimit, secondCount, four stored bytes, ruleKind,
// ruleValue1, ruleValue2, text1..text4, imageName): one queue into g_entryQueueList. A wrong
// or missing argument raises the usual argument error in the script; a duplicate id keeps the
// first record.
int LuaAddEntryQueue(lua_State* lua);

// The name of a picture of the battle-field folder, where the queues' own pictures are.
std::string EntryQueuePicture(std::string_view name);

// Adds a line to a queue window's text viewer, wrapped at 38 bytes.
void AppendEntryQueueLine(UITextViewer& viewer, const std::string& line);

// The battle-field entry queue: the queue in hand (kept by id), whether the own character
// waits, the four requests to the server and the server's replies, which open and close the
// queue windows by id. It is also the replay snapshot's link to the queue and its windows.
// One instance, from the start-up chain to shut-down; main thread only.
class CEntryQueueMgr : public IEntryQueuePackets, public IEntryQueueRequest, public IEntryQueueLink {
public:
    static constexpr int kApplyWindow = 157;
    static constexpr int kStandByWindow = 209;
    static constexpr int kRequestWindow = 210;
    static constexpr int kHelpWindow = 211;
    // Application types of SendApply.
    static constexpr int kApplyAlone = 1;
    static constexpr int kApplyParty = 2;
    static constexpr int kApplyGuild = 4;
    // Answers of SendAnswer.
    static constexpr int kAnswerEnter = 1;
    static constexpr int kAnswerDecline = 2;
    // The longest name a packet field carries.
    static constexpr std::size_t kWireNameBytes = 23;

    // False when the instance exists; otherwise makes it, lets the data scripts fill the queue
    // list ("ReadEntryQueueList"; a missing function leaves it empty) and stores it.
    static bool CreateInstance();
    static void DestroyInstance();

    ~CEntryQueueMgr() override;

    void SendApply(int type, std::string_view queueName);
    void SendCancel();
    // Answer 2 (decline) also ends the waiting.
    void SendAnswer(int answer);
    void SendQueueRequest();

    // Replay restore: at most 23 bytes, up to the first zero.
    void SetLastQueueName(std::string_view name);
    void SetOfferName(std::string_view name);

    // 0x08D8: result 1 toggles the stand-by window and starts the waiting; 2-10 and 15 are
    // refusals shown in a box.
    void OnApplyResult(std::uint8_t result, std::string_view queueName) override;
    // 0x08D9: the stand-by window shows the place in the queue.
    void OnWaiting(std::string_view queueName, std::int32_t place) override;
    // 0x08DB: every result forgets the queue; 1 and 14 end the waiting.
    void OnCancelResult(std::uint8_t result) override;
    // 0x08DC carries nothing the client uses.
    void OnNotice() override { }
    // 0x08DE: results 3 and 11 are shown in a box.
    void OnReplyResult(std::uint8_t result) override;
    // 0x08DF: the entry offer toggles the request window.
    void OnReady(std::string_view queueName, std::string_view offerName) override;
    // 0x08E1: result 1 plays the forward sound.
    void OnMove(std::uint8_t result) override;
    // 0x090E: no queue, no waiting.
    void OnReset() override;

    void RequestBattleField() override;

    // The replay snapshot: the queue in hand (an unknown id leaves none), the waiting flag,
    // the last queue and offer names, the apply window's row and the stand-by window's values.
    std::optional<int> SelectedId() const override { return m_currentId; }
    void Select(int id) override;
    std::uint8_t Flag() const override { return m_waiting ? 1 : 0; }
    void SetFlag(std::uint8_t flag) override { m_waiting = flag != 0; }
    std::string FirstText() const override { return m_lastQueueName; }
    void SetFirstText(std::string_view text) override { SetLastQueueName(text); }
    std::string SecondText() const override { return m_offerName; }
    void SetSecondText(std::string_view text) override { SetOfferName(text); }
    std::optional<int> QueueWndValue() const override;
    void SetQueueWndValue(int value) override;
    std::optional<SStandBy> StandByWnd() const override;
    void SetStandByWnd(int first, int second, std::string_view text) override;

    // The queue in hand, looked up in the list (null when none or when its id is gone).
    const SEntryQueueInfo* CurrentQueue() const;
    std::optional<int> CurrentQueueId() const { return m_currentId; }
    void SetCurrentQueue(std::optional<int> id) { m_currentId = id; }
    bool IsWaiting() const { return m_waiting; }
    void SetWaiting(bool waiting) { m_waiting = waiting; }
    const std::string& LastQueueName() const { return m_lastQueueName; }
    const std::string& OfferName() const { return m_offerName; }
    // Forgets the queue and the waiting, as a new login does.
    void ResetForLogin();

private:
    CEntryQueueMgr() = default;

    std::string CurrentName() const;
    // "[" + display name of the queue in hand + "]" + message-string `msgId`, in `color`
    // (0x00BBGGRR).
    void AddChatLine(int msgId, std::uint32_t color) const;
    void SendNamed(std::uint16_t packetId) const;

    std::string m_lastQueueName;
    std::string m_offerName;
    std::optional<int> m_currentId;
    bool m_waiting = false;
};

extern CEntryQueueMgr* g_EntryQueueMgr;
