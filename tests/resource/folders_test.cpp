/*
 * Exercises folder creation, tree removal and folder listing on a real file system below a
 * temporary root. Each test constructs its TempInstallRoot first, since the relative names given
 * to the folder functions are then checked below root.Path(). Names go in with backslashes, while
 * the checks use the slashes of std::filesystem.
 */
#include "resource/folders.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(Folders, CreateFolderPathMakesEveryMissingFolder)
{
    TempInstallRoot root;
    EXPECT_TRUE(CreateFolderPath("savedata\\a\\b"));
    EXPECT_TRUE(fs::is_directory(root.Path() / "savedata/a/b"));
    // The existing savedata is matched without case, so c lands beside b and no second tree
    // appears.
    EXPECT_TRUE(CreateFolderPath("SaveData\\a\\c"));
    EXPECT_TRUE(fs::is_directory(root.Path() / "savedata/a/c"));
    EXPECT_FALSE(CreateFolderPath(""));

    // A regular file in the place of a parent must fail the call and survive it.
    root.WriteFile("blocker", "file");
    EXPECT_FALSE(CreateFolderPath("blocker\\y"));
    EXPECT_TRUE(fs::is_regular_file(root.Path() / "blocker"));
}

TEST(Folders, DeleteFolderRemovesTheTreeButNotWhatLinksPointTo)
{
    TempInstallRoot root;
    root.WriteFile("AI_backup/a.lua", "a");
    root.WriteFile("AI_backup/sub/readonly.lua", "r");
    fs::permissions(root.Path() / "AI_backup/sub/readonly.lua", fs::perms::owner_read);
    root.WriteFile("keep/precious.txt", "keep");
    fs::create_directory_symlink(root.Path() / "keep", root.Path() / "AI_backup/link");

    DeleteFolder("AI_backup");
    EXPECT_FALSE(fs::exists(fs::symlink_status(root.Path() / "AI_backup")));
    EXPECT_TRUE(fs::is_regular_file(root.Path() / "keep/precious.txt"));
    // Deleting a folder that is already gone must simply return.
    DeleteFolder("AI_backup");
}

TEST(Folders, ListingsAreSortedAndMatchWithoutCase)
{
    TempInstallRoot root;
    for (const char* name : { "b.TXT", "a.txt", "noext", "C.txt", "d.lua" }) {
        root.WriteFile(std::string("AI/") + name, "x");
    }
    fs::create_directory(root.Path() / "AI/folder");
    std::vector<std::string> all;
    GetFileVector(all, "AI\\", "*.*");
    // "*.*" also takes names without a dot and folders. Plain byte order would put "C.txt" first.
    EXPECT_EQ(all, (std::vector<std::string> { "a.txt", "b.TXT", "C.txt", "d.lua", "folder", "noext" }));
    // The element already there shows that matches are appended.
    std::list<std::string> texts = { "kept" };
    GetFileList(texts, "ai\\", "*.txt");
    EXPECT_EQ(texts, (std::list<std::string> { "kept", "a.txt", "b.TXT", "C.txt" }));
    std::vector<std::string> none;
    GetFileVector(none, "missing\\", "*.*");
    EXPECT_TRUE(none.empty());
}
