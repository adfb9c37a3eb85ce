// Paths and local dates.
#include <gtest/gtest.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <set>

#include "foundation/date_time.h"
#include "foundation/file_finder.h"
#include "foundation/paths.h"
#include "support/temp_folder.h"

namespace {

// The expected splits show that the folder is the text before the last '/'. A leading slash alone
// leaves the folder empty, a trailing slash leaves the name empty, and '\\' and ':' are ordinary
// characters.
TEST(Paths, SplitAndJoin) {
  struct Split {
    std::string path, folder, name;
  } splits[] = {
      {"/data/index.pak", "/data", "index.pak"}, {"index.pak", "", "index.pak"},
      {"/index.pak", "", "index.pak"},           {"/data/", "/data", ""},
      {"a\\b:c.pak", "", "a\\b:c.pak"},  // only '/' separates here
  };
  for (const Split& s : splits) {
    std::string folder, name;
    SplitPath(s.path, &folder, &name);
    EXPECT_EQ(folder, s.folder) << s.path;
    EXPECT_EQ(name, s.name) << s.path;
  }
  std::string only_name;
  // With a null folder pointer, only the name is filled.
  SplitPath("/x/y", nullptr, &only_name);
  EXPECT_EQ(only_name, "y");

  // JoinPath adds '/' only when the folder is nonempty and does not already end in one, and an
  // empty name returns the folder unchanged.
  EXPECT_EQ(JoinPath("/data", "a.jpg"), "/data/a.jpg");
  EXPECT_EQ(JoinPath("/data/", "a.jpg"), "/data/a.jpg");
  EXPECT_EQ(JoinPath("", "a.jpg"), "a.jpg");
  EXPECT_EQ(JoinPath("/data", ""), "/data");
}

// A bare name is nonempty, is not "." or "..", and holds neither '/' nor '\\'. Leading dots are
// otherwise allowed, as "..x" and ".hidden" show.
TEST(Paths, BareFileNames) {
  for (const char* good : {"a.pak", "movie 1.html", "..x", ".hidden"})
    EXPECT_TRUE(IsBareFileName(good)) << good;
  for (const char* bad : {"", ".", "..", "../x", "a/b", "/etc/passwd", "a\\b", "..\\x"}) {
    EXPECT_FALSE(IsBareFileName(bad)) << bad;
  }
}

TEST(Dates, PartsRoundTrip) {
  // Parts are year, month, day, hour, minute, second and millisecond. Values are FILETIME ticks,
  // so the earliest day is 0 and one day later is exactly kTicksPerDay.
  std::uint64_t value = FromParts(2003, 7, 4, 9, 5, 7, 42);
  EXPECT_EQ(ToParts(value), (DateParts{2003, 7, 4, 9, 5, 7, 42}));
  EXPECT_EQ(FromParts(1601, 1, 1, 0, 0, 0, 0), 0u);
  EXPECT_EQ(FromParts(1601, 1, 2, 0, 0, 0, 0), kTicksPerDay);
  // 1970-01-01 is the well-known FILETIME 116444736000000000.
  EXPECT_EQ(FromParts(1970, 1, 1, 0, 0, 0, 0), 116444736000000000ull);
  // A leap day with the largest hour, minute, second and millisecond round-trips unchanged.
  EXPECT_EQ(ToParts(FromParts(2024, 2, 29, 23, 59, 59, 999)),
            (DateParts{2024, 2, 29, 23, 59, 59, 999}));
}

TEST(Dates, InvalidPartsAndValues) {
  // Parts out of range (a non-leap 29 February, month 13, hour 24, or a year before the tick count
  // begins) give 0 rather than rolling over.
  EXPECT_EQ(FromParts(2023, 2, 29, 0, 0, 0, 0), 0u);
  EXPECT_EQ(FromParts(2023, 13, 1, 0, 0, 0, 0), 0u);
  EXPECT_EQ(FromParts(2023, 1, 1, 24, 0, 0, 0), 0u);
  EXPECT_EQ(FromParts(1600, 1, 1, 0, 0, 0, 0), 0u);
  // A value too large to convert gives all-default parts.
  EXPECT_EQ(ToParts(0xFFFFFFFFFFFFFFFFull), DateParts{});
}

TEST(Dates, NowIsLocalTime) {
  time_t t = time(nullptr);
  tm local{};
  localtime_r(&t, &local);
  // The check goes only down to the hour, since the two clock reads may fall on either side of a
  // minute change.
  DateParts now = ToParts(Now().Value());
  EXPECT_EQ(now.year, local.tm_year + 1900);
  EXPECT_EQ(now.month, local.tm_mon + 1);
  EXPECT_EQ(now.day, local.tm_mday);
  EXPECT_EQ(now.hour, local.tm_hour);
}

TEST(Dates, ASetClockIsReadUntilItIsCleared) {
  const std::uint64_t set = FromParts(2001, 2, 3, 4, 5, 6, 7);
  // Now reads from the installed function until an empty one is set, after which it returns the
  // system time again.
  SetClock([&] { return set; });
  EXPECT_EQ(Now().Value(), set);
  SetClock({});
  EXPECT_GT(ToParts(Now().Value()).year, 2001);
}

TEST(Files, FindExistsSizeDeleteMove) {
  TempFolder folder;
  WriteWholeFile(folder.File("a.pak"), "12345");
  WriteWholeFile(folder.File("b.pak"), "1");
  WriteWholeFile(folder.File("c.txt"), "1");
  std::filesystem::create_directory(folder.File("d.pak"));

  EXPECT_TRUE(FileExists(folder.File("a.pak")));
  // FileExists counts regular files only.
  EXPECT_FALSE(FileExists(folder.File("d.pak")));  // a folder is no file
  EXPECT_FALSE(FileExists(folder.File("zz.pak")));
  EXPECT_EQ(GetFileSizeByName(folder.File("a.pak")), 5u);
  // A missing file gives size 0.
  EXPECT_EQ(GetFileSizeByName(folder.File("zz.pak")), 0u);

  std::string name;
  // On success name receives the bare file name. On failure it is left holding the full path that
  // was asked for.
  EXPECT_TRUE(FindFileName(folder.File("a.pak"), name));
  EXPECT_EQ(name, "a.pak");
  EXPECT_FALSE(FindFileName(folder.File("zz.pak"), name));
  EXPECT_EQ(name, folder.File("zz.pak"));

  cFileFinder finder;
  std::set<std::string> found;
  // With kFileExistsMask the pattern yields only files: d.pak is a folder and is skipped, and
  // c.txt does not match "*.pak".
  for (bool ok = finder.FindFirst(folder.File("*.pak"), kFileExistsMask); ok;
       ok = finder.FindNext()) {
    found.insert(finder.Name());
  }
  EXPECT_EQ(found, (std::set<std::string>{"a.pak", "b.pak"}));
  // Asking for FILE_ATTRIBUTE_DIRECTORY with the same pattern finds the folder instead.
  EXPECT_TRUE(finder.FindFirst(folder.File("*.pak"), FILE_ATTRIBUTE_DIRECTORY));
  EXPECT_EQ(finder.Name(), "d.pak");

  // Move and delete return 0 or an errno value, so a second delete, or a move of the deleted file,
  // gives ENOENT.
  EXPECT_EQ(MoveFileCode(folder.File("a.pak"), folder.File("e.pak")), 0u);
  EXPECT_TRUE(FileExists(folder.File("e.pak")));
  EXPECT_EQ(DeleteFileCode(folder.File("e.pak")), 0u);
  EXPECT_EQ(DeleteFileCode(folder.File("e.pak")), static_cast<std::uint32_t>(ENOENT));
  EXPECT_EQ(MoveFileCode(folder.File("e.pak"), folder.File("f.pak")),
            static_cast<std::uint32_t>(ENOENT));
}

// The expected codes show that CopyFileCode refuses an existing target, file or folder, with
// EEXIST and leaves it as it was. A missing source gives ENOENT and creates nothing.
TEST(FileFinder, CopyFileCodeMakesOnlyNewFiles) {
  TempFolder folder;
  std::string big(200000, 'q');
  WriteWholeFile(folder.File("from"), big);
  EXPECT_EQ(CopyFileCode(folder.File("from"), folder.File("to")), 0u);
  EXPECT_EQ(ReadWholeFile(folder.File("to")), big);

  WriteWholeFile(folder.File("old"), "old");
  std::filesystem::create_directory(folder.File("dir"));
  EXPECT_EQ(CopyFileCode(folder.File("from"), folder.File("old")),
            static_cast<std::uint32_t>(EEXIST));
  EXPECT_EQ(ReadWholeFile(folder.File("old")), "old");
  EXPECT_EQ(CopyFileCode(folder.File("from"), folder.File("dir")),
            static_cast<std::uint32_t>(EEXIST));
  EXPECT_TRUE(std::filesystem::is_directory(folder.File("dir")));
  EXPECT_EQ(CopyFileCode(folder.File("missing"), folder.File("new")),
            static_cast<std::uint32_t>(ENOENT));
  EXPECT_FALSE(FileExists(folder.File("new")));
  // A copy that cannot be read to the end leaves no new file behind.
  EXPECT_EQ(CopyFileCode(folder.path(), folder.File("new")), static_cast<std::uint32_t>(EISDIR));
  EXPECT_FALSE(FileExists(folder.File("new")));
}

}  // namespace
