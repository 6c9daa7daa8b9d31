/*
 * Holds the fixed tables behind the typed chat commands and the command list, and lends them out
 * as read-only spans. One table ties every accepted word to a command number, with some words
 * named by a message id in place of a literal. The others serve the command list: a short choice
 * of commands, two language versions of the window names, and the key labels that go with either
 * version. Window names and key labels are joined by position alone, so their order is part of the
 * data. Nothing here is computed or changed at run time, so the accessors can be called in any
 * order.
 */
#include "state/chatcommand.h"

#include "nlib/sourcecharset.h"

#include <iterator>

// The literals below are written in UTF-8 and compiled to CP949: the words are compared byte by
// byte with what the player typed in the service's code page.
namespace {

// Each row gives a word, a message id and a command number. A row has either a literal word and id
// 0, or a null word and the id of the message whose text is the word, so code that reads the rows
// must test for null before it touches the word. Rows with the same number are aliases:
// "/delight", "/rlQma", "/ㄱ" and the text of message 546 all give 31. Because bytes are compared,
// capitals count, and "/Eka" must keep its E. No row uses 3, the number FindChatCommand gives for
// an unknown word.
constexpr SChatCommandSource kCommands[] = {
    { "/help", 0, 14 }, { "/h", 0, 14 }, { "/killall", 0, 5 }, { "/wjqthrwk", 0, 6 }, { "/snrn", 0, 6 },
    { "/who", 0, 6 }, { "/w", 0, 6 }, { "/dmadkr", 0, 7 }, { "/bgm", 0, 7 }, { "/effect", 0, 8 },
    { "/dlvprxm", 0, 8 }, { "/sound", 0, 11 }, { "/tingonly", 0, 193 }, { "/gyrhkdma", 0, 11 }, { "/skip", 0, 10 },
    { "/ex", 0, 15 }, { "/inall", 0, 17 }, { "/exall", 0, 16 }, { "/sit", 0, 22 }, { "/dkswrl", 0, 22 },
    { "/stand", 0, 21 }, { "/tjrl", 0, 21 }, { "/coxldqkd", 0, 23 }, { "/chat", 0, 23 }, { "/xkfxhl", 0, 27 },
    { "/leave", 0, 27 }, { "/stat", 0, 2 }, { nullptr, 544, 29 }, { nullptr, 545, 30 }, { "/delight", 0, 31 },
    { "/ghk", 0, 36 }, { "/fret", 0, 35 }, { "/Wkwmd", 0, 35 }, { "/q", 0, 24 }, { "/rlQma", 0, 31 },
    { "/heart", 0, 32 }, { "/gkxm", 0, 32 }, { "/sweat", 0, 33 }, { "/Eka", 0, 33 }, { "/wnajr", 0, 40 },
    { "/qh", 0, 41 }, { "/bo", 0, 41 }, { "/rkdnl", 0, 39 }, { "/gawi", 0, 39 }, { "/bawi", 0, 40 },
    { "/qkdnl", 0, 40 }, { "/whkvy", 0, 9 }, { "/wkdth", 0, 9 }, { "/where", 0, 9 }, { nullptr, 554, 38 },
    { "/money", 0, 37 }, { "/ehs", 0, 37 }, { "/anger", 0, 36 }, { "/aha", 0, 34 }, { "/dkgk", 0, 34 },
    { "/tip", 0, 42 }, { "/rldjr", 0, 43 }, { "/memo", 0, 43 }, { "/snap", 0, 46 }, { "/tmsoq", 0, 46 },
    { "/skillsnap", 0, 45 }, { "/tmzlftmsoq", 0, 45 }, { "/itemsnap", 0, 47 }, { "/dkdlxpatmsoq", 0, 47 }, { "/rkfanfl", 0, 51 },
    { "/savechat", 0, 51 }, { "/miss", 0, 53 }, { "/noshift", 0, 103 }, { "/noctrl", 0, 107 }, { "/ns", 0, 103 },
    { "/nc", 0, 107 }, { "/window", 0, 139 }, { "/wi", 0, 139 }, { "/aura", 0, 104 }, { "/aura2", 0, 105 },
    { "/doridori", 0, 108 }, { "/bingbing", 0, 109 }, { "/bangbang", 0, 110 }, { "/skillfail", 0, 111 }, { "/sf", 0, 111 },
    { "/loginout", 0, 163 }, { "/li", 0, 163 }, { "/shopping", 0, 165 }, { "/sh", 0, 165 }, { "/quickspell", 0, 118 },
    { "/q1", 0, 118 }, { "/quickspell2", 0, 119 }, { "/q2", 0, 119 }, { "/q3", 0, 120 }, { "/notalkmsg", 0, 112 },
    { "/nm", 0, 112 }, { "/notalkmsg2", 0, 146 }, { "/nm2", 0, 146 }, { "/notrade", 0, 134 }, { "/nt", 0, 134 },
    { "/set1", 0, 113 }, { "/set2", 0, 136 }, { "/set3", 0, 164 }, { "/camera", 0, 54 }, { "/tp", 0, 59 },
    { "/fog", 0, 60 }, { "/ㅗ", 0, 14 }, { "/채팅방", 0, 23 }, { "/촘ㅅ", 0, 23 }, { "/접속자", 0, 6 },
    { "/누구", 0, 6 }, { "/ㅈ", 0, 6 }, { "/좨", 0, 6 }, { "/음악", 0, 7 }, { "/ㅠ흐", 0, 7 },
    { "/이펙트", 0, 8 }, { "/효과음", 0, 11 }, { "/나ㅑㅔ", 0, 10 }, { "/차단", 0, 15 }, { "/해제전부", 0, 17 },
    { "/차단전부", 0, 16 }, { "/앉기", 0, 22 }, { "/냣", 0, 22 }, { "/서기", 0, 21 }, { "/ㄴㅅ뭉", 0, 21 },
    { "/ㅂ", 0, 24 }, { "/탈퇴", 0, 27 }, { nullptr, 546, 31 }, { nullptr, 547, 32 }, { nullptr, 549, 33 },
    { "/주먹", 0, 40 }, { "/보", 0, 41 }, { "/가위", 0, 39 }, { "/바위", 0, 40 }, { "/좌표", 0, 9 },
    { "/장소", 0, 9 }, { nullptr, 553, 37 }, { nullptr, 552, 36 }, { nullptr, 551, 35 }, { nullptr, 550, 34 },
    { "/샤ㅔ", 0, 42 }, { "/기억", 0, 43 }, { "/누메", 0, 46 }, { "/스냅", 0, 46 }, { "/나ㅑㅣㅣ누메", 0, 45 },
    { "/스킬스냅", 0, 45 }, { "/ㅑㅅ드누메", 0, 47 }, { "/아이템스냅", 0, 47 }, { "/갈무리", 0, 51 }, { "/autosavechat", 0, 102 },
    { "/objlight", 0, 65 }, { "/loading", 0, 143 }, { "/minigame", 0, 171 }, { "/battlemode", 0, 133 }, { "/bm", 0, 133 },
    { "/battlechat", 0, 184 }, { "/전장", 0, 184 }, { "/자동응답", 0, 151 }, { "/automsg", 0, 151 }, { "/am", 0, 151 },
    { "/traceai", 0, 160 }, { "/호문지능", 0, 162 }, { "/hoai", 0, 162 }, { "/용병지능", 0, 172 }, { "/merai", 0, 172 },
    { "/상태정보", 0, 199 }, { "/stateinfo", 0, 199 }, { "/monsterhp", 0, 211 }, { "/ㅡㅐㅜㄴㅅㄷ고ㅔ", 0, 211 }, { nullptr, 548, 79 },
    { nullptr, 555, 66 }, { "/ㄳ", 0, 66 }, { nullptr, 556, 67 }, { nullptr, 557, 68 }, { "/sorry", 0, 68 },
    { nullptr, 558, 69 }, { "/하하", 0, 69 }, { "/ㅇ", 0, 69 }, { "/smile", 0, 69 }, { "/ㄱ", 0, 31 },
    { nullptr, 559, 70 }, { nullptr, 560, 71 }, { nullptr, 561, 72 }, { "/원츄", 0, 72 }, { "/ㅊ", 0, 72 },
    { "/emotion", 0, 86 }, { "/clipmouse", 0, 116 }, { "/lightmap", 0, 117 }, { nullptr, 562, 73 }, { nullptr, 563, 74 },
    { "/ㅎ", 0, 74 }, { nullptr, 564, 75 }, { "/o", 0, 75 }, { nullptr, 565, 76 }, { "/x", 0, 76 },
    { nullptr, 566, 77 }, { "/ㅊㅊ", 0, 77 }, { "/help", 0, 77 }, { nullptr, 567, 78 }, { nullptr, 568, 80 },
    { nullptr, 569, 81 }, { "/킥", 0, 81 }, { "/ㅋ", 0, 81 }, { "/케케", 0, 81 }, { nullptr, 570, 82 },
    { nullptr, 571, 83 }, { nullptr, 572, 84 }, { "/끄덕", 0, 85 }, { nullptr, 573, 85 }, { "/이모션", 0, 86 },
    { nullptr, 772, 121 }, { "/ㅉ", 0, 121 }, { nullptr, 773, 122 }, { nullptr, 774, 123 }, { nullptr, 775, 124 },
    { nullptr, 776, 125 }, { "/부", 0, 125 }, { nullptr, 777, 126 }, { nullptr, 778, 127 }, { "/엠", 0, 127 },
    { nullptr, 779, 128 }, { nullptr, 780, 129 }, { nullptr, 781, 130 }, { "/ㅈ", 0, 130 }, { nullptr, 782, 131 },
    { "/ㅊㅋ", 0, 131 }, { nullptr, 783, 132 }, { "/피", 0, 132 }, { "/e1", 0, 121 }, { "/e2", 0, 122 },
    { "/e3", 0, 123 }, { "/e4", 0, 124 }, { "/e5", 0, 125 }, { "/e6", 0, 126 }, { "/e7", 0, 127 },
    { "/e8", 0, 128 }, { "/e9", 0, 129 }, { "/e10", 0, 130 }, { "/e11", 0, 131 }, { "/e12", 0, 132 },
    { nullptr, 945, 152 }, { nullptr, 946, 153 }, { nullptr, 947, 154 }, { "/한숨", 0, 154 }, { nullptr, 948, 155 },
    { nullptr, 949, 156 }, { "/시끌시끌", 0, 156 }, { nullptr, 950, 157 }, { nullptr, 951, 158 }, { "/dice", 0, 158 },
    { "/e19", 0, 158 }, { "/e13", 0, 152 }, { "/e14", 0, 153 }, { "/e15", 0, 154 }, { "/e16", 0, 155 },
    { "/e17", 0, 156 }, { "/e18", 0, 157 }, { "/otl", 0, 157 }, { "/러브", 0, 169 }, { "/e20", 0, 169 },
    { "/e27", 0, 185 }, { "/e28", 0, 186 }, { "/e29", 0, 187 }, { "/e30", 0, 188 }, { "/e31", 0, 189 },
    { "/e32", 0, 190 }, { "/e33", 0, 191 }, { "/흠", 0, 185 }, { "/멍", 0, 186 }, { "/웁", 0, 187 },
    { "/웩", 0, 188 }, { "/탈력", 0, 189 }, { "/공황", 0, 190 }, { "/위스퍼", 0, 191 }, { "/hum", 0, 185 },
    { "/abs", 0, 186 }, { "/oops", 0, 187 }, { "/spit", 0, 188 }, { "/ene", 0, 189 }, { "/panic", 0, 190 },
    { "/whisp", 0, 191 }, { "/hw", 0, 161 }, { "/ㅗㅈ", 0, 161 }, { "/blacksmith", 0, 144 }, { "/alchemist", 0, 145 },
    { "/taekwon", 0, 150 }, { "/lv", 0, 147 }, { "/sp", 0, 148 }, { "/pk", 0, 159 }, { "/cn", 0, 179 },
    { "/초대거부", 0, 181 }, { "/초대수락", 0, 180 }, { "/refuse", 0, 181 }, { "/accept", 0, 180 }, { "/장비공개", 0, 183 },
    { "/wkdqlrhdro", 0, 183 }, { "/eqopen", 0, 183 }, { "/show_addressbar", 0, 203 }, { "/buildinfo", 0, 205 }, { nullptr, 2861, 221 },
    { "/viewpointvalue", 0, 225 }, { "/mable", 0, 238 }, { nullptr, 3513, 239 }, { nullptr, 3532, 241 },
};
// Stops the build when a row is lost or added by accident; a deliberate change of the table has to
// change this number too. It checks the count alone, not the words, their numbers or repeated
// words: "/help" stands in the table with 14 and again with 77, and "/ㅈ" with 6 and 130.
static_assert(std::size(kCommands) == 299);

// Apart from "/hi", each pair repeats a row of kCommands by hand, for example "/sit" with 22. No
// assertion ties the two tables together, so a command that is renumbered there must be changed
// here as well.
constexpr SChatCommand kCommandListCommands[] = {
    { "/taekwon", 150 }, { "/hi", 149 }, { "/blacksmith", 144 }, { "/alchemist", 145 }, { "/help", 14 },
    { "/sit", 22 }, { "/stand", 21 }, { "/q", 24 }, { "/leave", 27 }, { "/where", 9 }, { "/memo", 43 },
    { "/chat", 23 }, { "/savechat", 51 }, { "/doridori", 108 }, { "/bangbang", 110 }, { "/bingbing", 109 },
    { "/ex", 15 }, { "/inall", 17 }, { "/exall", 16 },
};

// The number is the character code of the letter in the key label at the same position: entry 0
// has 67, which is C, beside "Alt + C", and entry 5 has 87, which is W, beside "Alt + W". The
// Brazilian table keeps the same codes in the same order, so a window that is moved, added or
// removed must be changed in all three arrays.
constexpr SWindowShortcut kCommandListWindows[] = {
    { "Chat", 67 }, { "Status", 65 }, { "DetailLevel", 68 }, { "Option", 79 }, { "Items", 69 },
    { "Merchant", 87 }, { "Skill", 83 }, { "Equipment", 81 }, { "BasicInfo", 86 }, { "Guild", 71 },
    { "PartySetting", 80 }, { "FriendOption", 73 }, { "Messenger", 90 }, { "WhisperList", 72 },
    { "Emotion", 77 }, { "EmotionList", 76 }, { "PetInfo", 74 },
};

// The Brazilian service's names, in code page 1252 ("?" is a literal question mark).
constexpr SWindowShortcut kCommandListWindowsBrazil[] = {
    { "Sala de Chat", 67 }, { "Atributos", 65 }, { "Detalhes", 68 }, { "Configura\xE7\xE3" "o", 79 },
    { "Invent?io", 69 }, { "Carrinho", 87 }, { "Habilidades", 83 }, { "Equipamentos", 81 },
    { "Inf. B?icas", 86 }, { "Cl?", 71 }, { "Conf. Grupo", 80 }, { "Conf. Contatos", 73 }, { "Grupo", 90 },
    { "Contatos", 72 }, { "Atalhos", 77 }, { "Lista Emoticons", 76 }, { "Bicho de Est.", 74 },
};

// These are display texts only and do not depend on the service. A label has to name the key whose
// code stands at its index in both window tables; otherwise the list would show a key that does
// not belong to the window beside it.
constexpr const char* kCommandListKeyLabels[] = {
    "Alt + C", "Alt + A", "Alt + D", "Alt + O", "Alt + E", "Alt + W", "Alt + S", "Alt + Q", "Alt + V",
    "Alt + G", "Alt + P", "Alt + I", "Alt + Z", "Alt + H", "Alt + M", "Alt + L", "Alt + J",
};
// Equal lengths let one index run over names and labels without leaving either array. The order is
// not checked: two swapped labels would still compile.
static_assert(std::size(kCommandListWindows) == std::size(kCommandListKeyLabels));
static_assert(std::size(kCommandListWindowsBrazil) == std::size(kCommandListKeyLabels));

} // namespace

// The rows come in the order they are written, unsorted and with the null words still in place; a
// reader has to fetch the message texts and do any sorting on its own copy. The span refers to an
// array that lives as long as the program, so it may be kept.
std::span<const SChatCommandSource> ChatCommandSources()
{
    return kCommands;
}

std::span<const SChatCommand> CommandListCommands()
{
    return kCommandListCommands;
}

// The flag changes the names only. Both results have 17 entries with the same key codes at the
// same positions, so CommandListKeyLabels fits either one.
std::span<const SWindowShortcut> CommandListWindows(bool brazil)
{
    // Both arms name the span type so that the length travels with the result. Were the bare
    // arrays used and their sizes ever to differ, they would decay to pointers and the length
    // would be lost.
    return brazil ? std::span<const SWindowShortcut>(kCommandListWindowsBrazil)
                  : std::span<const SWindowShortcut>(kCommandListWindows);
}

// Entry n belongs to entry n of CommandListWindows, whichever language was asked for; a caller
// that sorts or filters the windows must treat the labels the same way.
std::span<const char* const> CommandListKeyLabels()
{
    return kCommandListKeyLabels;
}
