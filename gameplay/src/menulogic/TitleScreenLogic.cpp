/*
 * Registers as the menu manager's title and marks the menu open on initialise, adds a fixed angle
 * on each update, and leaves the manager on shutdown.
 */
#include "menulogic/TitleScreenLogic.h"

#include "GameObject.h"
#include "menulogic/MenuManager.h"

TitleScreenLogic::~TitleScreenLogic()
{
    // Covers destruction without a Shutdown, so that the manager is not left pointing at a dead
    // title.
    if (MenuManager* menus = *MenuManager::GetInstance())
        menus->RemoveTitle(this);
}

void TitleScreenLogic::Initialize()
{
    MenuManager& menus = **MenuManager::GetInstance();
    menus.mTitle = this;
    menus.mbMenuClosed = false;
}

void TitleScreenLogic::Update()
{
    if (mOwner != nullptr)
        mOwner->mRotation += kTurnPerUpdate;
}

void TitleScreenLogic::Shutdown()
{
    if (MenuManager* menus = *MenuManager::GetInstance())
        menus->RemoveTitle(this);
    ILogic::Shutdown();
}
