#pragma once

// The companion's charge, which enemy deaths raise and the spin, the heal and the explosion spend. It
// changes only through NotifyCompanionChargeChanged; the companion bar holds its maximum.
struct CompanionChargeRecord
{
    float mCharge = 0.0f;
    // Set when the charge reaches the maximum; the companion's explosion clears it.
    bool mbChargeFull = false;
    // Set when the companion first follows the hero; before that the charge does not change.
    bool mbCompanionJoined = false;
};

extern CompanionChargeRecord CompanionCharge;

// Adds delta to the charge (unclamped: the bar clamps the top, the spin the bottom) and flashes the
// companion bar; nothing before the companion has joined.
void NotifyCompanionChargeChanged(float delta);
