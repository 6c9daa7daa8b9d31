/*
 * Checks how a client info document turns into the process-wide settings behind GetClientInfo:
 * service, server kind, connection, account lists, language object and code page. The fixture
 * keeps the registry and data files in a temporary root, and its hooks answer the loader's
 * questions from plain members while noting what was asked. Load writes the XML and runs
 * LoadClientInfo; the tests then read the settings and the recorded message boxes. Settings
 * outlive a load, so loops call ResetClientInfo between documents, but recorded boxes stay, which
 * is why some counts are relative. The last two tests bind through CClientInfoScope instead.
 */
#include "app/clientinfoscope.h"
#include "app/resourcetypes.h"
#include "app/windowmgrsetup.h"
#include "app/wndproc.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appbase/languagearb.h"
#include "appbase/languagetc.h"
#include "appbase/languageth.h"
#include "gamedata/gamedatahooks.h"
#include "platform/codepage.h"
#include "platform/registry.h"
#include "platform/windowmessage.h"
#include "resource/file.h"
#include "resource/filemgr.h"
#include "resource/resmgr.h"
#include "resource/xmlnode.h"
#include "support/archivewriter.h"
#include "support/manualclock.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "windows/character/uimacrodetectorwnd.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

std::string Root(const std::string& inner)
{
    return "<clientinfo>" + inner + "</clientinfo>";
}

std::string Connection(const std::string& inner)
{
    return "<connection>" + inner + "</connection>";
}

// Builds the resource name of a numbered loading screen. The width in %02d is a minimum: 6 gives
// loading06 and 120 gives loading120, so the 200 names of the bounds test stay distinct and fit
// the buffer.
std::string LoadingName(int i)
{
    char name[64];
    std::snprintf(name, sizeof name, "유저인터페이스\\loading%02d.jpg", i);
    return name;
}

class ClientInfoTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The registry is redirected before anything is loaded, so neither reads nor writes during
        // a test touch the user's own settings.
        plat::UseRegistryFile(root.Path() / "registry.json");
        ResetClientInfo();
        // A fixed seed makes the random choice of the second port repeatable. A test that wants
        // the same choice again has to seed again, as the first test does.
        SeedClientInfoRandom(7);
        InstallHooks();
    }

    void TearDown() override
    {
        ResetClientInfo();
        // Some tests make the loader open event.vxa from the temporary root. Dropping the archives
        // here keeps their entries from being found by the next test.
        CFileMgr::RemoveArchives();
    }

    // Installs hooks that capture the fixture, so a test steers the loader by filling etcInfo and
    // resources, and reads back tablesAsked, weatherPairs and languages afterwards.
    void InstallHooks()
    {
        SClientInfoHooks hooks;
        hooks.loadHashTable = [this](std::string_view name, std::vector<std::string>& fields) {
            // The name is noted before the table is looked for, so a request shows up in
            // tablesAsked even when the answer is that there is no table.
            tablesAsked.emplace_back(name);
            if (!etcInfo) {
                return false;
            }
            fields = *etcInfo;
            return true;
        };
        hooks.resourceExists = [this](std::string_view name) { return resources.count(std::string(name)) != 0; };
        hooks.addWeather
            = [this](const std::string& map, const std::string& weather) { weatherPairs.emplace_back(map, weather); };
        hooks.languageChanged = [this](CLanguage* language) { languages.push_back(language); };
        SetClientInfoHooks(std::move(hooks));
    }

    // Writes the document under the default name and loads it. It does not reset first, so values
    // from an earlier load in the same test are still in place when the new one begins.
    void Load(const std::string& xml, bool accountFile = false)
    {
        root.WriteFile("data/clientinfo.xml", xml);
        LoadClientInfo(kDefaultClientInfoFile, accountFile);
    }

    // Returns the texts of the boxes recorded since the test began, oldest first. ResetClientInfo
    // does not shorten this list.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const RecordingMessageSink::Box& box : sink.Boxes()) {
            texts.push_back(box.text);
        }
        return texts;
    }

    TempInstallRoot root;
    RecordingMessageSink sink;
    // Holds a reference to the sink above, so it must be declared after it: members are destroyed
    // in reverse order, and the redirection ends before the sink goes away. The clock pair below
    // relies on the same order.
    ScopedMessageSink scopedSink { sink };
    ManualClock clock;
    ScopedClock scopedClock { clock };
    // While unset, the table hook reports that there is no table. An engaged but empty list would
    // instead be a table without fields.
    std::optional<std::vector<std::string>> etcInfo;
    std::set<std::string> resources;
    std::vector<std::string> tablesAsked;
    std::vector<std::pair<std::string, std::string>> weatherPairs;
    std::vector<CLanguage*> languages;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(ClientInfoTest, WithoutAFileTheBuiltInConnectionOfKoreaIsUsedSilently)
{
    // Screens 1 and 3 to 5 are missing on purpose, to show that a gap does not end the search.
    // Screen 7 exists but lies just past the default count.
    resources = { LoadingName(0), LoadingName(2), LoadingName(6), LoadingName(7) };
    plat::LocalTime local;
    local.second = 7;
    clock.SetLocalTime(local);

    LoadClientInfo(kDefaultClientInfoFile, false);

    const SClientInfo& info = GetClientInfo();
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(GetClientInfoRoot(), nullptr);
    EXPECT_EQ(info.serviceType, 0);
    EXPECT_EQ(info.serverKind, 0);
    EXPECT_EQ(info.version, 19);
    EXPECT_EQ(info.address, "127.0.0.1");
    EXPECT_EQ(info.port, "6900");
    EXPECT_EQ(info.secondAddress, "127.0.0.1");
    // The second port is picked from a range of three, 6951 to 6953, so only its bounds can be
    // checked without tying the test to the generator's sequence.
    EXPECT_GE(info.secondPort, 6951);
    EXPECT_LE(info.secondPort, 6953);
    EXPECT_TRUE(info.extendedSlots);
    EXPECT_TRUE(info.privilegedAids.empty());
    EXPECT_TRUE(info.operatorAids.empty());
    // The default count of the Korean service is 7: loading00 to loading06.
    EXPECT_EQ(info.loadingScreens, (Strings { LoadingName(0), LoadingName(2), LoadingName(6) }));
    EXPECT_EQ(tablesAsked, Strings { "etcinfo.txt" });
    EXPECT_EQ(info.languageType, 0);
    EXPECT_EQ(info.codePage, 949);
    EXPECT_EQ(plat::AnsiCodePage(), 949);
    ASSERT_NE(g_Language, nullptr);
    EXPECT_EQ(g_Language->GetCodePage(), 949);
    // The language hook ran exactly once, and with the object that g_Language now points to.
    EXPECT_EQ(languages, std::vector<CLanguage*> { g_Language });
    EXPECT_TRUE(info.nameBalloonAltLayout && info.nameBalloonBold);
    EXPECT_EQ(info.nameBalloonFontHeight, 13);
    EXPECT_EQ(info.randomPick, 3);

    // The second port comes from the seeded generator.
    const int firstPick = info.secondPort;
    // Resetting, seeding with the value SetUp used and loading again must repeat the same pick,
    // which shows that the port depends on nothing but the seed.
    ResetClientInfo();
    SeedClientInfoRandom(7);
    LoadClientInfo(kDefaultClientInfoFile, false);
    EXPECT_EQ(GetClientInfo().secondPort, firstPick);
}

TEST_F(ClientInfoTest, EveryServiceTypeNameGivesItsLanguage)
{
    struct Case {
        const char* name;
        int serviceType;
        int languageType;
        int codePage;
    };
    // Service type and language type are separate numbers: several services share language 1, and
    // both Brazil and France use 6. A code page of 0 means the service names none of its own.
    // Number 16 has no name here; a later test covers it.
    const Case cases[] = {
        { "korea", 0, 0, 949 },
        { "america", 1, 1, 0 },
        { "japan", 2, 2, 932 },
        { "china", 3, 3, 936 },
        { "taiwan", 4, 4, 950 },
        { "thai", 5, 5, 874 },
        { "indonesia", 6, 1, 0 },
        { "philippine", 7, 1, 0 },
        { "malaysia", 8, 1, 0 },
        { "singapore", 9, 1, 0 },
        { "germany", 10, 1, 0 },
        { "india", 11, 1, 0 },
        { "brazil", 12, 6, 1252 },
        { "australia", 13, 1, 0 },
        { "russia", 14, 1, 1251 },
        { "vietnam", 15, 7, 1258 },
        { "chile", 17, 1, 1145 },
        { "france", 18, 6, 1252 },
        { "uae", 19, 11, 1256 },
        { "eu", 20, 1, 0 },
    };
    for (const Case& c : cases) {
        ResetClientInfo();
        Load(Root(std::string("<servicetype>") + c.name + "</servicetype><servertype>primary</servertype>"));
        const SClientInfo& info = GetClientInfo();
        EXPECT_EQ(info.serviceType, c.serviceType) << c.name;
        EXPECT_EQ(info.languageType, c.languageType) << c.name;
        EXPECT_EQ(info.codePage, c.codePage) << c.name;
        // The ANSI code page falls back to 1252 where the service names none, and also for Chile,
        // whose 1145 is kept in the settings but not used for the conversion. Japan's 932, for
        // example, is taken over as it is.
        EXPECT_EQ(plat::AnsiCodePage(), c.codePage == 0 || c.codePage == 1145 ? 1252 : c.codePage) << c.name;
        ASSERT_NE(g_Language, nullptr);
        const bool traditionalChinese = dynamic_cast<CLanguageTC*>(g_Language) != nullptr;
        const bool thai = dynamic_cast<CLanguageTH*>(g_Language) != nullptr;
        const bool arabic = dynamic_cast<CLanguageARB*>(g_Language) != nullptr;
        // China and Taiwan share one language class although their code pages differ, 936 against
        // 950, so the class alone does not tell the two services apart.
        EXPECT_EQ(traditionalChinese, c.serviceType == 3 || c.serviceType == 4) << c.name;
        EXPECT_EQ(thai, c.serviceType == 5) << c.name;
        EXPECT_EQ(arabic, c.serviceType == 19) << c.name;
        // Services 0 and 6 start with the alternative name balloon layout and font height 13; the
        // others here start with the plain layout and height 12.
        const bool linesAndBold = c.serviceType == 0 || c.serviceType == 6;
        EXPECT_EQ(info.nameBalloonAltLayout, linesAndBold) << c.name;
        EXPECT_EQ(info.nameBalloonFontHeight, linesAndBold ? 13 : 12) << c.name;
        EXPECT_TRUE(BoxTexts().empty()) << c.name;
    }
}

TEST_F(ClientInfoTest, ServerKindsChooseTheBuiltInConnection)
{
    struct Case {
        const char* name;
        int serverKind;
        int version;
        bool secondPort;
    };
    const Case cases[] = {
        { "primary", 0, 19, true }, { "pelume", 1, 29, true }, { "local", 2, 14, false },
        { "pk", 5, 3, false }, // no built-in server: the file's version stays
    };
    for (const Case& c : cases) {
        ResetClientInfo();
        // The document gives its own address and version to show who wins. For Korea the built-in
        // connection replaces both where the server kind has one, so "pelume" ends with version 29
        // and not 3.
        Load(Root(std::string("<servicetype>korea</servicetype><servertype>") + c.name + "</servertype>"
            + Connection("<address>10.0.0.1</address><version>3</version>")));
        const SClientInfo& info = GetClientInfo();
        EXPECT_EQ(info.serverKind, c.serverKind) << c.name;
        EXPECT_EQ(info.version, c.version) << c.name;
        // The document names no port, so even "pk", which keeps its own address, ends with the
        // default port.
        EXPECT_EQ(info.port, "6900") << c.name;
        EXPECT_EQ(info.address, c.serverKind == 5 ? "10.0.0.1" : "127.0.0.1") << c.name;
        // Only the first two kinds have a second port; for the others it must remain 0.
        EXPECT_EQ(info.secondPort != 0, c.secondPort) << c.name;
        EXPECT_TRUE(BoxTexts().empty()) << c.name;
    }
}

TEST_F(ClientInfoTest, NamesAreCheckedAndMissingOnesReportedOnce)
{
    Load(Root("<servicetype>japan</servicetype><servertype>local</servertype>"));
    // Reading the same valid elements a second time must not raise a box either.
    ReadConnectionElements(*GetClientInfoRoot(), false);
    EXPECT_TRUE(BoxTexts().empty());

    // Names are exact: the previous values stay.
    XMLNode document;
    const std::string wrong = Root("<servicetype>Korea</servicetype><servertype>main</servertype>");
    // The node tree is parsed by hand and passed in directly, which leaves the loaded document
    // alone. That way the second read can fail without the first one's values being reset.
    ASSERT_TRUE(document.Parse(wrong.data(), wrong.data() + wrong.size()));
    ReadConnectionElements(*document.FindChild("clientinfo"), true);
    EXPECT_EQ(BoxTexts(), (Strings { "ServiceType Error !!", "ServerType Error !!" }));
    // Both are still 2, from "japan" and "local": a name that is not recognised changes nothing
    // but adds its box.
    EXPECT_EQ(GetServiceType(), 2);
    EXPECT_EQ(GetServerKind(), 2);

    ResetClientInfo();
    // The two boxes from the first half are still recorded, so the new ones are found by their
    // position after this count.
    const std::size_t before = sink.Boxes().size();
    Load(Root("<hideaccountlist/>"));
    EXPECT_EQ(BoxTexts().size(), before + 2);
    EXPECT_EQ(BoxTexts()[before], "No ServiceType !!");
    EXPECT_EQ(BoxTexts()[before + 1], "No ServerType !!");
    // A second read of the root, still without either name, adds no box: the missing names have
    // been reported already. The empty hideaccountlist element counts as set merely by being
    // present.
    ReadClientInfoRoot();
    EXPECT_EQ(BoxTexts().size(), before + 2);
    EXPECT_TRUE(GetClientInfo().hideAccountList);
}

TEST_F(ClientInfoTest, ServiceTypesWithoutALanguageAreReported)
{
    for (const char* langtype : { "16", "21" }) {
        ResetClientInfo();
        const std::size_t before = sink.Boxes().size();
        // "america" is valid and is applied first; the connection's langtype then replaces the
        // service type with a number that has no language.
        Load(Root("<servicetype>america</servicetype><servertype>primary</servertype>"
            + Connection(std::string("<langtype>") + langtype + "</langtype>")));
        // Loading reports only the missing language. The language type, code page and language
        // object set up for "america" stay in use, so the program is never left without a language
        // object.
        EXPECT_EQ(BoxTexts().size(), before + 1) << langtype;
        EXPECT_EQ(BoxTexts().back(), "no language setting !!!") << langtype;
        EXPECT_EQ(GetClientInfo().languageType, 1);
        EXPECT_EQ(GetClientInfo().codePage, 0);
        EXPECT_EQ(plat::AnsiCodePage(), 1252);
        ASSERT_NE(g_Language, nullptr);

        // Applied again with that type, both boxes show once each.
        ApplyServiceType(false);
        // One box came from the load and two come from this call, which makes three in all for
        // each langtype.
        EXPECT_EQ(BoxTexts().size(), before + 3) << langtype;
        EXPECT_EQ(BoxTexts()[before + 1], "Unknown ServiceType !!!");
        EXPECT_EQ(BoxTexts()[before + 2], "no language setting !!!");
    }
}

TEST_F(ClientInfoTest, ConnectionValuesAndAccountLists)
{
    // Connection 0 is the one read by the load. Its account ids mix good and bad text: "12x" has a
    // trailing letter, -1 is negative, 99999999999 does not fit in 32 bits, and " 200 " is
    // accepted with its blanks trimmed.
    Load(Root("<servicetype>america</servicetype><servertype>primary</servertype><readfolder/>"
        + Connection("<address>192.0.2.1</address><port>6901</port><domain>example.test</domain>"
                     "<version>55</version><langtype>5</langtype>"
                     "<registrationweb>https://example.test/join?a=1&b=2</registrationweb>"
                     "<passwordencrypt2/><viewhomepage>https://example.test/</viewhomepage>"
                     "<aid><admin>100</admin><admin>12x</admin><admin>-1</admin><admin>99999999999</admin>"
                     "<admin> 200 </admin></aid>")
        + Connection("<address>198.51.100.1</address><version>oops</version>"
                     "<aid><admin>300</admin></aid><yellow><admin>400</admin></yellow>"
                     "<subconnection><address>203.0.113.5</address><domain>ignored</domain></subconnection>"
                     "<subconnection><address>203.0.113.6</address><langtype>4</langtype></subconnection>")
        + Connection("<address>198.51.100.9</address>")));
    // A reference to the live settings, not a copy, so the checks after each later Select call see
    // the new values through it.
    const SClientInfo& info = GetClientInfo();
    EXPECT_TRUE(BoxTexts().empty());
    EXPECT_EQ(info.address, "192.0.2.1");
    EXPECT_EQ(info.port, "6901");
    EXPECT_EQ(info.domain, "example.test");
    EXPECT_EQ(info.version, 55);
    // The bare ampersand is kept as written, so a page address with a query does not need XML
    // escaping.
    EXPECT_EQ(info.registrationPage, "https://example.test/join?a=1&b=2");
    EXPECT_EQ(info.homePage, "https://example.test/");
    // The single element passwordencrypt2 turns on both flags: encryption itself and the second
    // scheme.
    EXPECT_TRUE(info.passwordEncrypt && info.secondPasswordScheme);
    EXPECT_TRUE(info.readFolder);
    // "langtype" 5 overrides "america": the Thai language object and its code page.
    EXPECT_EQ(info.serviceType, 5);
    EXPECT_EQ(info.codePage, 874);
    EXPECT_NE(dynamic_cast<CLanguageTH*>(g_Language), nullptr);
    // Bad ids are skipped; without "yellow" both lists are the same.
    EXPECT_EQ(info.privilegedAids, (std::vector<std::uint32_t> { 100, 200 }));
    EXPECT_EQ(info.operatorAids, info.privilegedAids);
    EXPECT_TRUE(IsPrivilegedAid(200) && IsOperatorAid(100));
    // "12x" must be dropped as a whole and not read as its leading digits.
    EXPECT_FALSE(IsPrivilegedAid(12));
    EXPECT_EQ(GetAidChatColor(100), 0u);

    // Connections count from 0, so this is the second one. Its lists replace the earlier ones: 100
    // and 200 are gone. Because it has a "yellow" list, operators come from there and 300 is
    // privileged only.
    SelectConnection(1);
    EXPECT_EQ(info.address, "198.51.100.1");
    EXPECT_EQ(info.version, 55); // not a number: skipped
    EXPECT_EQ(info.privilegedAids, std::vector<std::uint32_t> { 300 });
    EXPECT_EQ(info.operatorAids, std::vector<std::uint32_t> { 400 });
    EXPECT_FALSE(IsOperatorAid(300));

    // Past the last connection nothing is read; the language is still set.
    const std::size_t languageCalls = languages.size();
    // The document has connections 0 to 2, so 3 is the first index that does not exist.
    SelectConnection(3);
    EXPECT_EQ(info.address, "198.51.100.1");
    EXPECT_EQ(languages.size(), languageCalls + 1);

    SelectSubConnection(1, 0);
    EXPECT_EQ(info.address, "203.0.113.5");
    EXPECT_EQ(info.domain, "example.test"); // subconnections have no domain
    SelectSubConnection(1, 1);
    EXPECT_EQ(info.address, "203.0.113.6");
    // The subconnection's langtype 4 replaces the service type as one in a connection does, and
    // the language object changes with it.
    EXPECT_EQ(info.serviceType, 4);
    EXPECT_NE(dynamic_cast<CLanguageTC*>(g_Language), nullptr);
    // A missing subconnection sets only the language.
    SelectSubConnection(1, 2);
    EXPECT_EQ(info.address, "203.0.113.6");
    // Counted from before SelectConnection(3): that call and the three subconnection calls each
    // set the language once, even the two that found nothing to read.
    EXPECT_EQ(languages.size(), languageCalls + 4);
    // A connection without subconnections is read itself.
    SelectSubConnection(2, 5);
    EXPECT_EQ(info.address, "198.51.100.9");
    EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(ClientInfoTest, PasswordKeysNeedExactlyTheirHexDigits)
{
    const std::string main = "000102030405060708090a0b0c0d0e0f101112131415161718191A1B1C1D1E1F";
    // The main key is 64 hex digits for 32 bytes and the second is 32 digits for 16 bytes. The
    // blanks around the first are trimmed, and digits may be in either case.
    Load(Root("<servicetype>taiwan</servicetype><servertype>primary</servertype><passwordkey> " + main
        + " </passwordkey><passwordkey2>f0e1d2c3b4a5968778695a4b3c2d1e0f</passwordkey2>"));
    const SClientInfo& info = GetClientInfo();
    ASSERT_TRUE(info.passwordKey && info.passwordKey2);
    EXPECT_EQ((*info.passwordKey)[0], 0x00);
    EXPECT_EQ((*info.passwordKey)[31], 0x1F);
    EXPECT_EQ((*info.passwordKey2)[0], 0xF0);
    EXPECT_EQ((*info.passwordKey2)[15], 0x0F);

    // In turn: 63 digits, 66 digits, a last pair with a letter that is not hex, and a last pair
    // with a sign. The last two have the right length, so they show that each character is
    // checked; a lenient number parser would accept "+1".
    for (const std::string& bad : { main.substr(1), main + "00", main.substr(0, 62) + "0g", main.substr(0, 62) + "+1" }) {
        SCOPED_TRACE(bad);
        ResetClientInfo();
        Load(Root("<servicetype>taiwan</servicetype><servertype>primary</servertype><passwordkey>" + bad
            + "</passwordkey>"));
        // A bad key leaves the optional empty rather than partly filled, so code using it must
        // test for presence first.
        EXPECT_FALSE(GetClientInfo().passwordKey);
        EXPECT_FALSE(GetClientInfo().passwordKey2);
    }
}

TEST_F(ClientInfoTest, KeyPadConstantsAreDecimal32BitNumbersOrAbsent)
{
    struct SCase {
        const char* text;
        std::optional<std::uint32_t> value;
    };
    // The largest accepted value is 4294967295, the top of 32 bits; one more is refused and not
    // wrapped to 0. A sign, a hex prefix and empty text are refused too, while blanks around the
    // digits are allowed.
    const SCase cases[] = { { " 1664525 ", 1664525u }, { "4294967295", 4294967295u }, { "4294967296", std::nullopt },
        { "-1", std::nullopt }, { "0x10", std::nullopt }, { "", std::nullopt } };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.text);
        ResetClientInfo();
        Load(Root(std::string("<servicetype>taiwan</servicetype><servertype>primary</servertype><secondpwdmultiplier>")
            + c.text + "</secondpwdmultiplier><secondpwdincrement>7</secondpwdincrement>"));
        EXPECT_EQ(GetClientInfo().secondPwdMultiplier, c.value);
        // The two constants are read independently: a refused multiplier does not take the
        // increment with it.
        EXPECT_EQ(GetClientInfo().secondPwdIncrement, 7u);
    }
    ResetClientInfo();
    Load(Root("<servicetype>taiwan</servicetype><servertype>primary</servertype>"));
    EXPECT_FALSE(GetClientInfo().secondPwdMultiplier || GetClientInfo().secondPwdIncrement);
}

TEST_F(ClientInfoTest, TheAccountFileKeepsTheConnectionOfKorea)
{
    const std::string xml = Root("<servicetype>korea</servicetype><servertype>primary</servertype>"
        + Connection("<address>192.0.2.7</address><port>7000</port><version>33</version>"
                     "<aid><admin>5</admin></aid>"));
    // With the account file flag set, Korea's built-in connection does not replace the one in the
    // document.
    Load(xml, true);
    EXPECT_EQ(GetClientInfo().address, "192.0.2.7");
    EXPECT_EQ(GetClientInfo().port, "7000");
    EXPECT_EQ(GetClientInfo().version, 33);
    EXPECT_TRUE(IsPrivilegedAid(5));

    ResetClientInfo();
    Load(xml, false);
    EXPECT_EQ(GetClientInfo().address, "127.0.0.1");
    EXPECT_EQ(GetClientInfo().version, 19);
    // The same document without the flag loses its account list as well, not just its address,
    // port and version.
    EXPECT_FALSE(IsPrivilegedAid(5));
}

TEST_F(ClientInfoTest, EtcInfoAddsScreensTheEventArchiveAndWeather)
{
    ArchiveWriter event(0x200);
    event.Add("data\\fromevent.txt", "event data", 1);
    const std::vector<std::uint8_t> bytes = event.Build();
    // Built from the byte range, so zero bytes inside the archive do not cut the contents short.
    root.WriteFile("event.vxa", std::string(bytes.begin(), bytes.end()));
    resources = { LoadingName(0), LoadingName(2), LoadingName(5) };
    // The table is a flat run of a name followed by its values. "junk" is unknown and passed over;
    // a weather entry needs two values, so the last one is incomplete and dropped; the count "x"
    // is not a number and leaves the earlier 3 in force.
    etcInfo = Strings { "junk", "loadingscreen", "3", "event", "1", "weather", "TestMap", "Snow", "loadingscreen", "x",
        "weather", "Only" };

    Load(Root("<servicetype>korea</servicetype><servertype>primary</servertype>"
        + std::string("<loading><image>first.jpg</image><image>second.jpg</image></loading>")));

    // The file's images first, then loading00 to loading02 where they exist; the default count
    // of 7 (which would find loading05) is not used.
    EXPECT_EQ(GetClientInfo().loadingScreens,
        (Strings { "유저인터페이스\\first.jpg", "유저인터페이스\\second.jpg", LoadingName(0), LoadingName(2) }));
    // The name exists only inside event.vxa, so finding it proves that the archive was opened.
    EXPECT_TRUE(CFile::IsFileExist("fromevent.txt", false));
    // Map and weather names reach the hook in lower case.
    EXPECT_EQ(weatherPairs, (std::vector<std::pair<std::string, std::string>> { { "testmap", "snow" } }));
}

TEST_F(ClientInfoTest, EtcInfoCountsAreBounded)
{
    for (int i = 0; i < 200; ++i) {
        resources.insert(LoadingName(i));
    }
    etcInfo = Strings { "loadingscreen", "2000000000", "event", "0", "loadingscreen", "-4" };
    LoadClientInfo(kDefaultClientInfoFile, false);
    // Two thousand million screens are asked for and 200 exist, so the result can only come from
    // the cap. The later count of -4 does not undo it.
    EXPECT_EQ(GetClientInfo().loadingScreens.size(), static_cast<std::size_t>(kMaxNumberedLoadingScreens));
}

TEST_F(ClientInfoTest, MalformedFilesGiveTheDefaults)
{
    std::string deep;
    // Nests ten levels deeper than the parser's limit, to show that depth is refused and does not
    // exhaust the stack.
    for (int i = 0; i < XMLNode::kMaxDepth + 10; ++i) {
        deep += "<clientinfo>";
    }
    const std::string cases[] = {
        "",
        std::string("\0\xFF\x01<\x00>", 6),
        "<<<<>>>>",
        "</clientinfo>",
        "<clientinfo",
        "<?xml version=\"1.0\"?><other><servicetype>japan</servicetype></other>",
        deep,
    };
    for (const std::string& xml : cases) {
        ResetClientInfo();
        Load(xml);
        const SClientInfo& info = GetClientInfo();
        // With no usable clientinfo root the result is the same as with no file: Korea's built-in
        // connection, and no box about missing names. The "japan" under another root element must
        // not be picked up.
        EXPECT_EQ(info.serviceType, 0) << xml;
        EXPECT_EQ(info.serverKind, 0) << xml;
        EXPECT_EQ(info.version, 19) << xml;
        EXPECT_EQ(info.codePage, 949) << xml;
        EXPECT_NE(g_Language, nullptr) << xml;
        EXPECT_TRUE(BoxTexts().empty()) << xml;
    }

    // A file cut short is read as far as it goes, without a crash.
    ResetClientInfo();
    Load("<clientinfo><servicetype>japan</servicetype><servertype>primary</servertype><connection><addr");
    // The service had been closed before the cut, so it still counts, and its code page 932 is
    // applied.
    EXPECT_EQ(GetServiceType(), 2);
    EXPECT_EQ(GetClientInfo().codePage, 932);
}

TEST_F(ClientInfoTest, NameBalloonOptionsOnlyForTheirServices)
{
    Load(Root("<servicetype>america</servicetype><servertype>primary</servertype>"));
    // America does not offer these options, so the call is ignored. Germany does, and there the
    // two flags are stored separately.
    SetNameBalloonOptions(true, true);
    EXPECT_FALSE(GetClientInfo().nameBalloonAltLayout || GetClientInfo().nameBalloonBold);

    ResetClientInfo();
    Load(Root("<servicetype>germany</servicetype><servertype>primary</servertype>"));
    SetNameBalloonOptions(true, false);
    EXPECT_TRUE(GetClientInfo().nameBalloonAltLayout);
    EXPECT_FALSE(GetClientInfo().nameBalloonBold);
}

TEST_F(ClientInfoTest, HomePageIsCutToItsField)
{
    // The address is 21 bytes plus 300, well past the field. What is kept is the first
    // kMaxHomePageBytes bytes; an over-long value is cut and not rejected.
    const std::string longPage = "https://example.test/" + std::string(300, 'a');
    Load(Root("<servicetype>america</servicetype><servertype>primary</servertype><viewhomepage>" + longPage
        + "</viewhomepage>"));
    EXPECT_EQ(GetClientInfo().homePage, longPage.substr(0, kMaxHomePageBytes));
}

TEST_F(ClientInfoTest, WebServiceBasesTakeOnlyHttpAndHttps)
{
    Load(Root("<servicetype>korea</servicetype><servertype>primary</servertype>")); // none given
    EXPECT_EQ(GetClientInfo().webServiceLive, "");
    EXPECT_EQ(GetClientInfo().webServiceTest, "");
    EXPECT_EQ(GetClientInfo().webServiceInHouse, "");
    // Loaded again without a reset: the web service bases are taken from the new document, and a
    // refused scheme affects only its own entry.
    Load(Root("<servicetype>korea</servicetype><servertype>primary</servertype><webservice>"
              "<live>https://live.example:3000</live><test>http://127.0.0.1:3000</test>"
              "<inhouse>file:///etc/passwd</inhouse></webservice>"));
    EXPECT_EQ(GetClientInfo().webServiceLive, "https://live.example:3000");
    EXPECT_EQ(GetClientInfo().webServiceTest, "http://127.0.0.1:3000");
    EXPECT_EQ(GetClientInfo().webServiceInHouse, "") << "other schemes are ignored";
    EXPECT_TRUE(BoxTexts().empty());
}

// The start-up's own binding: "etcinfo.txt" through the data tables' reader, and the window
// procedure's text input following the language object.
TEST_F(ClientInfoTest, TheStartUpScopeReadsTheFilesAndCleansUp)
{
    // The scope below installs the program's own bindings, so this test leaves etcInfo unset and
    // provides the table as a real file, with fields separated by '#'.
    ResetClientInfo();
    ArchiveWriter event(0x200);
    event.Add("data\\fromevent.txt", "event data", 1);
    const std::vector<std::uint8_t> bytes = event.Build();
    root.WriteFile("event.vxa", std::string(bytes.begin(), bytes.end()));
    root.WriteFile("data/etcinfo.txt", "// extra archives\r\nevent#1#\r\n");
    root.WriteFile("data/mine.xml", Root("<servicetype>taiwan</servicetype><servertype>primary</servertype>"));
    {
        // The inner block ends the scope's life before the checks that follow it, which look at
        // what its destructor leaves behind.
        const CClientInfoScope scope("mine.xml", true);
        EXPECT_EQ(GetServiceType(), 4);
        EXPECT_EQ(ServiceType(), 4); // as the game data tables see it
        EXPECT_NE(dynamic_cast<CLanguageTC*>(g_Language), nullptr);
        EXPECT_TRUE(CFile::IsFileExist("fromevent.txt", false));
        // Typing reaches the language object through the window procedure.
        plat::WindowMessage typed;
        typed.id = plat::WM_CHAR;
        typed.wParam = 'q';
        // For WM_CHAR the low word of lParam is the repeat count, so this is one key press.
        typed.lParam = 1;
        WndProc(typed);
        EXPECT_EQ(g_Language->GetInputText(), "q");
    }
    EXPECT_EQ(g_Language, nullptr);
    EXPECT_EQ(GameDataHooks().serviceType, nullptr);
    EXPECT_EQ(GetServiceType(), 0);
    EXPECT_EQ(GetClientInfoRoot(), nullptr);
    // Taiwan had set 950; the code page is back at its default once the scope has ended.
    EXPECT_EQ(plat::AnsiCodePage(), 1252);
}

// The language object asks the resource manager for its localized files and the window
// manager for the focus, which must not be the macro detector's answer field for a paste.
TEST_F(ClientInfoTest, TheLanguageObjectAsksTheResourcesAndTheWindows)
{
    ResetClientInfo();
    RegisterResourceTypes(InstanceCResMgr());
    // Two bytes are enough, as the hook asks only whether the resource exists and nothing decodes
    // the picture.
    root.WriteFile("data/texture/here.bmp", "BM");
    // The named file does not exist, so the defaults apply; the language object and its hooks are
    // made all the same.
    const CClientInfoScope scope("missing.xml", false);
    ASSERT_NE(g_Language, nullptr);
    const SLanguageHooks& hooks = g_Language->Hooks();
    ASSERT_TRUE(hooks.resourceExists && hooks.focusWindow && hooks.macroAnswerField);
    EXPECT_TRUE(hooks.resourceExists("here.bmp"));
    EXPECT_FALSE(hooks.resourceExists("gone.bmp"));
    // The hooks were bound before any window manager existed. They look it up on each call, so the
    // same hooks give null here and the edit field further down, without being bound again.
    EXPECT_EQ(hooks.focusWindow(), nullptr) << "no window manager";
    EXPECT_EQ(hooks.macroAnswerField(), nullptr);

    ASSERT_TRUE(CreateWindowMgr());
    auto* detector = dynamic_cast<UIMacroDetectorWnd*>(g_WindowMgr->MakeWindow(UIMacroDetectorWnd::kWindowId));
    ASSERT_NE(detector, nullptr);
    ASSERT_NE(detector->GetAnswerEdit(), nullptr);
    g_WindowMgr->SetFocusEdit(detector->GetAnswerEdit());
    EXPECT_EQ(hooks.focusWindow(), detector->GetAnswerEdit());
    EXPECT_EQ(hooks.macroAnswerField(), detector->GetAnswerEdit());
    g_WindowMgr->DeleteWindow(UIMacroDetectorWnd::kWindowId);
    // Once the detector is deleted the hook must give null and not the old field, because the
    // pointer would dangle.
    EXPECT_EQ(hooks.macroAnswerField(), nullptr);
    DestroyWindowMgr();
}
