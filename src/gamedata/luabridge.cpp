/*
 * Connects the program to a Lua state: it opens the state, loads script files, calls script
 * functions and reads globals. Work that can raise a Lua error mostly runs through lua_cpcall,
 * with a plan record on the caller's frame carrying the inputs in and the results out; the caller
 * then clears the stack and reports failures through LuaMessageBox. A file goes from LoadFile
 * through the chunk checks to RunChunk. A generation number, taken from one counter shared by the
 * bridges, changes whenever the scripts may have changed, which lets CLuaAnswerCache drop its kept
 * answers.
 */
#include "gamedata/luabridge.h"

#include "gamedata/luachunk.h"
#include "gamedata/luachunkloaders.h"
#include "gamedata/luanumber.h"
#include "nlib/luastate.h"
#include "platform/msgbox.h"
#include "resource/file.h"
#include "resource/filemgr.h"

#include <lua.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>
#include <set>
#include <vector>

// Lua raises its errors with longjmp. Every function below that runs inside lua_cpcall
// therefore keeps no object with a destructor on its own frame: what it produces goes into
// records that the caller made before the protected call, and the caller turns them into
// results, boxes and strings afterwards.

// A key of a global table: an integer or a text.
struct SLuaTableKey {
    // Chooses which of the two values below counts. In Lua the keys 1 and "1" are different
    // entries.
    bool isText = false;
    int integer = 0;
    std::string_view text;
};

namespace {

// Only a view: the array behind it must stay alive for as long as a bridge may be opened.
std::span<const SLuaFunction> s_functions;
// The last script generation handed to a bridge.
std::uint64_t s_lastGeneration = 0;
// The depth of the live CLuaErrorBoxMute scopes and the boxes they held back.
int s_muteDepth = 0;
// Only ever counts up; a mute scope works with the difference from its own start.
int s_mutedBoxes = 0;
LuaErrorLineFn s_errorLine = nullptr;
// Distinct texts only: a failing function is shown once, but a wrong signature on every call.
std::set<std::string, std::less<>> s_shownLines;

constexpr const char* kScriptFolder = "LuaFiles514\\";
constexpr const char* kChunkName = "buf";

bool IsLetter(char letter)
{
    // In a signature, b is a boolean, d an integer, l a double and s a text.
    return letter == 'b' || letter == 'd' || letter == 'l' || letter == 's';
}

bool FitsArgument(char letter, const SLuaCallArg& value)
{
    using Kind = SLuaCallArg::Kind;
    switch (letter) {
    case 'b':
    case 'd':
        // Booleans are handed in as integers too, so b and d accept the same kind; PushArgument
        // makes the difference.
        return value.kind == Kind::Integer;
    case 'l':
        return value.kind == Kind::Number;
    default:
        return value.kind == Kind::Text;
    }
}

bool FitsResult(char letter, const SLuaCallArg& value)
{
    using Kind = SLuaCallArg::Kind;
    switch (letter) {
    case 'b':
        return value.kind == Kind::BoolResult;
    case 'd':
        // The caller chooses by the kind whether a missing number shows as an empty optional or is
        // stored as a plain int.
        return value.kind == Kind::IntResult || value.kind == Kind::OptionalIntResult;
    case 'l':
        return value.kind == Kind::NumberResult;
    default:
        return value.kind == Kind::TextResult || value.kind == Kind::OptionalResult;
    }
}

// The error object on top of the stack as text. It reads without converting, so it cannot
// raise an error outside protection.
std::string ErrorText(lua_State* state)
{
    if (lua_type(state, -1) == LUA_TSTRING) {
        std::size_t length = 0;
        const char* text = lua_tolstring(state, -1, &length);
        return std::string(text, length);
    }
    // Formatted here because lua_tolstring would convert the number on the stack, which allocates
    // and can raise.
    if (lua_type(state, -1) == LUA_TNUMBER) {
        char number[40];
        std::snprintf(number, sizeof number, LUA_NUMBER_FMT, lua_tonumber(state, -1));
        return number;
    }
    return "(error object is not a string)";
}

void ShowInvalidOption(std::string_view caption, char letter)
{
    LuaMessageBox(caption, std::string("invalid option (") + letter + ")");
}

// Copies a text into a string made outside the protected call; false when memory ran out.
bool AssignText(std::string& target, const char* text, std::size_t length)
{
    // The exception is caught here because callers run inside Lua's protected call, where it must
    // not travel through Lua's own frames.
    try {
        target.assign(text, length);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// A result as read inside the protected call, stored into the caller's place after it.
struct SStagedResult {
    char letter = 0;
    const SLuaCallArg* place = nullptr; // null for an unknown letter
    bool boolean = false;
    double number = 0;
    bool isNumber = false;
    bool hasText = false;
    std::string text;
};

// Lives on CallFunction's frame, so its vectors and strings are still destroyed properly when an
// error jumps out of CallProtected.
struct SCallPlan {
    const char* table = nullptr;
    const char* name = nullptr;
    std::vector<std::pair<char, const SLuaCallArg*>> arguments;
    std::vector<SStagedResult> results;
    bool outOfMemory = false;
};

void PushArgument(lua_State* state, char letter, const SLuaCallArg& value)
{
    switch (letter) {
    case 'b':
        // Only the low byte counts: 1 gives true, but 256 has a low byte of 0 and gives false.
        lua_pushboolean(state, static_cast<std::uint8_t>(value.integer) != 0);
        break;
    case 'd':
        lua_pushnumber(state, value.integer);
        break;
    case 'l':
        lua_pushnumber(state, value.number);
        break;
    default:
        if (value.nullText) {
            // A null text reaches the script as nil, which it can tell from an empty string.
            lua_pushnil(state);
        } else {
            // Pushed with its length, since a string_view need not end in a zero byte.
            lua_pushlstring(state, value.text.data(), value.text.size());
        }
        break;
    }
}

int CallProtected(lua_State* state)
{
    // lua_cpcall passes the plan as a light userdata, the only value on the new stack, at index 1.
    SCallPlan& plan = *static_cast<SCallPlan*>(lua_touserdata(state, 1));
    const int argumentCount = static_cast<int>(plan.arguments.size());
    const int resultCount = static_cast<int>(plan.results.size());
    // The 2 extra slots are for the table and the function.
    if (!lua_checkstack(state, argumentCount + resultCount + 2)) {
        return luaL_error(state, "too many arguments");
    }
    if (plan.table) {
        lua_getfield(state, LUA_GLOBALSINDEX, plan.table);
        // When the global is missing or cannot be indexed, this raises an error that ends the
        // protected call and is reported like a failure of the function itself.
        lua_getfield(state, -1, plan.name);
    } else {
        lua_getfield(state, LUA_GLOBALSINDEX, plan.name);
    }
    for (const auto& [letter, value] : plan.arguments) {
        PushArgument(state, letter, *value);
    }
    // Lua fills up missing results with nil and drops surplus ones, so exactly resultCount values
    // are on the stack afterwards.
    lua_call(state, argumentCount, resultCount);

    // With a table and 2 results, the stack holds the plan at 1, the table at 2 and the results at
    // 3 and 4: the top is 4, and 4 - 2 + 1 = 3.
    const int first = lua_gettop(state) - resultCount + 1;
    for (int i = 0; i < resultCount; ++i) {
        SStagedResult& result = plan.results[static_cast<std::size_t>(i)];
        const int index = first + i;
        switch (result.letter) {
        case 'b':
            result.boolean = lua_toboolean(state, index) != 0;
            break;
        case 'd':
        case 'l':
            // Lua also accepts a string that reads as a number here. For other values lua_tonumber
            // gives 0.
            result.isNumber = lua_isnumber(state, index) != 0;
            result.number = lua_tonumber(state, index);
            break;
        case 's':
            // True for numbers as well, which lua_tolstring turns into text. That can allocate and
            // raise, so it has to happen in here.
            if (lua_isstring(state, index)) {
                std::size_t length = 0;
                const char* text = lua_tolstring(state, index, &length);
                result.hasText = true;
                // Collected over the results, so that a later success does not hide an earlier
                // failure.
                plan.outOfMemory |= !AssignText(result.text, text, length);
            }
            break;
        default:
            break;
        }
    }
    return 0;
}

// Writes one staged result into the caller's variable. The casts rely on FitsResult having matched
// the letter to the place's kind before the call.
void StoreResult(const SStagedResult& result)
{
    using Kind = SLuaCallArg::Kind;
    void* place = result.place->result;
    switch (result.place->kind) {
    case Kind::BoolResult:
        *static_cast<bool*>(place) = result.boolean;
        break;
    case Kind::IntResult:
        *static_cast<int*>(place) = LuaNumberToInt(result.number);
        break;
    case Kind::OptionalIntResult:
        if (result.isNumber) {
            *static_cast<std::optional<int>*>(place) = LuaNumberToInt(result.number);
        } else {
            static_cast<std::optional<int>*>(place)->reset();
        }
        break;
    case Kind::NumberResult:
        *static_cast<double*>(place) = result.number;
        break;
    case Kind::TextResult:
        // Without a text the caller's string is left alone, so a preset value survives.
        if (result.hasText) {
            *static_cast<std::string*>(place) = result.text;
        }
        break;
    case Kind::OptionalResult:
        if (result.hasText) {
            *static_cast<std::optional<std::string>*>(place) = result.text;
        } else {
            static_cast<std::optional<std::string>*>(place)->reset();
        }
        break;
    default:
        break;
    }
}

struct SLookUpPlan {
    const char* global = nullptr;
    const SLuaTableKey* key = nullptr;
    char want = 0; // 'd' a number, 's' a text, 't' a table, 'f' a function
    bool found = false;
    double number = 0;
    std::string* text = nullptr;
    bool outOfMemory = false;
};

int LookUpProtected(lua_State* state)
{
    SLookUpPlan& plan = *static_cast<SLookUpPlan*>(lua_touserdata(state, 1));
    if (!lua_checkstack(state, 3)) {
        return luaL_error(state, "stack overflow");
    }
    lua_getfield(state, LUA_GLOBALSINDEX, plan.global);
    if (plan.key) {
        // Indexing a nil global would raise an error; leaving found false reports the entry as
        // absent instead.
        if (!lua_istable(state, -1)) {
            return 0;
        }
        if (plan.key->isText) {
            lua_pushlstring(state, plan.key->text.data(), plan.key->text.size());
        } else {
            lua_pushinteger(state, plan.key->integer);
        }
        // Replaces the key with its value and honours metamethods, which may run script code and
        // raise.
        lua_gettable(state, -2);
    }
    switch (plan.want) {
    case 't':
        plan.found = lua_istable(state, -1);
        break;
    case 'f':
        plan.found = lua_isfunction(state, -1);
        break;
    case 'd':
        plan.found = lua_isnumber(state, -1) != 0;
        plan.number = lua_tonumber(state, -1);
        break;
    default:
        if (lua_isstring(state, -1)) {
            std::size_t length = 0;
            const char* text = lua_tolstring(state, -1, &length);
            plan.found = true;
            plan.outOfMemory = !AssignText(*plan.text, text, length);
        }
        break;
    }
    return 0;
}

// Whether a name lies in the folder of files the program writes itself ("SaveData", any
// case), after "." and ".." are applied as the file resolver applies them. The program only
// ever writes source there, so a precompiled chunk in it did not come from the program.
bool IsUnderSaveData(std::string_view name)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= name.size()) {
        // Without a further separator the part runs to the end of the name, and start then passes
        // name.size(), which ends the loop.
        const std::size_t end = std::min(name.find_first_of("\\/", start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part == "..") {
            // A ".." at the top has nothing to remove and is ignored.
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    constexpr std::string_view kSaveData = "savedata";
    // More than one part is needed, as the folder name alone is no file in it.
    // "LuaFiles514\..\SaveData\x.lub" reduces to "SaveData" and "x.lub" and counts as inside.
    return parts.size() > 1 && parts[0].size() == kSaveData.size()
        && std::equal(parts[0].begin(), parts[0].end(), kSaveData.begin(),
            [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

int OpenProtected(lua_State* state)
{
    luaL_openlibs(state);
    // Comes after luaL_openlibs, which would otherwise put the standard functions back.
    ReplaceChunkLoaders(state);
    for (const SLuaFunction& function : s_functions) {
        lua_pushcclosure(state, function.function, 0);
        lua_setfield(state, LUA_GLOBALSINDEX, function.name);
    }
    return 0;
}

struct SThreadPlan {
    lua_State* thread = nullptr;
    int reference = LUA_NOREF;
};

int NewThreadProtected(lua_State* state)
{
    SThreadPlan& plan = *static_cast<SThreadPlan*>(lua_touserdata(state, 1));
    plan.thread = lua_newthread(state);
    // Takes the thread off the stack and anchors it in the registry. Without that reference the
    // garbage collector could free the thread while the caller still uses it.
    plan.reference = luaL_ref(state, LUA_REGISTRYINDEX);
    return 0;
}

} // namespace

void SetLuaErrorLine(LuaErrorLineFn show)
{
    s_errorLine = show;
}

void LuaMessageBox(std::string_view caption, std::string_view text)
{
    // Comes first, so a muted message is counted but neither shown nor added to s_shownLines.
    if (s_muteDepth > 0) {
        ++s_mutedBoxes;
        return;
    }
    if (!s_errorLine) {
        plat::ShowMessageBox(text, caption, plat::MessageStyle {});
        return;
    }
    std::string line = std::string(caption) + ": " + std::string(text);
    // Callers end many texts with a line break; without it the message fits on one line and equal
    // texts compare equal in the set.
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    s_shownLines.insert(line);
    s_errorLine(line);
}

std::vector<std::string> ShownLuaErrorLines()
{
    // Sorted by text, not in the order shown. Messages that went to a message box are not among
    // them.
    return { s_shownLines.begin(), s_shownLines.end() };
}

CLuaErrorBoxMute::CLuaErrorBoxMute()
    : m_mutedBefore(s_mutedBoxes)
{
    ++s_muteDepth;
}

CLuaErrorBoxMute::~CLuaErrorBoxMute()
{
    --s_muteDepth;
}

int CLuaErrorBoxMute::MutedBoxes() const
{
    // With 5 boxes counted at the start of the scope and 7 now, the answer is 2. Boxes held back
    // in nested scopes are included.
    return s_mutedBoxes - m_mutedBefore;
}

CLuaBridge::CLuaBridge()
{
    // A new bridge gets a number of its own, so answers cached from an earlier bridge cannot match
    // it, even at the same address.
    NextGeneration();
}

CLuaBridge::~CLuaBridge() = default;

void CLuaBridge::SetRegisteredFunctions(std::span<const SLuaFunction> functions)
{
    s_functions = functions;
}

bool CLuaBridge::Open()
{
    Close();
    NextGeneration();
    // Kept local until the libraries and functions are in place: on failure it is destroyed here
    // and the bridge stays closed.
    auto state = std::make_unique<NLuaState>();
    if (!state->IsOk() || lua_cpcall(state->Get(), OpenProtected, nullptr) != 0) {
        return false;
    }
    m_state = std::move(state);
    return true;
}

void CLuaBridge::ReportFailedCall(const char* table, const char* name, const std::string& error)
{
    const std::string function = table ? std::string(table) + "." + name : std::string(name);
    // The mute test comes first on purpose: a failure under a mute is not entered in the set, so
    // the function can still show its message once the mute ends.
    if (s_muteDepth == 0 && !m_failedFunctions.insert(function).second) {
        return;
    }
    LuaMessageBox(name, error + "\n");
}

void CLuaBridge::Close()
{
    m_state.reset();
    NextGeneration();
}

bool CLuaBridge::IsOpen() const
{
    return m_state != nullptr;
}

lua_State* CLuaBridge::GetState() const
{
    // The caller can change the scripts through the raw state unnoticed, so cached answers are
    // given up. The bridge's own methods use State(), which leaves them valid.
    NextGeneration();
    return State();
}

lua_State* CLuaBridge::State() const
{
    return m_state ? m_state->Get() : nullptr;
}

void CLuaBridge::NextGeneration() const
{
    // Counted up before use, so the first number is 1 and differs from the 0 an unused
    // CLuaAnswerCache starts with.
    m_generation = ++s_lastGeneration;
}

bool CLuaBridge::CallFunction(
    const char* table, const char* name, std::string_view signature, std::span<const SLuaCallArg> values)
{
    lua_State* state = State();
    if (!state) {
        return false;
    }
    SCallPlan plan;
    plan.table = table;
    plan.name = name;
    std::size_t next = 0;
    // For "dd>s" the values are two integers followed by the place for a text. Without a '>' the
    // whole signature names arguments.
    const std::size_t arrow = signature.find('>');
    for (const char letter : signature.substr(0, arrow)) {
        if (!IsLetter(letter)) {
            ShowInvalidOption(name, letter);
            // An unknown argument letter is reported and skipped without using up a value, so the
            // letters after it still meet theirs.
            continue;
        }
        if (next == values.size() || !FitsArgument(letter, values[next])) {
            ShowInvalidOption(name, letter);
            return false;
        }
        plan.arguments.emplace_back(letter, &values[next++]);
    }
    if (arrow != std::string_view::npos) {
        for (const char letter : signature.substr(arrow + 1)) {
            // Added before the letter is tested: an unknown letter keeps its slot, so the results
            // after it stay in line with what the function returns.
            SStagedResult& result = plan.results.emplace_back();
            result.letter = letter;
            if (!IsLetter(letter)) {
                continue;
            }
            if (next == values.size() || !FitsResult(letter, values[next])) {
                ShowInvalidOption(name, letter);
                return false;
            }
            result.place = &values[next++];
        }
    }
    // Leftover values mean that signature and values disagree, so the function is not called at
    // all.
    if (next != values.size()) {
        LuaMessageBox(name, "more values than the signature names");
        return false;
    }

    if (lua_cpcall(state, CallProtected, &plan) != 0) {
        // The error object is on top of the stack and has to be read before the stack is cleared.
        ReportFailedCall(table, name, ErrorText(state));
        lua_settop(state, 0);
        return false;
    }
    lua_settop(state, 0);
    if (plan.outOfMemory) {
        LuaMessageBox(name, "not enough memory\n");
        return false;
    }
    // Results are stored only now, so a failed call leaves the caller's variables as they were.
    for (const SStagedResult& result : plan.results) {
        if (result.place) {
            StoreResult(result);
        } else {
            ShowInvalidOption(name, result.letter);
        }
    }
    return true;
}

bool CLuaBridge::LookUp(const char* table, const SLuaTableKey* key, char want, double* number, std::string* text)
{
    // The callers test IsOpen first; this needs a live state.
    lua_State* state = State();
    std::string found;
    SLookUpPlan plan;
    plan.global = table;
    plan.key = key;
    plan.want = want;
    plan.text = &found;
    // An erroring metamethod makes the value count as absent; the look-ups report nothing.
    const bool ran = lua_cpcall(state, LookUpProtected, &plan) == 0;
    lua_settop(state, 0);
    // The outputs below are written only on success, so callers keep their presets otherwise.
    if (!ran || !plan.found || plan.outOfMemory) {
        return false;
    }
    if (number) {
        *number = plan.number;
    }
    if (text) {
        *text = std::move(found);
    }
    return true;
}

int CLuaBridge::GetGlobalNumber(const char* name)
{
    if (!IsOpen()) {
        return 0;
    }
    double number = 0;
    // 0 stands for a closed bridge and -1 for a missing or non-numeric value, so a script value of
    // 0 or -1 cannot be told from these.
    return LookUp(name, nullptr, 'd', &number, nullptr) ? LuaNumberToInt(number) : -1;
}

std::string CLuaBridge::GetGlobalString(const char* name)
{
    std::string text;
    if (IsOpen()) {
        LookUp(name, nullptr, 's', nullptr, &text);
    }
    return text;
}

bool CLuaBridge::IsTable(const char* name)
{
    return IsOpen() && LookUp(name, nullptr, 't', nullptr, nullptr);
}

bool CLuaBridge::IsFunction(const char* name)
{
    return IsOpen() && LookUp(name, nullptr, 'f', nullptr, nullptr);
}

int CLuaBridge::GetTableNumber(const char* table, int key)
{
    if (!IsOpen()) {
        return 0;
    }
    const SLuaTableKey lookUpKey { false, key, {} };
    double number = 0;
    return LookUp(table, &lookUpKey, 'd', &number, nullptr) ? LuaNumberToInt(number) : -1;
}

int CLuaBridge::GetTableNumber(const char* table, std::string_view key)
{
    if (!IsOpen()) {
        return 0;
    }
    const SLuaTableKey lookUpKey { true, 0, key };
    double number = 0;
    return LookUp(table, &lookUpKey, 'd', &number, nullptr) ? LuaNumberToInt(number) : -1;
}

std::string CLuaBridge::GetTableString(const char* table, int key)
{
    std::string text;
    const SLuaTableKey lookUpKey { false, key, {} };
    if (IsOpen()) {
        LookUp(table, &lookUpKey, 's', nullptr, &text);
    }
    return text;
}

std::string CLuaBridge::GetTableString(const char* table, std::string_view key)
{
    std::string text;
    const SLuaTableKey lookUpKey { true, 0, key };
    if (IsOpen()) {
        LookUp(table, &lookUpKey, 's', nullptr, &text);
    }
    return text;
}

bool CLuaBridge::IsEntryTable(const SLuaTableKey& key)
{
    lua_State* state = State();
    // Expects a table on top of the stack, either put there by the caller or left by the previous
    // successful call.
    if (!state || !lua_istable(state, -1) || !lua_checkstack(state, 1)) {
        return false;
    }
    if (key.isText) {
        lua_pushlstring(state, key.text.data(), key.text.size());
    } else {
        lua_pushinteger(state, key.integer);
    }
    // The raw read runs no metamethods, which matters because this is outside a protected call.
    // The entry stays on the stack, so repeated calls go one level deeper each time until
    // ResetStack clears them.
    lua_rawget(state, -2);
    return lua_istable(state, -1);
}

bool CLuaBridge::IsTableEntryTable(int key)
{
    return IsEntryTable(SLuaTableKey { false, key, {} });
}

bool CLuaBridge::IsTableEntryTable(std::string_view key)
{
    return IsEntryTable(SLuaTableKey { true, 0, key });
}

void CLuaBridge::ResetStack()
{
    if (lua_State* state = State()) {
        lua_settop(state, 0);
    }
}

lua_State* CLuaBridge::NewThread(int* reference)
{
    NextGeneration();
    lua_State* state = State();
    SThreadPlan plan;
    if (!state || lua_cpcall(state, NewThreadProtected, &plan) != 0) {
        if (state) {
            lua_settop(state, 0);
        }
        // The reference is not written on failure, so the caller must test the returned pointer
        // first.
        return nullptr;
    }
    *reference = plan.reference;
    return plan.thread;
}

bool CLuaBridge::LoadFile(std::string_view name, bool underDataFolder, bool diskOnly)
{
    if (!IsOpen()) {
        return false;
    }
    // A name "x" becomes "LuaFiles514\x", while a disk-only name is used as it stands.
    const std::string base = (diskOnly ? std::string() : std::string(kScriptFolder)) + std::string(name);
    const auto exists = [&](const std::string& path) {
        return underDataFolder ? CFile::IsFileExist(path, diskOnly) : CFileMgr::IsExist(path, diskOnly);
    };
    // The ".lub" file wins when both exist; ".lua" is tried only without it.
    std::string path = base + ".lub";
    if (!exists(path)) {
        path = base + ".lua";
        if (!exists(path)) {
            return false;
        }
    }
    CFile file;
    if (!file.Open(path, CFile::kModeRead, underDataFolder, diskOnly)) {
        return false;
    }
    const std::uint32_t size = file.GetSize();
    const std::uint8_t* bytes = file.Advance(size);
    if (!bytes) {
        return false;
    }
    const std::span<const std::uint8_t> chunk(bytes, size);
    // Source text goes straight to Lua; only precompiled chunks take the checks below.
    if (!IsLuaChunk(chunk)) {
        return RunChunk(name, bytes, size);
    }
    // Tests the full path rather than the name, because ".." parts can lead out of the script
    // folder prefix.
    if (IsUnderSaveData(path)) {
        LuaMessageBox(name, "precompiled chunks are not loaded from local files\n");
        return false;
    }
    // Every chunk passes the checked reader, one of our own width too: Lua's loader trusts
    // the counts in a chunk and allocates for them before it reads.
    const auto translated = TranslateLuaChunk(chunk, sizeof(std::size_t));
    if (!translated) {
        LuaMessageBox(name, "malformed precompiled chunk\n");
        return false;
    }
    return RunChunk(name, translated->data(), translated->size());
}

bool CLuaBridge::RunChunk(std::string_view caption, const std::uint8_t* bytes, std::size_t size)
{
    // Changed before the chunk runs and whatever the outcome, since a chunk that fails halfway may
    // already have altered globals.
    NextGeneration();
    lua_State* state = State();
    const char* text = reinterpret_cast<const char*>(bytes);
    // A chunk that does not compile is never run. Either step leaves its error object on top of
    // the stack, so one report serves both.
    if (luaL_loadbuffer(state, text, size, kChunkName) != 0 || lua_pcall(state, 0, 0, 0) != 0) {
        LuaMessageBox(caption, ErrorText(state) + "\n");
        lua_settop(state, 0);
        return false;
    }
    lua_settop(state, 0);
    return true;
}
