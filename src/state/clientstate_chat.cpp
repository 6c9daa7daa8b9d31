// Chat commands: the table of command words, its look-up, and the parser of typed lines.
#include "state/clientstate.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "nlib/sourcecharset.h"
#include "resource/textutil.h"
#include "resource/tokenizer.h"
#include "state/clientstatehooks.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBrazilService = 12;
constexpr int kGameModeStatUpMsg = 30;

// What a command row does with the words of the line.
enum class EChatArgs {
    // The id alone carries the command; args stay as the caller passed them.
    None,
    BlankCount, // result: the word's length plus the blanks behind it
    EffectVolume, // args[0] = word 2, or the current effect volume
    BgmVolume, // args[0] = word 2, or the current music volume
    LineAfterWord, // args[0] = the line after the word and one separator byte
    WordsWithBlanks, // args[0] = words 2..n, each followed by a blank
    Word2, // args[0] = word 2
    JoinedWords, // args[0] = words 2..n joined by single blanks
    MapMove, // word 2; words 3 and 4 when n = 4, else "0" and "0"
    Words234, // args[0..2] = words 2..4 as far as present
    StatUp, // the game mode raises a status value; result 0
    Hi, // args[0] = word 2; the chat input gets words 2..n
    Invite, // args[0] = the line after its first blank, else the chat input gets message 2532
    GuildInvite, // the same with message 2533
    // args[0] = word 2, but with result 0 instead of -1.
    Word2ResultZero,
    Words23, // args[0] = word 2, args[1] = word 3
    SetCamera, // words 2 and 3; word 4 when n = 4
    ResultZero,
};

// Condition on the number of words in the line, with the command word counted. AtLeast 2 thus
// means the command and one argument or more.
enum class ECount {
    Any,
    AtLeast,
    Exactly,
};

// One command with its spellings. They are compared with the typed word after it was lower-cased,
// so a spelling with capital ASCII letters would not be matched.
struct SChatRow {
    // Unused places are null and end the search in MatchRow. A row may have no spelling here and
    // rest on its message text alone, as the one with message 2527 does.
    const char* words[7];
    int messageId; // a further word: the text of this message (0: none)
    ECount count;
    std::size_t n;
    int id;
    EChatArgs args;
};

// The commands that take arguments or carry message text, tried in this order before the
// table. A row whose count condition fails is skipped and the search goes on.
constexpr SChatRow kRows[] = {
    { { "/ㅠ", "/b" }, 0, ECount::Any, 0, 1, EChatArgs::BlankCount },
    { { "/lb", "/ㅣㅠ" }, 0, ECount::Any, 0, 87, EChatArgs::BlankCount },
    { { "/nb" }, 0, ECount::Any, 0, 90, EChatArgs::BlankCount },
    { { "/파란말" }, 0, ECount::Any, 0, 100, EChatArgs::BlankCount },
    { { "/ㅜㅠ" }, 0, ECount::Any, 0, 90, EChatArgs::BlankCount },
    { { "/nlb", "/ㅟㅠ" }, 0, ECount::Any, 0, 91, EChatArgs::BlankCount },
    { { "/bb" }, 0, ECount::Any, 0, 100, EChatArgs::BlankCount },
    { { "/지역파란말", "/mb" }, 0, ECount::Any, 0, 101, EChatArgs::BlankCount },
    { { "/kill" }, 0, ECount::Any, 0, 4, EChatArgs::BlankCount },
    { { "/v", "/ㅍ" }, 0, ECount::Any, 0, 12, EChatArgs::EffectVolume },
    { { "/bv", "/ㅠㅍ" }, 0, ECount::Any, 0, 13, EChatArgs::BgmVolume },
    { { "/gc", "/guildchat" }, 0, ECount::AtLeast, 2, 57, EChatArgs::LineAfterWord },
    { { "/ex", "/차단" }, 0, ECount::AtLeast, 2, 18, EChatArgs::LineAfterWord },
    { { "/in", "/해제" }, 0, ECount::AtLeast, 2, 19, EChatArgs::LineAfterWord },
    { { "/red" }, 0, ECount::Any, 0, 20, EChatArgs::WordsWithBlanks },
    { { "/거래", "/rjfo", "/교환", "/ryghks", "/deal", "/ㅇㄷ미" }, 0, ECount::Exactly, 2, 25, EChatArgs::Word2 },
    { { "/길드", "/rlfem", "/guild" }, 0, ECount::Exactly, 2, 55, EChatArgs::Word2 },
    { { "/해체", "/gocp", "/breakguild" }, 0, ECount::Exactly, 2, 56, EChatArgs::Word2 },
    { { "/결성", "/ruftjd", "/organize" }, 0, ECount::Exactly, 2, 26, EChatArgs::Word2 },
    { { "/몬스터", "/아이템", "/item", "/monster" }, 0, ECount::AtLeast, 2, 48, EChatArgs::JoinedWords },
    { { "/맵이동", "/mapmove", "/mm" }, 0, ECount::AtLeast, 2, 49, EChatArgs::MapMove },
    { { "/제명", "/wpaud", "/expel" }, 0, ECount::Exactly, 2, 28, EChatArgs::Word2 },
    { { "/sm" }, 0, ECount::Exactly, 2, 58, EChatArgs::Word2 },
    { { "/resetstate" }, 0, ECount::Any, 0, 61, EChatArgs::None },
    { { "/resetskill" }, 0, ECount::Any, 0, 62, EChatArgs::None },
    { { "/changemaptype", "/cmt" }, 0, ECount::Exactly, 4, 63, EChatArgs::Words234 },
    { { "/emblem", "/엠블렘", "/앰블렘", "/dpaqmffpa", "/doaqmffpa" }, 0, ECount::Any, 0, 64, EChatArgs::None },
    { { "/hide" }, 0, ECount::Any, 0, 88, EChatArgs::None },
    { { "/폰트", "/font" }, 0, ECount::Any, 0, 92, EChatArgs::None },
    { { "/mineffect" }, 698, ECount::Any, 0, 227, EChatArgs::None },
    { { "/remove" }, 0, ECount::Exactly, 2, 93, EChatArgs::Word2 },
    { { "/summon" }, 0, ECount::Exactly, 2, 96, EChatArgs::Word2 },
    { { "/shift" }, 0, ECount::Any, 0, 94, EChatArgs::Words234 },
    { { "/recall" }, 0, ECount::Exactly, 2, 95, EChatArgs::Word2 },
    { { "/check" }, 0, ECount::Exactly, 2, 141, EChatArgs::Word2 },
    { { "/rc" }, 0, ECount::Exactly, 2, 142, EChatArgs::Word2 },
    { { "/요금" }, 0, ECount::Any, 0, 99, EChatArgs::None },
    { { "/이름표시", "/showname" }, 0, ECount::Any, 0, 106, EChatArgs::ResultZero },
    { { "/str+", "/agi+", "/luk+", "/int+", "/vit+", "/dex+" }, 0, ECount::AtLeast, 2, 135, EChatArgs::StatUp },
    { { "/hi" }, 0, ECount::Any, 0, 149, EChatArgs::Hi },
    { { "/초대", "/cheo", "/invite" }, 0, ECount::Any, 0, 182, EChatArgs::Invite },
    { { "/길드초대", "/rlfemcheo", "/guildinvite" }, 0, ECount::Any, 0, 209, EChatArgs::GuildInvite },
    { { "/web" }, 0, ECount::AtLeast, 2, 206, EChatArgs::Word2ResultZero },
    { { "/navi", "/navigation" }, 0, ECount::AtLeast, 3, 207, EChatArgs::Words23 },
    { { "/navi2", "/navigation2" }, 0, ECount::AtLeast, 4, 208, EChatArgs::Words234 },
    { { "/naviopen" }, 0, ECount::Any, 0, 215, EChatArgs::None },
    { { "/cl", "/clanchat" }, 0, ECount::AtLeast, 2, 212, EChatArgs::LineAfterWord },
    { {}, 2527, ECount::Any, 0, 214, EChatArgs::None },
    { { "/cashshop" }, 0, ECount::Any, 0, 216, EChatArgs::None },
    { { "/tarnpc" }, 0, ECount::Any, 0, 217, EChatArgs::None },
    { { "/roulette" }, 0, ECount::Any, 0, 218, EChatArgs::None },
    { { "/quake" }, 0, ECount::Any, 0, 219, EChatArgs::None },
    { { "/트윗", "/트위터", "/twitter" }, 0, ECount::Any, 0, 220, EChatArgs::None },
    { { "/매크로등록", "/macro_register", "/mr" }, 0, ECount::Any, 0, 222, EChatArgs::None },
    { { "/매크로확인", "/macro_preview", "/mp" }, 0, ECount::Any, 0, 223, EChatArgs::Word2 },
    { { "/매크로신고", "/macro_detector", "/md" }, 0, ECount::Any, 0, 224, EChatArgs::None },
    { { "/setcamera" }, 0, ECount::AtLeast, 3, 226, EChatArgs::SetCamera },
    { { "/resetcooltime", "/rct" }, 0, ECount::Any, 0, 228, EChatArgs::None },
    { { "/call", "/호출" }, 0, ECount::Any, 0, 229, EChatArgs::None },
    { { "/환복", "/changedress", "/nocosplay" }, 0, ECount::Any, 0, 237, EChatArgs::None },
    { { "/노점보기", "/showshop" }, 0, ECount::Any, 0, 248, EChatArgs::None },
    { { "/prison" }, 0, ECount::Any, 0, 249, EChatArgs::Word2 },
};

// The status each stat word raises, in the order of the stat row's words.
constexpr int kStatUpValues[] = { 13, 14, 18, 16, 15, 17 };

// Compares byte by byte. The sort and the binary search must both use this order, or look-ups
// would miss entries.
bool TextLess(const SChatCommand& a, const SChatCommand& b)
{
    return std::strcmp(a.text, b.text) < 0;
}

// The index of `word` in the row's words (the message text counting last), or -1.
int MatchRow(const SChatRow& row, const std::string& word)
{
    // The position matters to the stat row, whose index picks from kStatUpValues. A message text
    // gets the index after the last spelling, so for "/mineffect" the word itself is 0 and the
    // text of message 698 is 1.
    int index = 0;
    for (const char* text : row.words) {
        if (!text) {
            break;
        }
        if (word == text) {
            return index;
        }
        ++index;
    }
    return row.messageId != 0 && word == GetMsgString(row.messageId) ? index : -1;
}

bool CountFits(const SChatRow& row, std::size_t n)
{
    switch (row.count) {
    case ECount::AtLeast:
        return n >= row.n;
    case ECount::Exactly:
        return n == row.n;
    default:
        return true;
    }
}

// Puts the words from index first on back together. For "/item red potion" and first 1 this gives
// "red potion", or "red potion " with trailing blanks; with no words left it gives an empty text.
std::string Joined(const std::vector<std::string>& words, std::size_t first, bool trailingBlanks)
{
    std::string text;
    for (std::size_t i = first; i < words.size(); ++i) {
        if (!trailingBlanks && i > first) {
            text += ' ';
        }
        text += words[i];
        if (trailingBlanks) {
            text += ' ';
        }
    }
    return text;
}

void SetChatText(std::string_view text)
{
    if (const auto setChatText = ClientStateHooks().setChatText) {
        setChatText(text);
    }
}

// Asks the hook for the live volume and falls back to the held option when no hook is set.
int CurrentVolume(int (*hook)(), int held)
{
    return hook ? hook() : held;
}

} // namespace

// Rebuilds the sorted table from scratch, so it can be called again, for example after message
// texts have changed. The entries keep pointers to the texts, which must therefore stay in place
// as long as the table is used.
void CClientState::BuildChatCommandWords()
{
    m_chatCommands.clear();
    for (const SChatCommandSource& source : ChatCommandSources()) {
        m_chatCommands.push_back({ source.text ? source.text : GetMsgString(source.messageId), source.id });
    }
    // The stable sort leaves equal texts in source order. FindChatCommand lands on the first of
    // them, so the earlier source wins.
    std::stable_sort(m_chatCommands.begin(), m_chatCommands.end(), TextLess);
}

// The word table is cleared and refilled, but the three lists below are appended to, so a second
// call would add their entries again. To renew only the words, call BuildChatCommandWords.
void CClientState::BuildChatCommandTable()
{
    BuildChatCommandWords();
    const auto commands = CommandListCommands();
    m_commandListCommands.insert(m_commandListCommands.end(), commands.begin(), commands.end());
    const auto windows = CommandListWindows(ServiceType() == kBrazilService);
    m_commandListWindows.insert(m_commandListWindows.end(), windows.begin(), windows.end());
    const auto labels = CommandListKeyLabels();
    m_commandListKeyLabels.insert(m_commandListKeyLabels.end(), labels.begin(), labels.end());
}

// Needs the table as BuildChatCommandWords leaves it, a word that is not null, and the spelling
// already lower-cased, which ExecuteChatCommand sees to.
int CClientState::FindChatCommand(const char* word) const
{
    const auto found
        = std::lower_bound(m_chatCommands.begin(), m_chatCommands.end(), SChatCommand { word, 0 }, TextLess);
    // The search gives the first text not less than the word, which may be just the next larger
    // one, so equality has to be checked as well.
    if (found == m_chatCommands.end() || std::strcmp(found->text, word) != 0) {
        return kChatUnknownCommand;
    }
    return found->id;
}

// Hands the command back through id and args and uses the result for the rest: -1 in most cases, 0
// for plain chat and a few rows, or a byte offset into the line for BlankCount. Only the args a
// row uses are written, so the caller should clear them first. Some rows also act at once through
// the hooks.
int CClientState::ExecuteChatCommand(const char* line, int& id, std::array<std::string, 3>& args) const
{
    // Set first so that a null line or one without words leaves a defined id.
    id = kChatUnknownCommand;
    if (!line) {
        return -1;
    }
    CTokenizer tokenizer;
    tokenizer.Split(line);
    std::vector<std::string> words = tokenizer.Words();
    if (words.empty()) {
        return -1;
    }
    // Only the command word is lower-cased; arguments such as names keep their case, and the line
    // itself is unchanged.
    MakeLowerMbcs(words[0]);
    // Looks at the raw line, not at the first word, so a line that starts with a blank is plain
    // chat even if a slash follows.
    if (line[0] != '/') {
        id = kChatNotCommand;
        return 0;
    }
    const std::string& word = words[0];
    const std::size_t n = words.size();
    const std::size_t lineBytes = std::strlen(line);
    // Counts from 1, with the command as word 1, to match the numbering in EChatArgs. A word past
    // the end gives an empty text; k must not be 0.
    const auto wordAt = [&words](std::size_t k) { return k <= words.size() ? words[k - 1] : std::string(); };

    for (const SChatRow& row : kRows) {
        const int matched = MatchRow(row, word);
        // A row with the wrong number of words is passed over. "/in" alone misses its row, which
        // asks for two words, and ends in the table look-up at the bottom.
        if (matched < 0 || !CountFits(row, n)) {
            continue;
        }
        id = row.id;
        const SClientStateHooks& hooks = ClientStateHooks();
        switch (row.args) {
        case EChatArgs::None:
            return -1;
        case EChatArgs::BlankCount: {
            // Gives the offset where the message starts. For "/b  hello" the word takes 2 bytes
            // and the two blanks move the end to 4, where "hello" begins. The offset relies on
            // lower-casing keeping the word's byte length.
            std::size_t end = std::min(word.size(), lineBytes);
            while (end < lineBytes && line[end] == ' ') {
                ++end;
            }
            return static_cast<int>(end);
        }
        case EChatArgs::EffectVolume:
            // A typed volume is passed on as text, unchecked for being a number or in range.
            args[0]
                = n >= 2 ? wordAt(2) : std::to_string(CurrentVolume(hooks.effectVolume, m_heldOptions.effectVolume));
            return -1;
        case EChatArgs::BgmVolume:
            args[0] = n >= 2 ? wordAt(2) : std::to_string(CurrentVolume(hooks.bgmVolume, m_heldOptions.bgmVolume));
            return -1;
        case EChatArgs::LineAfterWord:
            // Taken from the raw line, so blanks inside the message survive, unlike with Joined.
            // The limit keeps the pointer on the terminating zero when nothing follows the word.
            args[0] = std::string(line + std::min(word.size() + 1, lineBytes));
            return -1;
        case EChatArgs::WordsWithBlanks:
            args[0] = Joined(words, 1, true);
            return -1;
        case EChatArgs::Word2:
            // Needed for the rows that accept any number of words, such as "/prison": without a
            // second word args[0] is left as it was.
            if (n >= 2) {
                args[0] = wordAt(2);
            }
            return -1;
        case EChatArgs::JoinedWords:
            args[0] = Joined(words, 1, false);
            return -1;
        case EChatArgs::MapMove:
            args[0] = wordAt(2);
            // Coordinates count only when both are there and nothing follows. "/mm town 150 180"
            // has four words and passes 150 and 180; with three or five words both become "0".
            args[1] = n == 4 ? wordAt(3) : "0";
            args[2] = n == 4 ? wordAt(4) : "0";
            return -1;
        case EChatArgs::Words234:
            // Stops at the last word present. "/shift name" has two words, so only args[0] is
            // written.
            for (std::size_t k = 0; k < 3 && k + 2 <= n; ++k) {
                args[k] = wordAt(k + 2);
            }
            return -1;
        case EChatArgs::StatUp:
            if (hooks.sendGameModeMsg) {
                // The index of the matched spelling picks the status. "/luk+ 5" matches at index 2
                // and sends status 18 with amount 5. Spellings and kStatUpValues must therefore be
                // kept in the same order.
                hooks.sendGameModeMsg(kGameModeStatUpMsg, kStatUpValues[matched], ReadLeadingInt(wordAt(2)));
            }
            return 0;
        case EChatArgs::Hi:
            if (n >= 2) {
                args[0] = wordAt(2);
                // The words go back into the chat input without the command. "/hi guild all" puts
                // "guild all " there, with the blank at the end, while args[0] holds only "guild".
                SetChatText(Joined(words, 1, true));
            }
            return -1;
        case EChatArgs::Invite:
        case EChatArgs::GuildInvite:
            // Takes everything after the first blank, so a name of several words stays whole:
            // "/invite Blue Moon" gives "Blue Moon". Without a blank args[0] is not written,
            // though id still names the command.
            if (const char* blank = std::strchr(line, ' ')) {
                args[0] = blank + 1;
            } else {
                SetChatText(GetMsgString(row.args == EChatArgs::Invite ? 2532 : 2533));
            }
            return -1;
        case EChatArgs::Word2ResultZero:
            args[0] = wordAt(2);
            return 0;
        case EChatArgs::Words23:
            args[0] = wordAt(2);
            args[1] = wordAt(3);
            return -1;
        case EChatArgs::SetCamera:
            args[0] = wordAt(2);
            args[1] = wordAt(3);
            // The third value is taken only from a line of exactly four words; otherwise args[2]
            // keeps what the caller had in it.
            if (n == 4) {
                args[2] = wordAt(4);
            }
            return -1;
        case EChatArgs::ResultZero:
            return 0;
        }
    }
    // Reached when no row took the line. A word the table does not know either gives
    // kChatUnknownCommand, again with result -1.
    id = FindChatCommand(word.c_str());
    return -1;
}
