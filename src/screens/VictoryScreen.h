#pragma once
// The victory screen: up to three stars (one per hero still standing), the
// credits and experience counted up from zero, the dropped item, the stars
// flying into the experience figure with their bonus, and every squad hero's
// experience bar replayed from before the battle, level-ups included. Its
// buttons belong to the battle flow; the screen only enables them.

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "flow/ResultScreens.h"
#include "platform/engine/Component.h"
#include "platform/engine/Coroutine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Selectable.h"

class HeroController;
struct HeroData;

// One hero's experience bar on the victory screen.
class HeroExpSlot : public engine::Component {
public:
    static constexpr float FillSeconds = 0.3f;

    engine::Handle<engine::Image> m_icon;
    engine::Handle<engine::Image> m_bg;
    engine::Handle<engine::Text> m_levelLabel;
    engine::Handle<engine::Slider> m_expBar;

    void VisitFields(engine::FieldVisitor& v) override;

    // Shows the record's level and bar (the record already holds the battle's experience).
    void SetHeroInfo(const HeroData& data);
    // Shows a combatant's level line, rarity tint and avatar; the bar stays.
    void SetHeroInfo(const HeroController& hero);
    // Replays `amount` of experience: rewinds from the record's state and
    // fills forward, one level at a time.
    void RunExpAnim(int amount);

    int ShownLevel() const { return m_level; }

private:
    engine::Coroutine ExpAnim(int amount);
    void SetLevelLine(int level);
    void SetBar(float value);
    float Bar() const;

    const HeroController* m_heroData = nullptr;  // the hero template
    int m_exp = 0;
    int m_level = 1;
    int m_neededExp = 1;
};

class VictoryScreen : public engine::Component, public VictoryResult {
public:
    static constexpr float StarDelay = 0.25f;
    static constexpr float CountUpSeconds = 0.4f;
    static constexpr float FlightSeconds = 0.5f;
    static constexpr float SaveWaitSeconds = 5.0f;

    std::vector<engine::Handle<engine::GameObject>> m_stars;
    engine::Handle<engine::Text> m_expLabel;
    engine::Handle<engine::Text> m_coinsLabel;
    engine::Handle<engine::Image> m_itemIcon;
    engine::Handle<engine::Text> m_itemNameLabel;  // optional: the drop's name, shown with its icon
    engine::Handle<engine::Button> m_onceAgainBtn;
    engine::Handle<engine::Button> m_nextBtn;
    engine::Handle<engine::Button> m_shipBtn;
    engine::Handle<engine::Text> m_ratingLabel;
    std::vector<engine::Handle<HeroExpSlot>> m_heroSlots;
    int starsCount = 0;

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;
    void Update() override;

    void SetStarsCount(int stars, bool firstMission) override;
    void SetRewards(int exp, int grantedExp, int coins, int itemID) override;
    void SetRatingChange(bool arena, int before, int after) override;

private:
    engine::Coroutine StarsAppearance(int count);
    engine::Coroutine RewardsAnim(int exp, int grantedExp, int coins, int itemID);
    engine::Coroutine CountUp(engine::Text* label, int amount);

    std::vector<glm::vec2> m_initStarsPos;
    // Why ONCE AGAIN and NEXT LEVEL cannot act in this result; told on a tap.
    std::string m_againRefusal;
    std::string m_nextRefusal;
    bool m_refusalsBound = false;
    // The buttons wait for the victory's save until this real time at most.
    float m_saveWaitDeadline = 0.0f;
};
