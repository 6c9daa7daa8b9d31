// The talk of monsters and the own pet, and the monsters' skill actions, from three XML
// tables read at start-up.
#include "state/clientstate.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "platform/codepage.h"
#include "resource/file.h"
#include "resource/textutil.h"
#include "state/clientstatehooks.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <utility>

namespace {

// Looks up what a monster or pet says, and how a monster's skill is shown, by walking XML
// documents that LoadXmlTables has filled. Names pass through Toggled on the way in and texts on
// the way out, so lookups match the tables as stored. Child passes a missing node along as null,
// and PickText turns that into an empty string, which means nothing is said. Enemy lines get their
// speaker from FormatTalkLine, while GetPetTalk returns the bare text. Random picks use
// m_talkRandom, which InitAfterAudio seeds.
constexpr std::size_t kMaxTextBytes = 255;
// Counts characters, a sign included: "1234567890" is cut to "1234567" before it is converted.
constexpr std::size_t kMaxActionDigits = 7;
constexpr std::size_t kMaxLoopTypeDigits = 15;

// By pet job; a job not listed talks as "ravazi". Compared exactly, case included.
constexpr std::pair<int, const char*> kPetTalkNames[] = {
    { 1010, "wilow" }, { 1011, "chonchon" }, { 1014, "spore" }, { 1019, "ridebird" },
    { 1023, "ork_warrior" }, { 1026, "munak" }, { 1029, "isis" }, { 1031, "poravazi" },
    { 1035, "hunter_fly" }, { 1040, "GOLEM" }, { 1041, "mummy" }, { 1042, "steel_chonchon" },
    { 1049, "picky" }, { 1052, "rocker" }, { 1056, "smokie" }, { 1057, "yoyo" },
    { 1058, "metaller" }, { 1063, "lunatic" }, { 1077, "poison_spore" }, { 1090, "mastering" },
    { 1096, "angeling" }, { 1101, "baphomet_j" }, { 1107, "desert_wolf_babe" }, { 1109, "deviruchi" },
    { 1110, "dokebi" }, { 1113, "drops" }, { 1122, "goblin_1" }, { 1123, "goblin_2" },
    { 1125, "goblin_4" }, { 1143, "MARIONETTE" }, { 1148, "MEDUSA" }, { 1150, "moonlight" },
    { 1155, "petit" }, { 1159, "phreeoni" }, { 1166, "savage" }, { 1167, "savage_babe" },
    { 1170, "sohee" }, { 1179, "WHISPER" }, { 1180, "nine_tail" }, { 1188, "bon_gun" },
    { 1200, "zherlthsh" }, { 1208, "wander_man" }, { 1213, "high_orc" }, { 1214, "choco" },
    { 1242, "MARIN" }, { 1245, "gobline_xmas" }, { 1275, "alice" }, { 1297, "ancient_mummy" },
    { 1299, "GOBLIN_LEADER" }, { 1301, "am_mut" }, { 1307, "cat_o_nine_tail" }, { 1369, "grand_bird" },
    { 1370, "SUCCUBUS" }, { 1374, "INCUBUS" }, { 1379, "NIGHTMARE_TERROR" }, { 1382, "diabolic" },
    { 1385, "deleter_" }, { 1401, "SHINOBI" }, { 1404, "MIYABI_NINGYO" }, { 1416, "WICKED_NYMPH" },
    { 1495, "STONE_SHOOTER" }, { 1504, "DULLAHAN" }, { 1505, "LOLI_RURI" }, { 1512, "hyegun" },
    { 1513, "CIVIL_SERVANT" }, { 1519, "CHUNG_E" }, { 1586, "LEAF_CAT" }, { 1622, "teddy_bear" },
    { 1630, "BACSOJIN_" }, { 1631, "CHUNG_E" }, { 1632, "gremlin" }, { 1735, "ALICEL" },
    { 1736, "ALIOT" }, { 1737, "ALIZA" }, { 1773, "hodremlin" }, { 1782, "roween" },
    { 1815, "event_ricecake" }, { 1837, "IMP" }, { 1879, "ECLIPSE_P" }, { 1894, "pouring" },
    { 1963, "P_CHUNG_E" }, { 2200, "J_TAINI" }, { 2210, "XMAS_LUNATIC" }, { 2313, "TIKBALANG" },
    { 2336, "DOMOVOI" }, { 2398, "LITTLE_RAVAZI" }, { 2995, "xm_teddy_bear" }, { 3257, "male_ravazi" },
    { 3258, "female_ravazi" }, { 3261, "BLUE_UNICORN" }, { 3495, "dr_eggring" }, { 3496, "dr_lunatic" },
    { 3636, "LITTLE_ISIS" }, { 3669, "diabolic2" }, { 3670, "deleter_2" }, { 3731, "scatleton" },
    { 3790, "sweets_drops" }, { 3971, "skelion" }, { 20338, "nightmare_terror_mj" }, { 20373, "nightmare_terror_mj" },
    { 20420, "wander_man_mj" }, { 20423, "bacsojin2" }, { 20424, "moonlight" }, { 20425, "phreeoni" },
    { 20571, "ORK_HERO2" }, { 20619, "gloomundernight2" }, { 20696, "child_admin_b" }, { 20697, "child_admin_a" },
};

// The position is the situation number, so the order must stay. Numbers 1 to 3, "castskill" to
// "skillattacked", have one more level below them, chosen by a value in GetEnemyMonsterTalk.
constexpr const char* kEnemySituations[]
    = { "attack", "castskill", "useskill", "skillattacked", "hp50", "hp25", "dead" };
// Indexed by situation number, "feeding" being 0 and "connect" 10; PetSituationName gives "normal"
// for a number outside the list.
constexpr const char* kPetSituations[] = { "feeding", "hunting", "danger", "dead", "stand", "perfor_s", "levelup",
    "perfor_1", "perfor_2", "perfor_3", "connect" };
// Holds bands 1 to 4, so band 1 is entry 0; HungerName answers "hungry" for the others, 0
// included.
constexpr const char* kHungerNames[] = { "bit_hungry", "noting", "full", "so_full" };

// Each key and the word a female owner's pet says instead, tried in this order.
constexpr std::pair<std::string_view, std::string_view> kFemaleWordForms[] = {
    { "아빠", "엄마" },
    { "형님", "누님" },
    { "오빠", "언니" },
    { "도련님", "아가씨" },
    { "형씨", "아가씨" },
    { "도련님은", "아가씨는" },
    { "도련님을", "아가씨를" },
    { "도련님과", "아가씨와" },
};

const char* PetTalkName(int job)
{
    // The binary search needs kPetTalkNames in ascending job order; an entry added out of order
    // may not be found. For job 1012 it stops at 1014, the jobs differ, and the answer is
    // "ravazi".
    const auto found = std::lower_bound(std::begin(kPetTalkNames), std::end(kPetTalkNames), job,
        [](const std::pair<int, const char*>& entry, int key) { return entry.first < key; });
    return found != std::end(kPetTalkNames) && found->first == job ? found->second : "ravazi";
}

const char* PetSituationName(int situation)
{
    return situation >= 0 && situation < static_cast<int>(std::size(kPetSituations)) ? kPetSituations[situation]
                                                                                      : "normal";
}

const char* HungerName(int band)
{
    return band >= 1 && band <= 4 ? kHungerNames[band - 1] : "hungry";
}

// The Korean service's tables are stored scrambled; the toggle works on a copy.
std::string Toggled(std::string_view text)
{
    // The caller's text stays unchanged, which matters because the names passed in are often
    // constants and the texts belong to the documents.
    std::string copy(text);
    ToggleTextScramble(copy.data());
    return copy;
}

XMLNode* Child(XMLNode* node, std::string_view name)
{
    // Null in gives null out, so calls can be nested to walk several levels without a check at
    // each one.
    return node ? node->FindChild(Toggled(name)) : nullptr;
}

int NumberOf(std::string text, std::size_t maxDigits)
{
    text.resize(std::min(text.size(), maxDigits));
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // Fifteen digits fit a long long but not an int: 999999999999999 becomes 2147483647 here
    // instead of wrapping. Text that doesn't start with a number gives 0.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

std::size_t CharBytes(std::string_view text, std::size_t pos)
{
    // pos must lie inside the text. A lead byte that is the last byte counts as one, so a caller
    // stepping by the result never runs past the end.
    const bool lead = plat::IsLeadByte(LanguageCodePage(), static_cast<std::uint8_t>(text[pos]));
    return lead && pos + 1 < text.size() ? 2 : 1;
}

// The longest prefix of at most kMaxTextBytes that ends on a character boundary.
void CapText(std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t next = pos + CharBytes(text, pos);
        // Checks the end of the character before taking it: with 254 bytes taken, a double-byte
        // character would end at 256, so the text is cut at 254 and the character isn't split.
        if (next > kMaxTextBytes) {
            break;
        }
        pos = next;
    }
    text.resize(pos);
}

std::string LowerName(std::string_view name)
{
    std::string lower(name);
    // The name gets the same 255-byte limit as the talk texts, so a longer one is looked up by its
    // shortened form.
    CapText(lower);
    MakeLowerMbcs(lower);
    return lower;
}

bool ParseFile(XMLNode& document, std::string_view name)
{
    CFile file;
    if (!file.Open(name, 0)) {
        return false;
    }
    const std::uint32_t size = file.GetSize();
    const auto* bytes = reinterpret_cast<const char*>(file.Advance(size));
    if (bytes) {
        document.Parse(bytes, bytes + size);
    }
    // True means only that the file was opened; if Advance gives no bytes, the document is left as
    // it was.
    return true;
}

} // namespace

void CClientState::LoadXmlTables()
{
    // Runs again through ReloadLanguageTables. When the localized pet table can't be opened, its
    // document is emptied so that no earlier talk remains; the two monster documents aren't
    // cleared in that case.
    if (!ParseFile(m_petTalkDoc, LocalizedPath("PetTalkTable.xml"))) {
        m_petTalkDoc.Clear();
    }
    ParseFile(m_monsterSkillDoc, "MonsterSkillInfo.xml");
    ParseFile(m_monsterTalkDoc, "MonsterTalkTable.xml");
}

void CClientState::GetMonsterSkillInfo(std::string_view monsterName, int skillId, int& action, int& loopType)
{
    // Three outcomes: an unknown monster or skill gives action -1 and leaves loopType untouched, a
    // skill lacking either entry gives 0 for both, and otherwise both numbers are read. A caller
    // must therefore check action before it uses loopType.
    action = -1;
    // Skill 28 of a monster is found under Monster_Action_Table, then the lowercase monster name,
    // then "_28".
    XMLNode* skill = Child(Child(Child(&m_monsterSkillDoc, "Monster_Action_Table"), LowerName(monsterName)),
        "_" + std::to_string(skillId));
    if (!skill) {
        return;
    }
    XMLNode* actionNode = Child(skill, "action");
    XMLNode* loopNode = Child(skill, "loopType");
    if (!actionNode || !loopNode) {
        action = 0;
        loopType = 0;
        return;
    }
    action = NumberOf(Toggled(actionNode->GetText()), kMaxActionDigits);
    loopType = NumberOf(Toggled(loopNode->GetText()), kMaxLoopTypeDigits);
}

std::string CClientState::PickText(XMLNode* first)
{
    std::vector<XMLNode*> texts;
    // The alternatives are siblings with the same name. Name() is already in its stored form, so
    // it isn't toggled again before the search.
    for (XMLNode* node = first; node; node = node->NextSibling(node->Name())) {
        texts.push_back(node);
    }
    // Needed before the draw: with no texts, size() - 1 would wrap round to a huge upper bound.
    if (texts.empty()) {
        return {};
    }
    std::uniform_int_distribution<std::size_t> pick(0, texts.size() - 1);
    std::string text = Toggled(texts[pick(m_talkRandom)]->GetText());
    CapText(text);
    return text;
}

std::string CClientState::GetEnemyMonsterTalk(int job, int situation, int value, int speakerAid)
{
    if (situation < 0 || situation >= static_cast<int>(std::size(kEnemySituations))) {
        return {};
    }
    const std::string* sprite = nullptr;
    const int index = JobIndex(job);
    // A job without an index, or with one beyond the loaded sprite names, has no talk; the sprite
    // name is the monster's key in the table.
    if (index >= 0 && static_cast<std::size_t>(index) < m_jobSpriteNames.size()) {
        sprite = &m_jobSpriteNames[static_cast<std::size_t>(index)];
    }
    if (!sprite) {
        return {};
    }
    XMLNode* node = Child(Child(Child(&m_monsterTalkDoc, "enemy_monster_talk_table"), LowerName(*sprite)),
        kEnemySituations[situation]);
    if (situation >= 1 && situation <= 3) {
        // Situation 2 with value 28 reads "useskill" and then "28", here without the underscore of
        // the skill table. In situations 0 and 4 to 6 the value is ignored.
        node = Child(node, std::to_string(value));
    }
    const std::string text = PickText(node);
    // An empty pick returns early; otherwise the speaker's name would be shown with nothing after
    // it.
    return text.empty() ? std::string() : FormatTalkLine(text, speakerAid, false);
}

std::string CClientState::GetPetTalk(int petJob, int hungerBand, int situation)
{
    XMLNode* table = Child(&m_petTalkDoc, "monster_talk_table");
    // Job 1012, band 0 and situation 4 lead to "ravazi", "hungry", "stand". The defaults replace
    // numbers outside the lists, not entries absent from the table: if the node isn't there, the
    // result is empty.
    return PickText(Child(Child(Child(table, PetTalkName(petJob)), HungerName(hungerBand)), PetSituationName(situation)));
}

// Left to right, one character at a time: at each character the keys are tried in their
// order, and the first that starts there is replaced; the scan goes on after the
// replacement. Matching only at character starts keeps a key from matching across two
// double-byte characters.
std::string CClientState::ApplyFemaleWordForms(std::string_view text)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto match = std::find_if(std::begin(kFemaleWordForms), std::end(kFemaleWordForms),
            [&](const auto& form) { return text.substr(pos).starts_with(form.first); });
        if (match != std::end(kFemaleWordForms)) {
            out += match->second;
            // Moves on by the length of the key, not of its replacement, since pos counts bytes of
            // the original text.
            pos += match->first.size();
            continue;
        }
        // Copies a whole character, so the next round starts on a character boundary again.
        const std::size_t bytes = CharBytes(text, pos);
        out.append(text.substr(pos, bytes));
        pos += bytes;
    }
    return out;
}

std::string CClientState::FormatTalkLine(std::string_view text, int speakerAid, bool femaleForms)
{
    if (!text.empty() && text.front() == '\t') {
        text.remove_prefix(1);
    }
    const std::string body = femaleForms ? ApplyFemaleWordForms(text) : std::string(text);
    const auto actorName = ClientStateHooks().actorName;
    std::string speaker = actorName ? actorName(speakerAid) : std::string();
    // The own pet can still speak when the hook finds no name for it: its stored name is used. Any
    // other speaker without a name gets no line at all.
    if (speaker.empty() && speakerAid == m_petAid) {
        speaker = m_petInfo.name.Get();
    }
    if (speaker.empty()) {
        return {};
    }
    // With a speaker "Momo", a text of "Hello" between two tabs becomes "Momo : Hello": the first
    // tab went before the word forms were applied, the last goes below.
    std::string line = speaker + " : " + body;
    if (!line.empty() && line.back() == '\t') {
        line.pop_back();
    }
    // PickText has capped the text alone; this limit covers the whole line, so a 10-byte name and
    // the separator leave 242 bytes for the text.
    CapText(line);
    return line;
}
