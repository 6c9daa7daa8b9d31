#pragma once

#include "ui/manager/macroreportentry.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

// A placement record: a window's place, size and a few settings that outlive the window. Most
// kinds begin with X, Y, W and H; `more` holds the kind's further fields in their order (for
// the item window: ORGHEIGHT, CURTAB, CURRADIO1, CURRADIO2, CURRADIO3, SHOW). A window gets
// the address of its record with message 34, checks it with IsValid, falls back to
// SetDefault, places itself and writes its place back in StoreInfo.
struct SPlacementRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    std::array<std::int32_t, 6> more {};
    bool operator==(const SPlacementRecord&) const = default;
};

// The screen a record is checked against and its defaults are computed for.
struct SLayoutScreen {
    int width = 0;
    int height = 0;
};

// The window manager's placement records for the whole run, by record key: the window id whose
// record it is (ids that share a record name the same key: 22 for 22, 160, 254 and 334; 23
// for 23, 255 and 335; 24 for 24 and 161; 53 for 53 and 207; 60 for the guild pages; 82 for
// 82 and 250). Every record is zero until ResetLayout (or the saved layout) fills it. Main
// thread only.
class UILayoutStore {
public:
    // The keys of the records kept for no window (loaded and saved so that they survive).
    static constexpr int kShortenItemRecord = 1000;
    static constexpr int kSwapEquipmentRecord = 1001;
    // The item store's eighth sub-record, beside those of ids 146 to 152.
    static constexpr int kLastStoreSubRecord = 309;

    UILayoutStore();

    // The record of a key; null for a key without one.
    SPlacementRecord* Record(int recordKey);
    // The value of a window's record that says whether the window is open (for the messenger,
    // id 69, the messenger group record's); null for an id without one.
    std::int32_t* ShowValue(int windowId);
    // The record can be used on the screen (the rules of its kind); false for an unknown key.
    static bool IsValid(int recordKey, const SPlacementRecord& record, SLayoutScreen screen);
    // Writes the kind's default into the record; nothing for an unknown key.
    static void SetDefault(int recordKey, SPlacementRecord& record, SLayoutScreen screen);
    // The defaults of every record at once (a few kinds excepted: the friend option, guild
    // helper and skill list records and the SHOW values of the skill list and merchant item
    // records, and the item store's findWnd), at most once per run: false when it had run.
    bool ResetLayout(SLayoutScreen screen);
    // The navigation windows fit their record instead of checking it: H 338, W 272 (full size)
    // or 228, then X and Y pushed inside the screen.
    static void FitNavigationRecord(SPlacementRecord& record, SLayoutScreen screen);
    // The rest of the macro reporter's record (286): the characters it listed when it last
    // stored its state. Kept for the run, never saved; its placement record holds the shown
    // flag in more[0] and the active flag in more[1].
    std::vector<SMacroReportEntry>& MacroReportEntries() { return m_macroReportEntries; }

private:
    std::map<int, SPlacementRecord> m_records;
    std::vector<SMacroReportEntry> m_macroReportEntries;
    bool m_reset = false;
};
