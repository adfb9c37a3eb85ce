// The single-instance guard: one run per command line of a user on a display.
#include "host/single_instance.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "support/scoped_env.h"

namespace {

// Names no other test or running saver uses.
std::string UniqueName(const char* what) {
  return std::string("saverhost-test-") + what + "-" + std::to_string(::getpid());
}

TEST(SingleInstance, ASecondStartOnTheSameDisplayAsksTheFirstToPresentItself) {
  ScopedEnv display("DISPLAY", ":71");
  cSingleInstance first(UniqueName("same"));
  ASSERT_TRUE(first.IsFirst());
  EXPECT_EQ(first.TakePresentRequests(), 0);
  {
    cSingleInstance second(UniqueName("same"));
    EXPECT_FALSE(second.IsFirst());
  }
  EXPECT_EQ(first.TakePresentRequests(), 1);
  EXPECT_EQ(first.TakePresentRequests(), 0);
  // Another command line is another instance.
  cSingleInstance other(UniqueName("other"));
  EXPECT_TRUE(other.IsFirst());
}

TEST(SingleInstance, AnotherDisplayRunsItsOwn) {
  std::unique_ptr<cSingleInstance> first;
  {
    ScopedEnv display("DISPLAY", ":71");
    first = std::make_unique<cSingleInstance>(UniqueName("displays"));
  }
  ASSERT_TRUE(first->IsFirst());
  ScopedEnv display("DISPLAY", ":72");
  cSingleInstance second(UniqueName("displays"));
  EXPECT_TRUE(second.IsFirst());
  EXPECT_EQ(first->TakePresentRequests(), 0);
}

}  // namespace
