#pragma once
// The galaxy's locations; the values index the per-location level counts.
// Spaceship is the player's ship: its level 0 is the tutorial fight, and
// arena fights are filed under it.

enum class GalaxyLocation { Spaceship = 0, Mars = 1, Forge = 2, Laguna = 3, Pegasus = 4, Proxima = 5 };

inline constexpr int GalaxyLocationCount = 6;
