// The standard player factory: the player of each kind, each in its own control.
#include <gtest/gtest.h>

#include "engine/vistle_player.h"
#include "fakes/fake_toolkit.h"
#include "players/player_factory_standard.h"
#include "players/players_fixture.h"

namespace {

using PlayerFactoryTest = PlayersFixture;

TEST_F(PlayerFactoryTest, EachKindGetsItsPlayer) {
  FakeToolkit toolkit;
  cPlayerFactory_Standard factory;
  struct Case {
    PlayerKind kind;
    std::int32_t type;
    std::size_t movies, browsers, paintBoxes;
  };
  // The fakes keep every control made in earlier rows, so the counts add up: Flash adds a movie,
  // Internet Explorer a browser, Horoscope a second movie, and only Native a paint box.
  const Case cases[] = {{PlayerKind::Native, 1, 0, 0, 1},
                        {PlayerKind::Flash, 2, 1, 0, 1},
                        {PlayerKind::InternetExplorer, 4, 1, 1, 1},
                        {PlayerKind::Horoscope, 100, 2, 1, 1}};
  for (const Case& c : cases) {
    // The player is scoped to the row, so each one is destroyed before the next kind is created.
    std::unique_ptr<cVistlePlayer> player = factory.Create(c.kind, 2, Index(), 3, &host_, &parent_);
    EXPECT_EQ(player->GetType(), c.type);
    EXPECT_EQ(web_.movies.size(), c.movies);
    EXPECT_EQ(web_.browsers.size(), c.browsers);
    EXPECT_EQ(toolkit.paintBoxes.size(), c.paintBoxes);
  }
}

TEST_F(PlayerFactoryTest, TheHoroscopePlayerNeedsTheProductsSettings) {
  cPlayerFactory_Standard factory;
  cPakOps& index = Index();
  // Dropping settings_ makes Create throw for the horoscope kind with this message.
  settings_.reset();
  EXPECT_EQ(Error([&] { factory.Create(PlayerKind::Horoscope, 0, index, 3, &host_, &parent_); }),
            "Settings are not loaded.");
}

}  // namespace
