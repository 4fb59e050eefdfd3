/*
 * Checks which clips the sound manager sends out, by reading the one-shots that the test front end
 * records. The fixture puts an audio source and the manager on one object and fills in only the
 * button sound and two robot death sounds. The other kinds stay empty on purpose, since one test
 * needs kinds without a clip.
 */
#include "battle/MathHelper.h"
#include "hub/AudioManager.h"
#include "tests/platform/engine/EngineFixture.h"

#include <set>
#include <string>

namespace {

using engine::testing::EngineTest;

std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->clip = name;
    return clip;
}

class AudioManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject* object = engine::GameObject::Create("Audio");
        source = object->AddComponent<engine::AudioSource>();
        manager = object->AddComponent<AudioManager>();
        manager->m_audioSource = source;
        manager->m_buttonSound = Clip("button_click");
        manager->m_robotDeathSounds = {Clip("death_robot_1"), Clip("death_robot_2")};
        // The clips are in place before this first frame, and the tests begin only after it.
        Frames(1);
    }

    // Lists the clip names in the order they were requested, repeats included.
    std::vector<std::string> Played() const {
        std::vector<std::string> clips;
        for (const auto& shot : frontEnd->OneShots()) {
            clips.push_back(shot.clip);
        }
        return clips;
    }

    engine::AudioSource* source = nullptr;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, TheFirstManagerServesTheGameAndRequestsOverlap) {
    EXPECT_EQ(AudioManager::instance.Get(), manager);
    EXPECT_EQ(GameLinks::InstalledSound(), manager);
    manager->PlayButtonSound();
    manager->PlaySound(AudioManager::SoundType::UI_Button, nullptr);
    EXPECT_EQ(Played(), (std::vector<std::string>{"button_click", "button_click"}));
}

TEST_F(AudioManagerTest, KindsWithoutAClipAndValuesOutsideTheTablePlayNothing) {
    manager->PlaySound(AudioManager::SoundType::Victory, nullptr);
    manager->PlaySound(AudioManager::SoundType::AnimalDeath, nullptr);
    manager->PlaySound(static_cast<AudioManager::SoundType>(42), nullptr);
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioManagerTest, RobotDeathPicksAClipAnewEachTime) {
    // The fixed seed makes the picks the same on each run. Over 32 requests both clips must turn
    // up, which a single pick kept for all requests would fail.
    MathHelper::SetSeed(5);
    std::set<std::string> heard;
    for (int i = 0; i < 32; ++i) {
        manager->PlaySound(AudioManager::SoundType::RobotDeath, nullptr);
    }
    for (const std::string& clip : Played()) {
        heard.insert(clip);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"death_robot_1", "death_robot_2"}));
}

TEST_F(AudioManagerTest, WithSoundOffRequestsRunUnheardAndAreNotReplayed) {
    // The volume belongs to the listener, not to the manager. It reaches the front end with the
    // next frame, hence the frame before the check, and it is set back to 1 below.
    engine::AudioListener::SetVolume(0.0f);
    manager->PlayButtonSound();
    Frames(1);
    EXPECT_EQ(frontEnd->MasterVolume(), 0.0f);
    engine::AudioListener::SetVolume(1.0f);
    Frames(1);
    EXPECT_EQ(Played().size(), 1u);  // the one request, not a replay
}

}  // namespace
