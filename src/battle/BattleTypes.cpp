/*
 * Fills the engine's type registry with the data assets and components that battle content refers
 * to by name, so that those names can be resolved to C++ types.
 */
#include "battle/BattleTypes.h"

#include <mutex>

#include "battle/Ambience.h"
#include "battle/Buff.h"
#include "battle/Bullet.h"
#include "battle/CombatantTooltip.h"
#include "battle/CraftScheme.h"
#include "battle/FloatingText.h"
#include "battle/HealthBar.h"
#include "battle/HeroController.h"
#include "battle/ItemData.h"
#include "battle/RoomController.h"
#include "battle/Skill.h"
#include "battle/SkillButton.h"
#include "platform/engine/Registry.h"

void RegisterBattleTypes() {
    static std::once_flag once;
    // Callers on different threads may meet here: one runs the registrations and the others wait
    // until they are done, so none returns with a half-filled registry.
    std::call_once(once, [] {
        engine::TypeRegistry& r = engine::TypeRegistry::Instance();
        // The strings are the names content files use, so renaming a class must leave its string
        // as it is.
        r.RegisterAsset<ItemData>("ItemData");
        r.RegisterAsset<CraftScheme>("CraftScheme");
        r.RegisterComponent<HeroController>("HeroController");
        r.RegisterComponent<Skill>("Skill");
        r.RegisterComponent<SkillButton>("SkillButton");
        r.RegisterComponent<Buff>("Buff");
        r.RegisterComponent<Bullet>("Bullet");
        r.RegisterComponent<HealthBar>("HealthBar");
        r.RegisterComponent<CombatantTooltip>("CombatantTooltip");
        r.RegisterComponent<BuffStatusIcon>("BuffStatusIcon");
        r.RegisterComponent<FloatingText>("FloatingText");
        r.RegisterComponent<RoomController>("RoomController");
        r.RegisterComponent<FloatingItem>("FloatingItem");
        r.RegisterComponent<RotateToCamera>("RotateToCamera");
        r.RegisterComponent<Rotator>("Rotator");
    });
}
