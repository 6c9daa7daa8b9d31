// The input method's text source over a scripted input context: which keys reach the program and
// when, what the input method's messages become, and what happens when its daemon goes away.
#include "platform/imesource.h"
#include "support/fakeimecontext.h"
#include "support/manualclock.h"
#include "support/utf8text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using plat::ImeKey;
using plat::ImeSource;
using plat::InputEvent;
using Kind = InputEvent::Kind;

namespace {

// The events the program got, one short line each.
std::string Describe(const InputEvent& event)
{
    switch (event.kind) {
    case Kind::KeyDown:
        return "down " + std::to_string(event.virtualKey);
    case Kind::KeyUp:
        return "up " + std::to_string(event.virtualKey);
    case Kind::KeyTaken:
        return "taken " + std::to_string(event.virtualKey);
    case Kind::Text:
        return "text " + event.text;
    case Kind::Composition:
        return "composition " + event.text + " @" + std::to_string(event.cursor);
    case Kind::Candidates: {
        std::string line = "candidates";
        for (const std::string& candidate : event.candidates) {
            line += " " + candidate;
        }
        // An empty list means the candidate window closes. One candidate "x" with cursor 0 and
        // page size 9 reads "candidates x #0 /9".
        return event.candidates.empty() ? line + " closed" : line + " #" + std::to_string(event.cursor) + " /" + std::to_string(event.candidatePageSize);
    }
    case Kind::Reading:
        return "reading " + event.text;
    default:
        return "other";
    }
}

// Runs the source on a hand-driven clock and a fake context. Tests play the input method through
// the context, call Step(), and compare the collected lines, so both the events and their order
// are checked.
class ImeSourceTest : public testing::Test {
protected:
    ImeSourceTest()
        : scopedClock(clock)
    {
        auto owned = std::make_unique<FakeImeContext>();
        // The source takes ownership on the next line, so this plain pointer is the test's only
        // way to the fake, and it is good only as long as the source keeps it.
        context = owned.get();
        source = std::make_unique<ImeSource>(
            std::move(owned), [this](const InputEvent& event) { got.push_back(Describe(event)); });
        // Without focus keys would bypass the input method. The log is cleared afterwards so that
        // tests do not see this "focus in".
        source->SetFocus(true);
        context->log.clear();
    }

    // The keysym is what the fake logs, so a press that leaves it out shows up as "key 0".
    void Press(int virtualKey, std::string typed = "", std::uint32_t keysym = 0)
    {
        source->SubmitKey(InputEvent::Key(true, virtualKey), std::move(typed), ImeKey { keysym, 0, 0 });
    }
    void Release(int virtualKey, std::uint32_t keysym = 0)
    {
        // Shift is set so that a test can see the caller's modifiers survive next to the release
        // flag.
        source->SubmitKey(InputEvent::Key(false, virtualKey), "", ImeKey { keysym, 0, ImeKey::kShift });
    }
    // The events the program got since the last call.
    std::vector<std::string> Got()
    {
        auto out = std::move(got);
        // A moved-from vector is valid but its content is unspecified, so it is cleared
        // explicitly.
        got.clear();
        return out;
    }

    ManualClock clock { 1000 };
    // Takes a reference to clock, so it must be declared after it. It is also destroyed first.
    ScopedClock scopedClock;
    FakeImeContext* context = nullptr;
    std::unique_ptr<ImeSource> source;
    std::vector<std::string> got;
};

TEST_F(ImeSourceTest, AKeyWaitsForTheInputMethodsAnswer)
{
    struct Case {
        const char* what;
        bool answered;
        bool handled;
        std::vector<std::string> reaches;
    };
    const Case cases[] = {
        { "taken", true, true, { "taken 65" } },
        { "left", true, false, { "down 65", "text a" } },
        { "unanswered in time", false, false, { "down 65", "text a" } },
    };
    // The cases share one source, so each must end with no key waiting and no event left over.
    for (const Case& c : cases) {
        Press('A', "a", 'a');
        EXPECT_TRUE(source->IsWaiting()) << c.what;
        EXPECT_EQ(context->log.back(), "key 97") << c.what;
        source->Step();
        EXPECT_EQ(Got(), std::vector<std::string> {}) << c.what << ": nothing before the answer";
        if (c.answered) {
            context->Answer(c.handled);
        } else {
            // Tests both sides of the limit: one millisecond short the key still waits, at exactly
            // kKeyAnswerWaitMs the next Step() lets it go.
            clock.AdvanceMs(ImeSource::kKeyAnswerWaitMs - 1);
            source->Step();
            EXPECT_TRUE(source->IsWaiting()) << c.what;
            clock.AdvanceMs(1);
        }
        source->Step();
        EXPECT_FALSE(source->IsWaiting()) << c.what;
        EXPECT_EQ(Got(), c.reaches) << c.what;
        // A late answer changes nothing.
        context->Answer(true);
        // Steps once more because answers take effect only here. Without it a wrongly accepted
        // late answer would go unnoticed.
        source->Step();
        EXPECT_EQ(Got(), std::vector<std::string> {}) << c.what;
    }
}

TEST_F(ImeSourceTest, AKeyThatComesWhileOneWaitsLetsTheFirstGoFirst)
{
    Press('A', "a", 'a');
    Press('B', "b", 'b');
    // The second press alone lets the first key out, without an answer or a Step(). The answer
    // that follows then settles the second key.
    EXPECT_EQ(Got(), (std::vector<std::string> { "down 65", "text a" }));
    context->Answer(false);
    source->Step();
    EXPECT_EQ(Got(), (std::vector<std::string> { "down 66", "text b" }));
}

TEST_F(ImeSourceTest, KeyUpsAreShownToTheInputMethodAndAlwaysDelivered)
{
    Release('A', 'a');
    // A release never waits: it is delivered at once, before any Step().
    EXPECT_FALSE(source->IsWaiting());
    EXPECT_EQ(context->log.back(), "key 97 up");
    EXPECT_EQ(context->keys.back().second.state, ImeKey::kShift | ImeKey::kRelease);
    EXPECT_EQ(Got(), std::vector<std::string> { "up 65" });
}

TEST_F(ImeSourceTest, WhatTheInputMethodSaysArrivesInOrderAtTheNextStep)
{
    Press('H', "h", 'h');
    context->Preedit(Utf8(u8"\u314E"), 1);
    context->Auxiliary("h");
    context->Candidates({ Utf8(u8"\u97D3"), Utf8(u8"\u6F22") }, 1, 5);
    // The answer is given after the preedit, auxiliary text and candidates, yet "taken 72" must
    // come out ahead of them.
    context->Answer(true);
    context->Commit(Utf8(u8"\u6F22"));
    // Empty text at cursor 0 ends the composition. It is described as "composition  @0", with two
    // spaces because nothing stands between them.
    context->Preedit("", 0);
    context->Candidates({}, 0, 0);
    EXPECT_EQ(Got(), std::vector<std::string> {});
    source->Step();
    // The taken key first, as a key the input method processed reaches a window before what
    // the input method made of it.
    EXPECT_EQ(Got(),
        (std::vector<std::string> { "taken 72", Utf8(u8"composition \u314E @1"), "reading h",
            Utf8(u8"candidates \u97D3 \u6F22 #1 /5"), Utf8(u8"text \u6F22"), "composition  @0", "candidates closed" }));

    // A key the input method leaves comes after what it said meanwhile, as it always did.
    Press('J', "j", 'j');
    context->Commit(Utf8(u8"\u97D3"));
    context->Answer(false);
    source->Step();
    EXPECT_EQ(Got(), (std::vector<std::string> { Utf8(u8"text \u97D3"), "down 74", "text j" }));
}

TEST_F(ImeSourceTest, KeysPassStraightWithoutFocusOrWithTheInputMethodOff)
{
    source->SetFocus(false);
    EXPECT_EQ(context->log, (std::vector<std::string> { "focus out" }));
    // Losing focus closes the candidates and the reading even though none were shown.
    EXPECT_EQ(Got(), (std::vector<std::string> { "candidates closed", "reading " }));
    Press('A', "a");
    EXPECT_EQ(Got(), (std::vector<std::string> { "down 65", "text a" }));

    context->log.clear();
    source->SetFocus(true);
    Press('B', "b");
    source->SetEnabled(false); // a password field: the key typed before still counts
    EXPECT_EQ(Got(), (std::vector<std::string> { "down 66", "text b", "candidates closed", "reading " }));
    // Switching off with a key pending resets the context before taking its focus away. Losing
    // focus above sent "focus out" alone.
    EXPECT_EQ(context->log, (std::vector<std::string> { "focus in", "key 0", "reset", "focus out" }));
    Press('C');
    EXPECT_EQ(Got(), std::vector<std::string> { "down 67" });
    // Only B reached the context: A came without focus and C while the input method was off.
    EXPECT_EQ(context->keys.size(), 1u);

    context->log.clear();
    source->SetEnabled(true);
    // The window kept its focus while the input method was off, so switching on hands it back to
    // the context without another SetFocus().
    EXPECT_EQ(context->log, std::vector<std::string> { "focus in" });
}

TEST_F(ImeSourceTest, ALostDaemonLetsTheWaitingKeyGoAndClosesWhatItShowed)
{
    context->Candidates({ "x" }, 0, 9);
    source->Step();
    // Drops the line for the opened candidate window, so that the next comparison holds only what
    // the loss causes.
    Got();
    Press('A', "a", 'a');
    context->Lose();
    source->Step();
    EXPECT_FALSE(source->IsConnected());
    // The waiting key goes first, with its text, and then everything the daemon may have left on
    // screen is closed.
    EXPECT_EQ(
        Got(), (std::vector<std::string> { "down 65", "text a", "composition  @0", "candidates closed", "reading " }));

    // Keys go straight to the program, and focus changes are not sent anywhere.
    const std::size_t sent = context->keys.size();
    Press('B', "b");
    Release('B');
    source->SetFocus(false);
    source->SetFocus(true);
    EXPECT_EQ(context->keys.size(), sent);
    // The last entry is still the key sent before the loss, so neither focus change was logged.
    EXPECT_EQ(context->log.back(), "key 97");
    EXPECT_EQ(Got(), (std::vector<std::string> { "down 66", "text b", "up 66" }));

    // The daemon is back: the context takes the focus and the keys again.
    context->Restore();
    source->Step();
    EXPECT_TRUE(source->IsConnected());
    // The source remembered the focus set while the daemon was away and passes it on by itself at
    // this step.
    EXPECT_EQ(context->log.back(), "focus in");
    Press('C', "c", 'c');
    EXPECT_TRUE(source->IsWaiting());
}

} // namespace
