/*
 * Keeps one shared copy of the scene view; references handed out earlier see a later replacement.
 */
#include "ui/gamesceneview.h"

namespace {
SGameSceneView g_gameSceneView;
} // namespace

void SetGameSceneView(const SGameSceneView& view)
{
    g_gameSceneView = view;
}

const SGameSceneView& GameSceneView()
{
    return g_gameSceneView;
}
