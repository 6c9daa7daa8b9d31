/*
 * Checks the registry store through its public calls and through the raw bytes of the JSON file
 * behind it. A typical test sets values in one store, then opens a second store over the same
 * file, so what it reads back can only have come from disk. Failures are staged by a hook that
 * runs between writing the temporary file and renaming it, by damaged file contents, and by a path
 * where no folder can be made. The fixture gives each test its own folder, but the code page, the
 * environment variables and the process-wide store are shared, so the tests that change them put
 * them back at their end.
 */
#include "platform/codepage.h"
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using plat::Number32Value;
using plat::RegistryStore;
using plat::RegRoot;
using plat::RegType;
using plat::RegValue;

// Three levels deep, so creating it also creates "Software" and "Software\Holvane Soft". The
// middle name starts with "Holvane", which is a different key used elsewhere in these tests.
constexpr const char* kClientKey = "Software\\Holvane Soft\\Quenmark";

// A file that cannot be opened gives an empty string, the same as an empty file, so a check that
// has to tell the two apart must ask the file system.
std::string ReadBytes(const std::filesystem::path& file)
{
    // Binary mode keeps zero bytes and line ends as they are, which the byte-for-byte comparisons
    // rely on.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The parent folder must already exist: a failed open is not reported,
// and the test would go on without the file.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Builds strings from byte values, including zero bytes, at which a string made from a plain
// literal would end, and values above 0x7F.
std::string Bytes(std::initializer_list<unsigned char> bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Each test works in a temporary folder of its own, so no test sees the registry file of another.
class RegistryStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counter separates the tests of one process and the process id separates test
        // programs running at the same time.
        static std::atomic<int> counter { 0 };
        m_folder = std::filesystem::temp_directory_path()
            / ("quen_registry_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(m_folder);
        // The "quenmark" folder is deliberately not created here: the store's first write has to
        // make it.
        m_file = m_folder / "quenmark" / "registry.json";
    }

    void TearDown() override
    {
        // The overload taking an error code does not throw for file system errors, so a folder
        // that cannot be removed does not fail the test.
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    // A fresh store over the same file, as after a restart.
    std::unique_ptr<RegistryStore> Reopen(RegistryStore::LoadResult expected = RegistryStore::LoadResult::Loaded)
    {
        auto store = std::make_unique<RegistryStore>(m_file);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. The store is handed back even when the load result is not the
        // expected one.
        EXPECT_EQ(store->Load(), expected);
        return store;
    }

    // Counts the direct entries, subfolders included, without descending into them. The folder
    // must exist, or the iterator throws.
    std::size_t FilesInFolder(const std::filesystem::path& folder)
    {
        return static_cast<std::size_t>(
            std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};

TEST_F(RegistryStoreTest, TypedValuesSurviveARestart)
{
    // Holds zero bytes, 0xFF, a backslash (0x5C), a quote (0x22) and a line feed (0x0A), which
    // would be lost or changed if the data were written into JSON as ordinary text.
    const std::string guid
        = Bytes({ 0x00, 0xFF, 0x10, 0x80, 0x7F, 0x00, 0x01, 0x02, 0xAB, 0xCD, 0xEF, 0x00, 0x00, 0x5C, 0x22, 0x0A });
    std::string paddedId("player1");
    // Seven characters followed by 44 zero bytes. The text must come back with all 51 bytes, so
    // its length may not be taken from the first zero.
    paddedId.resize(51, '\0');
    {
        RegistryStore store(m_file);
        ASSERT_EQ(store.Load(), RegistryStore::LoadResult::Missing);
        ASSERT_TRUE(store.CreateKey(RegRoot::Machine, kClientKey));
        ASSERT_TRUE(store.CreateKey(RegRoot::User, "Software\\Holvane\\QuenmarkOnline"));
        // The largest 32-bit number; a store that passed it through a signed number would bring
        // back something else.
        EXPECT_TRUE(store.SetNumber32(RegRoot::Machine, kClientKey, "TRILINEARFILTER", 0xFFFFFFFFu));
        EXPECT_TRUE(store.SetNumber32(RegRoot::Machine, kClientKey, "CHECKSAVE", 0));
        EXPECT_TRUE(store.SetValue(RegRoot::Machine, kClientKey, "GUIDDEVICE", RegType::Binary, guid));
        EXPECT_TRUE(store.SetValue(RegRoot::Machine, kClientKey, "ID", RegType::Text, paddedId));
        EXPECT_TRUE(store.SetValue(RegRoot::Machine, kClientKey, "EMPTY", RegType::Text, ""));
        // Four bytes typed as binary must stay binary, not become a number.
        EXPECT_TRUE(store.SetValue(RegRoot::Machine, kClientKey, "FOURBYTES", RegType::Binary, "\x01\x02\x03\x04"));
        // The empty name is a valid value name and must stay apart from the value called "EMPTY".
        EXPECT_TRUE(store.SetValue(RegRoot::Machine, kClientKey, "", RegType::Text, "default value"));
        EXPECT_TRUE(store.SetValue(
            RegRoot::User, "Software\\Holvane\\QuenmarkOnline", "QenPath", RegType::Text, "/games/quenmark/"));
    }

    const auto store = Reopen();
    EXPECT_EQ(store->QueryNumber32(RegRoot::Machine, kClientKey, "TRILINEARFILTER"), 0xFFFFFFFFu);
    // A stored zero must differ from a missing value: the query returns an optional, and an empty
    // one does not equal 0.
    EXPECT_EQ(store->QueryNumber32(RegRoot::Machine, kClientKey, "CHECKSAVE"), 0u);
    struct Expected {
        const char* name;
        RegType type;
        std::string data;
    };
    // Numbers are also readable as their four raw bytes. 0xFFFFFFFF looks the same in either byte
    // order, so this table does not test the order.
    const Expected expected[] = {
        { "TRILINEARFILTER", RegType::Number32, Bytes({ 0xFF, 0xFF, 0xFF, 0xFF }) },
        { "GUIDDEVICE", RegType::Binary, guid },
        { "ID", RegType::Text, paddedId },
        { "EMPTY", RegType::Text, "" },
        { "FOURBYTES", RegType::Binary, "\x01\x02\x03\x04" },
        { "", RegType::Text, "default value" },
    };
    for (const auto& e : expected) {
        const std::optional<RegValue> value = store->QueryValue(RegRoot::Machine, kClientKey, e.name);
        // Stops the test before the optional is dereferenced, which is only allowed when it holds
        // a value.
        ASSERT_TRUE(value) << e.name;
        EXPECT_EQ(value->type, e.type) << e.name;
        EXPECT_EQ(value->data, e.data) << e.name;
    }
    // The data has the right length for a number, but the type decides, so the numeric query finds
    // nothing.
    EXPECT_FALSE(store->QueryNumber32(RegRoot::Machine, kClientKey, "FOURBYTES"));
    EXPECT_EQ(
        store->QueryValue(RegRoot::User, "Software\\Holvane\\QuenmarkOnline", "QenPath")->data, "/games/quenmark/");
    // The two roots are separate trees.
    EXPECT_FALSE(store->KeyExists(RegRoot::User, kClientKey));
    EXPECT_FALSE(store->QueryValue(RegRoot::Machine, "Software\\Holvane\\QuenmarkOnline", "QenPath"));
}

TEST_F(RegistryStoreTest, KeyPathsAndValueNamesIgnoreAsciiCaseOnly)
{
    RegistryStore store(m_file);
    ASSERT_TRUE(store.CreateKey(RegRoot::Machine, "Software\\Holvane Soft\\Quenmark\\ShortCutList\\"));
    // Covers other cases, parent keys made on the way to the deepest one, and leading, doubled and
    // trailing backslashes, which count for nothing.
    for (const char* path : { "software\\holvane soft\\quenmark\\shortcutlist", "SOFTWARE\\HOLVANE SOFT\\QUENMARK",
             "\\Software\\\\Holvane Soft\\Quenmark\\", "Software" }) {
        EXPECT_TRUE(store.KeyExists(RegRoot::Machine, path)) << path;
    }
    // A path part must match as a whole: "Holvane" is only the beginning of "Holvane Soft". A
    // forward slash, tried next, is an ordinary character and separates nothing.
    EXPECT_FALSE(store.KeyExists(RegRoot::Machine, "Software\\Holvane"));
    EXPECT_FALSE(store.KeyExists(RegRoot::Machine, "Software/Holvane Soft"));

    ASSERT_TRUE(store.SetNumber32(RegRoot::Machine, kClientKey, "M_ChatWndX", 5));
    // Both the path and the name differ in case from the line before, yet this replaces the 5 with
    // 7 and does not add a second value.
    ASSERT_TRUE(store.SetNumber32(RegRoot::Machine, "SOFTWARE\\holvane soft\\QUENMARK", "M_CHATWNDX", 7));
    EXPECT_EQ(store.QueryNumber32(RegRoot::Machine, kClientKey, "m_chatwndx"), 7u);
    // Creating an existing key in another case adds nothing.
    ASSERT_TRUE(store.CreateKey(RegRoot::Machine, "SOFTWARE\\HOLVANE SOFT\\QUENMARK\\shortcutlist"));

    // Only A-Z fold: Latin-1 capitals and the bytes of double-byte characters stay distinct.
    ASSERT_TRUE(store.SetNumber32(RegRoot::Machine, kClientKey, "\xC0", 1));
    // 0xC0 and 0xE0 differ by 0x20, the same distance as "A" (0x41) and "a" (0x61). Folding by
    // that bit alone would merge them, and the first query would return 2.
    ASSERT_TRUE(store.SetNumber32(RegRoot::Machine, kClientKey, "\xE0", 2));
    EXPECT_EQ(store.QueryNumber32(RegRoot::Machine, kClientKey, "\xC0"), 1u);
    EXPECT_EQ(store.QueryNumber32(RegRoot::Machine, kClientKey, "\xE0"), 2u);

    // The first spelling is the one kept.
    const std::string file = ReadBytes(m_file);
    // Searching the raw file shows which spelling was written; a query could not, since it ignores
    // case.
    EXPECT_NE(file.find("\"M_ChatWndX\""), std::string::npos);
    EXPECT_EQ(file.find("M_CHATWNDX"), std::string::npos);
    EXPECT_NE(file.find("\"ShortCutList\""), std::string::npos);
    EXPECT_EQ(file.find("shortcutlist"), std::string::npos);
    const auto reopened = Reopen();
    EXPECT_EQ(reopened->QueryNumber32(RegRoot::Machine, "software\\HOLVANE SOFT\\quenmark", "m_CHATwndx"), 7u);
}

TEST_F(RegistryStoreTest, DoubleByteNamesFoldAndSplitByCharacters)
{
    RegistryStore store(m_file);
    // The code page is a setting of the whole process and decides which bytes are second halves of
    // a character. It has to be set before the paths are parsed.
    plat::SetAnsiCodePage(932);
    // In 932 the second byte of "\x81\x5C" is a backslash and "\x82\x60" ends in a capital A.
    EXPECT_TRUE(store.CreateKey(RegRoot::User, "Servers\\\x81\x5C"));
    // The ASCII part of the path still folds, while the double-byte character after it is compared
    // as it is.
    EXPECT_TRUE(store.KeyExists(RegRoot::User, "servers\\\x81\x5C"));
    EXPECT_FALSE(store.KeyExists(RegRoot::User, "Servers\\\x81")) << "a trail byte must not split the path";
    ASSERT_TRUE(store.SetNumber32(RegRoot::User, "Servers", "\x82\x60", 1));
    // The second bytes 0x60 and 0x80 are 0x20 apart, the distance between ASCII cases, yet the
    // names stay two values.
    ASSERT_TRUE(store.SetNumber32(RegRoot::User, "Servers", "\x82\x80", 2));
    EXPECT_EQ(store.QueryNumber32(RegRoot::User, "Servers", "\x82\x60"), 1u);
    EXPECT_FALSE(store.QueryValue(RegRoot::User, "Servers", "\x82\x61")) << "a trail byte must not fold";
    // Puts the default code page back for the tests that run after this one in the same process.
    plat::SetAnsiCodePage(plat::kAnsiCodePage);
}

TEST_F(RegistryStoreTest, NamesAndTextsInAnyCodePageComeBackExactly)
{
    // Each entry is used as a value name, as text data and, where possible, as a key name. The
    // file is JSON, which holds only Unicode text, so bytes that are not valid UTF-8 need an
    // escaped form; the last entry checks that text resembling that form is not decoded. The entry
    // with a zero byte gives its length, 4 + 1 + 6 = 11, because the literal would otherwise end
    // at "zero".
    const std::string names[] = {
        Bytes({ 0xB0, 0xA1, 0xB3, 0xAA }), // CP949 "가나", not UTF-8
        Bytes({ 0x83, 0x5C, 0x83, 0x41 }), // Shift-JIS with a "\" trail byte inside a value name
        Bytes({ 0xFF, 0xFE, 0x00, 0x41 }), // never UTF-8, with a zero byte
        "\xED\xA0\x80", // an encoded surrogate is not valid UTF-8
        "\xC0\xAF", // overlong "/"
        "\xE2\x82\xAC uro \"quoted\" \\ \x01\n", // valid UTF-8 with characters JSON escapes
        std::string("zero\0inside", 11),
        "{\"hex\":\"41\"}", // looks like our escape but is plain text
    };
    {
        RegistryStore store(m_file);
        for (std::size_t i = 0; i < std::size(names); ++i) {
            // This looks at bytes, so the Shift-JIS entry is left out as a key name along with the
            // one holding a real backslash. Both are still tested as value names below.
            const std::string& name = names[i];
            // Key names cannot hold "\" (it separates them); use the name for a key only without it.
            if (name.find('\\') == std::string::npos) {
                const std::string path = std::string("NameBaloon\\") + name;
                ASSERT_TRUE(store.CreateKey(RegRoot::Machine, path)) << i;
                // The index is stored as the number, so if two names ended up as the same key, the
                // earlier one would read back the later one's index.
                ASSERT_TRUE(store.SetNumber32(RegRoot::Machine, path, "POS", static_cast<std::uint32_t>(i))) << i;
            }
            // Runs on every pass; creating a key that is already there succeeds and keeps its
            // values.
            ASSERT_TRUE(store.CreateKey(RegRoot::User, "Texts"));
            ASSERT_TRUE(store.SetValue(RegRoot::User, "Texts", name, RegType::Text, name)) << i;
        }
    }
    const auto store = Reopen();
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const std::string& name = names[i];
        if (name.find('\\') == std::string::npos) {
            EXPECT_EQ(store->QueryNumber32(RegRoot::Machine, std::string("NameBaloon\\") + name, "POS"), i) << i;
        }
        const std::optional<RegValue> value = store->QueryValue(RegRoot::User, "Texts", name);
        ASSERT_TRUE(value) << i;
        EXPECT_EQ(value->type, RegType::Text) << i;
        EXPECT_EQ(value->data, name) << i;
    }
}

TEST_F(RegistryStoreTest, WriteInterruptedBeforeTheRenameLeavesTheOldFile)
{
    RegistryStore store(m_file);
    ASSERT_TRUE(store.CreateKey(RegRoot::Machine, kClientKey));
    ASSERT_TRUE(store.SetNumber32(RegRoot::Machine, kClientKey, "CURSLOT", 3));
    const std::string oldFile = ReadBytes(m_file);

    std::filesystem::path seenTemp;
    // The hook is called with the path of the temporary file once that is written and before it
    // replaces the real one. Returning false makes the store give up the write at that point,
    // standing in for an interruption.
    store.SetBeforeRenameHook([&](const std::filesystem::path& temp) {
        seenTemp = temp;
        // The new content is complete in a file of the same folder while the old one is intact.
        EXPECT_EQ(temp.parent_path(), m_file.parent_path());
        EXPECT_NE(ReadBytes(temp).find("\"CURSLOT\""), std::string::npos);
        EXPECT_NE(ReadBytes(temp), oldFile);
        EXPECT_EQ(ReadBytes(m_file), oldFile);
        return false;
    });
    // The three calls cover changing a value, adding one and adding a key, since each must undo
    // its own change in memory when the write fails.
    EXPECT_FALSE(store.SetNumber32(RegRoot::Machine, kClientKey, "CURSLOT", 9));
    EXPECT_FALSE(store.SetNumber32(RegRoot::Machine, kClientKey, "NEWVALUE", 1));
    EXPECT_FALSE(store.CreateKey(RegRoot::Machine, "Software\\Other"));
    // Proves that the hook ran; without this, the checks inside it could have been skipped
    // unnoticed.
    ASSERT_FALSE(seenTemp.empty());
    EXPECT_FALSE(std::filesystem::exists(seenTemp));
    EXPECT_EQ(ReadBytes(m_file), oldFile);
    // A failed write changes nothing in memory either.
    EXPECT_EQ(store.QueryNumber32(RegRoot::Machine, kClientKey, "CURSLOT"), 3u);
    EXPECT_FALSE(store.QueryValue(RegRoot::Machine, kClientKey, "NEWVALUE"));
    EXPECT_FALSE(store.KeyExists(RegRoot::Machine, "Software\\Other"));
    EXPECT_EQ(Reopen()->QueryNumber32(RegRoot::Machine, kClientKey, "CURSLOT"), 3u);

    // A temporary file left by a process killed before its rename is ignored, and later
    // writes go through beside it.
    const std::filesystem::path leftover = m_file.parent_path() / "registry.json.tmp-AbC123";
    // The content is cut off in the middle of a name, so a store that picked this file up would
    // not load.
    WriteBytes(leftover, "{\"format\": \"quenmark-registry 1\", \"machine\": {\"va");
    // Removes the hook from this store. The stores opened from here on never had one, so their
    // writes go through.
    store.SetBeforeRenameHook(nullptr);
    const auto restarted = Reopen();
    EXPECT_EQ(restarted->QueryNumber32(RegRoot::Machine, kClientKey, "CURSLOT"), 3u);
    EXPECT_TRUE(restarted->SetNumber32(RegRoot::Machine, kClientKey, "CURSLOT", 9));
    EXPECT_EQ(Reopen()->QueryNumber32(RegRoot::Machine, kClientKey, "CURSLOT"), 9u);
    // The two are registry.json and the leftover: the store removes its own temporary files but
    // not one it did not make.
    EXPECT_EQ(FilesInFolder(m_file.parent_path()), 2u);
}

TEST_F(RegistryStoreTest, DamagedFileStartsEmptyAndIsKeptUntilTheNextWrite)
{
    // Leaves the machine tree to be filled in and the outer brace open, so each case built on it
    // supplies the tree and a last "}". That way the fault lies in the part the case adds.
    const std::string prefix = "{\"format\": \"quenmark-registry 1\", \"user\": {}, \"machine\": ";
    // Each case has to be refused as a whole. An empty file counts as damaged, not missing. Names
    // that differ only in case are duplicates, because lookups could not tell them apart. Numbers
    // must fit 32 bits: -1 is one below the range and 4294967296 one above. Binary data needs an
    // even count of hex digits, which "abc" lacks. The 100000 nested brackets must be turned down
    // without exhausting the stack, and text after a complete document is an error too.
    const std::string cases[] = {
        "",
        "{",
        "not json at all",
        "[]",
        Bytes({ 0x00, 0xFF, 0x7B, 0x22, 0x80 }),
        "{\"format\": \"something else\", \"machine\": {}, \"user\": {}}",
        prefix + "[]}",
        prefix + "{\"subKeys\": 5}}",
        prefix + "{\"subKeys\": [7]}}",
        prefix + "{\"subKeys\": [{\"subKeys\": []}]}}",
        prefix + "{\"subKeys\": [{\"name\": \"a\"}, {\"name\": \"A\"}]}}",
        prefix + "{\"values\": [{\"name\": \"v\", \"type\": \"number32\", \"data\": -1}]}}",
        prefix + "{\"values\": [{\"name\": \"v\", \"type\": \"number32\", \"data\": 4294967296}]}}",
        prefix + "{\"values\": [{\"name\": \"v\", \"type\": \"number32\", \"data\": \"1\"}]}}",
        prefix + "{\"values\": [{\"name\": \"v\", \"type\": \"binary\", \"data\": \"abc\"}]}}",
        prefix + "{\"values\": [{\"name\": \"v\", \"type\": \"binary\", \"data\": \"zz\"}]}}",
        prefix + "{\"values\": [{\"name\": \"v\", \"type\": \"qword\", \"data\": 1}]}}",
        prefix + "{\"values\": [{\"name\": {\"hex\": 12}, \"type\": \"text\", \"data\": \"x\"}]}}",
        prefix + "{\"values\": [{\"name\": \"v\", \"type\": \"text\"}]}}",
        prefix
            + "{\"values\": [{\"name\": \"v\", \"type\": \"text\", \"data\": \"x\"}, "
              "{\"name\": \"V\", \"type\": \"text\", \"data\": \"y\"}]}}",
        prefix + std::string(100000, '[') + std::string(100000, ']') + "}",
        prefix + "{}} trailing",
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        // Also clears away the ".damaged" file the previous case left, so the check below sees the
        // one made in this pass.
        std::filesystem::remove_all(m_file.parent_path());
        std::filesystem::create_directories(m_file.parent_path());
        WriteBytes(m_file, cases[i]);
        RegistryStore store(m_file);
        ASSERT_EQ(store.Load(), RegistryStore::LoadResult::Damaged);
        // Some cases contain a well-formed "v" before the fault; nothing read up to that point may
        // remain in the store.
        EXPECT_FALSE(store.QueryValue(RegRoot::Machine, "", "v"));
        // Loading alone leaves the damaged file where it is. Only the first write moves it aside.
        EXPECT_EQ(ReadBytes(m_file), cases[i]);

        ASSERT_TRUE(store.CreateKey(RegRoot::Machine, kClientKey));
        // The += adds to the file name without a separator, giving "registry.json.damaged", and
        // works on a copy so that m_file keeps its value.
        EXPECT_EQ(ReadBytes(std::filesystem::path(m_file) += ".damaged"), cases[i]);
        EXPECT_TRUE(Reopen()->KeyExists(RegRoot::Machine, kClientKey));
    }

    // A folder in place of the file is damaged too, and not removed by the next write.
    std::filesystem::remove_all(m_file.parent_path());
    // Makes a folder at the very path where the registry file belongs.
    std::filesystem::create_directories(m_file);
    RegistryStore store(m_file);
    EXPECT_EQ(store.Load(), RegistryStore::LoadResult::Damaged);
    EXPECT_TRUE(store.CreateKey(RegRoot::Machine, kClientKey));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(m_file) += ".damaged"));
}

TEST_F(RegistryStoreTest, RefusesWhatTheCallerGotWrong)
{
    RegistryStore store(m_file);
    ASSERT_EQ(store.Load(), RegistryStore::LoadResult::Missing);
    // Values are set on keys that exist; nothing is created on the way.
    EXPECT_FALSE(store.SetNumber32(RegRoot::Machine, kClientKey, "CURSLOT", 1));
    EXPECT_FALSE(store.KeyExists(RegRoot::Machine, "Software"));
    // A refused call must not write an empty registry file either.
    EXPECT_FALSE(std::filesystem::exists(m_file));
    ASSERT_TRUE(store.CreateKey(RegRoot::Machine, kClientKey));
    // Lengths 0, 3 and 5: a number takes exactly four bytes, and the data is neither padded nor
    // cut.
    for (const std::string& data : { std::string(), std::string("abc"), std::string("abcde") }) {
        EXPECT_FALSE(store.SetValue(RegRoot::Machine, kClientKey, "N", RegType::Number32, data)) << data.size();
    }
    EXPECT_FALSE(store.QueryValue(RegRoot::Machine, kClientKey, "N"));
    // "text" is four bytes long as well, so the query below fails because of the type and not the
    // length.
    ASSERT_TRUE(store.SetValue(RegRoot::Machine, kClientKey, "N", RegType::Text, "text"));
    EXPECT_FALSE(store.QueryNumber32(RegRoot::Machine, kClientKey, "N"));
}

TEST_F(RegistryStoreTest, ManyValuesAreSetTogetherOrNotAtAll)
{
    RegistryStore store(m_file);
    ASSERT_EQ(store.Load(), RegistryStore::LoadResult::Missing);
    // The number is given as raw bytes with the lowest first, so { 1, 0, 0, 0 } reads back as 1 at
    // the end.
    const std::vector<std::pair<std::string, RegValue>> values = {
        { "A", { RegType::Number32, Bytes({ 1, 0, 0, 0 }) } },
        { "B", { RegType::Text, "text" } },
    };
    EXPECT_FALSE(store.SetValues(RegRoot::Machine, kClientKey, values)) << "no key";
    ASSERT_TRUE(store.CreateKey(RegRoot::Machine, kClientKey));
    ASSERT_TRUE(store.SetNumber32(RegRoot::Machine, kClientKey, "A", 7));
    auto bad = values;
    // The bad entry comes last, after two good ones. A store that applied entries as it checked
    // them would already have changed A from 7 to 1 and added B.
    bad.push_back({ "C", { RegType::Number32, "abc" } });
    EXPECT_FALSE(store.SetValues(RegRoot::Machine, kClientKey, bad));
    EXPECT_EQ(store.QueryNumber32(RegRoot::Machine, kClientKey, "A"), 7u);
    EXPECT_FALSE(store.QueryValue(RegRoot::Machine, kClientKey, "B"));

    int writes = 0;
    // Refuses the first write and allows later ones: the count becomes 1, and 1 > 1 is false; then
    // 2, and 2 > 1 is true.
    store.SetBeforeRenameHook([&writes](const std::filesystem::path&) { return ++writes > 1; });
    EXPECT_FALSE(store.SetValues(RegRoot::Machine, kClientKey, values)) << "an interrupted write changes nothing";
    EXPECT_EQ(store.QueryNumber32(RegRoot::Machine, kClientKey, "A"), 7u);
    EXPECT_FALSE(store.QueryValue(RegRoot::Machine, kClientKey, "B"));
    ASSERT_TRUE(store.SetValues(RegRoot::Machine, kClientKey, values));
    // One refused write and one that went through. Writing each value by itself would have raised
    // the count further.
    EXPECT_EQ(writes, 2) << "one write for all the values";
    const auto reopened = Reopen();
    EXPECT_EQ(reopened->QueryNumber32(RegRoot::Machine, kClientKey, "A"), 1u);
    EXPECT_EQ(reopened->QueryValue(RegRoot::Machine, kClientKey, "B")->data, "text");
}

// The settings a shut-down stores are mostly the ones it found: each costs a whole write and
// two syncs when it changes, nothing when it does not.
TEST_F(RegistryStoreTest, AValueWrittenAgainAsItIsLeavesTheFileAlone)
{
    RegistryStore store(m_file);
    ASSERT_TRUE(store.CreateKey(RegRoot::Machine, kClientKey));
    ASSERT_TRUE(store.SetNumber32(RegRoot::Machine, kClientKey, "A", 7));
    ASSERT_TRUE(store.SetValue(RegRoot::Machine, kClientKey, "B", RegType::Text, "text"));
    int writes = 0;
    // Counts writes without stopping them. It is set after the values are stored, so the count
    // starts from a settled file.
    store.SetBeforeRenameHook([&writes](const std::filesystem::path&) {
        ++writes;
        return true;
    });
    EXPECT_TRUE(store.CreateKey(RegRoot::Machine, kClientKey));
    // The name differs in case from the stored "A", which is still the same value and no reason to
    // write.
    EXPECT_TRUE(store.SetNumber32(RegRoot::Machine, kClientKey, "a", 7));
    EXPECT_TRUE(store.SetValues(
        RegRoot::Machine, kClientKey, { { "A", Number32Value(7) }, { "b", { RegType::Text, "text" } } }));
    EXPECT_EQ(writes, 0);
    // Another type with the same bytes, another text, or one new value among unchanged ones
    // each write once.
    EXPECT_TRUE(store.SetValue(RegRoot::Machine, kClientKey, "B", RegType::Binary, "text"));
    EXPECT_TRUE(store.SetValue(RegRoot::Machine, kClientKey, "B", RegType::Binary, "texts"));
    EXPECT_TRUE(
        store.SetValues(RegRoot::Machine, kClientKey, { { "A", Number32Value(7) }, { "C", Number32Value(1) } }));
    EXPECT_EQ(writes, 3);
    const auto reopened = Reopen();
    EXPECT_EQ(reopened->QueryValue(RegRoot::Machine, kClientKey, "B")->data, "texts");
    EXPECT_EQ(reopened->QueryNumber32(RegRoot::Machine, kClientKey, "C"), 1u);
}

TEST_F(RegistryStoreTest, UnwritableLocationFailsWritesAndKeepsMemoryAsItWas)
{
    // A regular file where the folder should be: the folder and the temporary file cannot
    // be made (a permission test would not work for root).
    const std::filesystem::path blocker = m_folder / "blocker";
    WriteBytes(blocker, "x");
    // The parent of this path is a regular file, so every attempt to write must fail.
    RegistryStore store(blocker / "registry.json");
    ASSERT_EQ(store.Load(), RegistryStore::LoadResult::Missing);
    // The empty path stands for the root itself, which exists before any key is created. Values
    // can be set on it, so the refusal below comes from the failed write.
    EXPECT_TRUE(store.KeyExists(RegRoot::User, ""));
    EXPECT_FALSE(store.CreateKey(RegRoot::User, "Software"));
    EXPECT_FALSE(store.KeyExists(RegRoot::User, "Software"));
    EXPECT_FALSE(store.SetNumber32(RegRoot::User, "", "at the root", 1));
    EXPECT_FALSE(store.QueryValue(RegRoot::User, "", "at the root"));
    EXPECT_EQ(ReadBytes(blocker), "x");
}

TEST(RegistryDefaultFile, FollowsXdgConfigHome)
{
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The configuration variable counts only when it holds an absolute path. Unset, empty and
    // relative values all fall back to ".config" under the home folder.
    const Case cases[] = {
        { "/x/config", "/home/p", "/x/config/quenmark/registry.json" },
        { nullptr, "/home/p", "/home/p/.config/quenmark/registry.json" },
        { "", "/home/p", "/home/p/.config/quenmark/registry.json" },
        { "relative/config", "/home/p", "/home/p/.config/quenmark/registry.json" },
    };
    // Copies the text at once, since the pointer from getenv may no longer be valid after the
    // variable is changed.
    const auto saved = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    // Null removes the variable, which is a different case from setting it to an empty string.
    const auto put = [](const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    };
    const std::optional<std::string> oldXdg = saved("XDG_CONFIG_HOME");
    const std::optional<std::string> oldHome = saved("HOME");
    for (const auto& c : cases) {
        put("XDG_CONFIG_HOME", c.xdg);
        put("HOME", c.home);
        EXPECT_EQ(plat::DefaultRegistryFile(), std::filesystem::path(c.expected)) << (c.xdg ? c.xdg : "(unset)");
    }
    // Restores both variables, or removes them if they were unset, because later tests in this
    // process ask for the default file again.
    put("XDG_CONFIG_HOME", oldXdg ? oldXdg->c_str() : nullptr);
    put("HOME", oldHome ? oldHome->c_str() : nullptr);
}

TEST_F(RegistryStoreTest, ProcessStoreIsMadeOnFirstUseFromTheChosenFile)
{
    plat::UseRegistryFile(m_file);
    // Choosing a file only records the path; the file appears with the first write.
    EXPECT_FALSE(std::filesystem::exists(m_file));
    EXPECT_EQ(plat::Registry().File(), m_file);
    ASSERT_TRUE(plat::Registry().CreateKey(RegRoot::Machine, kClientKey));
    ASSERT_TRUE(plat::Registry().SetNumber32(RegRoot::Machine, kClientKey, "SHOWTIPSATSTARTUP", 1));

    // Choosing the file again drops the store; the next use reads the file anew.
    plat::UseRegistryFile(m_file);
    EXPECT_EQ(plat::Registry().QueryNumber32(RegRoot::Machine, kClientKey, "SHOWTIPSATSTARTUP"), 1u);

    const std::filesystem::path other = m_folder / "other.json";
    plat::UseRegistryFile(other);
    EXPECT_EQ(plat::Registry().File(), other);
    // The new store starts from its own file and takes over nothing from the store before it.
    EXPECT_FALSE(plat::Registry().KeyExists(RegRoot::Machine, kClientKey));
    // The choice outlives this test, while its folder is deleted in TearDown, so the process is
    // pointed back at the default path.
    plat::UseRegistryFile(plat::DefaultRegistryFile());
}

} // namespace
