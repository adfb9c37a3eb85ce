// The search request's address.
#include "host/search_url.h"

#include <gtest/gtest.h>

namespace {

// Spaces, &, %, + and = in the query are percent-escaped. A base that already has a query gets &
// instead of ?, and the screensaver value is fixed to horoscopes. An empty base gives an empty
// address.
TEST(SearchUrl, TheQueryIsEscapedAfterTheEngineScreensaverAndVersion) {
  EXPECT_EQ(BuildSearchUrl("http://127.0.0.1/find", "N", "V", "a b&c"),
            "http://127.0.0.1/find?engine=N&screensaver=horoscopes&version=V&query=a%20b%26c");
  EXPECT_EQ(BuildSearchUrl("http://h/find?x=1", "N", "V", "q"),
            "http://h/find?x=1&engine=N&screensaver=horoscopes&version=V&query=q");
  EXPECT_EQ(BuildSearchUrl("http://h/", "N", "1.0", "100%"),
            "http://h/?engine=N&screensaver=horoscopes&version=1.0&query=100%25");
  EXPECT_EQ(BuildSearchUrl("http://h/", "N", "V", "1+1=2"),
            "http://h/?engine=N&screensaver=horoscopes&version=V&query=1%2B1%3D2");
  EXPECT_EQ(BuildSearchUrl("", "N", "V", "q"), "");
}

// The scheme is matched without regard to case and must be exactly http or https. Paths, file
// addresses, script addresses and look-alike schemes such as httpx are refused.
TEST(SearchUrl, OnlyHttpAndHttpsAreWebAddresses) {
  EXPECT_TRUE(IsWebAddress("http://a/"));
  EXPECT_TRUE(IsWebAddress("HTTPS://a/"));
  EXPECT_FALSE(IsWebAddress("file:///etc/passwd"));
  EXPECT_FALSE(IsWebAddress("/etc/passwd"));
  EXPECT_FALSE(IsWebAddress("javascript:alert(1)"));
  EXPECT_FALSE(IsWebAddress("httpx://a/"));
}

}  // namespace
