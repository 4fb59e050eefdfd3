#pragma once
// The colour-safe marks of the running engine's battles: with them on, the
// bars of the enemy side are striped and every buff icon carries an up or a
// down arrow, so friend and foe, buff and debuff never differ by red and
// green alone. The marks are small objects added beside the bar's own.

class HealthBar;
class BuffStatusIcon;

class ColourSafe {
public:
    static bool Enabled();
    static void SetEnabled(bool on);

    // Stripes over the fill of an enemy's bar, as many as the fill covers.
    static void MarkHealthBar(HealthBar& bar, bool enemy, float percent);
    // "▲" on a buff's icon, "▼" on a debuff's.
    static void MarkBuffIcon(BuffStatusIcon& icon, bool negative);

    // One stripe per tenth of the bar.
    static constexpr int StripeCount = 10;
};
