// Error codes, their texts and the error boxes.
#include "foundation/errors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "foundation/error_holder.h"
#include "platform/message_box.h"

namespace {

// Keeps only the last box's caption, text and icon, ignores the owner and buttons, and always
// answers 1.
class RecordingBoxes : public platform::MessageBoxes {
 public:
  int Show(platform::Window*, const std::string& caption, const std::string& text,
           platform::MessageIcon icon, platform::MessageButtons) override {
    this->caption = caption;
    this->text = text;
    this->icon = icon;
    return 1;
  }
  std::string caption, text;
  platform::MessageIcon icon = platform::MessageIcon::Information;
};

class ErrorsTest : public ::testing::Test {
 protected:
  // Installed per test and cleared afterwards, so the reports in each TEST_F reach `boxes`.
  void SetUp() override { platform::SetMessageBoxes(&boxes); }
  void TearDown() override { platform::SetMessageBoxes(nullptr); }
  RecordingBoxes boxes;
};

// Own codes carry the 0x08000000 bit. An own code that has no table entry and a system code that
// has no text both print as unknown with the code in decimal. 0xFFFFFFFF prints as -1, so the code
// is shown as a signed 32-bit value.
TEST(ErrorText, OwnSystemAndUnknownCodes) {
  struct Case {
    std::uint32_t code;
    std::string text;
  } cases[] = {
      {ERR_BAD_FORMAT, "The file format is invalid or unrecognized."},
      {ERR_CREATE, "Attempt to create the file failed."},
      {ERR_BAD_VERSION, "The software cannot access this file version."},
      {0x08000030, "<unknown error: 134217776>"},  // own bit set, not in the table
      {0x0800000C, "<unknown error: 134217740>"},  // a gap in the table
      {ENOENT, "No such file or directory"},
      {99999, "<unknown error: 99999>"},
      {0xFFFFFFFF, "<unknown error: -1>"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorText(c.code), c.text) << c.code;
}

TEST(ErrorText, LastErrorCodeNeverZero) {
  // errno 0 maps to ERR_NO_SYSTEM_INFO, so a caller never gets zero, which would read as no error.
  errno = 0;
  EXPECT_EQ(LastErrorCode(), ERR_NO_SYSTEM_INFO);
  errno = EACCES;
  EXPECT_EQ(LastErrorCode(), static_cast<std::uint32_t>(EACCES));
  EXPECT_EQ(LastErrorText(), "Permission denied");
}

TEST(ErrorText, ToBufferCutsAndTerminates) {
  char buffer[8];
  // Filling the buffer with 'x' makes a missing terminator show up as stray characters.
  std::fill(std::begin(buffer), std::end(buffer), 'x');
  // Size 1 leaves room only for the terminator, so the result is empty.
  EXPECT_STREQ(ErrorTextToBuffer(ERR_EOF, buffer, 1), "");
  // Size 8 keeps the first 7 characters of "End of file." plus the terminator.
  EXPECT_STREQ(ErrorTextToBuffer(ERR_EOF, buffer, 8), "End of ");
  EXPECT_STREQ(ErrorTextToBuffer(ERR_EOF, buffer, 8), "End of ");
  char wide[64];
  EXPECT_STREQ(ErrorTextToBuffer(ERR_EOF, wide, sizeof wide), "End of file.");
}

TEST_F(ErrorsTest, ReportJoinsBeforeTextAfter) {
  // A null `before` and an empty `after` add nothing, not even a space. The box uses the caption
  // "Error" and the warning icon.
  ReportErrorCode(nullptr, ERR_EOF, nullptr, "");
  EXPECT_EQ(boxes.text, "End of file.");
  EXPECT_EQ(boxes.caption, "Error");
  EXPECT_EQ(boxes.icon, platform::MessageIcon::Warning);
  // The parts are joined with single spaces: before, then the error text, then after.
  ReportErrorCode(nullptr, ERR_EOF, "Reading", "a.pak");
  EXPECT_EQ(boxes.text, "Reading End of file. a.pak");
  ReportErrorCode(nullptr, ERR_EOF, "Reading", nullptr);
  EXPECT_EQ(boxes.text, "Reading End of file.");
}

class TestError : public cError {};

TEST_F(ErrorsTest, ErrorObjectCarriesOneCode) {
  TestError e;
  // A fresh object holds 0, which counts as a system error and not as an own one.
  EXPECT_EQ(e.GetError(), 0u);
  EXPECT_TRUE(e.IsSystemError());
  EXPECT_EQ(e.SetError(ERR_CORRUPT), ERR_CORRUPT);
  EXPECT_TRUE(e.IsOwnError());
  EXPECT_FALSE(e.IsSystemError());
  EXPECT_EQ(e.GetErrorText(), "The file is missing or corrupt.");
  TestError copy;
  copy.CopyError(e);
  EXPECT_EQ(copy.GetError(), ERR_CORRUPT);
  errno = ENOENT;
  // Reads errno and replaces the copied own code with it.
  copy.SetErrorFromSystem();
  EXPECT_EQ(copy.GetError(), static_cast<std::uint32_t>(ENOENT));
  e.ReportError(nullptr, std::string("Loading"), std::string("x"));
  EXPECT_EQ(boxes.text, "Loading The file is missing or corrupt. x");
}

}  // namespace
