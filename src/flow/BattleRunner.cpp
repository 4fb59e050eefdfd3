#include "flow/BattleRunner.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "battle/Ambience.h"
#include "battle/BattlePresentation.h"
#include "battle/BattleTypes.h"
#include "battle/Buff.h"
#include "battle/HealthBar.h"
#include "battle/HeroData.h"
#include "battle/MathHelper.h"
#include "battle/RoomController.h"
#include "battle/Skill.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Audio.h"
#include "platform/engine/BuiltinAssets.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/Paths.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/engine/VisualStrip.h"
#include "platform/online/StartEmbeddedBackend.h"
#include "profile/MemoryProfile.h"

namespace {

// Nothing to show, hear or read: the cheapest front end.
class SilentFrontEnd final : public engine::FrontEnd {
public:
    engine::InputFrame Poll() override { return {}; }
    void Present(const engine::RenderList&) override {}
    void PlayOneShot(const std::string&, float) override {}
    void SetMasterVolume(float) override {}
    void SetAudioPaused(bool) override {}
    glm::ivec2 ScreenSize() const override { return {1280, 720}; }
    glm::vec2 MeasureText(const std::string& text, int fontSize) const override {
        return {0.6f * static_cast<float>(fontSize) * static_cast<float>(text.size()),
                1.2f * static_cast<float>(fontSize)};
    }
    bool WantsRenderList() const override { return false; }
    bool GivesInput() const override { return false; }
};

// Shapes and labels are drawn from a list rebuilt every frame; a headless
// battle switches them off. Nothing in the battle reads them.
void SwitchOffVisuals(engine::GameObject& root) {
    for (engine::MeshRenderer* mesh : root.GetComponentsInChildren<engine::MeshRenderer>(true)) {
        mesh->SetEnabled(false);
    }
    for (engine::TextMesh* label : root.GetComponentsInChildren<engine::TextMesh>(true)) {
        label->SetEnabled(false);
    }
    for (RotateToCamera* turner : root.GetComponentsInChildren<RotateToCamera>(true)) {
        turner->SetEnabled(false);
    }
    for (Rotator* spinner : root.GetComponentsInChildren<Rotator>(true)) {
        spinner->SetEnabled(false);
    }
    for (engine::Animator* animator : root.GetComponentsInChildren<engine::Animator>(true)) {
        animator->SetEnabled(false);  // unseen combatants set it no parameters; it stays for the death's pause
    }
}

// A combatant's bar (health fill, level, target arrow, buff icons) only
// shows the battle, and every use of it allows for none: unseen battles
// copy combatants without it.
void DropHealthBars(engine::GameObject& prototype) {
    for (HealthBar* bar : prototype.GetComponentsInChildren<HealthBar>(true)) {
        engine::GameObject& holder = bar->GetGameObject();
        if (engine::GameObject* parent = holder.Parent()) {
            parent->DetachChild(&holder);  // the returned owner frees it
        }
    }
}

// A projectile is drawn by its own root and a skill plays its sounds from
// its own; unseen, unheard copies need neither (the skill allows for no
// sound source).
void DropRootShapeAndSound(engine::GameObject& prototype) {
    for (engine::MeshRenderer* mesh : prototype.GetComponents<engine::MeshRenderer>()) {
        prototype.DetachComponent(mesh);  // the returned owner frees it
    }
    for (engine::AudioSource* source : prototype.GetComponents<engine::AudioSource>()) {
        prototype.DetachComponent(source);
    }
}

// Icons and sounds are for the eyes and ears only, and every copy of a
// skill, buff, projectile or hero took a counted reference to each of its
// own; the template's copies hold none once its fields are cleared.
class DropIconsAndSounds final : public engine::FieldVisitor {
public:
    void Visit(std::string_view, int&) override {}
    void Visit(std::string_view, float&) override {}
    void Visit(std::string_view, bool&) override {}
    void Visit(std::string_view, std::string&) override {}
    void Visit(std::string_view, engine::Color&) override {}
    void Visit(std::string_view, glm::vec2&) override {}
    void Visit(std::string_view, glm::vec3&) override {}
    void Visit(std::string_view, glm::vec4&) override {}
    void VisitEnum(std::string_view, engine::EnumAccess&) override {}
    void VisitList(std::string_view, engine::ListAccess& list) override {
        for (std::size_t i = 0; i < list.Size(); ++i) {
            list.VisitElement(*this, i);
        }
    }
    void VisitStruct(std::string_view, engine::StructAccess& value) override { value.VisitFields(*this); }
    void VisitObjectRef(std::string_view, engine::ObjectRefAccess&) override {}
    void VisitAssetRef(std::string_view, engine::AssetRefAccess& ref) override {
        if (ref.AssetType() == typeid(engine::Sprite) || ref.AssetType() == typeid(engine::AudioClip)) {
            ref.Set(nullptr);
        }
    }
};

void DropIconsAndSoundsOf(engine::GameObject& prototype) {
    DropIconsAndSounds visitor;
    for (engine::Component* component : prototype.GetComponentsInChildren<engine::Component>(true)) {
        component->VisitFields(visitor);
    }
}

// Every battle copies a room and its heroes and destroys them again; the
// scenery, body parts, labels and bars nothing in the battle reads go from
// this runner's own templates once, and what stays is switched off there, so
// the copies cost less and come out silent.
void StripTemplates(const GameCatalogs& catalogs) {
    const auto strip = [](const engine::Handle<engine::GameObject>& prototype) {
        if (engine::GameObject* object = prototype.Get()) {
            DropHealthBars(*object);
            engine::StripVisualChildren(*object);
            SwitchOffVisuals(*object);
            DropIconsAndSoundsOf(*object);
        }
    };
    for (const GalaxyLocation location : GameCatalogs::LocationLoadOrder) {
        for (const auto& room : catalogs.GetLevels(location)) {
            strip(room);
        }
    }
    for (const auto& room : catalogs.GetArenaLevels()) {
        strip(room);
    }
    for (const auto& hero : catalogs.GetPlayerHeroes()) {
        strip(hero);
    }
    // What combatants copy during a battle: skills, buffs, projectiles and
    // hit effects.
    for (const std::string_view folder : {"Skills", "Buffs", "Projectiles", "Effects"}) {
        for (const auto& prototype : engine::Resources::LoadAll<engine::GameObject>(folder)) {
            strip(prototype);
            if (engine::GameObject* object = prototype.Get()) {
                DropRootShapeAndSound(*object);
            }
        }
    }
}

// Frames land this far past a deadline, so float frame steps never stop a
// hair short of it.
constexpr double DeadlineOvershoot = 1e-6;

// Installs a link for a scope and restores the one before it.
template <class T, T* (*Installed)(), void (*Set)(T*)>
class LinkGuard {
public:
    explicit LinkGuard(T* value) : m_saved(Installed()) { Set(value); }
    ~LinkGuard() { Set(m_saved); }
    LinkGuard(const LinkGuard&) = delete;
    LinkGuard& operator=(const LinkGuard&) = delete;

private:
    T* m_saved;
};
using ProfileGuard = LinkGuard<ProfileLinks, &GameLinks::InstalledProfile, &GameLinks::SetProfile>;
using EventsGuard = LinkGuard<BattleEventLinks, &GameLinks::InstalledEvents, &GameLinks::SetEvents>;

// Opens the battle as soon as the squad has walked in and hands the squad's
// turns to the driver, if there is one; the result is read from the room.
class OpenAtArrival final : public BattleObserver {
public:
    OpenAtArrival(RoomController& room, BattleDriver* driver) : m_room(room), m_driver(driver) {}
    void SquadArrived() override { m_room.OpenBattle(); }
    void PlayerTurn(HeroController& hero) override {
        if (m_driver != nullptr) {
            m_driver->PlayerTurn(m_room, hero);
        }
    }
    void BattleEnded(BattleOutcome) override {}

private:
    RoomController& m_room;
    BattleDriver* m_driver;
};

// Turns the battle's events into statistics, log lines and callbacks.
class Recorder final : public BattleEventLinks {
public:
    Recorder(BattleResult& result, double origin, bool keepLog, const std::function<void(const BattleEvent&)>& onEvent)
        : m_result(result),
          m_origin(origin),
          m_keepLog(keepLog),
          m_onEvent(onEvent),
          m_wantsText(keepLog || static_cast<bool>(onEvent)) {}

    void Add(const HeroController& hero, bool player, int slot) {
        m_index.emplace_back(&hero, static_cast<int>(m_result.combatants.size()));
        CombatantStats stats;
        stats.id = hero.ID();
        stats.title = hero.Title();
        stats.player = player;
        stats.slot = slot;
        stats.level = hero.Level();
        m_result.combatants.push_back(stats);
        if (m_wantsText) {
            m_labels.push_back((player ? "P" : "E") + std::to_string(slot) + " " + hero.Title());
        }
    }
    void RefreshLevels() {
        for (const auto& [hero, index] : m_index) {
            m_result.combatants[static_cast<std::size_t>(index)].level = hero->Level();
        }
    }

    void TurnStarted(const HeroController& hero, bool stunned) override {
        ++m_turn;
        if (!m_wantsText) {
            return;
        }
        BattleEvent event = Make(stunned ? BattleEvent::Kind::Stunned : BattleEvent::Kind::Turn, &hero, nullptr);
        event.line = "turn " + std::to_string(m_turn) + ": " + Label(event.actor) +
                     (stunned ? " is stunned and loses the turn" : "") + Health(hero);
        Emit(std::move(event));
    }
    void SkillPerformed(const HeroController& owner, const Skill& skill, const HeroController& target) override {
        if (!m_wantsText) {
            return;
        }
        BattleEvent event = Make(BattleEvent::Kind::Skill, &owner, &target);
        event.name = skill.GetTitle();
        event.line =
            "  " + Label(event.actor) + " uses " + event.name + (&owner == &target ? "" : " on " + Label(event.target));
        Emit(std::move(event));
    }
    void DamageTaken(const HeroController& hero, const HeroController* source, int amount, bool critical) override {
        const int target = IndexOf(&hero);
        const int actor = IndexOf(source);
        if (target >= 0) {
            Stats(target).damageTaken += amount;
        }
        if (actor >= 0 && actor != target) {
            Stats(actor).damageDealt += amount;
        }
        if (!m_wantsText) {
            return;
        }
        BattleEvent event = Make(BattleEvent::Kind::Damage, actor, target);
        event.amount = amount;
        event.critical = critical;
        event.line = "  " + Label(target) + " takes " + std::to_string(amount) + (critical ? " (critical)" : "") +
                     (actor >= 0 && actor != target ? " from " + Label(actor) : "") + Health(hero);
        Emit(std::move(event));
    }
    void HitAvoided(const HeroController& hero, const HeroController* source, const std::string& how) override {
        if (!m_wantsText) {
            return;
        }
        BattleEvent event = Make(BattleEvent::Kind::Avoided, source, &hero);
        event.name = how;
        event.line = "  " + Label(event.target) + ": " + how +
                     (event.actor >= 0 && event.actor != event.target ? " (" + Label(event.actor) + ")" : "");
        Emit(std::move(event));
    }
    void Healed(const HeroController& hero, const HeroController* source, int amount, int restored) override {
        const int actor = IndexOf(source != nullptr ? source : &hero);
        if (actor >= 0) {
            Stats(actor).healingDone += restored;
        }
        if (!m_wantsText) {
            return;
        }
        BattleEvent event = Make(BattleEvent::Kind::Healing, actor, IndexOf(&hero));
        event.amount = restored;
        event.line = "  " + Label(event.target) + " heals " + std::to_string(restored) +
                     (restored != amount ? " of " + std::to_string(amount) : "") + Health(hero);
        Emit(std::move(event));
    }
    void BuffApplied(const HeroController& hero, const Buff& buff, const HeroController* attacker) override {
        if (!m_wantsText) {
            return;
        }
        BattleEvent event = Make(BattleEvent::Kind::Buff, attacker, &hero);
        event.name = buff.GetTitle();
        event.line = "  " + Label(event.target) + " gets " + (buff.IsNegative() ? "debuff " : "buff ") + event.name;
        Emit(std::move(event));
    }
    void BuffExpired(const HeroController& hero, const Buff& buff) override {
        if (!m_wantsText) {
            return;
        }
        BattleEvent event = Make(BattleEvent::Kind::BuffEnd, nullptr, &hero);
        event.name = buff.GetTitle();
        event.line = "  " + Label(event.target) + ": " + event.name + " ends";
        Emit(std::move(event));
    }
    void Died(const HeroController& hero) override {
        const int target = IndexOf(&hero);
        if (target >= 0) {
            Stats(target).died = true;
        }
        if (!m_wantsText) {
            return;
        }
        BattleEvent event = Make(BattleEvent::Kind::Death, -1, target);
        event.line = "  " + Label(event.target) + " dies";
        Emit(std::move(event));
    }

private:
    int IndexOf(const HeroController* hero) const {
        for (const auto& [known, index] : m_index) {
            if (known == hero) {
                return index;
            }
        }
        return -1;
    }
    CombatantStats& Stats(int index) { return m_result.combatants[static_cast<std::size_t>(index)]; }
    std::string Label(int index) const {
        return index >= 0 ? m_labels[static_cast<std::size_t>(index)] : std::string("someone gone");
    }
    // A finishing blow can take health below zero; the log shows a fallen
    // combatant at 0, as the health bar does.
    static std::string Health(const HeroController& hero) {
        return " [" + std::to_string(std::max(0, hero.Health())) + "/" + std::to_string(hero.MaxHealth()) + " HP]";
    }
    BattleEvent Make(BattleEvent::Kind kind, const HeroController* actor, const HeroController* target) const {
        return Make(kind, IndexOf(actor), IndexOf(target));
    }
    // With the combatants' indices already looked up.
    BattleEvent Make(BattleEvent::Kind kind, int actor, int target) const {
        BattleEvent event;
        event.kind = kind;
        event.time = engine::Time::TimeAsDouble() - m_origin;
        event.actor = actor;
        event.target = target;
        return event;
    }
    // Stamps the event's line with its time and hands it to the readers.
    void Emit(BattleEvent event) {
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%8.3f ", event.time);
        event.line = stamp + event.line;
        if (m_onEvent) {
            m_onEvent(event);
        }
        if (m_keepLog) {
            m_result.log.push_back(std::move(event.line));
        }
    }

    BattleResult& m_result;
    double m_origin;
    bool m_keepLog;
    const std::function<void(const BattleEvent&)>& m_onEvent;
    // Events, their log lines and names cost formatting: without a reader
    // only the statistics are kept.
    bool m_wantsText;
    // A handful of combatants, looked up at every event: a short list beats a tree.
    std::vector<std::pair<const HeroController*, int>> m_index;
    std::vector<std::string> m_labels;
    int m_turn = 0;
};

}  // namespace

BattleRunner::BattleRunner(std::filesystem::path contentRoot) {
    if (contentRoot.empty()) {
        contentRoot = engine::DefaultContentRoot();
    }
    services::Result<BalanceInfo> balance = MemoryProfile::ReadSeededBalance(online::DefaultSeedFolder());
    if (!balance) {
        m_error = balance.Message();
        return;
    }
    m_profile = std::make_unique<MemoryProfile>(balance.Value());
    RegisterBattleTypes();
    m_engine =
        std::make_unique<engine::Engine>(std::make_unique<SilentFrontEnd>(), engine::EngineConfig{contentRoot, {}, {}});
    // Nobody sees these battles: no texts over the combatants' heads.
    BattlePresentation::SetShown(false);
    m_catalogs = std::make_unique<GameCatalogs>();
    m_catalogs->LoadFromContent();
    const auto& problems = m_engine->GetResources().Problems();
    if (!problems.empty()) {
        m_error = problems.front();
        return;
    }
    if (m_catalogs->GetPlayerHeroes().empty()) {
        m_error = "the content has no hero templates under " + std::string(GameCatalogs::HeroesFolder);
        return;
    }
    GameLinks::SetCatalog(m_catalogs.get());  // for this runner's engine only
    StripTemplates(*m_catalogs);
    // Nothing in a battle steps with the physics clock.
    m_engine->GetTime().fixedDeltaTime = 3600.0f;
    m_engine->RunFrame(0.0f);
}

BattleRunner::~BattleRunner() {
    m_engine.reset();
}

std::optional<GalaxyLocation> BattleRunner::ParseLocation(std::string_view name) {
    for (const engine::EnumEntry& entry : engine::EnumTraits<GalaxyLocation>::Entries) {
        if (name == entry.name) {
            return static_cast<GalaxyLocation>(entry.value);
        }
    }
    return std::nullopt;
}

std::shared_ptr<HeroData> BattleHeroRecord(const BattleHero& hero, const HeroController& heroTemplate) {
    auto record = std::make_shared<HeroData>();
    record->ID = hero.id;
    record->Level = std::max(1, hero.level);
    // A level needs the upgrades that raise the cap to it.
    record->UpgradeLevel = std::max(hero.upgradeLevel, (record->Level - 1) / 10);
    record->Locked = false;
    record->SkillLevels = hero.skillLevels;
    const std::size_t skills = heroTemplate.GetBaseSkills().size();
    while (record->SkillLevels.size() < skills) {
        record->SkillLevels.push_back(1);
    }
    record->SetItemsData(hero.items);
    return record;
}

namespace {

// One battle's hold on the runner's engine: its seed, its squad in the
// in-memory profile, and (once the squad is bound) its recorder as the
// events link. Every way out of a battle, an error among them, gives the
// links back, closes the room and restores the generator.
class BattleSession {
public:
    BattleSession(engine::Engine& engine, MemoryProfile& profile, const BattleSetup& setup)
        : m_engine(engine), m_savedRng(MathHelper::Rng()), m_profile(&profile) {
        MathHelper::SetSeed(setup.seed);
        std::vector<int> squadIds;
        for (const BattleHero& hero : setup.squad) {
            squadIds.push_back(hero.id);
        }
        profile.Reset(std::move(squadIds));
    }
    ~BattleSession() {
        m_events.reset();
        // Nothing of this battle may reach the next one.
        if (RoomController* room = m_room.Get()) {
            room->CloseBattle();
            engine::Object::Destroy(&room->GetGameObject());
        }
        m_engine.RunFrame(0.0f);
        MathHelper::Rng() = m_savedRng;
    }  // then the profile link goes back
    BattleSession(const BattleSession&) = delete;
    BattleSession& operator=(const BattleSession&) = delete;

    // From here on the battle's events reach its recorder.
    Recorder& Record(BattleResult& result, bool keepLog, const std::function<void(const BattleEvent&)>& onEvent) {
        Recorder& recorder = m_recorder.emplace(result, engine::Time::TimeAsDouble(), keepLog, onEvent);
        m_events.emplace(&recorder);
        return recorder;
    }

    // The battle's room, copied from `roomTemplate`; it is destroyed with the session.
    RoomController* CopyRoom(const engine::GameObject& roomTemplate, BattleDriver* driver) {
        engine::Handle<engine::GameObject> copy = engine::Instantiate(&roomTemplate);
        RoomController* room = copy ? copy->GetComponent<RoomController>() : nullptr;
        m_room = room;
        if (room != nullptr) {
            m_observer.emplace(*room, driver);
            room->SetObserver(&*m_observer);
        }
        return room;
    }

private:
    engine::Engine& m_engine;
    Pcg32 m_savedRng;
    engine::Handle<RoomController> m_room;
    std::optional<OpenAtArrival> m_observer;
    ProfileGuard m_profile;
    std::optional<Recorder> m_recorder;
    std::optional<EventsGuard> m_events;  // points to m_recorder
};

// The squad's records, as the profile would hold them, on the catalog's
// hero templates. Empty, or why a hero cannot join.
std::string BindSquad(const BattleSetup& setup, const GameCatalogs& catalogs, MemoryProfile& profile) {
    for (const BattleHero& hero : setup.squad) {
        if (hero.id < 0) {
            continue;
        }
        HeroController* heroTemplate = catalogs.GetHeroByID(hero.id);
        if (heroTemplate == nullptr) {
            return "hero " + std::to_string(hero.id) + " is not in the hero catalog";
        }
        *profile.GetHeroData(hero.id) = *BattleHeroRecord(hero, *heroTemplate);
        heroTemplate->SetHeroData(profile.GetHeroData(hero.id));
    }
    return {};
}

// The squad's hero template per slot (null for an empty one).
std::vector<HeroController*> SquadTemplates(const BattleSetup& setup, const GameCatalogs& catalogs) {
    std::vector<HeroController*> squad;
    for (const BattleHero& hero : setup.squad) {
        squad.push_back(hero.id < 0 ? nullptr : catalogs.GetHeroByID(hero.id));
    }
    return squad;
}

// The campaign level's room, or the arena room (with its opponent filled in).
services::Result<const engine::GameObject*> FindRoom(const BattleSetup& setup, const GameCatalogs& catalogs,
                                                     ArenaOpponent& opponent) {
    if (!setup.IsArena()) {
        // A negative index would mean "the next level to play", which needs a player's progress.
        return catalogs.FindLevel(setup.location, setup.level);
    }
    for (const BattleHero& hero : setup.opponent) {
        opponent.squadHeroes.push_back(hero.id);
        if (hero.id < 0) {
            continue;
        }
        const HeroController* heroTemplate = catalogs.GetHeroByID(hero.id);
        if (heroTemplate == nullptr) {
            return services::Status::Error(services::ErrorCode::NotFound,
                                           "opponent hero " + std::to_string(hero.id) + " is not in the hero catalog");
        }
        opponent.heroesData.push_back(BattleHeroRecord(hero, *heroTemplate));
    }
    return catalogs.FindArenaRoom(setup.arenaRoom);
}

// The squad in slot order (empty slots skipped), then the room's other side.
void RegisterCombatants(const BattleSetup& setup, const RoomController& room, Recorder& recorder) {
    const std::vector<HeroController*> players = room.GetPlayerHeroes();
    const std::vector<HeroController*> enemies = room.EnemyHeroes();
    for (std::size_t i = 0, slot = 0; i < setup.squad.size(); ++i) {
        if (setup.squad[i].id >= 0 && slot < players.size()) {
            recorder.Add(*players[slot++], true, static_cast<int>(i));
        }
    }
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        recorder.Add(*enemies[i], false, static_cast<int>(i));
    }
}

// Frames until the battle reports its result or the time limit is reached.
void StepUntilResult(const BattleSetup& setup, engine::Engine& engine, RoomController& room, Recorder& recorder,
                     BattleResult& result) {
    engine::TimeState& time = engine.GetTime();
    const double origin = time.gameTime;
    const double step = setup.frameStep > 0.0f ? static_cast<double>(setup.frameStep) : 0.25;
    bool idleFrame = false;
    while (!room.Outcome() && time.gameTime - origin < setup.timeLimit) {
        // Straight onto the next deadline when it is near; a frame with no
        // time passing when nothing waits for time, so per-frame waits go on
        // without moving the clock.
        double dt = step;
        if (const std::optional<double> next = engine.NextDeadline()) {
            dt = std::min(step, *next - time.gameTime + DeadlineOvershoot);
            idleFrame = false;
        } else if (!idleFrame) {
            dt = 0.0;
            idleFrame = true;
        }
        engine.RunFrame(static_cast<float>(dt));
        ++result.frames;
        if (result.frames == 1) {
            recorder.RefreshLevels();  // the squad's levels are applied at its first frame
        }
        if (setup.driver != nullptr && !setup.driver->AfterFrame(room)) {
            result.error = setup.driver->Error();
            break;
        }
    }
    result.gameSeconds = time.gameTime - origin;
}

void CollectOutcome(const RoomController& room, BattleResult& result) {
    if (!room.Outcome()) {
        result.outcome = BattleResult::Outcome::Unfinished;
    } else {
        result.outcome =
            *room.Outcome() == BattleOutcome::Won ? BattleResult::Outcome::Won : BattleResult::Outcome::Lost;
    }
    result.turns = room.TurnsCount();
}

}  // namespace

BattleResult BattleRunner::Run(const BattleSetup& setup, const std::function<void(const BattleEvent&)>& onEvent) {
    BattleResult result;
    if (!m_engine || !m_error.empty()) {
        result.error = m_error.empty() ? "no content loaded" : m_error;
        return result;
    }
    m_engine->MakeCurrent();  // the runner may be driven from another thread than its maker's
    BattleSession session(*m_engine, *m_profile, setup);
    result.error = BindSquad(setup, *m_catalogs, *m_profile);
    if (!result.error.empty()) {
        return result;
    }
    Recorder& recorder = session.Record(result, setup.recordLog, onEvent);
    ArenaOpponent opponent;
    services::Result<const engine::GameObject*> roomTemplate = FindRoom(setup, *m_catalogs, opponent);
    if (!roomTemplate) {
        result.error = roomTemplate.Message();
        return result;
    }
    RoomController* room = session.CopyRoom(*roomTemplate.Value(), setup.driver);
    if (room == nullptr) {
        result.error = "the room could not be copied";
        return result;
    }
    // Without a driver the squad is played by the same automatic choice as
    // the enemies.
    room->SetAutoBattle(setup.driver == nullptr);
    room->SpawnHeroes(SquadTemplates(setup, *m_catalogs), setup.IsArena() ? &opponent : nullptr);
    if (setup.driver != nullptr) {
        setup.driver->Begin(*room);
    }
    RegisterCombatants(setup, *room, recorder);
    StepUntilResult(setup, *m_engine, *room, recorder, result);
    CollectOutcome(*room, result);
    if (setup.driver != nullptr && result.error.empty() && result.outcome != BattleResult::Outcome::Unfinished &&
        !setup.driver->End(*room)) {
        result.error = setup.driver->Error();
    }
    return result;
}
