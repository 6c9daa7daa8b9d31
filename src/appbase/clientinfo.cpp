/*
 * Builds the client's connection settings from an XML configuration and a small field table, and
 * keeps them in one state object that the accessors read. LoadClientInfo parses the file, reads
 * the root's elements, then lets ApplyServiceType lay the first connection or the built-in one
 * over them and set the language. SelectConnection and SelectSubConnection lay another server over
 * the same settings later, so the order of reads decides which value stands. The hooks must be set
 * before loading, because the field table and the check for numbered screens go through them.
 * ResetClientInfo puts the settings back to their defaults and drops the hooks as well.
 */
#include "appbase/clientinfo.h"

#include "appbase/errormsg.h"
#include "appbase/language.h"
#include "appbase/languagecodes.h"
#include "appbase/languagelocale.h"
#include "nlib/hookmembers.h"
#include "platform/clock.h"
#include "platform/codepage.h"
#include "resource/file.h"
#include "resource/filemgr.h"
#include "resource/textutil.h"
#include "resource/xmlnode.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>

namespace {

struct SNamedNumber {
    std::string_view name;
    int number;
};

// "servicetype" texts, compared exactly (so "Korea" is not a name). Type 16 has no name.
constexpr SNamedNumber kServiceTypes[] = {
    { "korea", 0 },
    { "america", 1 },
    { "japan", 2 },
    { "china", 3 },
    { "taiwan", 4 },
    { "thai", 5 },
    { "indonesia", 6 },
    { "philippine", 7 },
    { "malaysia", 8 },
    { "singapore", 9 },
    { "germany", 10 },
    { "india", 11 },
    { "brazil", 12 },
    { "australia", 13 },
    { "russia", 14 },
    { "vietnam", 15 },
    { "chile", 17 },
    { "france", 18 },
    { "uae", 19 },
    { "eu", 20 },
};

// Compared exactly, like the service types. Kinds 3 and 4 have no name, and kind 5 has a name but
// no row in kBuiltInServers.
constexpr SNamedNumber kServerKinds[] = {
    { "primary", 0 },
    { "pelume", 1 },
    { "local", 2 },
    { "pk", 5 },
};

// ReadServerElements takes any non-negative "langtype", so a number above this can become the
// service type; IsKnownServiceType is what sorts it out.
constexpr int kLastServiceType = 20;
// The gap in kServiceTypes: no name leads to it, only a "langtype" number.
constexpr int kServiceWithoutLanguage = 16;

// The built-in connection of service type 0 by server kind. The real hosts and account ids are
// not part of the program: these point at this machine, and both account tables are empty.
struct SBuiltInServer {
    int serverKind;
    int version;
    const char* address;
    const char* secondAddress; // null: no second address
};

constexpr SBuiltInServer kBuiltInServers[] = {
    { 0, 19, "127.0.0.1", "127.0.0.1" },
    { 1, 29, "127.0.0.1", "127.0.0.1" },
    { 2, 14, "127.0.0.1", nullptr },
};
constexpr const char* kBuiltInPort = "6900";
constexpr const char* kBuiltInRegistrationPage = "";
// The second port is this plus PickBelow(3), so 6951, 6952 or 6953.
constexpr int kFirstSecondPort = 6951;
constexpr int kSecondPortChoices = 3;

// Ends in a backslash because file names are appended to it directly.
constexpr const char* kUserInterfaceFolder = "유저인터페이스\\";

struct SClientInfoState {
    SClientInfo info;
    // The holder above the file's own root: "clientinfo" is looked up as a child of this node.
    XMLNode document { "XMLDocument" };
    SClientInfoHooks hooks;
    // Set by the first root read, so that later reads no longer report a missing "servicetype" or
    // "servertype". ResetClientInfo clears it.
    bool rootRead = false;
    // One language object per service type, built on first use and kept to the end, since
    // edit controls and the window procedure hold the current one.
    std::map<int, std::unique_ptr<CLanguage>> languages;
    // Empty until the first pick or SeedClientInfoRandom. ResetClientInfo leaves it alone, so a
    // seed outlives a reset.
    std::optional<std::minstd_rand> random;
};

// A function-local static, built on the first call, so code that runs during static initialization
// elsewhere can call in here without depending on the order of initialization.
SClientInfoState& State()
{
    static SClientInfoState state;
    return state;
}

SClientInfo& Info()
{
    return State().info;
}

std::optional<int> FindNamed(std::span<const SNamedNumber> table, std::string_view name)
{
    for (const SNamedNumber& entry : table) {
        if (entry.name == name) {
            return entry.number;
        }
    }
    return std::nullopt;
}

// A decimal number of the configuration: blanks around it are allowed, anything else in the
// text, or a value out of the type's range, makes it no number.
template <class T> std::optional<T> ParseDecimal(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    T value {};
    // from_chars skips no blanks and takes no plus sign, hence the trimming above. It stops at the
    // first character that does not fit, so "42x" parses 42 but ends one character early and is
    // refused by the check on end. For the unsigned type a minus sign fails too, and 4294967296 is
    // out of range.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A key-pad generator constant: a decimal 32-bit unsigned number, else absent (said once).
void ReadKeyPadConstant(XMLNode& element, const char* name, std::optional<std::uint32_t>& field)
{
    XMLNode* child = element.FindChild(name);
    if (!child) {
        return;
    }
    // Assigned even when parsing fails: a malformed element clears a constant that an earlier
    // element had set.
    field = ParseDecimal<std::uint32_t>(child->GetText());
    if (!field) {
        std::fprintf(stderr, "quenmark: <%s> is not a decimal 32-bit number; it is ignored\n", name);
    }
}

// Exactly 2N hex digits (blanks around them allowed) as N bytes.
template <std::size_t N> std::optional<std::array<std::uint8_t, N>> ParseHexKey(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    // A text of blanks alone becomes an empty one here and then fails the length check.
    text = first == std::string_view::npos ? std::string_view() : text.substr(first, last - first + 1);
    if (text.size() != 2 * N) {
        return std::nullopt;
    }
    std::array<std::uint8_t, N> key {};
    for (std::size_t i = 0; i < N; ++i) {
        // Each byte is parsed from its own two characters, and both must be used: "0aFF" gives
        // 0x0A and 0xFF, while "1g" stops after one digit and makes the whole key absent. A "0x"
        // prefix is not accepted.
        const auto [end, error] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, key[i], 16);
        if (error != std::errc() || end != text.data() + 2 * i + 2) {
            return std::nullopt;
        }
    }
    return key;
}

std::string CutHomePage(const std::string& text)
{
    return text.size() > kMaxHomePageBytes ? text.substr(0, kMaxHomePageBytes) : text;
}

bool IsKnownServiceType(int serviceType)
{
    return serviceType >= 0 && serviceType <= kLastServiceType && serviceType != kServiceWithoutLanguage;
}

// Several service types share a language type: 12 and 18 both give 6. Types without a case, such
// as 1 or 10, give 1, which is also what SetLanguage uses for an unknown service type.
int LanguageTypeOf(int serviceType)
{
    switch (serviceType) {
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
        return serviceType;
    case 12:
    case 18:
        return 6;
    case 15:
        return 7;
    case 19:
        return 11;
    default:
        return 1;
    }
}

// How many numbered screens to look for when "etcinfo.txt" and the XML named none that could be
// used; AddLoadingScreens asks for it when its argument is 0.
int DefaultLoadingScreenCount(int serviceType)
{
    switch (serviceType) {
    case 0:
        return 7;
    case 1:
        return 12;
    case 3:
        return 4;
    case 5:
    case 7:
        return 8;
    case 6:
        return 9;
    default:
        return 1;
    }
}

// A number from 0 to count - 1; count must be at least 1. The generator is seeded from the clock
// on the first pick unless SeedClientInfoRandom came before it.
int PickBelow(int count)
{
    std::optional<std::minstd_rand>& random = State().random;
    if (!random) {
        random.emplace(static_cast<std::uint32_t>(plat::UnixTime()));
    }
    // Both bounds are inclusive, hence count - 1: a count of 3 gives 0, 1 or 2.
    return std::uniform_int_distribution<int>(0, count - 1)(*random);
}

void ReadAccountIds(const XMLNode& list, std::vector<std::uint32_t>& ids)
{
    for (XMLNode* admin = list.FindChild("admin"); admin; admin = admin->NextSibling("admin")) {
        // An entry that is not a decimal 32-bit number is passed over and the rest of the list is
        // still read.
        if (const std::optional<std::uint32_t> id = ParseDecimal<std::uint32_t>(admin->GetText())) {
            ids.push_back(*id);
        }
    }
}

// Unlike the other server values, the lists never carry over from the server read before: without
// an "aid" element the privileged list ends up empty. An empty "yellow" element means no
// operators, whereas a missing one makes the privileged accounts the operators.
void ReadAccountLists(const XMLNode& server)
{
    SClientInfo& info = Info();
    info.privilegedAids.clear();
    if (const XMLNode* aid = server.FindChild("aid")) {
        ReadAccountIds(*aid, info.privilegedAids);
    }
    if (const XMLNode* yellow = server.FindChild("yellow")) {
        info.operatorAids.clear();
        ReadAccountIds(*yellow, info.operatorAids);
    } else {
        info.operatorAids = info.privilegedAids;
    }
}

// A connection or subconnection: its root-style elements, then the server's own values. Only
// the elements present change anything.
void ReadServerElements(XMLNode& server, bool withDomain)
{
    // Read first, so that a "langtype" number below wins over a "servicetype" name in the same
    // element.
    ReadConnectionElements(server, false);
    SClientInfo& info = Info();
    if (XMLNode* address = server.FindChild("address")) {
        info.address = address->GetText();
    }
    if (XMLNode* port = server.FindChild("port")) {
        info.port = port->GetText();
    }
    // Only SelectConnection asks for the domain; SelectSubConnection leaves the current one in
    // place, even when it falls back to the connection itself.
    if (XMLNode* domain = withDomain ? server.FindChild("domain") : nullptr) {
        info.domain = domain->GetText();
    }
    if (XMLNode* version = server.FindChild("version")) {
        if (const std::optional<int> number = ParseDecimal<int>(version->GetText())) {
            info.version = *number;
        }
    }
    if (XMLNode* langtype = server.FindChild("langtype")) {
        const std::optional<int> number = ParseDecimal<int>(langtype->GetText());
        if (number && *number >= 0) {
            info.serviceType = *number;
        }
    }
    if (XMLNode* page = server.FindChild("registrationweb")) {
        info.registrationPage = page->GetText();
    }
    ReadAccountLists(server);
}

// Counts from 0 in document order: index 2 is the third "connection". Null without a root, for a
// negative index or past the last one.
XMLNode* FindConnection(int index)
{
    XMLNode* root = GetClientInfoRoot();
    XMLNode* connection = root && index >= 0 ? root->FindChild("connection") : nullptr;
    for (int i = 0; connection && i < index; ++i) {
        connection = connection->NextSibling("connection");
    }
    return connection;
}

// "etcinfo.txt" is a sequence of '#'-separated fields: "loadingscreen" n, "event" n and
// "weather" map weather; any other field is skipped alone.
void ReadEtcInfo()
{
    const SClientInfoHooks& hooks = State().hooks;
    std::vector<std::string> fields;
    if (!hooks.loadHashTable || !hooks.loadHashTable(kEtcInfoFile, fields)) {
        return;
    }
    std::size_t i = 0;
    while (i < fields.size()) {
        const std::string& field = fields[i];
        // The number of fields after this one. A keyword too close to the end to have its values
        // goes to the last branch and is skipped alone.
        const std::size_t left = fields.size() - i - 1;
        if (field == "loadingscreen" && left >= 1) {
            const int count = ParseDecimal<int>(fields[i + 1]).value_or(0);
            if (count > 0) {
                AddLoadingScreens(count);
            }
            // The value is consumed even when it is no positive number, so it is never taken for a
            // keyword. With the fields "loadingscreen", "3", "event", "1", i goes 0, 2, 4.
            i += 2;
        } else if (field == "event" && left >= 1) {
            if (ParseDecimal<int>(fields[i + 1]).value_or(0) > 0) {
                CFileMgr::AddArchive(kEventArchive);
            }
            i += 2;
        } else if (field == "weather" && left >= 2) {
            std::string mapName = fields[i + 1];
            std::string weather = fields[i + 2];
            // Both names are lowered before the hook sees them, so the file may write them in
            // either case.
            MakeLowerMbcs(mapName);
            MakeLowerMbcs(weather);
            if (hooks.addWeather) {
                hooks.addWeather(mapName, weather);
            }
            i += 3;
        } else {
            ++i;
        }
    }
}

// A web-service base address of the root's "webservice" element: http or https only. An
// http address is kept with one warning, since the service's forms carry the account's token.
void ReadWebServiceBase(XMLNode& services, const char* name, std::string& base)
{
    XMLNode* element = services.FindChild(name);
    if (!element) {
        return;
    }
    const std::string& text = element->GetText();
    if (text.starts_with("https://")) {
        base = text;
    } else if (text.starts_with("http://")) {
        base = text;
        std::fprintf(stderr, "quenmark: the %s web-service address is http; its requests travel unencrypted\n", name);
    } else if (!text.empty()) {
        std::fprintf(stderr, "quenmark: the %s web-service address is neither http nor https; ignored\n", name);
    }
}

// The code page counts only when the object is created; later calls for the same service type
// return the first object. An unknown service type gets a slot of its own too. The state keeps
// ownership, and the pointer stays good until ResetClientInfo.
CLanguage* LanguageObject(int serviceType, int codePage)
{
    std::unique_ptr<CLanguage>& slot = State().languages[serviceType];
    if (!slot) {
        SLanguageConfig config;
        config.serviceType = serviceType;
        config.serviceCodePage = codePage;
        config.keyboardLanguage = KeyboardLanguageSetting();
        config.userLanguage = LocaleLanguageId();
        slot = CreateLanguage(config);
    }
    return slot.get();
}

} // namespace

// Replaces the whole set, so a hook left empty is removed. Without loadHashTable "etcinfo.txt" is
// not read, and without resourceExists no numbered loading screen is added.
void SetClientInfoHooks(SClientInfoHooks hooks)
{
    State().hooks = std::move(hooks);
}

const SClientInfoHooks& ClientInfoHooks()
{
    return State().hooks;
}

// A file that does not open leaves the document empty, yet the steps after it still run:
// "etcinfo.txt" is read, default screens are looked for and a language is set. The settings
// themselves are not cleared first, so a second load writes over the results of the first;
// ResetClientInfo is what gives a fresh start.
void LoadClientInfo(std::string_view fileName, bool accountFile)
{
    XMLNode& document = State().document;
    document.Clear();
    CFile file;
    if (file.Open(fileName, CFile::kModeRead)) {
        const std::uint32_t size = file.GetSize();
        const char* bytes = reinterpret_cast<const char*>(file.Advance(size));
        if (bytes) {
            document.Parse(bytes, bytes + size);
        }
    }
    ReadClientInfoRoot();
    ApplyServiceType(accountFile);

    SClientInfo& info = Info();
    // Taken after ApplyServiceType, since the first connection may have changed the service type.
    const bool namesWithLines = info.serviceType == 0 || info.serviceType == 6;
    info.nameBalloonAltLayout = namesWithLines;
    info.nameBalloonBold = namesWithLines;
    info.nameBalloonFontHeight = namesWithLines ? 13 : 12;
    // The seconds of the local time modulo 4, so 0 to 3: a start at second 47 gives 3.
    info.randomPick = plat::LocalNow().second % 4;
}

// Loading screens gather in order: the XML's images first, then those "etcinfo.txt" asks for, and
// the service type's default count only if the list is still empty. The service type is the root's
// at this point, because connections are read afterwards.
void ReadClientInfoRoot()
{
    SClientInfoState& state = State();
    if (XMLNode* root = GetClientInfoRoot()) {
        ReadConnectionElements(*root, !state.rootRead);
        state.rootRead = true;
        if (XMLNode* services = root->FindChild("webservice")) {
            SClientInfo& info = Info();
            ReadWebServiceBase(*services, "live", info.webServiceLive);
            ReadWebServiceBase(*services, "test", info.webServiceTest);
            ReadWebServiceBase(*services, "inhouse", info.webServiceInHouse);
        }
    }
    ReadEtcInfo();
    if (state.info.loadingScreens.empty()) {
        AddLoadingScreens(0);
    }
}

// Shared by the root, connections and subconnections. The switches are only ever turned on here,
// so a connection can add to what the root set but cannot take it back. A name that is not in its
// table is reported and leaves the earlier value; reportMissing adds reports for absent elements,
// which is normal for a connection.
void ReadConnectionElements(XMLNode& element, bool reportMissing)
{
    SClientInfo& info = Info();
    if (XMLNode* service = element.FindChild("servicetype")) {
        if (const std::optional<int> type = FindNamed(kServiceTypes, service->GetText())) {
            info.serviceType = *type;
        } else {
            ErrorMsg("ServiceType Error !!");
        }
    } else if (reportMissing) {
        ErrorMsg("No ServiceType !!");
    }
    if (XMLNode* server = element.FindChild("servertype")) {
        if (const std::optional<int> kind = FindNamed(kServerKinds, server->GetText())) {
            info.serverKind = *kind;
        } else {
            ErrorMsg("ServerType Error !!");
        }
    } else if (reportMissing) {
        ErrorMsg("No ServerType !!");
    }

    info.hideAccountList |= element.FindChild("hideaccountlist") != nullptr;
    const bool secondScheme = element.FindChild("passwordencrypt2") != nullptr;
    // "passwordencrypt2" alone is enough: it turns on encryption as well as the second scheme.
    info.passwordEncrypt |= secondScheme || element.FindChild("passwordencrypt") != nullptr;
    info.secondPasswordScheme |= secondScheme;
    if (XMLNode* key = element.FindChild("passwordkey")) {
        // Needs 64 hex digits, and "passwordkey2" needs 32. A malformed key clears the one read
        // earlier instead of keeping it.
        info.passwordKey = ParseHexKey<32>(key->GetText());
    }
    if (XMLNode* key = element.FindChild("passwordkey2")) {
        info.passwordKey2 = ParseHexKey<16>(key->GetText());
    }
    ReadKeyPadConstant(element, "secondpwdmultiplier", info.secondPwdMultiplier);
    ReadKeyPadConstant(element, "secondpwdincrement", info.secondPwdIncrement);
    info.extendedSlots |= element.FindChild("extendedslot") != nullptr;
    if (element.FindChild("readfolder")) {
        info.readFolder = true;
        // The file manager has a switch of its own, which must follow the flag; ResetClientInfo
        // turns it off again.
        CFileMgr::SetReadFolderFirst(true);
    }
    if (const XMLNode* loading = element.FindChild("loading")) {
        for (XMLNode* image = loading->FindChild("image"); image; image = image->NextSibling("image")) {
            info.loadingScreens.push_back(kUserInterfaceFolder + image->GetText());
        }
    }
    if (XMLNode* homePage = element.FindChild("viewhomepage")) {
        info.homePage = CutHomePage(homePage->GetText());
    }
}

void ApplyServiceType(bool accountFile)
{
    // A copy from before the connection is read. The tests below go by the root's type, even if
    // SelectConnection changes the setting.
    const int serviceType = Info().serviceType;
    if (serviceType > kLastServiceType || serviceType == kServiceWithoutLanguage) {
        ErrorMsg("Unknown ServiceType !!!");
    }
    // Selecting a connection sets the language itself; setting it again would only show
    // "no language setting !!!" a second time.
    bool languageSet = false;
    if (serviceType != 0 || GetClientInfoRoot()) {
        SelectConnection(0);
        languageSet = true;
    }
    // Comes after SelectConnection, so for service type 0 without an account file the built-in
    // values replace what the first connection gave.
    if (serviceType == 0 && !accountFile) {
        UseBuiltInConnection();
    }
    if (!languageSet) {
        SetLanguage();
    }
}

// An index without a connection changes no server value, but the language is still set again from
// the current service type.
void SelectConnection(int index)
{
    if (XMLNode* connection = FindConnection(index)) {
        ReadServerElements(*connection, true);
    }
    SetLanguage();
}

// A connection without subconnections stands for itself, whatever subIndex is. Otherwise subIndex
// counts from 0, and one that is out of range chooses nothing. When a subconnection is chosen, its
// parent's elements are not read here, so values it lacks, apart from the account lists, stay as
// earlier reads left them.
void SelectSubConnection(int connectionIndex, int subIndex)
{
    XMLNode* chosen = nullptr;
    if (XMLNode* connection = FindConnection(connectionIndex)) {
        XMLNode* sub = connection->FindChild("subconnection");
        if (!sub) {
            chosen = connection;
        } else if (subIndex >= 0) {
            for (int i = 0; sub && i < subIndex; ++i) {
                sub = sub->NextSibling("subconnection");
            }
            chosen = sub;
        }
    }
    if (chosen) {
        ReadServerElements(*chosen, false);
    }
    SetLanguage();
}

// A server kind without a row, such as 5, keeps its version and address but still gets the common
// values set before the loop.
void UseBuiltInConnection()
{
    SClientInfo& info = Info();
    info.port = kBuiltInPort;
    info.registrationPage = kBuiltInRegistrationPage;
    info.extendedSlots = true;
    info.domain.clear();
    info.privilegedAids.clear();
    info.operatorAids.clear();
    for (const SBuiltInServer& server : kBuiltInServers) {
        if (server.serverKind != info.serverKind) {
            continue;
        }
        info.version = server.version;
        info.address = server.address;
        // Kind 2 has no second address, so secondAddress and secondPort stay as they were.
        if (server.secondAddress) {
            info.secondAddress = server.secondAddress;
            info.secondPort = kFirstSecondPort + PickBelow(kSecondPortChoices);
        }
    }
}

// Must run after a change of the service type: language type, code page and g_Language all follow
// from it. The hook is called last, when all three already agree.
void SetLanguage()
{
    SClientInfoState& state = State();
    SClientInfo& info = state.info;
    const int serviceType = info.serviceType;
    if (IsKnownServiceType(serviceType)) {
        info.languageType = LanguageTypeOf(serviceType);
        info.codePage = ServiceCodePage(serviceType);
    } else {
        // Reached for 16 and for numbers above 20. The client goes on with language type 1 and the
        // ANSI code page, so g_Language is still assigned.
        ErrorMsg("no language setting !!!");
        info.languageType = 1;
        info.codePage = plat::kAnsiCodePage;
    }
    plat::SetAnsiCodePage(info.codePage);
    g_Language = LanguageObject(serviceType, info.codePage);
    if (state.hooks.languageChanged) {
        state.hooks.languageChanged(g_Language);
    }
}

// Adds the numbered screens that exist, checking up to n of them; 0 means the service type's
// default count. For service type 3 that is 4, so loading00.jpg to loading03.jpg are tried, as far
// as the upper limit allows. A missing number is skipped without ending the search.
void AddLoadingScreens(int n)
{
    SClientInfoState& state = State();
    const int count
        = std::min(n == 0 ? DefaultLoadingScreenCount(state.info.serviceType) : n, kMaxNumberedLoadingScreens);
    if (!state.hooks.resourceExists) {
        return;
    }
    std::string name;
    for (int i = 0; i < count; ++i) {
        FormatStdString(name, "%sloading%02d.jpg", kUserInterfaceFolder, i);
        if (state.hooks.resourceExists(name)) {
            state.info.loadingScreens.push_back(name);
        }
    }
}

// Null when nothing was parsed or the file has another root. Loading and resetting clear the
// document, so the pointer must not be kept across either.
XMLNode* GetClientInfoRoot()
{
    return State().document.FindChild("clientinfo");
}

// Refers to the live settings, not a snapshot: a later selection or reset shows through the same
// reference.
const SClientInfo& GetClientInfo()
{
    return Info();
}

int GetServiceType()
{
    return Info().serviceType;
}

int GetServerKind()
{
    return Info().serverKind;
}

// Answers for the server read last, since ReadAccountLists rebuilds the list for each one and
// UseBuiltInConnection empties it.
bool IsPrivilegedAid(std::uint32_t aid)
{
    const std::vector<std::uint32_t>& ids = Info().privilegedAids;
    return std::find(ids.begin(), ids.end(), aid) != ids.end();
}

bool IsOperatorAid(std::uint32_t aid)
{
    const std::vector<std::uint32_t>& ids = Info().operatorAids;
    return std::find(ids.begin(), ids.end(), aid) != ids.end();
}

std::uint32_t GetAidChatColor(std::uint32_t)
{
    return 0;
}

// Takes effect only for the four service types below; for others the values LoadClientInfo chose
// stay. It must come after loading, which sets both options anew.
void SetNameBalloonOptions(bool altLayout, bool bold)
{
    SClientInfo& info = Info();
    switch (info.serviceType) {
    case 0:
    case 6:
    case 10:
    case 12:
        info.nameBalloonAltLayout = altLayout;
        info.nameBalloonBold = bold;
        break;
    default:
        break;
    }
}

// Replaces the generator, so the picks that follow repeat for the same seed; called before the
// first pick, it also keeps the clock out.
void SeedClientInfoRandom(std::uint32_t seed)
{
    State().random.emplace(seed);
}

// Order matters here: the hook is told null and g_Language is cleared before the language objects
// are destroyed, so that holders can let go of the current one first. The hooks are dropped only
// after that call.
void ResetClientInfo()
{
    SClientInfoState& state = State();
    if (state.hooks.languageChanged) {
        state.hooks.languageChanged(nullptr);
    }
    g_Language = nullptr;
    state.languages.clear();
    state.document.Clear();
    state.info = SClientInfo();
    state.hooks = SClientInfoHooks();
    state.rootRead = false;
    CFileMgr::SetReadFolderFirst(false);
    plat::SetAnsiCodePage(plat::kAnsiCodePage);
}

namespace {

constexpr NHookMemberList kClientInfoHookMembers {
    HookMember("loadHashTable", &SClientInfoHooks::loadHashTable),
    HookMember("resourceExists", &SClientInfoHooks::resourceExists),
    HookMember("addWeather", &SClientInfoHooks::addWeather),
    HookMember("languageChanged", &SClientInfoHooks::languageChanged),
};
// A member added to SClientInfoHooks without a row above stops the build here, so
// ListClientInfoHooks cannot silently leave one out.
static_assert(kClientInfoHookMembers.Count() == AggregateMemberCount<SClientInfoHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListClientInfoHooks(const SClientInfoHooks& hooks)
{
    return kClientInfoHookMembers.States(hooks);
}
