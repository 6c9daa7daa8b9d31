/*
 * Keeps two trees of keys in memory and mirrors them to one JSON file. Loading goes from the
 * file's bytes through a strict parse to KeyFromJson; malformed content throws DamagedFile, which
 * Load turns into an empty store. A changing call edits the tree under m_lock and calls Save,
 * which serializes both roots to a temporary file and renames it over the old one; when Save
 * fails, the caller restores what it changed. The process-wide store at the end is built on first
 * request, behind a lock of its own.
 */
#include "platform/registry.h"

#include "nlib/leadingint.h"
#include "platform/codepage.h"

#include <json/json.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

// File layout (UTF-8 JSON):
//   { "format": "quenmark-registry 1", "machine": KEY, "user": KEY }
//   KEY   = { "name": BYTES, "subKeys": [KEY...], "values": [VALUE...] }   (no "name" on a root)
//   VALUE = { "name": BYTES, "type": "number32" | "text" | "binary", "data": ... }
// number32 data is a JSON number 0..4294967295, text data is BYTES, binary data a hex string.
// BYTES is a JSON string when the bytes are valid UTF-8, else { "hex": "..." }, so names and
// texts in any code page come back exactly. Names live in arrays rather than as object
// member names because member names must be UTF-8 and jsoncpp reorders them.
namespace plat {
namespace {

// Load compares this text exactly, so after a change to it the files written before count as
// damaged.
constexpr const char* kFormat = "quenmark-registry 1";
// A registry file is a few hundred kilobytes at most; anything far larger is not ours.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// The load failed on bad content; the message says where.
struct DamagedFile : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Key and value names are bytes in the install's code page: fold ASCII letters only, and
// never the second byte of a double-byte character.
std::string FoldName(std::string_view name)
{
    std::string folded(name);
    for (std::size_t i = 0; i < folded.size();) {
        char& c = folded[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        // Stepping by characters tests only the first byte of each: a second byte of 0x41 looks
        // like 'A' but must stay, or the name would turn into another one.
        i = CharNext(kAnsiCodePage, folded, i);
    }
    return folded;
}

std::string ToHex(std::string_view bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative without this cast and index
        // kDigits out of range.
        const auto b = static_cast<unsigned char>(c);
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}

// Reverses ToHex: "1f" gives the byte 0x1F, and an empty string gives no bytes. `what` names the
// item in the error text.
std::string FromHex(const Json::Value& value, const char* what)
{
    if (!value.isString()) {
        throw DamagedFile { std::string(what) + " is not a hex string" };
    }
    const std::string hex = value.asString();
    if (hex.size() % 2 != 0) {
        throw DamagedFile { std::string(what) + " has an odd number of hex digits" };
    }
    std::string bytes;
    bytes.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) {
            throw DamagedFile { std::string(what) + " has a character that is not a hex digit" };
        }
        bytes.push_back(static_cast<char>(high << 4 | low));
    }
    return bytes;
}

Json::Value BytesToJson(std::string_view bytes)
{
    // Valid UTF-8 stays readable in the file. A lone byte 0xE9 is not valid, so it becomes an
    // object whose "hex" member is "e9".
    if (IsValidUtf8(bytes)) {
        return Json::Value(std::string(bytes));
    }
    Json::Value escaped(Json::objectValue);
    escaped["hex"] = ToHex(bytes);
    return escaped;
}

std::string BytesFromJson(const Json::Value& value, const char* what)
{
    if (value.isString()) {
        return value.asString();
    }
    // The size test refuses an object with further members, which would otherwise be lost without
    // a word at the next write.
    if (value.isObject() && value.size() == 1 && value.isMember("hex")) {
        return FromHex(value["hex"], what);
    }
    throw DamagedFile { std::string(what) + " is neither a string nor a hex escape" };
}

const char* TypeName(RegType type)
{
    switch (type) {
    case RegType::Number32:
        return "number32";
    case RegType::Text:
        return "text";
    case RegType::Binary:
        return "binary";
    }
    // Reached only by a value outside the enumeration.
    return "binary";
}

// Reads four bytes without checking the size. SetValue, SetValues and ValueFromJson keep that true
// by letting no Number32 of another length into the tree. The bytes 2C 01 00 00 give 0x2C + (0x01
// << 8) = 300.
std::uint32_t DecodeNumber32(std::string_view data)
{
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        number |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << (8 * i);
    }
    return number;
}

// Shifting, rather than copying the integer's memory, gives little-endian bytes on any host: 300
// becomes 2C 01 00 00.
std::string EncodeNumber32(std::uint32_t number)
{
    std::string data(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        data[i] = static_cast<char>(number >> (8 * i) & 0xFF);
    }
    return data;
}

Json::Value ValueToJson(const std::string& name, const RegValue& value)
{
    Json::Value json(Json::objectValue);
    json["name"] = BytesToJson(name);
    json["type"] = TypeName(value.type);
    switch (value.type) {
    case RegType::Number32:
        json["data"] = Json::UInt(DecodeNumber32(value.data));
        break;
    case RegType::Text:
        json["data"] = BytesToJson(value.data);
        break;
    case RegType::Binary:
        json["data"] = ToHex(value.data);
        break;
    }
    return json;
}

RegValue ValueFromJson(const Json::Value& json)
{
    if (!json.isObject() || !json["type"].isString()) {
        throw DamagedFile { "a value has no type" };
    }
    const std::string type = json["type"].asString();
    // A missing member of a const Json::Value reads as null, so a value without data fails the
    // type checks of each branch below.
    const Json::Value& data = json["data"];
    RegValue value;
    if (type == "number32") {
        // Negative numbers, fractions and numbers above 4294967295 are refused here rather than
        // cut to 32 bits.
        if (!data.isUInt()) {
            throw DamagedFile { "a number32 value is not a 32-bit unsigned number" };
        }
        value.type = RegType::Number32;
        value.data = EncodeNumber32(data.asUInt());
    } else if (type == "text") {
        value.type = RegType::Text;
        value.data = BytesFromJson(data, "a text value");
    } else if (type == "binary") {
        value.type = RegType::Binary;
        value.data = FromHex(data, "a binary value");
    } else {
        throw DamagedFile { "a value has the unknown type \"" + type + "\"" };
    }
    return value;
}

Json::Value KeyToJson(const RegistryStore::Key& key, bool isRoot)
{
    Json::Value json(Json::objectValue);
    // A root is told apart by its member name in the top object, so it carries no name of its own.
    if (!isRoot) {
        json["name"] = BytesToJson(key.name);
    }
    Json::Value subKeys(Json::arrayValue);
    for (const auto& entry : key.subKeys) {
        subKeys.append(KeyToJson(entry.second, false));
    }
    Json::Value values(Json::arrayValue);
    for (const auto& entry : key.values) {
        // Writes the name as it was first spelled, not the folded map key, which KeyFromJson
        // computes again on loading.
        values.append(ValueToJson(entry.second.first, entry.second.second));
    }
    json["subKeys"] = std::move(subKeys);
    json["values"] = std::move(values);
    return json;
}

// A missing or null member passes and counts as an empty list, since iterating over null visits
// nothing. The caller makes sure that `json` is an object before asking for a member.
const Json::Value& ArrayMember(const Json::Value& json, const char* member)
{
    const Json::Value& array = json[member];
    if (!array.isNull() && !array.isArray()) {
        throw DamagedFile { std::string("a key's \"") + member + "\" is not an array" };
    }
    return array;
}

// Two entries whose names differ only in ASCII case cannot both exist; a file holding them
// was not written by us.
void KeyFromJson(const Json::Value& json, RegistryStore::Key& key)
{
    // A root missing from the file arrives as null and fails here, so a file must hold both
    // "machine" and "user".
    if (!json.isObject()) {
        throw DamagedFile { "a key is not an object" };
    }
    for (const Json::Value& subJson : ArrayMember(json, "subKeys")) {
        // The recursive call checks this too, but the name is looked up before that, and a lookup
        // needs an object.
        if (!subJson.isObject()) {
            throw DamagedFile { "a key is not an object" };
        }
        std::string name = BytesFromJson(subJson["name"], "a key name");
        // The folded name is the map key, so "Run" and "RUN" both become "run" and the second one
        // is not inserted.
        auto [it, inserted] = key.subKeys.try_emplace(FoldName(name));
        if (!inserted) {
            throw DamagedFile { "a key holds two sub-keys of the same name" };
        }
        it->second.name = std::move(name);
        KeyFromJson(subJson, it->second);
    }
    for (const Json::Value& valueJson : ArrayMember(json, "values")) {
        if (!valueJson.isObject()) {
            throw DamagedFile { "a value is not an object" };
        }
        std::string name = BytesFromJson(valueJson["name"], "a value name");
        RegValue value = ValueFromJson(valueJson);
        // FoldName has made its own copy of the name before try_emplace moves from it; std::move
        // by itself only casts.
        if (!key.values.try_emplace(FoldName(name), std::move(name), std::move(value)).second) {
            throw DamagedFile { "a key holds two values of the same name" };
        }
    }
}

std::string ReadFileBytes(const std::filesystem::path& file)
{
    std::error_code error;
    // Folders, devices and pipes are turned away before the file is opened, since reading a pipe
    // could block. Links are followed.
    if (!std::filesystem::is_regular_file(file, error)) {
        throw DamagedFile { "not a regular file" };
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxFileBytes) {
        throw DamagedFile { "too large or unreadable" };
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // Fails if the file could not be opened or has shrunk since its size was taken. An empty file
    // reads well as zero bytes and is then refused by the parser.
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        throw DamagedFile { "cannot be read" };
    }
    return bytes;
}

Json::Value ParseJson(const std::string& bytes)
{
    Json::CharReaderBuilder builder;
    // Strict mode refuses comments, text after the root and repeated member names, of which only
    // one could be kept.
    Json::CharReaderBuilder::strictMode(&builder.settings_);
    const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    std::string errors;
    if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &errors)) {
        throw DamagedFile { "not valid JSON: " + errors };
    }
    return root;
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        // One call may write only part of the bytes, so the loop goes on with the rest. On failure
        // errno is left for the caller's message.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A value written again as it is changes nothing, and leaves the file alone.
bool IsUnchangedValue(const RegValue& stored, RegType type, std::string_view data)
{
    // The type counts as well: the same four bytes stored as Binary instead of Number32 are a
    // change.
    return stored.type == type && stored.data == data;
}

// Makes the rename itself durable; a failure here does not undo the write.
void SyncFolder(const std::filesystem::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// One line on stderr; jsoncpp's parse errors come on several lines.
void Report(const std::filesystem::path& file, std::string what)
{
    while (!what.empty() && (what.back() == '\n' || what.back() == ' ')) {
        what.pop_back();
    }
    for (char& c : what) {
        if (c == '\n') {
            c = ' ';
        }
    }
    std::fprintf(stderr, "registry: %s: %s\n", file.c_str(), what.c_str());
}

// Splits at "\\", stepping by characters: in some code pages a second byte is 0x5C.
std::vector<std::string_view> SplitKeyPath(std::string_view keyPath)
{
    // The parts are views into keyPath and must not outlive its bytes. "\Software\\Quenmark\"
    // gives "Software" and "Quenmark", as the i > start test leaves out the empty parts.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Runs up to and including the end, so the last part is cut off even without a closing
    // backslash.
    for (std::size_t i = 0; i <= keyPath.size();) {
        if (i == keyPath.size() || keyPath[i] == '\\') {
            if (i > start) {
                parts.push_back(keyPath.substr(start, i - start));
            }
            start = i + 1;
            if (i == keyPath.size()) {
                break;
            }
            ++i;
            continue;
        }
        i = CharNext(kAnsiCodePage, keyPath, i);
    }
    return parts;
}

// The key at the path below `top`, or nullptr; shared by the reading and the writing side.
template <class KeyT> KeyT* WalkKeyPath(KeyT& top, std::string_view keyPath)
{
    // Only looks up and never creates. A path without parts returns `top` itself, which is why the
    // root always exists.
    KeyT* key = &top;
    for (const std::string_view part : SplitKeyPath(keyPath)) {
        const auto it = key->subKeys.find(FoldName(part));
        if (it == key->subKeys.end()) {
            return nullptr;
        }
        key = &it->second;
    }
    return key;
}

} // namespace

RegistryStore::RegistryStore(std::filesystem::path file)
    : m_file(std::move(file))
{
}

RegistryStore::LoadResult RegistryStore::Load()
{
    std::lock_guard guard(m_lock);
    // Emptied before anything can fail, so Missing and Damaged both leave an empty store.
    m_roots[0] = Key {};
    m_roots[1] = Key {};
    m_damagedOnDisk = false;

    std::error_code error;
    // symlink_status does not follow a link, so a link to nowhere counts as present and ends up
    // Damaged, not Missing.
    if (!std::filesystem::exists(std::filesystem::symlink_status(m_file, error))) {
        return LoadResult::Missing;
    }
    // Filled apart from m_roots: when "user" proves damaged after "machine" was read, nothing half
    // loaded reaches the store.
    Key loaded[2];
    try {
        const Json::Value root = ParseJson(ReadFileBytes(m_file));
        if (!root.isObject() || root["format"] != kFormat) {
            throw DamagedFile { "not a registry file of this program" };
        }
        KeyFromJson(root["machine"], loaded[0]);
        KeyFromJson(root["user"], loaded[1]);
    } catch (const std::exception& failure) { // DamagedFile, jsoncpp's own, bad_alloc
        Report(m_file, std::string("damaged, starting empty: ") + failure.what());
        m_damagedOnDisk = true;
        return LoadResult::Damaged;
    }
    m_roots[0] = std::move(loaded[0]);
    m_roots[1] = std::move(loaded[1]);
    return LoadResult::Loaded;
}

RegistryStore::Key& RegistryStore::RootKey(RegRoot root)
{
    // Index 0 is the machine root and 1 the user root; Load and Save rely on the same order.
    return m_roots[root == RegRoot::Machine ? 0 : 1];
}

const RegistryStore::Key& RegistryStore::RootKey(RegRoot root) const
{
    return m_roots[root == RegRoot::Machine ? 0 : 1];
}

bool RegistryStore::KeyExists(RegRoot root, std::string_view keyPath) const
{
    std::lock_guard guard(m_lock);
    return WalkKeyPath(RootKey(root), keyPath) != nullptr;
}

bool RegistryStore::CreateKey(RegRoot root, std::string_view keyPath)
{
    std::lock_guard guard(m_lock);
    // An existing key returns early, with neither the copy below nor a write of the file.
    if (WalkKeyPath(RootKey(root), keyPath)) {
        return true;
    }
    Key& top = RootKey(root);
    // The walk may add several nested keys, so the whole root is copied to let a failed Save take
    // them all back.
    const Key before = top;
    Key* key = &top;
    for (const std::string_view part : SplitKeyPath(keyPath)) {
        // Existing keys keep their spelling: with "Software" present, the path "SOFTWARE\Run" adds
        // "Run" below it and renames nothing.
        auto [it, inserted] = key->subKeys.try_emplace(FoldName(part));
        if (inserted) {
            it->second.name = std::string(part);
        }
        key = &it->second;
    }
    if (!Save()) {
        top = before;
        return false;
    }
    return true;
}

bool RegistryStore::SetValue(
    RegRoot root, std::string_view keyPath, std::string_view name, RegType type, std::string_view data)
{
    // DecodeNumber32 reads four bytes unchecked, so other lengths must stop here.
    if (type == RegType::Number32 && data.size() != 4) {
        return false;
    }
    std::lock_guard guard(m_lock);
    Key* key = WalkKeyPath(RootKey(root), keyPath);
    if (!key) {
        return false;
    }
    const std::string folded = FoldName(name);
    const auto it = key->values.find(folded);
    if (it != key->values.end() && IsUnchangedValue(it->second.second, type, data)) {
        return true;
    }
    // Stays empty when the value is new; that tells the rollback below whether to put old data
    // back or erase the entry.
    std::optional<std::pair<std::string, RegValue>> before;
    if (it != key->values.end()) {
        before = it->second;
        // Replaces only type and data; the name keeps its first spelling even when the caller
        // writes it in another case.
        it->second.second = RegValue { type, std::string(data) };
    } else {
        key->values.try_emplace(folded, std::string(name), RegValue { type, std::string(data) });
    }
    if (!Save()) {
        if (before) {
            key->values[folded] = std::move(*before);
        } else {
            key->values.erase(folded);
        }
        return false;
    }
    return true;
}

bool RegistryStore::SetValues(
    RegRoot root, std::string_view keyPath, const std::vector<std::pair<std::string, RegValue>>& values)
{
    // All entries are checked before the first is stored, so one bad Number32 leaves the tree
    // untouched.
    for (const auto& [name, value] : values) {
        if (value.type == RegType::Number32 && value.data.size() != 4) {
            return false;
        }
    }
    std::lock_guard guard(m_lock);
    Key* key = WalkKeyPath(RootKey(root), keyPath);
    if (!key) {
        return false;
    }
    // Looks for one entry that is new or differs. An empty list has none, so it succeeds without a
    // write.
    const bool changes = std::ranges::any_of(values, [key](const auto& entry) {
        const auto it = key->values.find(FoldName(entry.first));
        return it == key->values.end() || !IsUnchangedValue(it->second.second, entry.second.type, entry.second.data);
    });
    if (!changes) {
        return true;
    }
    // Several entries may change, so the rollback restores the key's whole value map instead of
    // single values.
    const auto before = key->values;
    // A name given twice, even in another case, ends with the data of its last entry and, if it
    // was new, the spelling of its first.
    for (const auto& [name, value] : values) {
        const std::string folded = FoldName(name);
        const auto it = key->values.find(folded);
        if (it != key->values.end()) {
            it->second.second = value;
        } else {
            key->values.try_emplace(folded, name, value);
        }
    }
    if (!Save()) {
        key->values = before;
        return false;
    }
    return true;
}

RegValue Number32Value(std::uint32_t number)
{
    return { RegType::Number32, EncodeNumber32(number) };
}

bool RegistryStore::SetNumber32(RegRoot root, std::string_view keyPath, std::string_view name, std::uint32_t number)
{
    // SetValue takes m_lock, which is not recursive, so it must not be held here.
    return SetValue(root, keyPath, name, RegType::Number32, EncodeNumber32(number));
}

std::optional<RegValue> RegistryStore::QueryValue(RegRoot root, std::string_view keyPath, std::string_view name) const
{
    std::lock_guard guard(m_lock);
    const Key* key = WalkKeyPath(RootKey(root), keyPath);
    if (!key) {
        return std::nullopt;
    }
    const auto it = key->values.find(FoldName(name));
    if (it == key->values.end()) {
        return std::nullopt;
    }
    // Returns a copy made under the lock, so later changes by other threads do not touch the
    // caller's result.
    return it->second.second;
}

std::optional<std::uint32_t> RegistryStore::QueryNumber32(
    RegRoot root, std::string_view keyPath, std::string_view name) const
{
    // QueryValue locks for itself, and the decoding then works on the returned copy.
    const std::optional<RegValue> value = QueryValue(root, keyPath, name);
    if (!value || value->type != RegType::Number32) {
        return std::nullopt;
    }
    return DecodeNumber32(value->data);
}

void RegistryStore::SetBeforeRenameHook(BeforeRenameHook hook)
{
    std::lock_guard guard(m_lock);
    // Save runs the hook with m_lock held, so a hook that calls back into this store would
    // deadlock.
    m_beforeRename = std::move(hook);
}

bool RegistryStore::Save()
{
    std::string text;
    // The text is built in full before the disk is touched, so an exception here leaves the old
    // file as it is.
    try {
        Json::Value root(Json::objectValue);
        root["format"] = kFormat;
        root["machine"] = KeyToJson(m_roots[0], true);
        root["user"] = KeyToJson(m_roots[1], true);
        Json::StreamWriterBuilder builder;
        builder["indentation"] = "  ";
        builder["emitUTF8"] = true;
        text = Json::writeString(builder, root);
        text.push_back('\n');
    } catch (const std::exception& failure) {
        ReportWriteFailure(std::string("cannot be written: ") + failure.what());
        return false;
    }

    // A bare file name has no parent path; "." then gives the temporary file and SyncFolder a
    // folder to work in.
    const std::filesystem::path folder = m_file.parent_path().empty() ? "." : m_file.parent_path();
    std::error_code error;
    // The error is not tested here: if the folder is still missing, mkostemp fails next and that
    // is reported.
    std::filesystem::create_directories(folder, error);
    // The temporary file sits beside the target because a rename cannot cross file systems.
    // mkostemp fills in the X's in place, so tempName holds the real name afterwards.
    std::string tempName = (folder / (m_file.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        ReportWriteFailure(std::string("cannot create a temporary file: ") + std::strerror(errno));
        return false;
    }
    const std::filesystem::path tempFile = tempName;
    // The content must be on disk before the rename; otherwise a crash could leave the new name
    // pointing at data never written.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Closes whether or not the write succeeded, so no descriptor leaks. An error from close also
    // counts as a failed write.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        ReportWriteFailure(std::string("cannot write the temporary file: ") + std::strerror(errno));
        std::filesystem::remove(tempFile, error);
        return false;
    }
    if (m_beforeRename && !m_beforeRename(tempFile)) {
        std::filesystem::remove(tempFile, error);
        return false;
    }
    // Comes only after the new content is complete, so a failed temporary write leaves the damaged
    // file in its place.
    if (m_damagedOnDisk) {
        std::filesystem::path aside = m_file;
        aside += ".damaged";
        std::filesystem::rename(m_file, aside, error);
        if (error) {
            Report(m_file, "the damaged file could not be moved aside: " + error.message());
        }
    }
    // Rename replaces the target in one step, so a reader finds the whole old content or the whole
    // new one.
    std::filesystem::rename(tempFile, m_file, error);
    if (error) {
        ReportWriteFailure("cannot replace the file: " + error.message());
        std::filesystem::remove(tempFile, error);
        return false;
    }
    m_damagedOnDisk = false;
    // A success ends the silence: the next failure is reported again.
    m_writeFailureReported = false;
    SyncFolder(folder);
    return true;
}

void RegistryStore::ReportWriteFailure(const std::string& what)
{
    if (!m_writeFailureReported) {
        Report(m_file, what);
        m_writeFailureReported = true;
    }
}

std::filesystem::path DefaultRegistryFile()
{
    std::filesystem::path config;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Also turns away an empty variable, whose first character is the terminating zero.
    if (xdg && xdg[0] == '/') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        config = std::filesystem::path(home && home[0] != '\0' ? home : ".") / ".config";
    }
    return config / "quenmark" / "registry.json";
}

namespace {

// `lock` guards the choice of file and the store pointer; the store's contents have a lock of
// their own. `file` stays empty until UseRegistryFile sets it.
struct ProcessRegistry {
    std::mutex lock;
    std::optional<std::filesystem::path> file;
    std::unique_ptr<RegistryStore> store;
};

// Built on first use, so no file is read before main.
ProcessRegistry& TheProcessRegistry()
{
    static ProcessRegistry registry;
    return registry;
}

} // namespace

RegistryStore& Registry()
{
    ProcessRegistry& process = TheProcessRegistry();
    // Held through creation and loading, so first calls from two threads share one store and
    // neither sees it before Load has finished.
    std::lock_guard guard(process.lock);
    if (!process.store) {
        process.store = std::make_unique<RegistryStore>(process.file ? *process.file : DefaultRegistryFile());
        // The result can be ignored: a missing or damaged file leaves an empty store that works.
        process.store->Load();
    }
    return *process.store;
}

void UseRegistryFile(std::filesystem::path file)
{
    ProcessRegistry& process = TheProcessRegistry();
    std::lock_guard guard(process.lock);
    process.file = std::move(file);
    // Nothing needs saving first, since each successful change was written to the old file when it
    // was made.
    process.store.reset();
}

} // namespace plat
