#pragma once
// A timed effect on a combatant: a buff, or a debuff when negative. Applying
// a buff template makes a copy under the receiving combatant; the copy changes
// one current statistic or counter at once, counts its lifetime down at the
// receiver's turn starts and undoes its change when it expires.

#include <memory>
#include <string>
#include <vector>

#include "battle/HeroController.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Fields.h"
#include "platform/engine/Handle.h"

class Buff : public engine::Component {
public:
    enum class BuffType {
        Attack = 0,
        AttackPercent = 1,
        CritChance = 2,
        Initiative = 3,
        Accuracy = 4,
        Regen = 5,
        RegenPercent = 6,
        ArmorPercent = 7,
        Stun = 8,
        Reflection = 9,
        PeriodicalDamage = 10,
    };
    // What a higher level improves.
    enum class UpgradeType { IncreasedLength = 0, BiggerAmount = 1 };

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // Applied to a fresh copy before its owner is set.
    void SetLevel(int level);
    // Records both and applies the effect at once.
    void SetOwnerAndAttacker(HeroController& owner, HeroController* attacker);
    // One step of the receiver's turn start: lifetime, periodic damage, expiry.
    void OnTurnStart();
    void PerformAction();
    void CancelAction();
    void IncreaseCurrLifetime(int value);

    int GetCurrLifetime();
    int GetLength() const { return m_lifetime; }
    int GetLengthForLevel(int level) const;
    bool IsNegative() const { return m_isNegative; }
    bool IsApplyingToAll() const { return m_applyToAll; }
    const std::vector<HeroController::HeroType>& AllowedHeroTypes() const { return m_allowedHeroTypes; }
    const std::string& GetTitle() const { return m_title; }
    const std::shared_ptr<engine::Sprite>& GetIcon() const { return m_icon; }
    BuffType Type() const { return m_type; }
    float Amount() const { return m_amount; }

    // Editor fields.
    std::string m_title = "Buff";
    std::shared_ptr<engine::Sprite> m_icon;
    BuffType m_type = BuffType::Attack;
    UpgradeType m_upgradeType = UpgradeType::IncreasedLength;
    std::vector<HeroController::HeroType> m_allowedHeroTypes;  // empty: any
    int m_lifetime = 1;
    float m_amount = 1.0f;  // whole points for Attack, Initiative, Regen; fractions otherwise
    bool m_applyToAll = true;
    bool m_isNegative = false;
    engine::Handle<engine::GameObject> m_applyEffect;
    // The subtle looping aura shown while the buff lasts (BattlePresentation::ShowAuras).
    engine::Handle<engine::GameObject> m_lastingEffect;

private:
    void Change(bool applying);
    void SpawnApplyEffect();
    void EnsureLifetime();

    engine::Handle<HeroController> m_owner;
    engine::Handle<HeroController> m_attacker;
    int m_currLifetime = 0;
    bool m_lifetimeSet = false;
};

template <>
struct engine::EnumTraits<Buff::BuffType> {
    static constexpr EnumEntry Entries[] = {{"Attack", 0},       {"AttackPercent", 1},    {"CritChance", 2},
                                            {"Initiative", 3},   {"Accuracy", 4},         {"Regen", 5},
                                            {"RegenPercent", 6}, {"ArmorPercent", 7},     {"Stun", 8},
                                            {"Reflection", 9},   {"PeriodicalDamage", 10}};
};

template <>
struct engine::EnumTraits<Buff::UpgradeType> {
    static constexpr EnumEntry Entries[] = {{"IncreasedLength", 0}, {"BiggerAmount", 1}};
};
