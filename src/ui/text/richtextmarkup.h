#pragma once

#include <string>
#include <string_view>
#include <vector>

// The small markup of the rich-text viewer, read without any window so that it can be tested
// and fuzzed alone. A rich text is plain stretches and tag blocks:
//   plain stretch  text up to the next "<"; blanks (space, tab) trimmed at both ends; split
//                  into words at blanks and line feeds; "^RRGGBB" text "^xxxxxx" colours its
//                  text, everything else is black
//   tag block      "<" (one or more) attributes ">" display text ... "<\end>"
// Attributes are name=value pairs: image="id", link="text" (also colour 10,10,255),
// font="..." (no effect), color= RRGGBB  (between blanks), size= n  (no effect), bold= (no
// value). Texts come from servers and scripts: every reader here ends on any input, reads
// only inside its text, and a missing terminator ends the construct at the end of what it
// has (a block without "<\end>" at the end of the text, a colour run without its closing
// caret at the end of its stretch, a value without its closing quote or blank at the end of
// the tag body, which also ends the attribute list).

// One piece of a rich text: a word, a line break ("\n") or a whole tag block.
struct SRichTextPiece {
    std::string text;
    // Set: the piece is placed against the piece before it.
    int glue = 1;
    int red = 0;
    int green = 0;
    int blue = 0;
    // A tag block reads its colour from its own attributes (ParseRichTextTag).
    bool tagBlock = false;
};

// What a tag block (or a plain word) shows.
struct SRichTextTag {
    std::string displayText;
    std::string image; // item id text whose icon is shown; empty for none
    std::string link; // link text; empty for none
    int red = 0;
    int green = 0;
    int blue = 0;
};

inline constexpr std::string_view kRichTextBlockEnd = "<\\end>";
inline constexpr int kRichLinkRed = 10;
inline constexpr int kRichLinkGreen = 10;
inline constexpr int kRichLinkBlue = 255;

// The pieces of a whole rich text, in text order.
std::vector<SRichTextPiece> ParseRichTextMarkup(std::string_view text);

// Appends one piece per word and line break of `text` in the colour; the first piece gets
// `glue`, later ones none. Answers the glue left for the next call: 0 once a piece was made,
// else `glue`. A line feed where a word could begin is a line break; a word that is exactly a
// carriage return is dropped.
int AppendRichTextWords(
    std::string_view text, int glue, int red, int green, int blue, std::vector<SRichTextPiece>& pieces);

// Reads one piece's text: a word is its own display text; a tag block gives its attributes and
// the display text after its ">" up to the next "<".
SRichTextTag ParseRichTextTag(std::string_view text);
