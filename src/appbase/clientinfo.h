#pragma once

#include "nlib/hookmembers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CLanguage;
class XMLNode;

// The start-up configuration: "clientinfo.xml" (or the file named after "/account:"), read
// through the file manager from the archives or the disk, plus the optional "etcinfo.txt".
// It fixes which regional service this client serves, the server kind, the connection, a few
// login switches, the loading screens and the language (code page and language object). The
// values live in one process-wide record that only the functions below write; everything else
// reads it through GetClientInfo and the accessors. The document's tree stays in memory for
// the whole run, because the login mode's server list reads it again. Main thread only.
//
// The file, all of whose elements are optional (element texts as XMLNode reads them):
//   <clientinfo>                       the root
//     servicetype, servertype          names from the tables in clientinfo.cpp
//     hideaccountlist, passwordencrypt, passwordencrypt2, extendedslot, readfolder
//                                      switches, on when present
//     passwordkey, passwordkey2        the password-field cipher keys shared with the account
//                                      server: 64 and 32 hex digits
//     loading/image...                 loading screens inside the user-interface folder
//     viewhomepage                     the page opened when the window goes away
//     connection...                    server choices; the first is used at start-up
//       (the root's elements above), address, port, domain, version, langtype (a service
//       type number that replaces the named one), registrationweb, aid/admin... (privileged
//       account ids), yellow/admin... (operator account ids), display, desc, balloon,
//       subconnection... (the same without domain)
//     webservice/live, webservice/test, webservice/inhouse
//                                      the base addresses ("scheme://host:port") of the web
//                                      services whose hosts the server kind chooses; http or
//                                      https (https recommended: the account's token travels
//                                      in the forms); other schemes are ignored

// What the configuration decides. Defaults are the values without a file.
struct SClientInfo {
    int serviceType = 0; // 0 to 20: the regional service; nearly every subsystem branches on it
    int serverKind = 0; // 0 primary, 1 the test server, 2 local, 5 pk
    std::string address;
    std::string port;
    std::string secondAddress; // used by the login mode in one of its states
    int secondPort = 0;
    std::string domain;
    int version = 0; // sent in the login request
    std::string registrationPage; // the sign-up page, opened only through plat::OpenUrl
    bool hideAccountList = false;
    bool passwordEncrypt = false;
    bool secondPasswordScheme = false;
    // The password-field cipher keys; absent (or not exactly their hex digits), the enciphered
    // logins fail. Secrets: never logged or shown.
    std::optional<std::array<std::uint8_t, 32>> passwordKey;
    std::optional<std::array<std::uint8_t, 16>> passwordKey2;
    // The generator constants of the second-password key pad's order, which must be the
    // server's; without both, the key pad sends nothing.
    std::optional<std::uint32_t> secondPwdMultiplier;
    std::optional<std::uint32_t> secondPwdIncrement;
    bool extendedSlots = false;
    bool readFolder = false; // the file manager tries the disk before the archives
    std::string homePage; // at most kMaxHomePageBytes; opened only through plat::OpenUrl
    std::vector<std::string> loadingScreens; // names below the data folder
    std::vector<std::uint32_t> privilegedAids;
    std::vector<std::uint32_t> operatorAids;
    int languageType = 0;
    int codePage = 949; // 0: the install's ANSI code page
    bool nameBalloonAltLayout = false;
    bool nameBalloonBold = false;
    int nameBalloonFontHeight = 12;
    int randomPick = 0; // 0..3, taken once from the local time's seconds; the login background's tile set
    // The web services' base addresses by host; empty: that host has no address.
    std::string webServiceLive;
    std::string webServiceTest;
    std::string webServiceInHouse;
};

inline constexpr const char* kDefaultClientInfoFile = "clientinfo.xml";
inline constexpr const char* kEtcInfoFile = "etcinfo.txt";
inline constexpr const char* kEventArchive = "event.vxa";
inline constexpr const char* kLicenceFile = "..\\licence.txt";
inline constexpr std::size_t kMaxHomePageBytes = 255;
// "loadingscreen" in "etcinfo.txt" asks for at most this many numbered screens.
inline constexpr int kMaxNumberedLoadingScreens = 100;

// The services the configuration reaches that are built elsewhere, registered by the start-up
// chain before LoadClientInfo. An unset hook means that service does not exist yet: no
// table is read, no resource exists, weather pairs and language changes go nowhere.
struct SClientInfoHooks {
    // Reads a '#'-separated table ("etcinfo.txt") into its fields; false when it is missing.
    std::function<bool(std::string_view name, std::vector<std::string>& fields)> loadHashTable;
    // Whether the resource manager finds a name (a loading screen).
    std::function<bool(std::string_view name)> resourceExists;
    // Stores a lower-cased map-name / weather-name pair in the map environment's table.
    std::function<void(const std::string& mapName, const std::string& weather)> addWeather;
    // The current language object changed (it is g_Language already): the window procedure
    // takes its text input from it, and it attaches to the main window when there is one.
    // Null when the language objects go away (ResetClientInfo).
    std::function<void(CLanguage* language)> languageChanged;
};
void SetClientInfoHooks(SClientInfoHooks hooks);
const SClientInfoHooks& ClientInfoHooks();
// Every member of the record and whether it is set, in the record's order.
std::vector<SHookMemberState> ListClientInfoHooks(const SClientInfoHooks& hooks);

// The whole start-up reading: parses the file (a missing or unreadable one leaves an empty
// document and is silent), reads the root and "etcinfo.txt", applies the service type (the
// connection and the language) and sets the derived values. accountFile: the file was named
// by "/account:", so service type 0 keeps the file's connection.
void LoadClientInfo(std::string_view fileName, bool accountFile);

// The steps of LoadClientInfo, which the login mode calls again when the player picks a
// server. Every problem shows its box ("No ServiceType !!", "ServiceType Error !!",
// "No ServerType !!", "ServerType Error !!", "Unknown ServiceType !!!", "no language
// setting !!!") and the previous values stay.
void ReadClientInfoRoot();
// The root-style elements (service type, server kind, switches, loading images, home page)
// of the root, a connection or a subconnection. reportMissing: a missing "servicetype" or
// "servertype" shows its box.
void ReadConnectionElements(XMLNode& element, bool reportMissing);
void ApplyServiceType(bool accountFile);
// Reads connection `index` (0-based) and then sets the language. Past the last connection
// nothing is read (the previous connection stays whole) and only the language is set.
void SelectConnection(int index);
// The same for subconnection `subIndex` of connection `connectionIndex`, without "domain"; a
// connection without any "subconnection" is itself read that way.
void SelectSubConnection(int connectionIndex, int subIndex);
// The built-in connection of service type 0, by server kind. The built-in table points at
// this machine and holds no account ids: the real hosts belong in the configuration file.
void UseBuiltInConnection();
// The language type, code page and language object of the service type; also the install's
// ANSI code page.
void SetLanguage();
// Appends "유저인터페이스\loadingNN.jpg" for NN = 0 .. n-1 where the resource exists; n = 0
// takes the service type's default count.
void AddLoadingScreens(int n);

// The document's "clientinfo" element, or null (no file, or a file without it).
XMLNode* GetClientInfoRoot();

const SClientInfo& GetClientInfo();
int GetServiceType();
int GetServerKind();
bool IsPrivilegedAid(std::uint32_t aid);
bool IsOperatorAid(std::uint32_t aid);
// No account has a reserved chat colour: always 0.
std::uint32_t GetAidChatColor(std::uint32_t aid);
// Stores the two name-balloon options; only services 0, 6, 10 and 12 have them.
void SetNameBalloonOptions(bool altLayout, bool bold);

// The generator of the second port's pick, seeded from the clock on first use; tests seed it.
void SeedClientInfoRandom(std::uint32_t seed);

// Back to the state before start-up: the record's defaults, an empty document, no hooks, no
// language object (g_Language null), the file manager's archives first and the default ANSI
// code page. At the end of the run, and in tests.
void ResetClientInfo();
