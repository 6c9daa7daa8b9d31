#include "sampletables.h"

#include "sampleaccount.h"
#include "samplefiles.h"
#include "samplemanifest.h"
#include "support/wavewriter.h"
#include "windows/login/keypadshuffle.h"

#include <string>

namespace {

// Map kinds and property columns of "MapInfoTable.scp".
constexpr int kMapKinds = 30;
constexpr int kMapProperties = 27;
constexpr int kMusicFrames = 40;
constexpr int kVersion = 14;

// One connection on the loopback address; no account ids, home page or registration page,
// which the program would otherwise trust or open. The web service is the test server's, in
// plain http on the loopback address, for the live and the test host that the primary kind
// chooses between. The primary server kind: read as the
// default configuration, the Korean service takes its built-in connection, which also has the
// one-time-password address that the login window's road needs; the password-field keys are
// the sample account's, and the key pad's generator constants are the program's own pair (a
// real server needs its own).
std::string ClientInfo(const SSampleManifest& manifest)
{
    return std::string("<?xml version=\"1.0\" encoding=\"euc-kr\" ?>\r\n"
                       "<clientinfo>\r\n"
                       "  <servicetype>korea</servicetype>\r\n"
                       "  <servertype>primary</servertype>\r\n"
                       "  <passwordkey>")
        + SSampleAccount::kPasswordKeyHex + "</passwordkey>\r\n  <passwordkey2>" + SSampleAccount::kPasswordKey2Hex
        + "</passwordkey2>\r\n  <secondpwdmultiplier>" + std::to_string(CSecondPwdRandom::kMultiplier)
        + "</secondpwdmultiplier>\r\n  <secondpwdincrement>" + std::to_string(CSecondPwdRandom::kIncrement)
        + "</secondpwdincrement>\r\n"
          "  <connection>\r\n"
          "    <display>Sample Server</display>\r\n"
          "    <desc>The local test server</desc>\r\n"
          "    <address>"
        + manifest.address + "</address>\r\n    <port>" + std::to_string(manifest.port) + "</port>\r\n    <version>"
        + std::to_string(kVersion)
        + "</version>\r\n"
          "  </connection>\r\n"
          "  <webservice>\r\n"
          "    <live>"
        + manifest.WebServiceBase() + "</live>\r\n    <test>" + manifest.WebServiceBase()
        + "</test>\r\n"
          "  </webservice>\r\n"
          "</clientinfo>\r\n";
}

// Lines end with a carriage return and a line feed, as the files the game ships do.
std::string MapInfoTable()
{
    std::string out = "// map property numbers: one row per map kind\r\n";
    for (int kind = 0; kind < kMapKinds; ++kind) {
        for (int column = 0; column < kMapProperties; ++column) {
            out += column ? " 0" : "0";
        }
        out += "\r\n";
    }
    return out;
}

// The hall is indoors: a fixed, closer camera (the view point's nine values: nearest
// distance, distance span, start distance, smallest and largest turn, start turn, highest and
// lowest pitch, start pitch), a light haze towards the far wall (fog start and end as
// fractions of the depth range, colour, density), and no minimap.
void AddIndoorTables(CSampleFiles& files, const std::string& hall)
{
    files.AddArchiveText("data\\indoorRswTable.txt", hall + "#\r\n");
    files.AddArchiveText("data\\ViewPointTable.txt", hall + "#240#60#260#-180#180#45#-35#-55#-45#\r\n");
    files.AddArchiveText("data\\fogParameterTable.txt", hall + "#0.3#0.9#0xFF302820#0.5#\r\n");
    files.AddArchiveText("data\\ExceptionMinimapNameTable.txt", hall + "#\r\n");
}

// The patch notice the updater leaves in the program folder: a first page longer than the
// notice window's 19 lines, a page break ('^' on a line of its own) and a short second page.
std::string PatchNotice()
{
    std::string out = "Sample patch notice\n\nThe pond field is open again after the spring works.\n";
    for (int day = 1; day <= 24; ++day) {
        out += "Day " + std::to_string(day) + ": the keeper at the warp hands out a map of the field.\n";
    }
    out += "\n^\nSecond page: the hall of the keeper is now an indoor map with its own camera.\n"
           "A line of the notice that is much longer than the window is wide, so that the end of it is cut by "
           "the window's edge.\n";
    return out;
}

} // namespace

void AddSampleTables(CSampleFiles& files, const SSampleManifest& manifest)
{
    const std::string world = manifest.mapName + ".rsw";
    const std::string hall = manifest.hallName + ".rsw";
    files.AddDiskText("data/clientinfo.xml", ClientInfo(manifest));
    files.AddDiskText("data/MapInfoTable.scp", MapInfoTable());
    files.AddDisk("bgm/01.mp3", Mp3SilenceFrames(kMusicFrames));
    files.AddDiskText(SSampleManifest::kFileName, manifest.ToJson());

    files.AddArchiveText("data\\mapNameTable.txt",
        world + "#" + manifest.mapDisplayName + "#\r\n" + hall + "#" + manifest.hallDisplayName + "#\r\n");
    files.AddArchiveText("data\\mp3NameTable.txt", world + "#bgm\\01.mp3#\r\n" + hall + "#bgm\\01.mp3#\r\n");
    // The items a buying store may ask for: the sample stacks and the hat.
    files.AddArchiveText("data\\BuyingStoreItemList.txt", "501#\r\n512#\r\n909#\r\n2220#\r\n");
    files.AddArchiveText("data\\mapPosTable.txt",
        "1@\r\n0#" + manifest.mapName + "#0#0#128#128#\r\n0#" + manifest.hallName + "#128#0#160#32#\r\n");
    files.AddArchiveText("data\\manner.txt", "forbiddenword#\r\n");
    files.AddArchiveText("data\\resNameTable.txt",
        "유저인터페이스\\map\\" + manifest.mapName + "_alias.bmp#유저인터페이스\\map\\" + manifest.mapName
            + ".bmp#\r\n");
    AddIndoorTables(files, hall);
    // The item id and its eight move restrictions, each number ended by a separator as the
    // reader counts them: none for the potion; the hat may not be dropped, traded, stored,
    // mailed nor sold to a dealer; an item id no sample item has may not be moved at all (the
    // item move tooltip lists them).
    files.AddArchiveText("data\\ItemMoveInfoV5.txt",
        "501\t0\t0\t0\t0\t0\t0\t0\t0\t\r\n2220\t1\t1\t1\t0\t1\t1\t0\t0\t\r\n"
        "7001\t1\t1\t1\t1\t1\t1\t1\t1\t\r\n");
    files.AddDiskText("notice_patch.txt", PatchNotice());
}
