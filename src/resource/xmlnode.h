#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// XMLNode is the small XML reader of the start-up configuration and a few tables: a tree of
// element names and text spans over one copy of the document. Attributes, declarations,
// comments and processing instructions are skipped. A document is an XMLNode named
// "XMLDocument" that owns the text; its nodes and texts live until it is parsed again or
// cleared. An element's text is decoded on first request (the entities lt, gt and amp;
// inside "registrationweb" elements "&" stays as it is). One thread at a time.
//
// The reader is lenient: a closing tag of another name is skipped, an element never closed
// takes in the rest of the document, an empty-element tag is a leaf whether or not a space
// stands before its "/>", an element's text begins after its opening tag's ">" (never with
// its attributes), and an "&" that does not start a short entity ending in ";" is plain text.
// Nesting deeper than kMaxDepth fails the parse.
class XMLNode {
public:
    static constexpr int kMaxDepth = 256;

    explicit XMLNode(std::string name = "XMLDocument");
    ~XMLNode();
    XMLNode(const XMLNode&) = delete;
    XMLNode& operator=(const XMLNode&) = delete;

    // Parses [begin, end) into this document, replacing what it held. True when the
    // document has at least one top-level element.
    bool Parse(const char* begin, const char* end);
    // Deletes the tree and the text.
    void Clear();

    // The first child, or the first later sibling, of that name (exact bytes), or null.
    XMLNode* FindChild(std::string_view name) const;
    XMLNode* NextSibling(std::string_view name) const;

    const std::string& Name() const { return m_name; }
    // The element's own text without its children's text and line breaks; cached once
    // computed. Empty for an empty-element tag.
    const std::string& GetText();

private:
    // Scans element content from `pos` until this node's closing tag; returns where
    // scanning goes on. Sets tooDeep and stops when nesting passes kMaxDepth.
    const char* Scan(const char* pos, int depth, bool& tooDeep);

    std::string m_name;
    // The element's "<", where its text begins (after its opening tag) and just past its
    // closing tag; the first two are null for an empty-element tag, m_end stays null for an
    // element never closed.
    const char* m_start = nullptr;
    const char* m_textBegin = nullptr;
    const char* m_end = nullptr;
    // The end of the document's text, shared by all nodes of a document.
    const char* m_docEnd = nullptr;
    std::string m_text;
    std::unique_ptr<XMLNode> m_next;
    std::unique_ptr<XMLNode> m_child;
    std::vector<char> m_buffer; // documents only
};
