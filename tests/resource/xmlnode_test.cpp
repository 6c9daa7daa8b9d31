/*
 * Parses small XML texts into a tree of nodes and checks lookup, text decoding and behaviour on
 * broken input. Parse takes a begin and an end pointer and hangs the elements below a document
 * node; FindChild and NextSibling then walk them by name, and GetText reads the text of one node.
 * Parsing again replaces the tree, so node pointers must be fetched anew.
 */
#include "resource/xmlnode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool ParseText(XMLNode& doc, std::string_view text)
{
    // The end is passed as a pointer, so the text needs no terminator.
    return doc.Parse(text.data(), text.data() + text.size());
}

} // namespace

TEST(XmlNode, SkipsDeclarationsAndCommentsAndDecodesText)
{
    XMLNode doc;
    ASSERT_TRUE(ParseText(doc,
        "<?xml version=\"1.0\"?>\n<!-- a comment -->\n"
        "<clientinfo>\n"
        "  <desc>a &lt;b&gt; &amp; c&#65;d</desc>\n"
        "  <multi>line one\n    line two</multi>\n"
        "  <registrationweb>http://x/?a=1&b=2&amp;</registrationweb>\n"
        "  <tagged kind=\"x\">value</tagged>\n"
        "</clientinfo>"));
    EXPECT_EQ(doc.Name(), "XMLDocument");
    XMLNode* root = doc.FindChild("clientinfo");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->NextSibling("clientinfo"), nullptr);
    // Named entities are decoded, while the numeric one is dropped: "c&#65;d" reads as "cd".
    EXPECT_EQ(root->FindChild("desc")->GetText(), "a <b> & cd");
    // The line break is dropped but the indentation after it stays, which leaves the four spaces.
    EXPECT_EQ(root->FindChild("multi")->GetText(), "line one    line two");
    // This element's text comes back undecoded, so a bare "&" and "&amp;" both stay as written.
    EXPECT_EQ(root->FindChild("registrationweb")->GetText(), "http://x/?a=1&b=2&amp;");
    EXPECT_EQ(root->FindChild("tagged")->GetText(), "value");
    EXPECT_EQ(root->FindChild("Desc"), nullptr);
}

TEST(XmlNode, ParentTextExcludesChildrenAndListsWalkBySibling)
{
    XMLNode doc;
    ASSERT_TRUE(ParseText(doc, "<list>head<item>1</item> mid <item>2</item><other/><item>3</item>tail</list>"));
    XMLNode* list = doc.FindChild("list");
    ASSERT_NE(list, nullptr);
    std::string items;
    // The walk goes by name and passes over the "other" element between the second and third item.
    for (XMLNode* item = list->FindChild("item"); item; item = item->NextSibling("item")) {
        items += item->GetText();
    }
    EXPECT_EQ(items, "123");
    // The empty-element child ends the parent's text like any "<" that starts no span.
    EXPECT_EQ(list->GetText(), "head mid ");
}

TEST(XmlNode, EmptyElementTagsAreLeavesWhateverTheSpacing)
{
    XMLNode doc;
    ASSERT_TRUE(ParseText(doc, "<r><a/><b /><c x=\"1\"/><d>text</d></r>"));
    XMLNode* r = doc.FindChild("r");
    ASSERT_NE(r, nullptr);
    for (const char* name : { "a", "b", "c", "d" }) {
        ASSERT_NE(r->FindChild(name), nullptr) << name;
    }
    // An empty element must not stay open, or "b" would become a child of "a" instead of its
    // sibling.
    EXPECT_EQ(r->FindChild("a")->FindChild("b"), nullptr);
    EXPECT_EQ(r->FindChild("a")->GetText(), "");
    EXPECT_EQ(r->FindChild("d")->GetText(), "text");
}

TEST(XmlNode, BrokenDocumentsStayInsideTheText)
{
    // The flag is the expected result of Parse. An element that is opened but never or wrongly
    // closed still counts as parsed, while plain text, a lone comment, a stray end tag or an
    // unfinished start tag does not.
    const std::pair<std::string, bool> cases[] = {
        { "", false },
        { "just text", false },
        { "<!-- only a comment -->", false },
        { "<open>never closed", true },
        { "<a>text</a", true },
        { "<a", false },
        { "<a>&unterminated entity", true },
        { "<a></b></a>", true },
        { "</a>", false },
        { "<>", true },
    };
    for (const auto& [text, parsed] : cases) {
        // A heap copy without a terminator, so that AddressSanitizer sees any overread.
        std::vector<char> bytes(text.begin(), text.end());
        XMLNode doc;
        EXPECT_EQ(doc.Parse(bytes.data(), bytes.data() + bytes.size()), parsed) << text;
        if (XMLNode* first = doc.FindChild("open")) {
            EXPECT_EQ(first->GetText(), "never closed");
        }
        if (XMLNode* a = doc.FindChild("a")) {
            // The result is not compared; the call makes the text reader run up to the end of the
            // broken input.
            a->GetText();
        }
    }
    XMLNode doc;
    ASSERT_TRUE(ParseText(doc, "<a>x & y<b>z</b></a>"));
    EXPECT_EQ(doc.FindChild("a")->GetText(), "x & y");
}

TEST(XmlNode, NestingDepthIsLimitedAndReparsingReplacesTheTree)
{
    std::string deep;
    for (int i = 0; i < 300; ++i) {
        deep += "<n>";
    }
    XMLNode doc;
    // 300 open levels are refused and leave no partial tree behind, while the 200 below still
    // parse.
    EXPECT_FALSE(ParseText(doc, deep));
    EXPECT_EQ(doc.FindChild("n"), nullptr);

    std::string ok;
    for (int i = 0; i < 200; ++i) {
        ok += "<n>";
    }
    EXPECT_TRUE(ParseText(doc, ok));

    std::string wide = "<r>";
    // 100000 siblings lie on one level, so they show that the limit counts depth and not the
    // number of nodes.
    for (int i = 0; i < 100000; ++i) {
        wide += "<i/>";
    }
    EXPECT_TRUE(ParseText(doc, wide + "</r>"));
    EXPECT_TRUE(ParseText(doc, "<second>2</second>"));
    EXPECT_EQ(doc.FindChild("r"), nullptr);
    EXPECT_EQ(doc.FindChild("second")->GetText(), "2");
    doc.Clear();
    EXPECT_EQ(doc.FindChild("second"), nullptr);
}
