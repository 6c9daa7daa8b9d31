/*
 * Turns a document into a tree of nodes that point into one private copy of its text. Parse makes
 * the copy and Scan walks it once, calling itself for each element with content and recording
 * where that element starts and ends. GetText later walks those recorded spans to collect and
 * decode an element's text. The spans are plain pointers into the document node's m_buffer, so
 * Parse or Clear on the document ends the life of every node and span below it.
 */
#include "resource/xmlnode.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::string_view kRegistrationWeb = "registrationweb";
// "&" followed by at most this many bytes and ";" is an entity; anything else is text.
constexpr std::size_t kMaxEntityBytes = 10;

const char* Find(const char* pos, const char* end, char c)
{
    const void* hit = std::memchr(pos, c, static_cast<std::size_t>(end - pos));
    return static_cast<const char*>(hit);
}

// Stops at tagEnd at the latest, so `item id="5"` gives "item" and a closing "item " matches it.
std::string TagName(const char* pos, const char* tagEnd)
{
    const char* stop = std::find_if(pos, tagEnd, [](char c) { return c == ' ' || c == '\t' || c == '/' || c == '>'; });
    return std::string(pos, stop);
}

// The ";" of a well-formed entity starting at the "&" at `amp`, or null.
const char* EntityEnd(const char* amp, const char* end)
{
    const char* limit = std::min(end, amp + 1 + kMaxEntityBytes + 1);
    for (const char* p = amp + 1; p < limit; ++p) {
        if (*p == ';') {
            return p;
        }
        // A "<" or second "&" shows that the first "&" was plain text: in "a & b &lt;" only the
        // second one starts an entity.
        if (*p == '<' || *p == '&') {
            return nullptr;
        }
    }
    return nullptr;
}

} // namespace

XMLNode::XMLNode(std::string name)
    : m_name(std::move(name))
{
}

XMLNode::~XMLNode()
{
    // Sibling chains can be long: release them in a loop, not by recursion.
    std::unique_ptr<XMLNode> next = std::move(m_next);
    // The assignment detaches the rest of the chain before it deletes the old node, so that node's
    // destructor finds no sibling. Children are still released by recursion, which kMaxDepth
    // bounds.
    while (next) {
        next = std::move(next->m_next);
    }
}

void XMLNode::Clear()
{
    m_child.reset();
    m_buffer.clear();
    m_buffer.shrink_to_fit();
    m_text.clear();
    m_textBegin = nullptr;
    m_end = nullptr;
    m_docEnd = nullptr;
}

bool XMLNode::Parse(const char* begin, const char* end)
{
    // This frees the old text before the copy, so `begin` must not point into this document's own
    // buffer.
    Clear();
    const std::size_t bytes = begin && end > begin ? static_cast<std::size_t>(end - begin) : 0;
    // The extra byte keeps the buffer, and so m_textBegin, non-null for an empty document.
    m_buffer.assign(bytes + 1, '\0');
    if (bytes > 0) {
        std::memcpy(m_buffer.data(), begin, bytes);
    }
    m_textBegin = m_buffer.data();
    m_docEnd = m_buffer.data() + bytes;
    m_end = m_docEnd;
    bool tooDeep = false;
    Scan(m_textBegin, 0, tooDeep);
    if (tooDeep) {
        Clear();
        return false;
    }
    return m_child != nullptr;
}

const char* XMLNode::Scan(const char* pos, int depth, bool& tooDeep)
{
    const char* const end = m_docEnd;
    XMLNode* lastChild = nullptr;
    const bool keepAmpersands = m_name == kRegistrationWeb;
    while (pos < end) {
        if (*pos == '&') {
            const char* entityEnd = keepAmpersands ? nullptr : EntityEnd(pos, end);
            pos = entityEnd ? entityEnd + 1 : pos + 1;
            continue;
        }
        if (*pos != '<') {
            ++pos;
            continue;
        }
        const char* tagEnd = Find(pos + 1, end, '>');
        if (!tagEnd) {
            return end;
        }
        const char next = pos + 1 < end ? pos[1] : '\0';
        if (next == '/') {
            // In "<a><b></a>" the scan of b skips "</a>" and runs to the end, so both a and b stay
            // unclosed.
            if (TagName(pos + 2, tagEnd) == m_name) {
                m_end = tagEnd + 1;
                return m_end;
            }
            pos = tagEnd + 1;
            continue;
        }
        if (next == '?' || next == '!') {
            pos = tagEnd + 1;
            continue;
        }
        auto child = std::make_unique<XMLNode>(TagName(pos + 1, tagEnd));
        child->m_docEnd = end;
        XMLNode* added = child.get();
        (lastChild ? lastChild->m_next : m_child) = std::move(child);
        lastChild = added;
        if (tagEnd[-1] == '/') {
            pos = tagEnd + 1;
            continue;
        }
        // The document scans at depth 0, so 255 nested elements with content pass and the 256th
        // fails.
        if (depth + 1 >= kMaxDepth) {
            tooDeep = true;
            return end;
        }
        // Set only for elements with content; GetText relies on a null m_start to recognise
        // empty-element tags.
        added->m_start = pos;
        added->m_textBegin = tagEnd + 1;
        pos = added->Scan(tagEnd + 1, depth + 1, tooDeep);
        if (tooDeep) {
            return end;
        }
    }
    return end;
}

XMLNode* XMLNode::FindChild(std::string_view name) const
{
    for (XMLNode* node = m_child.get(); node; node = node->m_next.get()) {
        if (node->m_name == name) {
            return node;
        }
    }
    return nullptr;
}

XMLNode* XMLNode::NextSibling(std::string_view name) const
{
    // Starts after this node, so FindChild followed by repeated calls with the same name visits
    // the matches in document order.
    for (XMLNode* node = m_next.get(); node; node = node->m_next.get()) {
        if (node->m_name == name) {
            return node;
        }
    }
    return nullptr;
}

const std::string& XMLNode::GetText()
{
    // An empty result is not remembered as computed, so such an element is walked again on each
    // call.
    if (!m_text.empty() || !m_textBegin) {
        return m_text;
    }
    const bool keepAmpersands = m_name == kRegistrationWeb;
    const char* const stop = m_end ? m_end : m_docEnd;
    const XMLNode* child = m_child.get();
    const char* pos = m_textBegin;
    while (pos < stop) {
        // Empty-element children have no span: their "<" ends the text like any other.
        while (child && !child->m_start) {
            child = child->m_next.get();
        }
        // Jumps over the child's whole span: "a<b>x</b>c" gives "ac".
        if (child && pos == child->m_start) {
            pos = child->m_end ? child->m_end : m_docEnd;
            child = child->m_next.get();
            continue;
        }
        const char c = *pos;
        if (c == '<') {
            break;
        }
        if (c == '&' && !keepAmpersands) {
            if (const char* entityEnd = EntityEnd(pos, stop)) {
                const std::string_view entity(pos + 1, static_cast<std::size_t>(entityEnd - pos - 1));
                // Entities with other names are dropped: "a&nbsp;b" gives "ab".
                if (entity.starts_with("lt")) {
                    m_text += '<';
                } else if (entity.starts_with("gt")) {
                    m_text += '>';
                } else if (entity.starts_with("amp")) {
                    m_text += '&';
                }
                pos = entityEnd + 1;
                continue;
            }
        }
        if (c != '\r' && c != '\n') {
            m_text += c;
        }
        ++pos;
    }
    return m_text;
}
