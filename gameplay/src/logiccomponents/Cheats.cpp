/*
 * Fills the list of jump points and finds the hero, the music trigger and the camera's owner when
 * the component starts. Each lookup runs only while its handle is null, so a second Initialize
 * keeps the handles it has.
 */
#include "logiccomponents/Cheats.h"

#include "GameClass.h"
#include "GameLookup.h"
#include "GameNames.h"
#include "GameObject.h"
#include "graphics/CameraComp.h"
#include "level/space/SpaceList.h"
#include "level/spacepartitioning/SpacePartitioning.h"

void Cheats::Initialize()
{
    // Set, not appended: a second Initialize (a level restart) would list every point twice.
    mPoints = {{-1643.0f, 21068.0f}, {14072.0f, 29950.0f},  {16398.0f, 36200.0f},
               {4096.0f, 43532.0f},  {-26035.0f, 55000.0f}, {-22042.0f, 7908.0f}};
    if (mPlayer.IsNull())
        if (const GameObject* player = FindLevelObject("player"))
            mPlayer = player->GetHandle();
    if (mMusicTrigger.IsNull())
        if (const GameObject* trigger = FindLevelObject("ChangeBackMusic"))
            mMusicTrigger = trigger->GetHandle();
    if (mMainCamera.IsNull())
    {
        const SpaceList* spaces = (*GameClass::GetInstance())->mSpaces;
        Space* main = spaces != nullptr ? spaces->GetSpace(GameNames::kMainArea) : nullptr;
        // Without a space list main is null here and is passed on as it is. The camera's owner is
        // tested too, as the handle comes from that object and not from the component.
        if (const CameraComp* camera = (*SpacePartitioning::GetInstance())->GetCamera(main))
            if (camera->GetOwner() != nullptr)
                mMainCamera = camera->GetOwner()->GetHandle();
    }
}
