// The invariants that debug builds check: each broken one stops the program
// with a message that names what the caller did wrong.

#include "EngineFixture.h"

#include "services/Status.h"

#include <gtest/gtest.h>

#include <string>

namespace engine::testing {
namespace {

class Plain : public Component {};

class ContractDeathTest : public EngineTest {
protected:
    void SetUp() override {
        // The engine's threads and the sanitizers want a fresh process per death.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
#ifdef NDEBUG
        GTEST_SKIP() << "the checks are compiled into debug builds only";
#endif
        EngineTest::SetUp();
    }
};

TEST_F(ContractDeathTest, ReadingTheValueOfAFailedResult) {
    const services::Result<std::string> failed =
        services::Status::Error(services::ErrorCode::NotFound, "no such thing");
    EXPECT_DEATH(static_cast<void>(failed.Value()), "Value\\(\\) of a Result that holds an error");
    EXPECT_DEATH(static_cast<void>(failed->size()), "Value\\(\\) of a Result that holds an error");
}

TEST_F(ContractDeathTest, AResultBuiltFromAnOkStatusHasNoValue) {
    EXPECT_DEATH(static_cast<void>(services::Result<std::string>{services::Status::Ok()}), "an OK one has no value");
}

TEST_F(ContractDeathTest, ReachingThroughAnExpiredHandle) {
    GameObject* object = GetScene().CreateObject("Doomed");
    Handle<Plain> handle = object->AddComponent<Plain>();
    Object::Destroy(object);
    Frames(1);
    ASSERT_FALSE(handle) << "the handle reads as empty";
    EXPECT_DEATH(static_cast<void>(handle->Enabled()), "dereference of an empty or expired Handle");
    EXPECT_DEATH(static_cast<void>(*Handle<Plain>()), "dereference of an empty or expired Handle");
}

TEST_F(ContractDeathTest, AComponentBeforeItIsAttached) {
    Plain loose;
    EXPECT_DEATH(static_cast<void>(loose.GetGameObject()), "not attached to an object yet");
}

}  // namespace
}  // namespace engine::testing
