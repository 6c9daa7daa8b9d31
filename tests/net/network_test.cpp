/*
 * Starts and stops the network with message boxes captured by a recording sink: a normal start
 * shows none, while a start whose supplied function returns false fails and shows exactly one.
 */
#include "net/network.h"
#include "net/qenconnection.h"
#include "support/recordingmessagesink.h"

#include <gtest/gtest.h>

namespace {

TEST(Network, StartBuildsTheConnectionAndAFailedStartShowsItsBox)
{
    RecordingMessageSink sink;
    const ScopedMessageSink installed(sink);
    EXPECT_TRUE(InitNetwork());
    EXPECT_FALSE(InstanceCQenConnection().IsConnected());
    EXPECT_EQ(&InstanceCQenConnection(), &InstanceCQenConnection());
    ShutdownNetwork();
    EXPECT_TRUE(sink.Boxes().empty());

    EXPECT_FALSE(InitNetwork([] { return false; }));
    ASSERT_EQ(sink.Boxes().size(), 1u);
    EXPECT_EQ(sink.Boxes()[0].text, "Failed to load Winsock library!");
    EXPECT_EQ(sink.Boxes()[0].caption, "Error");
}

} // namespace
