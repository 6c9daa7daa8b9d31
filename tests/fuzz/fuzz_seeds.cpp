// Writes the seed corpus of the fuzz targets: small archives of every table version, a few
// XML documents, Lua chunks in both layouts, '#'-tables, Thai lexicons, the client state's
// small tables, map files, models of both generations, animated models, effect animations
// and image-frame information, PNG and JPEG pictures and sound files.
#include "appbase/thailexicon.h"
#include "fuzz_seeds_media.h"
#include "fuzz_seeds_sprite.h"
#include "fuzz_seeds_spreadsheet.h"
#include "fuzznames.h"
#include "gamedata/iteminfo.h"
#include "gamedata/luachunk.h"
#include "gamedata/luatesthelpers.h"
#include "actor/actornamecardholder.h"
#include "gamedata/questreplayblock.h"
#include "net/replayformat.h"
#include "nlib/bytewriter.h"
#include "nlib/replayblock.h"
#include "state/clientstate.h"
#include "world/navirecords.h"
#include "support/animmodelwriter.h"
#include "support/archivewriter.h"
#include "support/attrwriter.h"
#include "support/bmpwriter.h"
#include "support/bytewriter.h"
#include "support/gifwriter.h"
#include "support/gndwriter.h"
#include "support/imfwriter.h"
#include "support/luachunkbuilder.h"
#include "support/modelwriter.h"
#include "support/strwriter.h"
#include "support/tgawriter.h"
#include "support/worldwriter.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Turns hand-built samples into files below the one folder given on the command line, with a
// subfolder for each group of input. The functions here build a sample in memory, from writer
// classes or literal bytes, and pass it to WriteSeed, which stores it byte for byte. An output
// stream creates no folders, so a subfolder has to exist before its first sample is written. File
// names come from a counter that restarts for a new folder, or from a version or variant, so a
// second run replaces the same files. Some samples begin with a selector byte that the fuzz target
// reads before the real input.
void WriteSeed(const std::filesystem::path& file, const std::string& bytes)
{
    // Binary mode keeps "\n" and "\r\n" as they are on platforms that translate line ends, and the
    // explicit length keeps embedded zero bytes. The temporary stream closes at the end of the
    // statement.
    std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Copies the bytes into a string to share the overload above. A string literal also lands in that
// overload, because it converts to std::string but not to a vector, and it then ends at its first
// zero byte.
void WriteSeed(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    WriteSeed(file, std::string(bytes.begin(), bytes.end()));
}

// Cell attribute, ground and world files of each version, small enough to mutate well.
void WriteMapSeeds(const std::filesystem::path& root)
{
    std::filesystem::create_directories(root / "gat");
    for (const std::uint8_t minor : { 0, 2, 3 }) {
        AttrWriter attr = AttrWriter::Grid(3, 2);
        attr.minor = minor;
        attr.Cell(1, 1) = { 1.0f, 2.0f, 3.0f, 4.0f, 5 };
        // The uint8_t is promoted to int here, so the name gets digits: seed0, seed2 and seed3.
        WriteSeed(root / "gat" / ("seed" + std::to_string(minor)), attr.Build());
    }

    std::filesystem::create_directories(root / "gnd");
    for (const std::uint8_t minor : { 7, 8, 9 }) {
        GndWriter gnd = GndWriter::Flat(2, 2);
        gnd.nameBytes = 16;
        gnd.ground.versionMinor = minor;
        // One lightmap of the two and one channel block of the three get a byte pattern, so that a
        // record read from the wrong place differs from its neighbours.
        gnd.ground.lightmaps.resize(2);
        gnd.ground.lightmaps[1].fill(0x5A);
        gnd.ground.lightmapBlocks.push_back({ 0, 1, 2, 0 });
        gnd.ground.channelBlocks.resize(3);
        gnd.ground.channelBlocks[1].fill(0xA5);
        WriteSeed(root / "gnd" / ("seed" + std::to_string(minor)), gnd.Build());
    }

    std::filesystem::create_directories(root / "rsw");
    // Both digits go into the file name, giving seed12, seed19, seed20 and seed22. A new pair must
    // not join to the same digits as one of these.
    const std::pair<std::uint8_t, std::uint8_t> versions[] = { { 1, 2 }, { 1, 9 }, { 2, 0 }, { 2, 2 } };
    for (const auto& [major, minor] : versions) {
        WorldWriter rsw;
        rsw.world.versionMajor = major;
        rsw.world.versionMinor = minor;
        rsw.world.groundFileName = "a.gnd";
        rsw.world.models.resize(2);
        rsw.world.models[0].modelName = "tree.rsm";
        rsw.world.sounds.resize(1);
        rsw.world.effects.resize(1);
        rsw.world.quadTree.resize(3);
        rsw.objectTypes = { 1, 2, 3, 9, 4, 1 };
        WriteSeed(root / "rsw" / ("seed" + std::to_string(major) + std::to_string(minor)), rsw.Build());
    }
}

// Models of each generation and minor with a loop of parents and texture animations, and
// animated models of each header layout.
void WriteModelSeeds(const std::filesystem::path& root)
{
    std::filesystem::create_directories(root / "rsm");
    // Counts on across both generations: the first takes seed0 to seed3, the second seed4 to
    // seed6, because minor 5 is skipped there.
    int seed = 0;
    for (const bool second : { false, true }) {
        for (const std::uint8_t minor : { 1, 2, 3, 5 }) {
            if (second && minor > 3) {
                continue;
            }
            SRsmFile desc = MakeGridModel(3, 8, second);
            desc.minor = minor;
            desc.nodes[1].parentName = "node2";
            desc.nodes[0].textureNames = { "grid_a.bmp", "grid_b.bmp" };
            desc.nodes[0].texAnims = { { 1, { { 2, { { 0, 0.5f }, { 9, 1.f } } } } } };
            desc.boxes.resize(2);
            WriteSeed(root / "rsm" / ("seed" + std::to_string(seed++)), WriteRsm(desc));
        }
    }

    std::filesystem::create_directories(root / "rsx");
    seed = 0;
    for (const std::uint8_t minor : { 1, 2, 3 }) {
        SRsxFile desc;
        desc.minor = minor;
        desc.frameCount = 2;
        desc.textures = { "a.bmp", "b.bmp" };
        desc.rootName = "body";
        desc.nodes = { MakeRsxNode("body", "", 3, 2, 2, false), MakeRsxNode("arm", "body", 2, 2, 1, true) };
        // Swaps the two textures instead of using them in file order; both indexes stay within the
        // two names listed above.
        desc.nodes[0].textureIndexes = { 1, 0 };
        WriteSeed(root / "rsx" / ("seed" + std::to_string(seed++)), WriteRsx(desc));
    }
}

// Pictures of every variant the BMP, TGA and GIF readers know, small enough to mutate.
void WritePictureSeeds(const std::filesystem::path& root)
{
    for (const char* folder : { "bmp", "tga", "gif" }) {
        std::filesystem::create_directories(root / folder);
    }
    // The six pixels and six indexes fill a 3 by 2 picture, and the indexes stay within the four
    // palette entries, so size and data have to change together. The odd width also matters for
    // BMP: three 24-bit pixels are 9 bytes, which the format pads to 12 for each row.
    const std::vector<std::uint32_t> pixels = { 0x102030, 0x405060, 0x708090, 0xA0B0C0, 0xD0E0F0, 0xFF00FF };
    const std::vector<std::uint8_t> indexes = { 0, 1, 2, 3, 1, 0 };
    const std::vector<std::uint32_t> palette = { 0x000000, 0xFF0000, 0x00FF00, 0x0000FF };
    WriteSeed(root / "bmp" / "plain24", WriteBmp24(3, 2, pixels));
    WriteSeed(root / "bmp" / "plain8", WriteBmp8(3, 2, palette, indexes, 4));
    WriteSeed(root / "bmp" / "scrambled24", WriteScrambledBmp24(3, 2, pixels));
    WriteSeed(root / "bmp" / "scrambled8", WriteScrambledBmp8(3, 2, palette, indexes));

    WriteSeed(root / "tga" / "raw24", WriteTga(3, 2, 24, pixels));
    WriteSeed(root / "tga" / "raw32", WriteTga(3, 2, 32, pixels));
    std::vector<std::uint8_t> rle = TgaHeader(10, 3, 2, 32, 1);
    // Two run-length packets that together give the 6 pixels of the picture. 0x83 has the high bit
    // set, so it repeats the one pixel 1, 2, 3, 4 for 3 + 1 = 4 pixels, which crosses the end of
    // the first row of 3. 0x01 has it clear, so 1 + 1 = 2 literal pixels follow, 8 bytes in all.
    rle.insert(rle.end(), { 0x83, 1, 2, 3, 4, 0x01, 5, 6, 7, 8, 9, 10, 11, 12 });
    WriteSeed(root / "tga" / "rle32", rle);

    GifWriter animated(4, 3);
    animated.GlobalTable(palette, 2).Netscape(3);
    animated.GraphicControl(5, true, 1).Image(0, 0, 4, 3, { 0, 1, 2, 3, 3, 2, 1, 0, 1, 1, 2, 2 });
    // The second frame covers only 2 by 2 pixels from (1, 1), inside the 4 by 3 canvas, and brings
    // its own colours, so a reader has to compose it over the first frame and switch tables.
    animated.GraphicControl(20, true, 1).Image(1, 1, 2, 2, { 1, 2, 3, 1 }, { 0x111111, 0x222222 }, true);
    WriteSeed(root / "gif" / "animated", animated.Build());
    GifWriter runs(16, 16);
    // 256 indexes are 16 * 16 times the same value 3, the last palette entry, so the whole picture
    // is one long run.
    runs.GlobalTable(palette).Image(0, 0, 16, 16, std::vector<std::uint8_t>(256, 3));
    WriteSeed(root / "gif" / "runs", runs.Build());
}

// Received byte streams: the first byte picks the chunk size the fuzz target delivers them
// in. Fixed, variable and unknown ids, a packet cut short and an impossible length.
void WritePacketSeeds(const std::filesystem::path& root)
{
    std::filesystem::create_directories(root / "packets");
    const std::vector<std::uint8_t> login = [] { // the account login request
        // After the two id bytes the packet holds nothing but 'A', so a text field inside it has
        // no terminating zero.
        std::vector<std::uint8_t> packet(55, 0x41);
        packet[0] = 0x64;
        packet[1] = 0x00;
        return packet;
    }();
    // The two bytes after the id are the whole packet's length, low byte first: 8 is the 4 header
    // bytes plus 4 of body. The unknown packet says 6 in the same way, for 4 + 2 bytes. The last
    // one says 2, less than its own header, which makes the length impossible.
    const std::vector<std::uint8_t> variable { 0x8E, 0x00, 0x08, 0x00, 'a', 'b', 'c', 0 };
    const std::vector<std::uint8_t> unknown { 0x01, 0x00, 0x06, 0x00, 0xEE, 0xFF };
    const std::vector<std::uint8_t> tooShort { 0x8E, 0x00, 0x02, 0x00 };
    const std::vector<std::vector<std::uint8_t>> streams {
        { 0 },
        { 3 },
        { 63 },
    };
    int seed = 0;
    for (const auto& head : streams) {
        std::vector<std::uint8_t> bytes = head;
        for (const std::vector<std::uint8_t>* packet : { &login, &variable, &unknown, &variable }) {
            bytes.insert(bytes.end(), packet->begin(), packet->end());
        }
        WriteSeed(root / "packets" / ("seed" + std::to_string(seed++)), bytes);
        // The same buffer grows after the first write, so an odd-numbered seed is its even
        // neighbour plus the broken tail. The whole stream is 1 + 55 + 8 + 6 + 8 = 78 bytes; the
        // tail adds the 4 bytes with the bad length and 20 of the 55 login bytes, giving 102.
        bytes.insert(bytes.end(), tooShort.begin(), tooShort.end());
        bytes.insert(bytes.end(), login.begin(), login.begin() + 20);
        WriteSeed(root / "packets" / ("seed" + std::to_string(seed++)), bytes);
    }
}

// A replay file of three packets (a fixed, a variable and a window record), closed or still
// being recorded.
std::vector<std::uint8_t> ReplayFileSeed(bool closed)
{
    SReplayHead head;
    head.dateWord = PackReplayDate(2024, 5, 6);
    head.timeWord = PackReplayTime(7, 8, 9);
    head.name[0] = 'A';
    head.mapRecord[0] = 'm';
    head.totalTimeMs = 300;
    // Has to match the number of packets below, since the playback loop of the fuzz target reads
    // as many packets as the header counts. The total time of 300 likewise fits three packets 100
    // apart.
    head.blockCount = 3;
    head.options.fill(1);
    // The only use of the closed flag: the two variants of the file are built alike except for
    // this value.
    head.magicCopy = closed ? kReplayMagic : kReplayMagicOpen;
    std::vector<std::uint8_t> header = MakeReplayHeaderBlock(head);
    // The header block and the packets are scrambled with the same date and time words. The text
    // head, the magic block and the index are appended as encoded, without this step.
    ScrambleReplayBlock(header, head.dateWord, head.timeWord);
    // Value-initialised, so the kinds not set below stay zero entries.
    ReplayIndex index {};
    // The offset is a constant, so it is right only while the text head, magic block and index
    // written before the header add up to exactly kReplayFirstBlockOffset bytes.
    index[kReplayHeaderKind] = { kReplayHeaderKind, static_cast<std::uint32_t>(header.size()),
        static_cast<std::uint32_t>(kReplayFirstBlockOffset) };
    // The packets start right behind the header block. The fuzz target stops before playback
    // unless this entry has its own kind and a non-zero offset. The length stays 0, as the
    // playback loop goes by the header's packet count and the length in each data head.
    index[kReplayDataKind]
        = { kReplayDataKind, 0, static_cast<std::uint32_t>(kReplayFirstBlockOffset + header.size()) };
    index[kReplayLastKind] = { kReplayIndexEndKind, 0, 0 };
    const auto text = MakeReplayTextHead();
    const auto magic = EncodeReplayMagicBlock(head);
    const auto indexBytes = EncodeReplayIndex(index);
    std::vector<std::uint8_t> file(text.begin(), text.end());
    file.insert(file.end(), magic.begin(), magic.end());
    file.insert(file.end(), indexBytes.begin(), indexBytes.end());
    file.insert(file.end(), header.begin(), header.end());
    // The second packet carries its length 0x000A after the id: 4 header bytes and 6 letters. The
    // third has its length 0x0008 two bytes later, behind another 16-bit value, and is 8 bytes
    // long.
    const std::vector<std::vector<std::uint8_t>> packets = {
        { 0xD6, 0x01, 0x00, 0x00 },
        { 0x8D, 0x00, 0x0A, 0x00, 'h', 'e', 'l', 'l', 'o', '!' },
        { 0xAE, 0x08, 0x84, 0x03, 0x08, 0x00, 0xAA, 0xAA },
    };
    std::uint32_t time = 0;
    // Takes a copy, because the packet is scrambled in place and the list is const.
    for (std::vector<std::uint8_t> packet : packets) {
        // The head is written unscrambled in front of its packet, and its length is what leads
        // playback to the next head. The three packets get the times 0, 100 and 200, with 0, 10
        // and 20 in the first field.
        const auto dataHead = EncodeReplayDataHead({ time / 10, time, static_cast<std::uint16_t>(packet.size()) });
        ScrambleReplayBlock(packet, head.dateWord, head.timeWord);
        file.insert(file.end(), dataHead.begin(), dataHead.end());
        file.insert(file.end(), packet.begin(), packet.end());
        time += 100;
    }
    return file;
}

// Answers of the login servers: an accept with two server records, a character list with one
// record and a remainder, a map-state list, the map server's address and its accept.
void WriteLoginReplySeeds(const std::filesystem::path& root)
{
    std::filesystem::create_directories(root / "loginreplies");
    // Builds a packet with a length field, which counts the 2 id bytes and 2 length bytes as well
    // as the body. The map-state list, two records of 4 + 16 bytes, thus gets 4 + 40 = 44.
    const auto variable = [](std::uint16_t id, const std::vector<std::uint8_t>& body) {
        ByteWriter packet;
        packet.U16(id).U16(static_cast<std::uint16_t>(4 + body.size()));
        packet.Bytes(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
        return packet.Data();
    };
    ByteWriter accept;
    accept.U32(1).U32(2000001).U32(2).U32(0x0100007F).Fixed("2026-01-01 00:00:00", 26).U8(11);
    for (int i = 0; i < 2; ++i) {
        // -25536 has the same 16 bits as 40000, so a reader that keeps the field signed sees a
        // negative number. A server record is 160 bytes: 4 + 2 + 20 + 2 + 2 + 2 + 128.
        accept.U8(127).U8(0).U8(0).U8(1).I16(-25536).Fixed("server", 20).U16(1).U16(3).U16(1).Fixed("h:1", 128);
    }
    ByteWriter list;
    list.Zeros(23).U32(150001).Zeros(118).Fixed("town01.gat", 16).Zeros(17).U8(10).U8(10);
    ByteWriter mapStates;
    mapStates.U32(0).Fixed("a.gat", 16).U32(1).Fixed("b.gat", 16);
    const std::vector<std::vector<std::uint8_t>> seeds {
        variable(0x0AC9, accept.Data()),
        variable(0x006B, list.Data()),
        variable(0x0840, mapStates.Data()),
        ByteWriter().U16(0x0AC5).U32(150001).Fixed("town01.gat", 16).U8(127).U8(0).U8(0).U8(1).U16(5121).Fixed("h:2", 128).Data(),
        ByteWriter().U16(0x0073).U32(1).U8(0x12).U8(0x34).U8(0x56).U8(5).U8(5).Data(),
    };
    int seed = 0;
    for (const auto& bytes : seeds) {
        WriteSeed(root / "loginreplies" / ("seed" + std::to_string(seed++)), bytes);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <corpus folder>\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Does nothing for a folder that already exists, so an older corpus can be refreshed in place.
    // A failure throws and ends the program, as nothing here catches it.
    std::filesystem::create_directories(root / "pak");
    std::filesystem::create_directories(root / "xml");
    std::filesystem::create_directories(root / "luachunk");
    std::filesystem::create_directories(root / "hashtable");
    std::filesystem::create_directories(root / "lex");

    int seed = 0;
    for (const std::uint32_t version : { 0x100u, 0x101u, 0x200u }) {
        for (const std::uint8_t flags : { 0, 1, 3, 5 }) {
            ArchiveWriter writer(version);
            int n = 0;
            for (const char* name : kFuzzEntryNames) {
                // Gives each entry its own letter and size: the first is 40 times 'a', the second
                // 100 times 'b', the third 160 times 'c'. Three versions with four flag values
                // make twelve archives, so version 0x101 with flags 3 becomes seed6.
                writer.Add(name, std::string(40 + 60 * n, static_cast<char>('a' + n)), flags);
                ++n;
            }
            const auto bytes = writer.Build();
            WriteSeed(root / "pak" / ("seed" + std::to_string(seed++)), std::string(bytes.begin(), bytes.end()));
        }
    }

    // The first document has a bare '&' in its address, the second has two top-level elements and
    // character references, and the third never closes its outer element.
    const char* documents[] = {
        "<?xml version=\"1.0\"?><!-- c --><clientinfo><connection><address>127.0.0.1</address>"
        "<port>6900</port><registrationweb>http://x/?a=1&b=2</registrationweb></connection>"
        "</clientinfo>",
        "<a>text &lt;&gt;&amp;&#65;<b/><b x=\"1\">two</b>tail</a><a>again</a>",
        "<a><b><a><b>deep</b></a></b>",
    };
    seed = 0;
    for (const char* document : documents) {
        WriteSeed(root / "xml" / ("seed" + std::to_string(seed++)), document);
    }

    // A small program that puts nil, boolean, number and string constants, an upvalue, a variable
    // argument list and a nested function into one chunk.
    const auto host = CompileHostChunk("local up = 'u' local t = { nil, true, 1.5, 'x' } "
                                       "function f(a, ...) local function g(b) return up .. b end return g(a) end");
    WriteSeed(root / "luachunk" / "host", host);
    // The translated chunk is written only if the translation succeeds, so this seed can be
    // absent. The hand-built chunk below does not depend on it.
    if (const auto narrow = TranslateLuaChunk(host, 4)) {
        WriteSeed(root / "luachunk" / "narrow", *narrow);
    }
    WriteSeed(root / "luachunk" / "hand", LuaChunkBuilder::Build32(LuaChunkBuilder::SetGlobalCode(), { "hi", "x" }, 3));

    std::filesystem::create_directories(root / "itemtagged");
    // Also used further down for the replay item list and slot seeds, so a change here alters
    // those files too.
    SItemInfo item;
    item.SetItemId(1201);
    item.m_cards = { 4001, 2, 3, 4 };
    item.m_listText = "Sword [2]";
    item.m_refineLevel = 7;
    WriteSeed(root / "itemtagged" / "item", item.WriteTagged());

    std::filesystem::create_directories(root / "linktext");
    const char* linkTexts[] = {
        "x<ITEML>000021jn%07&00(00*0p+03,0a</ITEML>y<ITEML>a</ITEML>",
        "go <NAVIL>harbor2s2s</NAVIL> now <NAVIL>b0102</NAVIL>",
        "Hi <MSG>12,3,MsgStr(7)</MSG> and <MSG>13,%s%d</MSG><NR>",
        "^nItemID^501 ^nItemID^12ab",
    };
    seed = 0;
    for (const char* text : linkTexts) {
        WriteSeed(root / "linktext" / ("seed" + std::to_string(seed++)), text);
    }
    // Budget byte, flag byte (service, font codes, carriage returns), text.
    std::filesystem::create_directories(root / "wrap");
    // A hex escape takes in all hex digits that follow it, so the character after the two control
    // bytes must not be one: 'T' and '|' end the escape, an 'a' would be swallowed. Neither
    // control byte may be zero either, since the string would end there.
    WriteSeed(root / "wrap" / "tokens", std::string("\x14\x20Take ^nItemID^501 now [Red Potion] ^ff0000Red\r\nok"));
    WriteSeed(root / "wrap" / "codes", std::string("\x05\x10|0Aaaa bbb\nccc \xB0\xA1\xB0"));
    // Row width byte, flag byte (service, font codes), text: rich text and tag lists.
    std::filesystem::create_directories(root / "markup");
    WriteSeed(root / "markup" / "rich",
        std::string("\x23\x01Hello ^ff0000World^000000 Bye \n <link=\"Guard\" color= ff0000 >Guard<\\end>s "
                    "<<image=\"501\">Potion</b><\\end>"));
    WriteSeed(root / "markup" / "tags",
        std::string("\x0e\x10Go <NAVI>Harbor<INFO>harbor,120,80</INFO></NAVI> ^ff0000now |0A<ITEM>Apple<INFO>512,0"
                    "</INFO></ITEM> <ITEML>000021jn%07&00(00*0p+03,0a</ITEML>"));

    // Beside regular rows these hold a comment, an empty field, a last line without '#', blank
    // lines inside a text, and mixed spaces, tabs and line ends.
    const char* tables[] = {
        "501#Red_Potion#\r\n//comment#x#\r\na##b#\r\ntail\r\n",
        "h#\r\nline one\r\n\r\nline two\r\n#\r\n",
        "1 2 3 \r\n// 4 5 \r\n-6\t7\t\n",
    };
    seed = 0;
    for (const char* table : tables) {
        WriteSeed(root / "hashtable" / ("seed" + std::to_string(seed++)), table);
    }

    seed = 0;
    // The words are taken from the front of the list, which therefore needs at least nine entries.
    for (const std::size_t words : { std::size_t { 1 }, std::size_t { 4 }, std::size_t { 9 } }) {
        CThaiLexicon lexicon;
        for (std::size_t i = 0; i < words; ++i) {
            lexicon.AddWord(kFuzzLexiconWords[i]);
        }
        lexicon.Pack();
        const auto bytes = lexicon.FileBytes();
        WriteSeed(root / "lex" / ("seed" + std::to_string(seed++)), std::string(bytes.begin(), bytes.end()));
    }

    std::filesystem::create_directories(root / "statetables");
    // The last table has a name with a comma in it and a final record that breaks off before its
    // closing brace.
    const char* stateTables[] = {
        "#prt.rsw#1#2#3#\r\n4#5#6#7#8#9#\r\nalb.rsw#1#2#3#4#\r\n",
        "12@\r\n0#town01#100#200#140#230#\r\n1#field#1#2#3#4#\r\n-1#x#1#1#1#1#\r\n",
        "{Alice,1,5,7}\n{Al,ice,1,2,3}\n{Bob,1,9",
    };
    seed = 0;
    for (const char* table : stateTables) {
        WriteSeed(root / "statetables" / ("seed" + std::to_string(seed++)), table);
    }

    // A chat-ban log of two records and a map property table with both comment kinds.
    std::filesystem::create_directories(root / "statelogs");
    WriteSeed(root / "statelogs" / "seed0",
        std::string("\x02\0\0\0\x02\0\0\0a\0\x02\0\0\0s\0", 14) + std::string(20, '\x01')
            + std::string("\x01\0\0\0\0\x01\0\0\0\0", 10) + std::string(20, '\x02'));
    // Uses "\r\n", "\n" and a lone "\r" as line ends.
    WriteSeed(root / "statelogs" / "seed1", "1 2 // c\r\n3 /* 4 */ 5\n6\r7\r\n");

    WriteMapSeeds(root);
    WriteModelSeeds(root);
    std::filesystem::create_directories(root / "str");
    const SStrKeyFrame key = StrWriter::SampleKeyFrame(1);
    WriteSeed(root / "str" / "seed0", StrWriter().Header(1, 20).Layer({ "a", "b.tga" }, { key, key }).Build());
    // Three uneven layers: one with neither textures nor key frames, one with a texture only and
    // one with a key frame only.
    WriteSeed(root / "str" / "seed1", StrWriter().Layer({}).Layer({ "c" }).Layer({}, { key }).Build());
    WriteSeed(root / "str" / "seed2", StrWriter(0x93).Layer({ "a" }).Build());

    std::filesystem::create_directories(root / "imf");
    SImfFile imf;
    imf.layers = { { { { 0, 1, 2 }, { 1, 3, 4 } }, { { 2, 5, 6 } } }, { { { 1, -1, -2 } } } };
    WriteSeed(root / "imf" / "seed0", WriteImfFile(1.01f, imf));
    // Keeps the two filled layers and adds 13 empty ones.
    imf.layers.resize(15);
    WriteSeed(root / "imf" / "seed1", WriteImfFile(1.1f, imf));
    WriteSpriteSeeds(root);
    WriteSpreadsheetSeeds(root);
    WritePictureSeeds(root);
    WritePacketSeeds(root);
    WriteLoginReplySeeds(root);

    std::filesystem::create_directories(root / "namecards");
    CActorNameCardHolder cards;
    // The two actors are filled differently: 2 has only a name and 9 only a position name.
    cards.SetName(2, "Amy");
    cards.SetPositionName(9, "rank");
    std::vector<std::uint8_t> cardBlock;
    cards.Serialize(cardBlock);
    WriteSeed(root / "namecards" / "seed0", cardBlock);

    std::filesystem::create_directories(root / "quest");
    std::map<std::uint32_t, SOngoingQuestInfo> quests;
    // Written before an entry is added, so seed0 is the block of an empty quest map.
    WriteSeed(root / "quest" / "seed0", WriteQuestReplayBlock(quests));
    // The subscript creates the quest. The count of 2 covers the name set next, which is the
    // second one, at index 1.
    quests[7].SetHuntCount(2);
    std::memcpy(quests[7].huntMonsterNames[1].data(), "beetle", 6);
    quests[9].endYear = 2030;
    WriteSeed(root / "quest" / "seed1", WriteQuestReplayBlock(quests));

    // A barter item list of two goods, the first unlimited.
    std::filesystem::create_directories(root / "barter");
    ByteWriter barter;
    // A record is 25 bytes, one 32-bit id, one byte and five 32-bit values (4 + 1 + 20), so the
    // length field is 4 + 50 = 54. Adding a record means raising the factor 2.
    barter.U16(0x0B0E).U16(4 + 2 * 25);
    barter.U32(501).U8(3).I32(-1).I32(900).I32(2).I32(15).I32(40);
    barter.U32(502).U8(4).I32(7).I32(901).I32(9).I32(-15).I32(41);
    WriteSeed(root / "barter" / "seed0", barter.Data());

    // Replay section parts, after the byte that chooses the reader: a member list, an item
    // list, the same as slots, a shortcut bank and a section of every value kind.
    std::filesystem::create_directories(root / "replay");
    SMemberInfo member;
    member.m_aid = 5;
    member.m_name = "Member";
    member.m_mapName = "port";
    const std::vector<std::uint8_t> members = CClientState::EncodeReplayMemberList({ member, member });
    std::vector<std::uint8_t> items = item.WriteTagged();
    items.insert(items.end(), items.begin(), items.end());
    std::vector<std::uint8_t> fields;
    // Tag 1 is the base tag the section target asks for, and tags 10 to 17 are those of its field
    // table; a change there has to be repeated here.
    MakeReplayBlock(fields, 1, {});
    MakeReplayValueBlock(fields, 10, std::uint8_t { 1 });
    MakeReplayValueBlock(fields, 11, std::int16_t { -2 });
    MakeReplayValueBlock(fields, 12, std::int32_t { 3 });
    MakeReplayValueBlock(fields, 13, std::int64_t { 4 });
    // Written as 32 bits although the target's member has 64, because its field table gives this
    // tag a size of 4.
    MakeReplayValueBlock(fields, 14, std::int32_t { 5 });
    MakeReplayBlock(fields, 15, std::vector<std::uint8_t>(24, 'n'));
    MakeReplayBlock(fields, 16, std::vector<std::uint8_t>(3, 't'));
    // Longer than the 48 given for this field in the target's table, so the reader has to cut the
    // text; the target checks that fewer than 48 characters remain.
    MakeReplayBlock(fields, 17, std::vector<std::uint8_t>(60, 'b'));
    MakeReplayBlock(fields, 2, {});
    // A shortcut entry takes 7 bytes, so this is 36 entries, 252 bytes.
    const std::vector<std::uint8_t> shortcuts(36 * 7, 3);
    // The number is the reader choice of the section target, which takes the first byte modulo 5;
    // 4 reaches its default case. The item bytes serve both the list reader and the slot reader.
    const std::pair<char, const std::vector<std::uint8_t>*> replaySeeds[] = {
        { 0, &members }, { 1, &items }, { 2, &items }, { 3, &shortcuts }, { 4, &fields } };
    for (const auto& [kind, seedBytes] : replaySeeds) {
        // std::to_string promotes the char to int and gives a digit for the name, while the string
        // constructor stores the raw byte value as the selector.
        WriteSeed(root / "replay" / ("seed" + std::to_string(kind)),
            std::string(1, kind) + std::string(seedBytes->begin(), seedBytes->end()));
    }

    // Navigation records, after the byte that chooses the reader: a result block, an object,
    // a link and a guide snapshot holding the link and a destination.
    std::filesystem::create_directories(root / "navi");
    const SNaviResultRecord results[] = { { 0, "here", 10, 20, "a cell" }, { 1, "there", -1, -1, "" } };
    const SNaviLinkRecord link { { 200, 7, 6, 5, "gate", "", "here" }, 1, 2, "there" };
    const std::vector<std::uint8_t> linkBytes = WriteNaviLinkRecord(link);
    NByteWriter destination;
    destination.U32(2);
    WriteNaviObjectRecord(destination, link.object);
    std::vector<std::uint8_t> snapshot;
    MakeReplayBlock(snapshot, 8000, {});
    MakeReplayBlock(snapshot, 8022, linkBytes);
    MakeReplayBlock(snapshot, 8008, destination.Data());
    MakeReplayValueBlock(snapshot, 8012, std::int32_t { 1 });
    MakeReplayBlock(snapshot, 8001, {});
    // Cuts the link's own tail off to leave the object record it starts with: two 4-byte numbers,
    // 2 bytes and the 5 letters of "there". A different target name needs a different last number.
    const std::vector<std::uint8_t> object(linkBytes.begin(), linkBytes.end() - 4 - 4 - 2 - 5);
    const std::vector<std::uint8_t> naviSeeds[] = { WriteNaviResultBlock(results), object, linkBytes, snapshot };
    // The position in the array becomes the selector byte, so the order of the entries decides
    // which reader gets them.
    for (std::size_t kind = 0; kind < std::size(naviSeeds); ++kind) {
        WriteSeed(root / "navi" / ("seed" + std::to_string(kind)),
            std::string(1, static_cast<char>(kind)) + std::string(naviSeeds[kind].begin(), naviSeeds[kind].end()));
    }

    // Whole replay files, closed and still being recorded.
    std::filesystem::create_directories(root / "rrf");
    // These files have no selector byte, since their target treats the input as a replay file from
    // its first byte.
    WriteSeed(root / "rrf" / "closed", ReplayFileSeed(true));
    WriteSeed(root / "rrf" / "recording", ReplayFileSeed(false));
    WriteImageSeeds(root);
    WriteSoundSeeds(root);
    WriteVideoSeeds(root);
    return 0;
}
