/*
 * Tests the atomic file helpers in a real temporary folder. The cases cover copying and writing
 * through a temporary sibling that replaces the target only on success, keeping the old file's
 * permission bits, and giving temporaries recognisable, unique names. They also cover removing
 * temporaries whose writing process no longer exists. Names lists the folder so each test can
 * check that no temporary file was left behind.
 */
#include "foundation/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <stdexcept>

#include "foundation/file.h"
#include "support/temp_folder.h"

namespace {

// Collects bare file names, not paths, from the top level of the folder only.
std::set<std::string> Names(const TempFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.insert(entry.path().filename().string());
  return names;
}

TEST(AtomicFile, CopyLeavesTheTargetEitherAsItWasOrTheWholeCopy) {
  TempFolder folder;
  const std::string source = folder.File("data.pak"), target = folder.File("data.pak.lastgood");
  WriteWholeFile(source, std::string(20000, 'n'));
  WriteWholeFile(target, "old");

  CopyFileAtomically(source, target);
  EXPECT_EQ(ReadWholeFile(target), std::string(20000, 'n'));

  // A source that cannot be read leaves the target as it was and no temporary file behind.
  EXPECT_THROW(CopyFileAtomically(folder.File("missing.pak"), target), std::runtime_error);
  EXPECT_EQ(ReadWholeFile(target), std::string(20000, 'n'));
  // Exactly the two original entries remain, so the failed copy left no temporary file behind.
  EXPECT_EQ(Names(folder), (std::set<std::string>{"data.pak", "data.pak.lastgood"}));

  // A source that opens but cannot be read (a folder) fails during the copy: the same holds.
  std::filesystem::create_directory(folder.File("folder"));
  // On POSIX a folder can be opened for reading, but reading it fails. This drives the failure
  // after the temporary file already exists.
  EXPECT_THROW(CopyFileAtomically(folder.File("folder"), target), std::runtime_error);
  const std::string kept = ReadWholeFile(target);
  // EXPECT_TRUE is used so that a failure prints only the size, not 20000 characters.
  EXPECT_TRUE(kept == std::string(20000, 'n')) << "the target holds " << kept.size() << " bytes";
  EXPECT_EQ(Names(folder), (std::set<std::string>{"data.pak", "data.pak.lastgood", "folder"}));
}

TEST(AtomicFile, AWriterThatFailsLeavesTheOldFileAndNoTemporaryFile) {
  TempFolder folder;
  const std::string path = folder.File("settings.reg");
  WriteWholeFile(path, "old");
  EXPECT_THROW(WriteFileAtomically(path,
                                   [](cFile& file) {
                                     file.Write("new", 3);
                                     // The throw follows a partial write, so the test shows that
                                     // the half-written temporary is discarded and the old content
                                     // kept.
                                     throw std::runtime_error("disk full");
                                   }),
               std::runtime_error);
  EXPECT_EQ(ReadWholeFile(path), "old");
  EXPECT_EQ(Names(folder), std::set<std::string>{"settings.reg"});
}

TEST(AtomicFile, TheNewVersionKeepsThePermissionsOfTheOldFile) {
  TempFolder folder;
  const std::string path = folder.File("saverhost");
  WriteWholeFile(path, "old");
  // Executable bits make the expected mode distinguishable from that of an ordinary newly created
  // file.
  ASSERT_EQ(chmod(path.c_str(), 0750), 0);
  WriteFileAtomically(path, [](cFile& file) { file.Write("new", 3); });
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits of st_mode.
  EXPECT_EQ(info.st_mode & 07777, 0750u);
  EXPECT_EQ(ReadWholeFile(path), "new");
}

TEST(AtomicFile, TemporaryNamesAreUniqueAndRecognised) {
  TempFolder folder;
  const std::string path = folder.File("index.pak");
  std::set<std::string> seen;
  for (int i = 0; i < 3; ++i) {
    // Each of three replacements in a row must use a fresh temporary name inside the target's own
    // folder.
    ReplaceFileAtomically(path, [&](const std::string& temp) {
      std::string name = std::filesystem::path(temp).filename().string();
      EXPECT_EQ(std::filesystem::path(temp).parent_path(), folder.path());
      EXPECT_TRUE(IsAtomicTempName(name)) << name;
      EXPECT_TRUE(seen.insert(name).second) << name;
      WriteWholeFile(temp, "x");
    });
  }
  // From these cases, a temporary name is a non-empty target name, then ".tmp.", then two
  // dot-separated numbers. "a.tmp.12.3" qualifies, but "a.tmp.12" lacks the second number,
  // "a.tmp.12.x" has a non-digit, "a.tmp..3" has an empty number and ".tmp.12.3" has no target
  // name.
  struct Case {
    const char* name;
    bool temp;
  } cases[] = {{"index.pak", false},      {"index.pak.tmp", false}, {"a.tmp.12", false},
               {"a.tmp.12.x", false},     {".tmp.12.3", false},     {"a.tmp.12.3", true},
               {"HKCU.reg.tmp.99.0", true}, {"a.tmp..3", false}};
  for (const Case& c : cases) EXPECT_EQ(IsAtomicTempName(c.name), c.temp) << c.name;
}

TEST(AtomicFile, TemporaryFilesOfAKilledWriterAreRemovedAndLiveOnesKept) {
  TempFolder folder;
  // A child that exits at once and is then reaped leaves a process id that names no running
  // process, barring reuse, standing for a writer that was killed.
  pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);  // its process id now names no process
  const std::string path = folder.File("HKEY_CURRENT_USER.reg");
  // A temporary name carries the writer's process id and then a counter, so `dead` belongs to the
  // reaped child and `live` to this test's own process.
  const std::string dead = path + ".tmp." + std::to_string(child) + ".0";
  const std::string live = path + ".tmp." + std::to_string(getpid()) + ".7";
  // The dead writer's temporary for a different target survives, because removal considers only
  // temporaries of the path it is given.
  const std::string other = folder.File("HKEY_LOCAL_MACHINE.reg.tmp." + std::to_string(child) + ".0");
  for (const std::string& file : {path, dead, live, other}) WriteWholeFile(file, "x");

  RemoveStaleTempFiles(path);
  EXPECT_EQ(Names(folder),
            (std::set<std::string>{"HKEY_CURRENT_USER.reg",
                                   "HKEY_CURRENT_USER.reg.tmp." + std::to_string(getpid()) + ".7",
                                   "HKEY_LOCAL_MACHINE.reg.tmp." + std::to_string(child) + ".0"}));
}

}  // namespace
