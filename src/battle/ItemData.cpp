/*
 * Presents an item definition's fields to an engine field visitor, pairing each with a text key.
 */
#include "battle/ItemData.h"

// The keys are plain strings, so renaming a member leaves its key unchanged unless the string is
// edited too.
void ItemData::VisitFields(engine::FieldVisitor& v) {
    v.Field("m_ID", m_ID);
    v.Field("m_name", m_name);
    v.Field("m_icon", m_icon);
    v.Field("m_rarity", m_rarity);
    v.Field("m_type", m_type);
    v.Field("m_cost", m_cost);
    v.Field("m_stackSize", m_stackSize);
    v.Field("m_healthBonus", m_healthBonus);
    v.Field("m_attackBonus", m_attackBonus);
    v.Field("m_initiativeBonus", m_initiativeBonus);
    v.Field("m_regenBonus", m_regenBonus);
    v.Field("m_resistanceBonus", m_resistanceBonus);
    v.Field("m_armorBonus", m_armorBonus);
    v.Field("m_dodgeBonus", m_dodgeBonus);
    v.Field("m_accuracyBonus", m_accuracyBonus);
    v.Field("m_critChanceBonus", m_critChanceBonus);
}
