#pragma once
// Three squad presets on the squad screen: SAVE keeps the squad as it
// stands in a preset, a tap on the preset puts that squad back. Presets are
// kept in this device's preferences ("SquadPreset1".."SquadPreset3": hero
// ids by squad position, -1 for an empty one); a preset naming a hero the
// player does not have (another account's, or a record that lost it) loads
// without that hero.

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class SquadPresets : public engine::Component {
public:
    static constexpr int Count = 3;

    std::vector<engine::Handle<engine::Text>> m_presetLabels;   // one per preset: its name
    std::vector<engine::Handle<engine::Button>> m_loadButtons;  // dimmed while a preset is empty

    void OnEnable() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // Preset `idx` (0-based) = the squad as it stands.
    void Save(int idx);
    // The squad = preset `idx`, without heroes the player does not have.
    void Load(int idx);
    void Refresh();

    // "SquadPreset1" for preset 0.
    static std::string PreferenceKey(int idx);
    // "0,2,-1" <-> {0, 2, -1}; a malformed entry reads as an empty position.
    static std::string Format(const std::vector<int>& ids);
    static std::vector<int> Parse(const std::string& text);
    // The preset's positions with every hero `owned` refuses emptied.
    static std::vector<int> Usable(const std::vector<int>& ids, const std::function<bool(int)>& owned);
    // "1: Dax, Lyra, Kettle" from the heroes' first names; "1: empty".
    static std::string Name(int idx, const std::vector<std::string>& heroNames);
};
