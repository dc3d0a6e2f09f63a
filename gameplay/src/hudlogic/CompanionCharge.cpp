/*
 * Holds the shared charge and pairs each reported change with a bar flash.
 */
#include "hudlogic/CompanionCharge.h"

#include "hudlogic/HudFlash.h"

CompanionChargeRecord CompanionCharge;

void NotifyCompanionChargeChanged(float delta)
{
    if (!CompanionCharge.mbCompanionJoined)
        return;
    CompanionCharge.mCharge += delta;
    HudFlash.mCompanion.Start(delta);
}
