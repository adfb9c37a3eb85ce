// Opening the download log and help topics with the desktop's default handlers.
#include "foundation/documents.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "fakes/recording_shell.h"
#include "support/temp_folder.h"

namespace {

TEST(Documents, AddressesEscapeTheNameAndNameTheTopic) {
  // The space becomes %20 and the # becomes %23, so the # in the name is not taken as a fragment;
  // the topic number goes into a trailing #context- fragment.
  EXPECT_EQ(HelpTopicAddress("/opt/saver host/help#1.html", 8),
            "file:///opt/saver%20host/help%231.html#context-8");
  // kHelpContents produces topic 9999 in the fragment.
  EXPECT_EQ(HelpTopicAddress("/opt/help.html", kHelpContents), "file:///opt/help.html#context-9999");
}

TEST(Documents, ALogIsOpenedOnlyWhenItCanBeRead) {
  TempFolder folder;
  RecordingShell shell;
  // A missing or empty path returns ENOENT, widened to uint32, without asking the shell to open
  // anything.
  EXPECT_EQ(OpenDocument(folder.File("missing.log")), static_cast<std::uint32_t>(ENOENT));
  EXPECT_EQ(OpenDocument(""), static_cast<std::uint32_t>(ENOENT));
  EXPECT_TRUE(shell.opened.empty());

  WriteWholeFile(folder.File("download.log"), "a line\n");
  EXPECT_EQ(OpenDocument(folder.File("download.log")), 0u);
  EXPECT_EQ(shell.opened, (std::vector<std::string>{"file://" + folder.File("download.log")}));
  shell.result = 3;  // no handler for the file's type
  // Any nonzero answer from the shell is reported as ENOSYS rather than passed through.
  EXPECT_EQ(OpenDocument(folder.File("download.log")), static_cast<std::uint32_t>(ENOSYS));
}

}  // namespace
