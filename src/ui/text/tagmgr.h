#pragma once

#include "nlib/singleton.h"
#include "ui/lists/uilistaliases.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CTagMgr;
extern CTagMgr* g_TagMgr;

// The link-tag manager: parses, formats and expands the link markup that chat lines, mails
// and dialog texts carry (navigation links, message templates, the no-reply marker) and the
// base-62 numbers that links write. It keeps no state between calls; every operation takes
// its text by value and returns a new one. Texts may come from other players, so every
// operation ends on every input and bounds what it produces. Main thread only.
class CTagMgr : public NSingleton<CTagMgr, g_TagMgr>, public CTagMgrAliases<CTagMgr> {
public:
    CTagMgr();
    ~CTagMgr();
    CTagMgr(const CTagMgr&) = delete;
    CTagMgr& operator=(const CTagMgr&) = delete;

    bool IsConstructed() const { return m_valid; }

    // At least two digits, most significant first. A negative number is written as its
    // 32-bit two's-complement value, which every reader's wrapped sum gives back.
    static std::string EncodeBase62(std::int32_t number);
    // Every byte is a digit position; a byte outside the alphabet counts as 0. The sum wraps
    // in 32 bits, so long texts give the same value as a 32-bit register would.
    static std::int32_t DecodeBase62(std::string_view text);

    static bool HasLinkTag(std::string_view text);
    // The navigation link a player shares: the tags around the map name and the base-62 cell
    // x and y. A coordinate that two digits cannot hold (negative or above kMaxNaviLinkCoord)
    // is written as kNaviLinkNoCoord, which readers show as "no position".
    static std::string MakeNaviLink(std::string_view mapName, int x, int y);
    // From the first "<NAVIL>" through the first "</NAVIL>" after it; the text itself when it
    // holds no "<NAVIL>".
    static std::string GetNaviLinkPayload(std::string_view text);
    // Fills the map name and position from the first link. Without a closing tag, or with
    // fewer than four characters in front of it, the outputs stay as they were. True when
    // the closing tag is missing or the name is not empty.
    static bool ParseNaviLink(std::string_view text, std::string& name, int& x, int& y);
    // "<name x,y>" ("name x,y" without brackets), the name alone when both coordinates are
    // above 999; at most 127 bytes, cut at a character boundary.
    static std::string FormatNaviLink(std::string_view text, bool bracketed);
    // The text with its first navigation link in its bracketed display form; empty when that
    // link has no closing tag.
    static std::string ConvertNaviLinkToText(std::string_view text);

    // Every message template expanded, also templates that expansions bring in, for at most
    // kMaxExpandPasses passes and while the text has grown by at most kMaxExpandedBytes bytes;
    // past either the text stands as it is. A template without its closing tag leaves the
    // whole input unexpanded.
    static std::string ExpandMsgTags(std::string_view text);
    // The text of message `id` with the arguments after the first ',' of `inner` filled in,
    // one per conversion, each formatted piece at most kMaxPieceBytes bytes.
    static std::string FormatMsgStr(std::string_view inner, int id);
    // Appends the comma-separated pieces; a trailing empty piece is not appended.
    static void SplitMsgArgs(std::string_view text, std::vector<std::string>& pieces);
    // Whether the text held "<NR>", and the text without its first one.
    static std::pair<bool, std::string> StripNoReplyTag(std::string_view text);

    static constexpr int kMaxExpandPasses = 16;
    static constexpr std::size_t kMaxExpandedBytes = 8192;
    static constexpr std::size_t kMaxPieceBytes = 163;
    static constexpr std::size_t kMaxNaviTextBytes = 127;
    static constexpr int kMaxNaviLinkCoord = 62 * 62 - 1;
    static constexpr int kNaviLinkNoCoord = 1000;

private:
    bool m_valid = false;
};
