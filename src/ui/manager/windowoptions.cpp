/*
 * Builds a table of option flags for each window id. A default row is written to every id first,
 * then each id list changes one flag of its windows. Lookups outside the table give 0.
 */
#include "ui/manager/windowoptions.h"

namespace {

// Reset uses the ids of these lists as row indexes without a range check, so each must stay below
// kWindowIds.
constexpr int kKeepsWorkingOff[]
    = { 15, 16, 17, 22, 23, 24, 25, 27, 28, 31, 32, 35, 39, 41, 44, 45, 56, 70, 73, 74, 79, 80, 88, 90, 94, 99, 100,
          105, 107, 109, 110, 111, 113, 119, 125, 157, 174, 176, 177, 178, 179, 203, 209, 210, 275, 315 };
constexpr int kRecordsItems[] = { 8, 22, 23, 24, 31, 33, 36, 40, 41, 42, 43, 44, 80, 159, 160, 161, 174, 175, 178 };
constexpr int kRecordsEditTexts[] = { 1, 4, 15, 27, 28, 31, 41, 55, 56, 84, 88, 100, 101, 113, 116, 120, 121, 125, 128,
    130, 145, 168, 169, 174, 181, 191, 203 };
constexpr int kRecordsState[] = { 16, 17, 23, 24, 25, 28, 31, 32, 33, 35, 39, 41, 43, 44, 45, 70, 73, 74, 79, 80, 94,
    105, 107, 109, 110, 111, 119, 157, 161, 174, 176, 177, 178, 179, 203, 209, 210, 247, 307, 316, 321, 322 };

} // namespace

void UIWindowOptions::Reset()
{
    // Must run before the lists, since it overwrites whole rows. Id 15, for example, ends with
    // flag 3 at 0 and flag 6 at 1.
    for (auto& flags : m_flags) {
        flags.fill(0);
        flags[3] = 1;
    }
    for (int id : kKeepsWorkingOff) {
        m_flags[id][3] = 0;
    }
    for (int id : kRecordsItems) {
        m_flags[id][5] = 1;
    }
    for (int id : kRecordsEditTexts) {
        m_flags[id][6] = 1;
    }
    for (int id : kRecordsState) {
        m_flags[id][7] = 1;
    }
}

std::int32_t UIWindowOptions::Get(int flag, int windowId) const
{
    if (flag < 0 || flag >= kFlags || windowId < 0 || windowId >= kWindowIds) {
        return 0;
    }
    return m_flags[windowId][flag];
}
