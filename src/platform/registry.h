#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The settings store that takes the place of the system registry: keys below a machine
// root and a user root, each key holding sub-keys and typed values. It lives in one JSON
// file (by default $XDG_CONFIG_HOME/quenmark/registry.json) that is rewritten as a whole on
// every change.
//
// Key paths are sub-key names joined by "\" ("Software\Holvane Soft\Quenmark"); empty
// components (a leading, doubled or trailing "\") are ignored. Key and value names are byte
// strings in the install's code page and are compared ignoring ASCII case only; a name keeps
// the spelling it was created with. Value data is kept byte for byte and never converted.
namespace plat {

enum class RegRoot {
    Machine,
    User,
};

enum class RegType {
    Number32, // exactly 4 bytes, little-endian
    Text, // code-page bytes, stored exactly as given (callers may include zero padding)
    Binary,
};

struct RegValue {
    RegType type = RegType::Binary;
    std::string data;
};
// A Number32 value of `number`.
RegValue Number32Value(std::uint32_t number);

// RegistryStore is one registry file held in memory. All operations lock, so any thread may
// call them; the file is only touched by Load and by the operations that change something (a
// value written again as it is changes nothing).
class RegistryStore {
public:
    enum class LoadResult {
        Loaded,
        Missing, // no file yet: an empty store
        Damaged, // not a registry file we can read: an empty store, the file left as it is
    };

    // Called after the new content is written and synced to the temporary file and before
    // it is renamed over the old file, with the store locked; returning false abandons the
    // write there. Tests use it to stand for a write that is interrupted before the rename.
    using BeforeRenameHook = std::function<bool(const std::filesystem::path& tempFile)>;

    // Binds the store to a file without reading it; the store starts empty.
    explicit RegistryStore(std::filesystem::path file);

    const std::filesystem::path& File() const { return m_file; }

    // Reads the file, replacing what the store held. A damaged file is reported once on
    // stderr and kept untouched until the next successful write, which first moves it aside
    // to "<file>.damaged" so that its settings can still be recovered by hand.
    LoadResult Load();

    // True when the key exists (the empty path is the root, which always exists).
    bool KeyExists(RegRoot root, std::string_view keyPath) const;
    // Creates the missing keys along the path. True when the key exists afterwards; false
    // when it was missing and the file could not be written.
    bool CreateKey(RegRoot root, std::string_view keyPath);

    // Sets a value of an existing key and writes the file. False (and nothing changed) when
    // the key does not exist, a Number32 is not 4 bytes, or the file could not be written.
    bool SetValue(RegRoot root, std::string_view keyPath, std::string_view name, RegType type, std::string_view data);
    bool SetNumber32(RegRoot root, std::string_view keyPath, std::string_view name, std::uint32_t number);
    // Sets many values of an existing key with one write of the file: all of them or, when
    // the key is missing, a Number32 is not 4 bytes or the file cannot be written, none.
    bool SetValues(RegRoot root, std::string_view keyPath, const std::vector<std::pair<std::string, RegValue>>& values);

    // The value, or nullopt when the key or the value does not exist.
    std::optional<RegValue> QueryValue(RegRoot root, std::string_view keyPath, std::string_view name) const;
    // The value when it exists and is a Number32.
    std::optional<std::uint32_t> QueryNumber32(RegRoot root, std::string_view keyPath, std::string_view name) const;

    void SetBeforeRenameHook(BeforeRenameHook hook);

    // One key of the tree; maps are keyed by the name folded to lower case.
    struct Key {
        std::string name;
        std::map<std::string, Key> subKeys;
        std::map<std::string, std::pair<std::string, RegValue>> values; // folded -> (name, value)
    };

private:
    Key& RootKey(RegRoot root);
    const Key& RootKey(RegRoot root) const;
    // Writes the whole tree to the file; the caller holds the lock.
    bool Save();
    // A folder that cannot be written fails every write of a session; say so once.
    void ReportWriteFailure(const std::string& what);

    std::filesystem::path m_file;
    Key m_roots[2];
    bool m_damagedOnDisk = false;
    bool m_writeFailureReported = false;
    BeforeRenameHook m_beforeRename;
    mutable std::mutex m_lock;
};

// The default file: $XDG_CONFIG_HOME/quenmark/registry.json, or $HOME/.config/quenmark/...
// when XDG_CONFIG_HOME is unset or not absolute (".config/quenmark/..." in the current
// folder, the install root, when HOME is unset too).
std::filesystem::path DefaultRegistryFile();

// The store in use by the process, created and loaded from its file when first asked.
RegistryStore& Registry();
// Chooses the file of the process-wide store (the program's --registry FILE; tests point it
// at a temporary file). The current store is dropped and the next Registry() call loads the
// new file. Call it before any other thread uses the store: references handed out earlier
// become invalid.
void UseRegistryFile(std::filesystem::path file);

} // namespace plat
