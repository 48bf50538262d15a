#include "TestSandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace {

// A sandbox around every test, fixture or not: made before the fixture, gone after it.
class SandboxListener : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& info) override {
        mSandbox = std::make_unique<bf::test::TestSandbox>(std::string(info.test_suite_name()) + "-" + info.name());
    }
    void OnTestEnd(const ::testing::TestInfo& info) override {
        // The quiet log is the first thing one wants when a test fails.
        if (info.result() != nullptr && info.result()->Failed()) {
            std::string log = bf::test::TestSandbox::LogText();
            if (!log.empty())
                std::printf("---- log of %s.%s ----\n%s----\n", info.test_suite_name(), info.name(), log.c_str());
        }
        mSandbox.reset();
    }

private:
    std::unique_ptr<bf::test::TestSandbox> mSandbox;
};

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new SandboxListener);
    return RUN_ALL_TESTS();
}
