// The fixed tables the client state fills at start-up: the map properties, the emotion
// shortcut texts, the pet emotion table and the two skill effect tables.
#include "state/clientstate.h"

#include "appbase/errormsg.h"
#include "appbase/setupsettings.h"
#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "platform/registry.h"
#include "resource/file.h"
#include "state/clientstatehooks.h"
#include "state/mapinfotable.h"
#include "state/mappropertymgr.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// Fills lookup tables and answers questions from them. Map properties go from a script file into
// the shared property manager, which the current-map queries read. Shortcut texts are built in
// layers: message strings first, registry values over them, then outdated defaults turned back
// into message strings. Pet emotions and skill effects are copied from the constants below, so
// their init methods have to run before the tables are used.
constexpr int kSkillEffectTableSize = 5253;
// Compared with the stored size before the text is cut at its first null: 50 bytes pass, 51 are
// skipped.
constexpr std::size_t kMaxShortcutTextBytes = 50;
// One message id per shortcut row, in the same row order as the old defaults below; 548 is not
// used. The loader indexes both arrays by the number of shortcut texts, so all three need the same
// length.
constexpr int kShortcutMsgIds[] = { 544, 545, 546, 547, 549, 550, 551, 552, 553, 554 };
// The texts older versions stored as defaults; they now stand for the message strings.
constexpr const char* kOldShortcutDefaults[]
    = { "/!", "/?", "/기쁨", "/하트", "/땀", "/아하", "/짜증", "/화", "/돈", "/..." };

// [hunger band][intimacy band][situation]: an emotion number, or -1 for none.
constexpr CClientState::PetEmotionTable kPetEmotions = { {
    {{ { 32, 32, 29, 29, 6, 23, 0 }, { 32, 32, 29, 29, 6, 6, 4 }, { 20, 32, -1, 32, 4, 20, 9 }, { 33, -1, -1, 9, 20, 9, 5 }, { 18, -1, -1, 20, 33, 2, 5 } }},
    {{ { 20, 32, 29, 29, 32, 32, 0 }, { 20, 32, -1, 32, 29, 32, 32 }, { 33, -1, -1, 9, 20, 9, 5 }, { 18, -1, -1, 20, 33, 2, 5 }, { 15, -1, -1, 19, 3, 2, 21 } }},
    {{ { 32, 32, -1, 32, 29, 4, 0 }, { 20, -1, -1, 9, 9, 9, 20 }, { 33, -1, -1, 20, 33, 2, 5 }, { 18, -1, -1, 19, 18, 2, 21 }, { 15, 21, -1, 23, 14, 33, 21 } }},
    {{ { 32, -1, -1, 9, 9, 9, 0 }, { 32, -1, -1, 20, 20, 20, 9 }, { 20, -1, -1, 19, 21, 2, 5 }, { 33, 21, 19, 23, 3, 33, 21 }, { 18, 21, 26, 28, 30, 22, 18 } }},
    {{ { 23, -1, -1, 20, 20, 20, 0 }, { 32, -1, -1, 19, 20, 0, 0 }, { 32, 21, 19, 23, 18, 33, 21 }, { 20, 21, 26, 28, 3, 18, 18 }, { 20, 21, 26, 28, 30, 18, 30 } }},
} };

// Skill id, effect id.
constexpr std::pair<int, int> kSkillEffectsA[] = {
    { 7, 16 }, { 13, 15 }, { 50, 16 }, { 51, 16 }, { 52, 16 }, { 53, 16 }, { 80, 96 }, { 81, 62 },
    { 84, 93 }, { 89, 89 }, { 108, 101 }, { 112, 103 }, { 114, 104 }, { 162, 174 }, { 163, 177 }, { 164, 173 },
    { 165, 175 }, { 166, 179 }, { 167, 178 }, { 168, 172 }, { 169, 176 }, { 173, 183 }, { 175, 185 }, { 340, 451 },
    { 341, 93 }, { 663, 454 }, { 664, 89 }, { 666, 454 }, { 667, 454 }, { 668, 454 }, { 678, 454 }, { 723, 89 },
    { 724, 1053 }, { 757, 454 }, { 758, 454 }, { 759, 454 }, { 760, 454 }, { 762, 454 }, { 763, 89 },
};
// A skill can stand in both tables with different effects: skill 7 has 16 in the first and 17
// here. Effect 0 of skill 0 is a real entry, unlike the -1 that fills unlisted skills.
constexpr std::pair<int, int> kSkillEffectsB[] = {
    { 0, 0 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 }, { 6, 1 }, { 7, 17 },
    { 8, 1 }, { 9, 1 }, { 10, 1 }, { 11, 1 }, { 13, 1 }, { 15, 28 }, { 16, 23 }, { 17, 1 },
    { 22, 1 }, { 23, 1 }, { 24, 1 }, { 25, 1 }, { 26, 1 }, { 27, 1 }, { 28, 1 }, { 29, 1 },
    { 30, 1 }, { 31, 1 }, { 32, 1 }, { 33, 1 }, { 34, 1 }, { 35, 1 }, { 36, 1 }, { 37, 1 },
    { 38, 1 }, { 39, 1 }, { 40, 1 }, { 41, 1 }, { 42, 10 }, { 43, 1 }, { 44, 1 }, { 45, 1 },
    { 46, 1 }, { 47, 1 }, { 48, 1 }, { 49, 1 }, { 50, 1 }, { 51, 1 }, { 52, 1 }, { 53, 1 },
    { 54, 140 }, { 56, 81 }, { 58, 81 }, { 59, 3 }, { 62, 73 }, { 66, 84 }, { 67, 88 }, { 68, 152 },
    { 74, 76 }, { 75, 75 }, { 76, 87 }, { 77, 152 }, { 78, 85 }, { 79, 152 }, { 80, 49 }, { 81, 49 },
    { 83, 49 }, { 84, 94 }, { 85, 52 }, { 88, 28 }, { 89, 51 }, { 90, 147 }, { 91, 147 }, { 92, 147 },
    { 93, 60 }, { 115, 73 }, { 129, 115 }, { 135, 1 }, { 136, 122 }, { 137, 132 }, { 140, 124 }, { 153, 170 },
    { 156, 152 }, { 159, 181 }, { 171, 186 }, { 172, 191 }, { 176, 125 }, { 178, 193 }, { 179, 194 }, { 180, 195 },
    { 181, 196 }, { 182, 197 }, { 184, 51 }, { 185, 147 }, { 186, 49 }, { 187, 52 }, { 188, 192 }, { 189, 152 },
    { 190, 184 }, { 191, 198 }, { 192, 182 }, { 199, 216 }, { 200, 217 }, { 202, 212 }, { 267, 1 }, { 272, 122 },
    { 273, 1 }, { 341, 452 }, { 371, 1 }, { 372, 1 }, { 381, 115 }, { 382, 1 }, { 394, 1 }, { 397, 81 },
    { 499, 1 }, { 534, 49 }, { 537, 51 }, { 654, 49 }, { 689, 1 }, { 690, 1 }, { 720, 51 }, { 722, 1052 },
    { 723, 51 }, { 736, 182 }, { 742, 1 }, { 1001, 1 }, { 1009, 1 }, { 1016, 2 }, { 2005, 122 }, { 2022, 122 },
    { 2031, 1 }, { 2033, 1 }, { 2038, 152 }, { 2203, 51 }, { 2204, 51 }, { 2210, 216 }, { 2304, 183 }, { 2329, 1 },
    { 2447, 51 }, { 2448, 1 }, { 2449, 182 }, { 2518, 1 },
};

// Spreads the pairs into a dense table, so a skill id serves directly as the index and -1 marks a
// skill without an effect. If an id is listed twice, the later pair wins.
template <std::size_t N> std::vector<int> SkillEffectTable(const std::pair<int, int> (&entries)[N])
{
    std::vector<int> table(kSkillEffectTableSize, -1);
    for (const auto& [skill, effect] : entries) {
        // The index is not checked, so listed ids have to stay from 0 to 5252; the highest now is
        // 2518. Raise kSkillEffectTableSize before adding a larger one.
        table[static_cast<std::size_t>(skill)] = effect;
    }
    return table;
}

} // namespace

void CClientState::LoadMapInfoTable()
{
    CFile file;
    if (!file.Open("MapInfoTable.scp", 0)) {
        // Service type 0 reports the failed load. Other types go on without the file and empty the
        // manager, so properties from an earlier load do not linger.
        if (ServiceType() == 0) {
            ErrorMsg("Load MapInfoTable Failed!");
        } else if (g_MapPropertyMgr) {
            g_MapPropertyMgr->Clear();
        }
        return;
    }
    const std::uint32_t size = file.GetSize();
    const std::uint8_t* bytes = file.Advance(size);
    // Without bytes or a manager the load ends here and existing properties stay as they are.
    if (!bytes || !g_MapPropertyMgr) {
        return;
    }
    // Cells are set one by one with no clearing first, so a second load overwrites the cells it
    // names and keeps the rest.
    for (const SMapPropertyValue& value : ScanMapInfoTable({ bytes, size })) {
        g_MapPropertyMgr->SetProperty(value.row, value.column, value.value);
    }
}

std::string CClientState::EmotionShortcutKey()
{
    return ProgramSubkey("\\ShortCutList\\");
}

void CClientState::LoadEmotionShortcutTexts()
{
    // Filling all rows first means a row with a missing or refused registry value still has a
    // text.
    for (std::size_t i = 0; i < m_emotionShortcutTexts.size(); ++i) {
        m_emotionShortcutTexts[i] = GetMsgString(kShortcutMsgIds[i]);
    }
    const std::string key = EmotionShortcutKey();
    for (std::size_t i = 0; i < m_emotionShortcutTexts.size(); ++i) {
        // The value name is the row number in decimal, from "0" up.
        const auto value = plat::Registry().QueryValue(plat::RegRoot::Machine, key, std::to_string(i));
        if (!value || value->type != plat::RegType::Text || value->data.size() > kMaxShortcutTextBytes) {
            continue;
        }
        // Without a null, find gives npos and substr keeps the whole value. A text that ends up
        // empty leaves the message string in place.
        const std::string text = value->data.substr(0, value->data.find('\0'));
        if (!text.empty()) {
            m_emotionShortcutTexts[i] = text;
        }
    }
    // Has to follow the registry pass, since it looks at the texts read there. The match is per
    // row: "/!" in row 0 becomes message 544, but the same text in row 1 stays.
    for (std::size_t i = 0; i < m_emotionShortcutTexts.size(); ++i) {
        if (m_emotionShortcutTexts[i] == kOldShortcutDefaults[i]) {
            m_emotionShortcutTexts[i] = GetMsgString(kShortcutMsgIds[i]);
        }
    }
}

const std::string& CClientState::GetEmotionShortcutText(int row) const
{
    // The result is a reference, so a row out of range needs a string that outlives the call.
    static const std::string none;
    return row >= 0 && std::size_t(row) < m_emotionShortcutTexts.size() ? m_emotionShortcutTexts[std::size_t(row)]
                                                                        : none;
}

void CClientState::SetEmotionShortcutText(int row, std::string_view text)
{
    if (row >= 0 && std::size_t(row) < m_emotionShortcutTexts.size()) {
        m_emotionShortcutTexts[std::size_t(row)] = text;
    }
}

bool CClientState::EmotionHotkeysChanged() const
{
    // Compares texts, not edits: a row changed and then set back counts as unchanged.
    // LoadEmotionShortcutTexts does not fill m_loadedEmotionTexts itself.
    return !std::equal(m_emotionShortcutTexts.begin(), m_emotionShortcutTexts.end(), m_loadedEmotionTexts.begin(),
        m_loadedEmotionTexts.end());
}

void CClientState::InitPetEmotionTable()
{
    m_petEmotionTable = kPetEmotions;
}

int CClientState::GetCubeTableValue(int hungerBand, int intimacyBand, int situation) const
{
    // The negative test comes before the cast, which would turn -1 into a huge index.
    const auto inside = [](int index, std::size_t size) { return index >= 0 && static_cast<std::size_t>(index) < size; };
    if (!inside(hungerBand, m_petEmotionTable.size()) || !inside(intimacyBand, m_petEmotionTable[0].size())
        || !inside(situation, m_petEmotionTable[0][0].size())) {
        return -1;
    }
    const int emotion = m_petEmotionTable[static_cast<std::size_t>(hungerBand)][static_cast<std::size_t>(intimacyBand)]
                                         [static_cast<std::size_t>(situation)];
    // Bands 0 and 0 with situation 0 hold emotion 32 and give 322. Emotion 0 gives 2, so it stays
    // distinct from -1 for none.
    return emotion == -1 ? -1 : emotion * 10 + 2;
}

int CClientState::GetPetTalkCode(int petJob, int situation, int hungerBand)
{
    // Packs the parts as decimal digits: job 1002, situation 3, band 2 and sex 1 give 1002321.
    // Situation and band have to stay from 0 to 9, or they spill into the next digit. The sum is
    // made in 64 bits and narrowed at the end.
    const long long code = static_cast<long long>(petJob) * 1000 + static_cast<long long>(situation) * 100
        + static_cast<long long>(hungerBand) * 10 + GetCharSex();
    return static_cast<int>(code);
}

void CClientState::InitSkillEffectTables()
{
    m_skillEffectA = SkillEffectTable(kSkillEffectsA);
    m_skillEffectB = SkillEffectTable(kSkillEffectsB);
}
