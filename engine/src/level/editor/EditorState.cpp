/*
 * Builds the one shared editor state on the first call.
 */
#include "level/editor/EditorState.h"

EditorState& EditorState::Get()
{
    static EditorState state;
    return state;
}
