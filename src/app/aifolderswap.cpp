/*
 * Installs a patched folder through two renames, with the old folder moved aside first.
 */
#include "app/aifolderswap.h"

#include "platform/fs.h"

#include <cstdio>

void SwapAiFolders()
{
    if (!plat::IsFolder("AI_patch") || !plat::IsFolder("AI")) {
        return;
    }
    // The older backup goes first, so that its name is free for the rename below.
    if (plat::IsFolder("AI_backup")) {
        plat::DeleteFolderTree("AI_backup");
    }
    if (!plat::RenamePath("AI", "AI_backup")) {
        std::fprintf(stderr, "quenmark: the AI folder cannot be backed up; the AI patch waits\n");
        return;
    }
    if (!plat::RenamePath("AI_patch", "AI")) {
        std::fprintf(stderr, "quenmark: the AI patch cannot be put in place; the old AI folder stays\n");
        plat::RenamePath("AI_backup", "AI");
    }
}
