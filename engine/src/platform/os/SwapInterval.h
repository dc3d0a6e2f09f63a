#pragma once

// Asks the driver for a swap interval on the current GL context. False when the driver refuses, which some
// (Xvfb among them) always do; callers treat that as "not available", not as an error.
bool SetSwapInterval(int interval);
