/*
 * Reads a line-based text into a table of actions indexed by id and answers questions about it.
 * Parse walks the lines and remembers the latest model name, and DefineAction stores that name's
 * index with each action. The getters go through Find and fall back to the values of an undefined
 * action, so callers need not check an id first. Parsing adds to what is already there; Reset
 * empties the table.
 */
#include "resource/rmares.h"

#include "nlib/sourcecharset.h"
#include "resource/errorbox.h"
#include "resource/file.h"
#include "resource/tokenizer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

constexpr const char* kSyntaxError = "Syntax Error in Rma";
constexpr const char* kDuplicateAction = "중복되는 액션이 있음";
// The word of an "#action" line where its extra values begin.
constexpr std::size_t kFirstExtraWord = 5;

// The C library's reading of a number, kept inside 32 bits.
std::int32_t ToInt(const std::string& word)
{
    const long long value = std::strtoll(word.c_str(), nullptr, 10);
    return std::int32_t(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

float ToFloat(const std::string& word)
{
    return std::strtof(word.c_str(), nullptr);
}

} // namespace

// Copies nothing from the prototype: the new table is empty and has the default display values.
std::unique_ptr<CRes> CRmaRes::Clone() const
{
    return std::make_unique<CRmaRes>();
}

bool CRmaRes::Load(const std::string& fullName)
{
    CFile file;
    if (file.Open(fullName, CFile::kModeRead)) {
        const std::uint8_t* bytes = file.Advance(file.GetSize());
        if (bytes) {
            Parse({ reinterpret_cast<const char*>(bytes), file.GetSize() });
        }
    }
    // Since this is no failure to the manager, a missing file is cached as an empty table, gets no
    // report and is not looked for again until the resource is unloaded.
    return true;
}

void CRmaRes::Reset()
{
    m_actions.clear();
    m_modelNames.clear();
}

void CRmaRes::Parse(std::string_view text)
{
    // The text ends at its first zero byte, as a text read into a terminated buffer does.
    text = text.substr(0, text.find('\0'));
    // An action line that comes before the first "#rsxname" keeps -1 and so has no model name.
    int currentModel = -1;
    CTokenizer words;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line break is still read: it takes the whole rest, and the empty
        // view then ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.size() > CTokenizer::kMaxLineBytes) {
            // The rest of an overlong line is dropped, not read as a line of its own.
            line = line.substr(0, CTokenizer::kMaxLineBytes);
        }
        words.Split(line);
        if (words.Words().empty()) {
            continue;
        }
        const std::string& command = words[0];
        if (command == "#rsxname") {
            m_modelNames.push_back(words[1]);
            // Actions store the index in force at their own line, so later names do not affect
            // them: after two names, an action gets 1.
            currentModel = int(m_modelNames.size()) - 1;
        } else if (command == "#action") {
            DefineAction(words, currentModel);
        } else if (command == "#interiorzoom") {
            m_interiorZoom = ToFloat(words[1]);
        } else if (command == "#interioroffsetx") {
            m_interiorOffsetX = ToInt(words[1]);
        } else if (command == "#interioroffsety") {
            m_interiorOffsetY = ToInt(words[1]);
        } else if (command == "#interiorframes") {
            m_interiorFrames[0] = ToInt(words[1]);
            m_interiorFrames[1] = ToInt(words[2]);
        } else if (command == "#shadowzoom") {
            m_shadowZoom = ToFloat(words[1]);
        } else {
            ShowErrorBox(kSyntaxError);
        }
    }
}

void CRmaRes::DefineAction(const CTokenizer& words, int currentModel)
{
    const std::int32_t id = ToInt(words[1]);
    // The id sizes the table: a negative or huge one would write outside it or exhaust memory.
    if (id < 0 || id > kMaxActionId) {
        ShowErrorBox(kSyntaxError);
        return;
    }
    if (std::size_t(id) >= m_actions.size()) {
        // Ids skipped on the way get undefined entries: id 5 in an empty table makes six entries,
        // 0 to 4 undefined. GetActionCount is therefore the highest id plus one, not the number of
        // defined actions.
        m_actions.resize(std::size_t(id) + 1);
    }
    SAction& action = m_actions[std::size_t(id)];
    // The second value doubles as the mark of a defined action. An action given -1 there still
    // counts as undefined, and defining it again shows no box.
    if (action.second != -1) {
        ShowErrorBox(kDuplicateAction);
    }
    action.first = ToInt(words[2]);
    action.second = ToInt(words[3]);
    action.third = ToInt(words[4]);
    // A line without extra values leaves those of an earlier definition of the id in place.
    if (words.Words().size() > kFirstExtraWord) {
        action.extras.clear();
        // "#action 7 1 2 3 9 8" has seven words, so the extras are words 5 and 6: 9 and 8.
        for (std::size_t i = kFirstExtraWord; i < words.Words().size(); ++i) {
            action.extras.push_back(ToInt(words[i]));
        }
    }
    action.model = currentModel;
}

// A result may be an undefined entry between defined ids, so non-null does not mean defined. The
// pointer holds only until the table next grows or is reset.
const CRmaRes::SAction* CRmaRes::Find(int id) const
{
    if (id < 0 || std::size_t(id) >= m_actions.size()) {
        return nullptr;
    }
    return &m_actions[std::size_t(id)];
}

bool CRmaRes::IsActionDefined(int id) const
{
    const SAction* action = Find(id);
    return action && action->second != -1;
}

int CRmaRes::GetFirstValue(int id) const
{
    const SAction* action = Find(id);
    // The fallback comes from a fresh SAction, so an id outside the table and a skipped one inside
    // it give the same answer, and the defaults stand in one place.
    return action ? action->first : SAction {}.first;
}

int CRmaRes::GetSecondValue(int id) const
{
    const SAction* action = Find(id);
    return action ? action->second : SAction {}.second;
}

int CRmaRes::GetThirdValue(int id) const
{
    const SAction* action = Find(id);
    return action ? action->third : SAction {}.third;
}

int CRmaRes::GetFirstExtraValue(int id) const
{
    const SAction* action = Find(id);
    // An extra value of -1 looks the same as none here; HasExtraValue can tell them apart.
    return action && !action->extras.empty() ? action->extras.front() : -1;
}

bool CRmaRes::HasExtraValue(int id, int value) const
{
    const SAction* action = Find(id);
    return action && std::find(action->extras.begin(), action->extras.end(), value) != action->extras.end();
}

std::string CRmaRes::GetModelName(int id) const
{
    const SAction* action = Find(id);
    if (!action || action->model < 0 || std::size_t(action->model) >= m_modelNames.size()) {
        return {};
    }
    return m_modelNames[std::size_t(action->model)];
}
