// The web-control factory accessor: refusing until an engine is installed, and restoring that.
#include <gtest/gtest.h>

#include "fakes/fake_web_controls.h"
#include "platform/web_controls.h"

namespace {

// With no factory installed, the accessor still answers, but every create call throws
// runtime_error.
TEST(WebControls, WithoutAnEngineEveryControlIsRefused) {
  FakeMovieControl parent;
  EXPECT_THROW(platform::GetWebControls().CreateMovieControl(parent), std::runtime_error);
  EXPECT_THROW(platform::GetWebControls().CreateBrowserControl(parent), std::runtime_error);
}

TEST(WebControls, AnInstalledFactoryServesUntilItIsRemoved) {
  FakeMovieControl parent;
  {
    // Constructing the fake installs it as the factory. Leaving this scope removes it, which the
    // throw at the end checks.
    FakeWebControls fakes;
    auto movie = platform::GetWebControls().CreateMovieControl(parent);
    ASSERT_EQ(fakes.movies.size(), 1u);
    // The control returned is the very object the fake recorded, and the fake also saw the parent
    // it was given.
    EXPECT_EQ(movie.get(), fakes.movies[0]);
    EXPECT_EQ(fakes.parents[0], &parent);
    EXPECT_EQ(movie->Version(), 0x00010000);
  }
  EXPECT_THROW(platform::GetWebControls().CreateBrowserControl(parent), std::runtime_error);
}

}  // namespace
