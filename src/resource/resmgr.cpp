/*
 * Keeps one cache per registered extension and serves every request by name from it, loading a
 * file on a miss. A request is cut and lower-cased, gives its type by its extension, passes
 * through the alias table and gets its folder; the result is the cache key. The caches own the
 * resources, while m_animated holds plain pointers into them, so whatever frees a resource must
 * also take it off that list. Freeing also raises m_cacheGeneration, which tells callers that
 * their kept pointers may be stale. Types have to be registered before names of their extension
 * can be found.
 */
#include "resource/resmgr.h"

#include "platform/clock.h"
#include "platform/fs.h"
#include "resource/errorboxcapture.h"
#include "resource/file.h"

#include <algorithm>
#include <span>

namespace {

// Requested names are cut to this many bytes before anything else looks at them.
constexpr std::size_t kMaxRequestBytes = 259;

// Gives the form of a name that all lookups use. The text also ends at a zero byte, so a view over
// a fixed buffer with padding gives the same name as the C string in it.
std::string LowerRequest(std::string_view name)
{
    std::string lowered(name.substr(0, std::min(name.size(), kMaxRequestBytes)));
    if (const std::size_t zero = lowered.find('\0'); zero != std::string::npos) {
        lowered.resize(zero);
    }
    for (char& c : lowered) {
        c = SNameKey::LowerAscii(c);
    }
    return lowered;
}

} // namespace

CResMgr::CResMgr() = default;

CResMgr::~CResMgr()
{
    UnloadAll();
}

// The manager keeps the prototype's pointer without owning it, so the prototype must outlive the
// loads. Do not register a type from inside a resource's Load: push_back may move m_types while
// GetFromString still holds a reference into it.
int CResMgr::RegisterType(std::string_view extension, std::string_view folder, const CRes* prototype)
{
    const std::lock_guard guard(m_lock);
    const int index = static_cast<int>(m_types.size());
    if (!m_extensions.emplace(std::string(extension), index).second) {
        return -1;
    }
    m_types.push_back(SType { std::string(folder), prototype, {} });
    return index;
}

int CResMgr::TypeOf(std::string_view lowered) const
{
    const std::size_t dot = lowered.rfind('.');
    if (dot == std::string_view::npos) {
        return -1;
    }
    const auto it = m_extensions.find(lowered.substr(dot + 1));
    return it == m_extensions.end() ? -1 : it->second;
}

// With the folder "model\", "a.rma" becomes "model\a.rma" and "model\a.rma" stays as it is, so
// both spellings share one cache entry. An empty folder matches every name and adds nothing.
std::string CResMgr::FullName(const SType& type, std::string_view name)
{
    if (name.starts_with(type.folder)) {
        return std::string(name);
    }
    return type.folder + std::string(name);
}

CRes* CResMgr::Get(const char* name)
{
    return name ? GetFromString(name) : nullptr;
}

// The cache keeps ownership of the result, which lives until a sweep frees it. The lock is held
// through Load, so two threads asking for the same name cannot load it twice.
CRes* CResMgr::GetFromString(std::string_view name)
{
    std::string fullName;
    std::vector<std::string> reasons;
    {
        const std::lock_guard guard(m_lock);
        const std::string lowered = LowerRequest(name);
        const int typeIndex = TypeOf(lowered);
        if (typeIndex < 0) {
            return nullptr;
        }
        SType& type = m_types[static_cast<std::size_t>(typeIndex)];
        // The type was taken from the requested name, so an alias with another extension is still
        // loaded by the requested type's prototype and in its folder.
        fullName = FullName(type, ResolveAlias(lowered));
        SNameKey key;
        if (!key.Set(fullName)) {
            return nullptr;
        }
        if (const auto hit = type.cache.find(key); hit != type.cache.end()) {
            hit->second->StampLastUse();
            return hit->second.get();
        }
        if (!type.prototype) {
            return nullptr;
        }
        std::unique_ptr<CRes> made = type.prototype->Clone();
        // The resource enters the cache only after Load succeeds. A Load that asked for its own
        // full name would therefore miss the cache and start over without end.
        if (made && Load(*made, fullName, reasons)) {
            CRes* resource = made.get();
            // Unload finds the cache entry again through the name and the type index, so both must
            // match the place where the resource is stored.
            resource->m_name = key;
            resource->m_typeIndex = typeIndex;
            resource->StampLastUse();
            type.cache.emplace(key, std::move(made));
            if (resource->IsAnimated()) {
                m_animated.push_back(resource);
            }
            return resource;
        }
        if (!made) {
            return nullptr;
        }
    }
    // This runs after the block has released its lock, so the chat function is not called under
    // it, unless this request came from another resource's Load, whose own lock is still held.
    m_errorSink.Report(name.substr(0, std::min(name.size(), kMaxRequestBytes)), fullName, reasons);
    return nullptr;
}

bool CResMgr::Load(CRes& resource, const std::string& fullName, std::vector<std::string>& reasons) const
{
    if (!m_quietLoads.load(std::memory_order_relaxed)) {
        return resource.Load(fullName);
    }
    // The capture covers just this one Load, and its texts must be read before it goes out of
    // scope. On the direct path above, reasons stays empty.
    const CErrorBoxCapture capture;
    const bool loaded = resource.Load(fullName);
    reasons = capture.Texts();
    return loaded;
}

bool CResMgr::IsExist(const char* name)
{
    return name && IsExistFromString(name);
}

bool CResMgr::IsExistFromString(std::string_view name)
{
    const std::lock_guard guard(m_lock);
    const std::string lowered = LowerRequest(name);
    const int typeIndex = TypeOf(lowered);
    if (typeIndex < 0) {
        return false;
    }
    SType& type = m_types[static_cast<std::size_t>(typeIndex)];
    // Without the alias step the answer can differ from Get: a name that exists only as an alias
    // gives false here, yet Get loads it.
    const std::string fullName = FullName(type, lowered);
    SNameKey key;
    if (key.Set(fullName)) {
        if (const auto hit = type.cache.find(key); hit != type.cache.end()) {
            hit->second->StampLastUse();
            return true;
        }
    }
    return CFile::IsFileExist(fullName, false);
}

void CResMgr::ReadResNameTable(std::string_view)
{
    const std::lock_guard guard(m_lock);
    // The lock is held until the table is rebuilt, so a caller who sees the new number and asks by
    // name again waits for the new aliases.
    m_cacheGeneration.fetch_add(1, std::memory_order_acq_rel);
    m_aliases.clear();
    CFile file;
    if (!file.Open("ResNameTable.txt", CFile::kModeRead)) {
        return;
    }
    const std::uint32_t size = file.GetSize();
    const std::uint8_t* bytes = file.Advance(size);
    if (!bytes) {
        return;
    }
    std::string token;
    std::string key;
    bool keyPending = false;
    // Each "#" closes a token, keys and values in turn: "a.gat#b.gat#" stores a.gat with the value
    // b.gat. A line break drops an unfinished token but keeps a pending key. An empty key is
    // passed over, while an empty value is stored.
    for (const std::uint8_t byte : std::span(bytes, size)) {
        // The file was copied into a zero-terminated buffer: a zero byte ends the text.
        if (byte == 0) {
            break;
        }
        if (byte == '\r' || byte == '\n') {
            token.clear();
        } else if (byte == '#') {
            if (!keyPending) {
                if (!token.empty()) {
                    key = token;
                    keyPending = true;
                }
            } else {
                // emplace keeps the first entry when a key comes twice.
                m_aliases.emplace(key, token);
                keyPending = false;
            }
            token.clear();
        } else {
            token.push_back(static_cast<char>(byte));
        }
    }
}

std::string CResMgr::ResolveAlias(std::string_view name) const
{
    const std::lock_guard guard(m_lock);
    if (const auto it = m_aliases.find(name); it != m_aliases.end()) {
        return it->second;
    }
    const std::size_t at = name.rfind('@');
    if (at != std::string_view::npos && at >= 4) {
        std::string shortened(name.substr(0, at - 4));
        shortened.append(name.substr(at - 1));
        if (const auto it = m_aliases.find(shortened); it != m_aliases.end()) {
            return it->second;
        }
    }
    return std::string(name);
}

// If the table maps "a.gat" to "b.gat", the map "a" gives "b". The name is looked up as passed,
// without lower-casing.
std::string CResMgr::ResolveMapName(std::string_view mapName) const
{
    const std::string resolved = ResolveAlias(std::string(mapName) + ".gat");
    const std::size_t gat = resolved.find(".gat");
    if (gat == std::string::npos) {
        return std::string(mapName);
    }
    return resolved.substr(0, gat);
}

void CResMgr::UpdateAnimated()
{
    // Delivered before the lock is taken, so the chat function does not hold up a load on another
    // thread.
    m_errorSink.DeliverPending();
    const std::lock_guard guard(m_lock);
    // OnUpdate must not load or free an animated resource: the recursive lock would let it
    // through, and the list would change under this loop.
    for (CRes* resource : m_animated) {
        resource->OnUpdate();
    }
}

// Called with m_lock held. The order matters: the pointer leaves the animated list and Reset runs
// while the object is alive, and the erase then deletes it.
void CResMgr::UnloadEntry(Cache& cache, Cache::iterator it)
{
    CRes* resource = it->second.get();
    m_cacheGeneration.fetch_add(1, std::memory_order_acq_rel);
    std::erase(m_animated, resource);
    resource->Reset();
    cache.erase(it);
}

template <class Pred>
void CResMgr::UnloadWhere(Pred pred)
{
    const std::lock_guard guard(m_lock);
    for (SType& type : m_types) {
        for (auto it = type.cache.begin(); it != type.cache.end();) {
            // Taken before the erase, which invalidates only the erased entry's iterator in a map.
            const auto next = std::next(it);
            if (pred(*it->second)) {
                UnloadEntry(type.cache, it);
            }
            it = next;
        }
    }
}

// Frees the resource whatever its reference count. The pointer must still be live, because its
// type index and name are read before the cache is searched.
void CResMgr::Unload(CRes* resource)
{
    if (!resource) {
        return;
    }
    const std::lock_guard guard(m_lock);
    const int index = resource->m_typeIndex;
    if (index < 0 || index >= static_cast<int>(m_types.size())) {
        return;
    }
    Cache& cache = m_types[static_cast<std::size_t>(index)].cache;
    const auto it = cache.find(resource->m_name);
    // The pointer is compared as well as the name, so a resource outside the cache does not free
    // the cached one of the same name.
    if (it != cache.end() && it->second.get() == resource) {
        UnloadEntry(cache, it);
    }
}

namespace {

// The limit itself is not idle yet: 15000 ms unused stays, 15001 goes. A held reference keeps a
// resource however old its stamp is.
bool IsIdle(const CRes& resource, std::uint32_t nowMs)
{
    return resource.GetRefCount() == 0 && plat::MsSince(nowMs, resource.GetLastUseTime()) > CResMgr::kIdleUnloadMs;
}

} // namespace

void CResMgr::UnloadIdle()
{
    UnloadWhere([now = plat::Ms32()](const CRes& resource) { return IsIdle(resource, now); });
}

// The extension is compared as registered: "SPR" or ".spr" does not find "spr".
int CResMgr::TypeOfExtension(std::string_view extension) const
{
    const auto it = m_extensions.find(extension);
    return it == m_extensions.end() ? -1 : it->second;
}

void CResMgr::UnloadIdleType(std::string_view extension)
{
    const std::lock_guard guard(m_lock);
    const int index = TypeOfExtension(extension);
    if (index < 0) {
        return;
    }
    Cache& cache = m_types[static_cast<std::size_t>(index)].cache;
    const std::uint32_t now = plat::Ms32();
    for (auto it = cache.begin(); it != cache.end();) {
        const auto next = std::next(it);
        if (IsIdle(*it->second, now)) {
            UnloadEntry(cache, it);
        }
        it = next;
    }
}

void CResMgr::UnloadType(std::string_view extension)
{
    const std::lock_guard guard(m_lock);
    const int index = TypeOfExtension(extension);
    if (index < 0) {
        return;
    }
    UnloadWhere([index](const CRes& resource) { return resource.m_typeIndex == index && resource.GetRefCount() == 0; });
}

// Age is not looked at, so a resource fetched a moment ago goes too unless its caller has taken a
// reference.
void CResMgr::UnloadUnreferenced()
{
    UnloadWhere([](const CRes& resource) { return resource.GetRefCount() == 0; });
}

// Ignores reference counts. Types and aliases stay, so names can be loaded again afterwards. All
// resources of one type are Reset before the first of them is deleted, so a Reset that reaches
// another of its type still finds it alive.
void CResMgr::UnloadAll()
{
    const std::lock_guard guard(m_lock);
    m_cacheGeneration.fetch_add(1, std::memory_order_acq_rel);
    m_animated.clear();
    for (SType& type : m_types) {
        for (auto& entry : type.cache) {
            entry.second->Reset();
        }
        type.cache.clear();
    }
}

int CResMgr::DumpNames(std::string_view path) const
{
    // The names are gathered under the lock and written after it, so a slow disk does not block
    // loads.
    std::string text;
    {
        const std::lock_guard guard(m_lock);
        for (const SType& type : m_types) {
            for (const auto& entry : type.cache) {
                text.append(entry.second->GetName());
                text.push_back('\n');
            }
        }
    }
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    return plat::WriteWholeFile(path, std::span(bytes, text.size())) ? 1 : 0;
}

std::size_t CResMgr::CachedCount() const
{
    const std::lock_guard guard(m_lock);
    std::size_t count = 0;
    for (const SType& type : m_types) {
        count += type.cache.size();
    }
    return count;
}

CResMgr& InstanceCResMgr()
{
    // The language makes this construction happen once even when two threads call first. The
    // destructor runs at process exit and unloads whatever is still cached.
    static CResMgr manager;
    return manager;
}
