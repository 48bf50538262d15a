/*
 * Feeds touches and keys straight into Input, with no engine or window, and checks what a reader
 * sees within a frame. BeginFrame() closes one frame and opens the next, so its place among the
 * feeding calls decides each result. Input's state is static and shared, so the fixture resets it
 * before and after each test.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace bf;

namespace {

class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

TEST_F(InputTest, TouchDeltaIsMovementSinceTheFrameStarted) {
    Input::TouchDown(0, {10, 10});
    Input::BeginFrame();
    Input::TouchMove(0, {12, 10});
    Input::TouchMove(0, {15, 14});
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // Measured from the position at BeginFrame(), not from the last move: (15,14) - (10,10).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5, 4));
    Input::BeginFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
}

TEST_F(InputTest, SecondFingerKeepsItsOwnId) {
    Input::TouchDown(0, {1, 1});
    Input::TouchDown(1, {2, 2});
    Input::BeginFrame();
    Input::TouchUp(0, {1, 1});
    // A lifted finger still counts until the next BeginFrame(), so readers get a frame in which to
    // see it end.
    ASSERT_EQ(Input::touchCount(), 2);
    Input::BeginFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // GetTouch takes an index, not a finger id: finger 1 has moved up to index 0 but keeps its id.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST_F(InputTest, HeldKeyIsDownOnlyOnce) {
    Input::PressKey(Key::Escape);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    Input::BeginFrame();
    Input::PressKey(Key::Escape); // a second press without a release (a lost event)
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape));
}

TEST_F(InputTest, AKeyTakenThisFrameIsDownForNoOneElse) {
    Input::PressKey(Key::Escape);
    // Taking the press uses up only the down edge; the key's held state is separate and survives.
    EXPECT_TRUE(Input::TakeKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::TakeKeyDown(Key::Escape));
    EXPECT_TRUE(Input::GetKey(Key::Escape)) << "still held";
    Input::ReleaseKey(Key::Escape);
    Input::BeginFrame();
    Input::PressKey(Key::Escape);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape)) << "the next press is new";
}

TEST_F(InputTest, KeyNames) {
    EXPECT_EQ(Input::KeyFromName("Escape"), Key::Escape);
    EXPECT_EQ(Input::KeyFromName("back"), Key::Escape);
    EXPECT_EQ(Input::KeyFromName("F1"), Key::F1);
    EXPECT_EQ(Input::KeyFromName("F12"), Key::F12);
    EXPECT_EQ(Input::KeyFromName("return"), Key::Return);
    // A name outside the known set gives Key::Unknown rather than an exception.
    EXPECT_EQ(Input::KeyFromName("F13"), Key::Unknown);
    EXPECT_FALSE(Input::GetMouseButton(7)) << "an unknown button reads as up";
}

} // namespace
