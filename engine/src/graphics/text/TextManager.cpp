#include "graphics/text/TextManager.h"

const char* TextManager::GetText(int) const
{
    return nullptr;
}
