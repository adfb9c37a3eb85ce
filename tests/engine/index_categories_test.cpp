// The index's category records and their registration in the settings.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/pak_ops.h"
#include "engine/pak_sync.h"
#include "engine_fixture.h"

namespace {

using Texts = std::map<std::int32_t, std::pair<std::string, std::string>>;

// Fixture over two paks from NewPak: data.pak, read through a cPakOps index, and vistle.syn, read
// through a cPakSync, so categories can be copied from the sync side into the data side.
class CategoriesTest : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    pak_ = NewPak("data.pak");
    index_ = std::make_unique<cPakOps>(pak_.get(), false);
    sync_pak_ = NewPak("vistle.syn");
    sync_ = std::make_unique<cPakSync>(sync_pak_.get(), false);
  }
  // Each index holds a raw pointer from its pak's get(), so it is reset before that pak.
  void TearDown() override {
    sync_.reset();
    sync_pak_.reset();
    index_.reset();
    pak_.reset();
    EngineFixture::TearDown();
  }

  // Creates, fills and saves one category per map entry, keyed by its id; the pair's first and
  // second strings go into the category's two text slots.
  static void Set(cVistleIndex& index, const Texts& texts) {
    for (const auto& [id, pair] : texts) {
      CategoryPtr category = index.NewCategory(id);
      cPakFile::SetString(category->first, pair.first.c_str());
      cPakFile::SetString(category->second, pair.second.c_str());
      index.SaveCategory(id, *category);
    }
  }
  // Ids in directory order with their texts.
  static Texts Read(cVistleIndex& index, std::vector<std::int32_t>* order = nullptr) {
    Texts texts;
    // NextCategory(-1) gives the first id, each id gives the next, and -1 ends the walk.
    for (std::int32_t id = index.NextCategory(-1); id != -1; id = index.NextCategory(id)) {
      CategoryPtr category = index.LoadCategory(id);
      texts[id] = {category->first.str(), category->second.str()};
      if (order) order->push_back(id);
    }
    return texts;
  }

  std::unique_ptr<cPakFile> pak_, sync_pak_;
  std::unique_ptr<cPakOps> index_;
  std::unique_ptr<cPakSync> sync_;
};

TEST_F(CategoriesTest, CategoriesStoreLoadAndDeleteWithTheirTexts) {
  // Two separate calls store 4 before 2, so the expected order {4, 2} at the next lines shows Read
  // follows the stored order, not the sorted ids.
  Set(*index_, {{4, {"News", "n"}}});
  Set(*index_, {{2, {"Sport", "s"}}});
  std::vector<std::int32_t> order;
  EXPECT_EQ(Read(*index_, &order), (Texts{{4, {"News", "n"}}, {2, {"Sport", "s"}}}));
  EXPECT_EQ(order, (std::vector<std::int32_t>{4, 2}));
  EXPECT_FALSE(index_->LoadCategory(3));
  // Each category keeps both texts as PSTR chunks: two categories give 4.
  EXPECT_EQ(pak_->Count(TAG_PSTR), 4u);
  index_->DeleteCategory(4);
  index_->DeleteCategory(3);  // absent: nothing to do
  EXPECT_EQ(Read(*index_), (Texts{{2, {"Sport", "s"}}}));
  // Deleting category 4 also removed its two text chunks.
  EXPECT_EQ(pak_->Count(TAG_PSTR), 2u);
  CategoryPtr fresh = index_->NewCategory(9);
  EXPECT_FALSE(fresh->first.text.has_value());
  // Even before SaveCategory, the new category already has its 16-byte CHAN chunk while its texts
  // are still unset.
  EXPECT_EQ(pak_->GetSize(TAG_CHAN, 9), 16u);
}

TEST_F(CategoriesTest, CopyCategoriesMakesTheLocalSetEqualToTheSource) {
  struct Case {
    Texts local, source;
  } cases[] = {
      {{}, {{1, {"One", "1"}}, {2, {"Two", "2"}}}},
      {{{1, {"Old", "o"}}, {5, {"Gone", "g"}}}, {{1, {"One", "1"}}, {3, {"Three", "3"}}}},
      {{{1, {"One", "1"}}}, {}},
      {{{6, {"Same", "s"}}}, {{6, {"Same", "s"}}}},
  };
  for (const Case& c : cases) {
    // Restarts from -1 each time because the id just deleted can no longer lead to the next one.
    for (std::int32_t id = index_->NextCategory(-1); id != -1; id = index_->NextCategory(-1)) {
      index_->DeleteCategory(id);
    }
    for (std::int32_t id = sync_->NextCategory(-1); id != -1; id = sync_->NextCategory(-1)) {
      sync_->DeleteCategory(id);
    }
    Set(*index_, c.local);
    Set(*sync_, c.source);
    // The cases are: an empty local set; a stale local 1 overwritten and a local 5 dropped; an
    // empty source that empties the local set; identical sets.
    index_->CopyCategories(*sync_);
    EXPECT_EQ(Read(*index_), c.source);
  }
}

TEST_F(CategoriesTest, OpeningTheDataPakSwitchesOnUnknownCategories) {
  Set(*index_, {{3, {"a", ""}}, {8, {"b", ""}}});
  settings_->SetCategory(8, 0);
  // Constructing with true over the existing pak gives category 3, which had no switch, a switch
  // of 1.
  cPakOps loaded(pak_.get(), true);
  EXPECT_EQ(settings_->GetCategory(3), 1);
  EXPECT_EQ(settings_->GetCategory(8), 0);  // a known switch keeps its value
  // Only the two stored ids get switches.
  EXPECT_EQ(settings_->categoryFlags.size(), 2u);
}

}  // namespace
