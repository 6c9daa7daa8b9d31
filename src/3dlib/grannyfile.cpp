/*
 * Keeps the runtime's version check and the early release of file sections in one place; sections
 * may go only after models are instantiated from the file.
 */
#include "3dlib/grannyfile.h"

#include "platform/grannyruntime.h"
#include "resource/errorbox.h"

bool CheckGrannyVersion()
{
    if (plat::Granny().VersionsMatch()) {
        return true;
    }
    ShowErrorBox("doesn't match the .h file used during compilation");
    return false;
}

void FreeGrannyFileSections(plat::GrannyFile* file)
{
    for (const int section : { 1, 2, 4, 5 }) {
        plat::Granny().FreeFileSection(file, section);
    }
}
