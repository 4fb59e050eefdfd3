// The hub's furniture as its menu: a released tap on an object or a direct
// child of it opens its screen, a deeper child or a shown screen does not.

#include "hub/HubTapTarget.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Physics.h"
#include "tests/screens/ScreenFixture.h"

#include <functional>

namespace {

using screens_testing::ScreenTest;

class HubTapTargetTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        game->m_playerProfile = profile;  // signed in: taps count
        LoadAccount();
        // This scene has no first fight to load: start-up tells so in the
        // information popup, which would hold the taps back. Its own sign-in
        // may still be under way (it races the account made here): it is
        // stopped where it stands, its loading screen and popup closed.
        static_cast<void>(WaitFor([&] { return game->Startup().IsStartupDone(); }));
        game->StopAllCoroutines();
        if (engine::GameObject* loading = game->Screens().m_loadingScreen.Get()) {
            loading->SetActive(false);
        }
        game->HideInfoPopup();
        camera = GetScene().CreateObject("Camera")->AddComponent<engine::Camera>();
        camera->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        pc = Furniture<OnboardPC>("Computer", {0.0f, 0.0f, 0.0f});
        workbench = Furniture<Workbench>("Workbench", {4.0f, 0.0f, 0.0f});
        storage = Furniture<Storage>("Crates", {-4.0f, 0.0f, 0.0f});
        table = Furniture<MapTable>("Table", {0.0f, -3.0f, 0.0f});
        // The galaxy map is not built yet: a stand-in tells that the table asked for it.
        engine::GameObject* map = GetScene().CreateObject("Map");
        map->SetActive(false);
        game->Screens().m_galaxyMap = map;
        // The computer's screen is a direct child; its frame sits on the screen.
        screenPart = Collider("Screen", pc, {0.0f, 2.0f, 0.0f});
        framePart = Collider("Frame", screenPart, {0.0f, 4.0f, 0.0f});
        Frames(1, 0.016f);
    }

    template <class T>
    engine::GameObject* Furniture(const char* name, glm::vec3 position) {
        engine::GameObject* o = GetScene().CreateObject(name);
        o->GetTransform().SetPosition(position);
        o->AddComponent<T>();
        o->AddComponent<engine::BoxCollider>();
        return o;
    }
    engine::GameObject* Collider(const char* name, engine::GameObject* parent, glm::vec3 position) {
        engine::GameObject* o = GetScene().CreateObject(name, parent);
        o->GetTransform().SetPosition(position);
        o->AddComponent<engine::BoxCollider>();
        return o;
    }
    glm::vec2 ScreenPoint(const engine::GameObject* o) const {
        return glm::vec2(camera->WorldToScreenPoint(o->GetTransform().Position()));
    }
    void Tap(glm::vec2 point) {
        frontEnd->QueueClick(point);
        Frames(2, 0.016f);
    }
    // The screen shown now, by name; "" when none is.
    std::string Shown() const {
        std::string shown;
        const std::pair<const char*, bool> screens[] = {{"heroes", game->IsHeroesScreenOpened()},
                                                        {"crafting", game->IsCraftScreenOpened()},
                                                        {"storage", game->Screens().IsStorageOpened()},
                                                        {"map", game->IsMapOpened()}};
        for (const auto& [name, open] : screens) {
            if (open) {
                shown += (shown.empty() ? "" : ", ") + std::string(name);
            }
        }
        return shown;
    }
    void CloseAll() {
        game->CloseHeroesScreen();
        game->CloseCraftScreen();
        game->CloseStorage();
        game->CloseMap();
        Frames(1, 0.016f);
    }

    engine::Camera* camera = nullptr;
    engine::GameObject* pc = nullptr;
    engine::GameObject* workbench = nullptr;
    engine::GameObject* storage = nullptr;
    engine::GameObject* table = nullptr;
    engine::GameObject* screenPart = nullptr;
    engine::GameObject* framePart = nullptr;
};

TEST_F(HubTapTargetTest, AReleasedTapOnTheObjectOrADirectChildOpensItsScreenButNotOnAGrandchild) {
    const struct {
        const char* what;
        engine::GameObject* const* target;
        const char* opens;
    } cases[] = {
        {"the computer itself", &pc, "heroes"},
        {"its screen (a child)", &screenPart, "heroes"},
        {"the screen's frame (a grandchild)", &framePart, ""},
        {"the workbench", &workbench, "crafting"},
        {"the storage", &storage, "storage"},
        {"the map table", &table, "map"},
    };
    for (const auto& c : cases) {
        Tap(ScreenPoint(*c.target));
        EXPECT_EQ(Shown(), c.opens) << c.what;
        CloseAll();
    }
}

TEST_F(HubTapTargetTest, OnlyTheReleaseCountsAndAnyShownScreenHoldsTapsBack) {
    // Pressed on the computer, dragged and released over the workbench.
    frontEnd->QueuePointerDown(ScreenPoint(pc));
    Frames(1, 0.016f);
    EXPECT_EQ(Shown(), "");
    frontEnd->QueuePointerUp(ScreenPoint(workbench));
    Frames(1, 0.016f);
    EXPECT_EQ(Shown(), "crafting");

    Tap(ScreenPoint(pc));  // the workbench's screen is open
    EXPECT_EQ(Shown(), "crafting");
    CloseAll();

    // The tavern and the squad screen hold taps back like the others.
    engine::GameObject* squad = GetScene().CreateObject("Squad");
    game->Travel().m_squadScreen = squad;
    for (const auto& open :
         {std::function<void()>([&] { game->OpenTavern(); }), std::function<void()>([&] { squad->SetActive(true); })}) {
        open();
        Tap(ScreenPoint(pc));
        EXPECT_EQ(Shown(), "");
        game->CloseTavern();
        squad->SetActive(false);
    }

    // A press made while a screen was shown does not become a tap on the
    // ship when that press's release closes the screen (its close button
    // over the furniture).
    game->OpenCraftScreen();
    Frames(1, 0.016f);
    frontEnd->QueuePointerDown(ScreenPoint(pc));
    Frames(1, 0.016f);
    game->CloseCraftScreen();
    frontEnd->QueuePointerUp(ScreenPoint(pc));
    Frames(1, 0.016f);
    EXPECT_EQ(Shown(), "");
}

}  // namespace
