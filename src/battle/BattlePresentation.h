#pragma once
// Whether the running engine's battles are seen. The headless runner turns
// it off: combatants then queue and show no announcements (texts over their
// heads), which change nothing in a battle but cost a timed wait each.

class BattlePresentation {
public:
    static bool Shown();
    static void SetShown(bool shown);
};
