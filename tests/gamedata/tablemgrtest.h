#pragma once

#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

// A test of a script-fed table manager: a temporary install root to write the table script
// into and the message boxes the load shows.
class TableMgrTest : public ::testing::Test {
protected:
    void WriteScript(std::string_view file, std::string_view source) const { root.WriteFile(file, source); }
    // Writes `rows` followed by a "main" that reports success, and loads them into `manager`.
    template <class Manager> bool LoadRows(Manager& manager, std::string_view file, std::string_view rows) const
    {
        WriteScript(file, std::string(rows) + "\nfunction main() return true, 'good' end");
        return manager.Init();
    }
    // The texts of the boxes shown so far; each must carry `caption`.
    std::vector<std::string> BoxTexts(std::string_view caption) const
    {
        std::vector<std::string> texts;
        for (const auto& box : sink.Boxes()) {
            EXPECT_EQ(box.caption, caption);
            texts.push_back(box.text);
        }
        return texts;
    }

    TempInstallRoot root;
    RecordingMessageSink sink;
    ScopedMessageSink scopedSink { sink };
};
