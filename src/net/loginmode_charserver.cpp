/*
 * Takes the decoded answers of the character server and turns them into login state. The handlers
 * keep m_characters, the billing block and the security values in step with the server, show the
 * matching message and pick the next state through GoTo. A character list comes either whole or as
 * a head followed by pages, and the pages are gathered until a short one ends them. The deletion,
 * rename and second password handlers work on that same list or on the open windows, finding a
 * character by slot or by id.
 */
#include "net/loginmode.h"

#include "appbase/clientinfo.h"
#include "appbase/timescheduler.h"
#include "appmode/partialshutdownschedule.h"
#include "gamedata/formatmsg.h"
#include "net/charserverrequests.h"
#include "net/loginscreen.h"
#include "net/qenconnection.h"
#include "platform/clock.h"
#include "state/clientstate.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Byte positions inside the raw record. The map name takes bytes 122 to 137, so the deletion time
// at 138 follows it directly, and a write past 16 bytes would damage that time.
constexpr std::size_t kMapNameOffset = 122;
constexpr std::size_t kMapNameBytes = 16;
constexpr std::size_t kDeletionTimeOffset = 138;
// A page with exactly this many records means that another page follows; OnCharacterPage relies on
// it to find the end of the list.
constexpr std::size_t kPageRecords = 3;
// Used only when the server's answer does not say how many tries are left.
constexpr int kMaxSecurityTries = 3;
constexpr int kCharServerYesNoButtons = 2;
constexpr int kCharServerButtonMsg = 6;
constexpr int kSelectionRename = 334;
constexpr int kSelectionRenamed = 335;
constexpr int kSelectionCancelled = 168;
constexpr int kShutdownIntervalSec = 3600;
constexpr int kShutdownRepeat = 1;

// Puts the code in parentheses right behind the text, so code 9 ends the message with "(9)".
std::string WithErrorCode(std::string_view text, int code)
{
    return std::string(text) + "(" + std::to_string(code) + ")";
}

} // namespace

void CLoginMode::RewriteMapName(SCharacterRecord& record)
{
    // The length is bounded because a name that fills all 16 bytes has no terminator.
    char* field = reinterpret_cast<char*>(&record.bytes[kMapNameOffset]);
    const std::string rewritten = CClientState::MakeRswName(std::string_view(field, strnlen(field, kMapNameBytes)));
    // The field is cleared first so that a shorter new name leaves no tail of the old one. A
    // result longer than 16 bytes is cut, and one of 16 or more leaves no terminator, so every
    // reader of the field needs the same bound.
    std::memset(field, 0, kMapNameBytes);
    std::memcpy(field, rewritten.data(), std::min(rewritten.size(), kMapNameBytes));
}

void CLoginMode::StoreBilling(const SBillingBlock& billing)
{
    m_billing = billing;
}

void CLoginMode::OnCharacterList(std::uint16_t id, const SCharacterList& list)
{
    // An answer without a billing block leaves the stored one as it was.
    if (list.hasBilling) {
        StoreBilling(list.billing);
    }
    // The new records replace the whole list, so the count has to be set again right after.
    m_characters = list.records;
    SetCharacterCount();
    // The three ids share the storing above and differ in what follows: 0x006B rewrites the map
    // names and keeps the current state, 0x028B opens the second list, and the rest enter the
    // selection.
    switch (id) {
    case 0x006B:
        // A size error is only reported here; the records that were read are still used.
        if (!list.sizeError.empty()) {
            ShowBox(list.sizeError);
        }
        for (SCharacterRecord& record : m_characters) {
            RewriteMapName(record);
        }
        break;
    case 0x028B:
        GoTo(kSecondCharList);
        break;
    default:
        GoTo(kCharSelect);
        break;
    }
}

void CLoginMode::OnPagedListHead(const SPagedListHead& head)
{
    g_clientState.m_login.slotCounts = head.slotCounts;
    // The old characters go before the first page arrives, so the pages fill an empty list.
    ClearCharacterList();
    StoreBilling(head.billing);
}

// Adds one page to the list. Pages of 3, 3 and 2 records bring m_pagedTotal to 3 and then 6, and
// the third page ends the list with 8 characters. With exactly 6 characters an empty third page is
// needed to end it.
void CLoginMode::OnCharacterPage(const SCharacterList& page)
{
    // A page with a size error is dropped whole, and the running total stays where it was.
    if (!page.sizeError.empty()) {
        ShowBox(page.sizeError);
        return;
    }
    const std::size_t count = page.records.size();
    // Checked before anything is changed, so a page that would pass the limit adds none of its
    // records.
    if (m_pagedTotal + count > kMaxCharacterRecords) {
        char text[64];
        std::snprintf(
            text, sizeof text, "CHARACTER_INFO Cnt Over %zu / %zu", m_pagedTotal + count, kMaxCharacterRecords);
        ShowBox(text);
        return;
    }
    // Cuts the list back to what the earlier pages brought. On the first page the total is 0, so
    // anything still in the list is dropped.
    m_characters.resize(m_pagedTotal);
    // The account's sex and the clock are read once, so all records of a page get their defaults
    // from the same values.
    const auto accountSex = static_cast<std::uint8_t>(g_clientState.m_login.accountSex);
    const auto now = static_cast<std::uint32_t>(plat::UnixTime());
    for (SCharacterRecord record : page.records) {
        ApplyPagedRecordDefaults(record, accountSex, now);
        m_characters.push_back(record);
    }
    m_pagedTotal += count;
    // A full page keeps the state and the total, and waits for the next page.
    if (count == kPageRecords) {
        return;
    }
    // Back to 0 so that the first page of a later list starts from an empty one.
    m_pagedTotal = 0;
    SetCharacterCount();
    // Done once, after the last page; rewriting on each page would run MakeRswName again over
    // names already rewritten.
    for (SCharacterRecord& record : m_characters) {
        RewriteMapName(record);
    }
    GoTo(kCharSelect);
}

void CLoginMode::OnCharacterCreated(const SCharacterRecord& record)
{
    // The selected character takes the new record even when the list below has no room for it.
    SelectedCharacter() = record;
    if (m_characters.size() >= kMaxCharacterRecords) {
        std::fprintf(stderr, "quenmark: the character list is full; the created character is not added\n");
    } else {
        m_characters.push_back(record);
        RewriteMapName(m_characters.back());
        SetCharacterCount();
    }
    GoTo(kCharSelect);
}

void CLoginMode::OnCharacterDeleted()
{
    const int slot = SelectedSlot();
    // The answer brings no id, so the entry is found by the slot that is selected now. The
    // selection must therefore not move between the request and this answer.
    std::erase_if(
        m_characters, [slot](const SCharacterRecord& record) { return record.bytes[SCharacterRecord::kSlot] == slot; });
    SetCharacterCount();
    GoTo(kCharSelect);
}

void CLoginMode::OnDeleteResult(int result)
{
    if (result == 1) {
        // Result 1 only sets the mark; the state stays as it is until another answer moves it.
        m_deletePending = true;
    } else {
        // The message for results that have no case of their own.
        int msgId = 1816;
        switch (result) {
        case 2:
            msgId = 1820;
            break;
        case 3:
            msgId = 1817;
            break;
        case 4:
            msgId = 1821;
            break;
        case 5:
            msgId = 1822;
            break;
        case 6:
            msgId = 2369;
            break;
        case 7:
            msgId = 301;
            break;
        case 8:
            msgId = 3044;
            break;
        default:
            break;
        }
        ShowMessage(msgId);
    }
    // Tests the mark and not the result, so the selection is entered only while no deletion is
    // pending.
    if (!m_deletePending) {
        GoTo(kCharSelect);
    }
}

void CLoginMode::OnDeleteReserved(const SDeleteReply& reply)
{
    switch (reply.result) {
    case 1:
        if (SCharacterRecord* record = FindCharacterById(reply.characterId)) {
            // The reply counts seconds from now, while the record keeps a point in time: 3600
            // seconds received at 1000000 are stored as 1003600.
            const std::int64_t until = plat::UnixTime() + static_cast<std::int64_t>(reply.seconds);
            record->Set<std::uint32_t>(kDeletionTimeOffset, static_cast<std::uint32_t>(until));
        }
        // Entered even when the id is not in the list; then no record was changed.
        GoTo(kCharSelect);
        return;
    // Ends without a message and without a change of state.
    case 2:
        return;
    case 3:
        ShowMessage(1817);
        return;
    case 4:
        ShowMessage(1818);
        return;
    case 5:
        ShowMessage(1819);
        return;
    case 6:
        ShowMessage(2981);
        return;
    case 7:
        ShowMessage(3092);
        return;
    default:
        ShowMessage(1816);
        return;
    }
}

void CLoginMode::OnReservationCancelled(const SDeleteReply& reply)
{
    if (reply.result == 1) {
        if (SCharacterRecord* record = FindCharacterById(reply.characterId)) {
            // Zero replaces the time that OnDeleteReserved wrote, so the record no longer holds
            // one.
            record->Set<std::uint32_t>(kDeletionTimeOffset, 0);
        }
        GoTo(kCharSelect);
        return;
    }
    ShowMessage(reply.result == 2 ? 1817 : 1816);
}

void CLoginMode::OnMapStateList(const SMapStateList& list)
{
    if (!list.sizeError.empty()) {
        ShowBox(list.sizeError);
        GoTo(kCharSelect);
        return;
    }
    // Kept for OnMapStateChosen, which takes the player's choice as an index into this list.
    m_mapStates = list.enterable;
    if (m_mapStates.empty()) {
        ShowMessage(1811);
        GoTo(kCharSelect);
        return;
    }
    GoTo(kMapStateChoice);
}

void CLoginMode::OnSecondPasswordState(const SSecondPasswordState& state)
{
    SLoginValues& login = g_clientState.m_login;
    // Stored for every state, including those that have no case below; the second value is stored
    // only for states 1 to 4.
    login.securityValue1 = state.value1;
    switch (state.state) {
    case 0:
        m_screen.CloseWindow(kPasswordInputWnd);
        login.securityState = 0;
        GoTo(kCharSelect);
        break;
    case 1:
    case 2:
    case 3:
    case 4: {
        // Indexed by state minus 1, so states 1, 2, 3 and 4 become 2, 4, 3 and 5. The order is not
        // a plain shift.
        constexpr int kSecurityStates[] = { 2, 4, 3, 5 };
        login.securityValue2 = state.value2;
        login.securityState = kSecurityStates[state.state - 1];
        // Only state 1 starts the count of wrong tries anew.
        if (state.state == 1) {
            m_wrongSecurityCount = 0;
        }
        GoTo(kCharSelect);
        break;
    }
    case 5:
    case 6:
        m_screen.CloseWindow(kPasswordInputWnd);
        GoTo(kCharSelect);
        ShowMessage(state.state == 5 ? 1896 : 1897);
        break;
    case 7:
        login.securityState = 1;
        GoTo(kCharSelect);
        break;
    case 8:
        m_screen.CloseWindow(kPasswordInputWnd);
        // Without a count from the server the client counts itself: the first wrong try shows 2
        // left, the second shows 1, and the third shows the final message and quits.
        if (!state.hasTriesLeft) {
            ++m_wrongSecurityCount;
            GoTo(kCharSelect);
            if (kMaxSecurityTries - m_wrongSecurityCount > 0) {
                ShowBox(FormatMsg(1892, kMaxSecurityTries - m_wrongSecurityCount));
            } else {
                ShowMessage(1907);
                SendMsg(MM_QUIT);
            }
        } else if (state.triesLeft != 0) {
            GoTo(kCharSelect);
            ShowBox(FormatMsg(1892, state.triesLeft));
        } else {
            ShowMessage(3454);
            SendMsg(MM_QUIT);
        }
        break;
    case 9:
    case 10:
    case 11:
        ShowBox(WithErrorCode(MsgText(3201), state.state));
        break;
    default:
        break;
    }
}

void CLoginMode::OnSecondPasswordReply(std::uint16_t id, const SSecondPasswordReply& reply)
{
    struct SReplyRow {
        std::uint16_t id;
        std::uint16_t result;
        int window;
        int msgId;
        bool backToSelection;
    };
    // The window each answer closes, its message, and whether the selection is entered again.
    // Switching the use on (0x08C4, result 0) also marks the account as not yet answered.
    static constexpr SReplyRow kRows[] = {
        { 0x08BB, 0, kPasswordSetWnd, 1889, false },
        { 0x08BB, 1, kPasswordSetWnd, 1898, true },
        { 0x08BB, 2, kPasswordSetWnd, 1896, true },
        { 0x08BB, 3, kPasswordSetWnd, 1897, true },
        { 0x08BB, 4, kPasswordSetWnd, 1893, true },
        { 0x08BD, 0, kPasswordSetWnd, 1890, false },
        { 0x08BD, 1, kPasswordSetWnd, 1894, true },
        { 0x08BF, 0, kPasswordInputWnd, 1891, false },
        { 0x08BF, 1, kPasswordInputWnd, 1895, true },
        { 0x08BF, 2, kPasswordInputWnd, 1896, true },
        { 0x08BF, 3, kPasswordInputWnd, 1897, true },
        { 0x08C4, 0, kPasswordInputWnd, 1901, false },
        { 0x08C4, 1, kPasswordInputWnd, 1902, true },
        { 0x08C6, 0, kPasswordInputWnd, 1903, false },
        { 0x08C6, 1, kPasswordInputWnd, 1904, true },
    };
    // The answer 0x08C6 carries no such value and its route passes 0, which would wipe the stored
    // one.
    if (id != 0x08C6) {
        g_clientState.m_login.securityValue1 = reply.value1;
    }
    // At most one row fits an id and result. A pair without a row closes no window and shows no
    // message.
    for (const SReplyRow& row : kRows) {
        if (row.id != id || row.result != reply.result) {
            continue;
        }
        m_screen.CloseWindow(row.window);
        if (id == 0x08C4 && reply.result == 0) {
            g_clientState.m_login.securityState = 1;
        }
        // Every row with result 0 stays in the current state; every other row enters the selection
        // again.
        if (row.backToSelection) {
            GoTo(kCharSelect);
        }
        ShowMessage(row.msgId);
        return;
    }
}

void CLoginMode::OnRenameCheck(int result)
{
    const SLoginValues& login = g_clientState.m_login;
    // Result 0 means the new name is not accepted, and OK opens the name entry again. Any other
    // result asks the player to confirm the name.
    if (result == 0) {
        if (ShowMessage(10) == kAnswerOk) {
            m_screen.SendWindowMsg(kCharSelectWnd, kCharServerButtonMsg, kSelectionRename);
        }
        return;
    }
    if (ShowBox(FormatMsg(1213, login.renameNewName), kCharServerYesNoButtons) == kAnswerYes) {
        Send(BuildRenameConfirm(login.renameCharId));
        return;
    }
    // A "no" leads back to the name entry without a request to the server.
    m_screen.SendWindowMsg(kCharSelectWnd, kCharServerButtonMsg, kSelectionRename);
}

void CLoginMode::OnRenameResult(int result, bool secondTable)
{
    struct SRenameRow {
        int result;
        int msgId;
        int onOk; // the selection window's message after OK; 0: none; -1: close the rename window
    };
    static constexpr SRenameRow kFirst[] = {
        { 1, 1218, kSelectionCancelled },
        { 2, 1219, kSelectionCancelled },
        { 5, 2022, kSelectionCancelled },
        { 6, 2023, kSelectionCancelled },
        { 10, 2024, kSelectionCancelled },
        { 3, 1215, kSelectionRename },
        { 4, 1220, kSelectionRename },
    };
    static constexpr SRenameRow kSecond[] = {
        { 1, 1218, -1 },
        { 3, 1215, -1 },
        { 5, 2022, -1 },
        { 6, 2023, -1 },
        { 10, 2024, -1 },
        { 2, 1219, kSelectionCancelled },
        { 4, 1220, kSelectionRename },
        { 7, 2027, kSelectionRename },
        { 8, 2028, kSelectionRename },
        { 9, 2029, kSelectionRename },
    };
    // Success is handled alike for both packets, so neither table has a row for 0.
    if (result == 0) {
        ShowMessage(1214);
        m_screen.SendWindowMsg(kCharSelectWnd, kCharServerButtonMsg, kSelectionRenamed);
        return;
    }
    // The same code can end differently: code 1 cancels in the first table but closes the rename
    // window in the second, and codes 7 to 9 exist only in the second.
    const std::span<const SRenameRow> rows
        = secondTable ? std::span<const SRenameRow>(kSecond) : std::span<const SRenameRow>(kFirst);
    for (const SRenameRow& row : rows) {
        if (row.result != result) {
            continue;
        }
        // With any answer but OK the windows stay as they are.
        if (ShowMessage(row.msgId) != kAnswerOk) {
            return;
        }
        if (row.onOk == -1) {
            m_screen.CloseWindow(kRenameWnd);
        } else {
            m_screen.SendWindowMsg(kCharSelectWnd, kCharServerButtonMsg, row.onOk);
        }
        return;
    }
}

void CLoginMode::OnCharacterUpdated(const SCharacterRecord& record)
{
    SCharacterRecord* kept = FindCharacterBySlot(record.bytes[SCharacterRecord::kSlot]);
    // Both the slot and the id must fit the character being renamed; otherwise the record is
    // ignored and the state is kept.
    if (!kept || kept->Get<std::uint32_t>(SCharacterRecord::kCharacterId) != g_clientState.m_login.renameCharId) {
        return;
    }
    *kept = record;
    // The record just copied in holds the map name as the server sent it, so it needs the same
    // rewrite as the list.
    RewriteMapName(*kept);
    GoTo(kCharSelect);
}

void CLoginMode::OnShutdownNotice(const SShutdownNotice& notice)
{
    const plat::LocalTime end = plat::LocalTimeAt(notice.endTimeUnix);
    ShowBox(FormatMsg(2348, end.year, end.month, end.day, end.hour, end.minute, end.second));
    // The box above appears in any case; the schedule is added only when a scheduler exists.
    if (g_TimeScheduler) {
        const std::int64_t now = plat::UnixTime();
        auto schedule = std::make_unique<CPartialShutDownSchedule>(now, kShutdownIntervalSec, kShutdownRepeat);
        schedule->SetTimes(static_cast<std::int32_t>(notice.endTimeUnix), now);
        // The scheduler takes over ownership of the schedule.
        g_TimeScheduler->AddSchedule(std::move(schedule));
    }
}
