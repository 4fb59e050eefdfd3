#pragma once
// Value checks of one component or data asset, beyond what the typed loader
// already checks (types, enumeration names, references that resolve).

#include "tools/sim/CheckScope.h"

class Buff;
class Bullet;
class CraftScheme;
class FloatingText;
class GameController;
class HealthBar;
class HeroController;
class ItemData;
class RoomController;
class Skill;

namespace engine {
class AudioClip;
class UiBinding;
}  // namespace engine

namespace content_check {

// The clip must be one the build synthesises, or the game plays nothing.
void CheckClip(const CheckScope& scope, const engine::AudioClip& clip);
void CheckItem(const CheckScope& scope, const ItemData& item);
void CheckRecipe(const CheckScope& scope, const CraftScheme& recipe);
void CheckHero(const CheckScope& scope, const HeroController& hero);
void CheckSkill(const CheckScope& scope, const Skill& skill);
void CheckBuff(const CheckScope& scope, const Buff& buff);
void CheckBullet(const CheckScope& scope, const Bullet& bullet);
void CheckHealthBar(const CheckScope& scope, const HealthBar& bar);
void CheckFloatingText(const CheckScope& scope, const FloatingText& text);
// `battleRoom`: a campaign or arena room, which needs points, a camera and enemies.
void CheckRoom(const CheckScope& scope, const RoomController& room, bool battleRoom);
void CheckGameScene(const CheckScope& scope, const GameController& game);
// A widget bound to an operation the game never registers does nothing when
// pressed; an empty name is a template's placeholder, bound by its instances.
void CheckBinding(const CheckScope& scope, const engine::UiBinding& binding);

}  // namespace content_check
