// The registry store: typed values, keys, import, export and concurrent writers.
#include "foundation/registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "foundation/errors.h"
#include "foundation/registry_store.h"
#include "support/temp_folder.h"
#include "support/scoped_env.h"

namespace {

using registry::Root;
using registry::Value;

// Key path shared by most tests. Backslashes separate key names.
constexpr const char* kKey = "Software\\Maker\\Product";

// Each test gets a fresh folder. The environment variable points the registry code that finds its
// files on its own (cRegistry, ReadDefaultValue) at that folder, and store works directly on it.
// Members are built in declaration order, so folder exists before the other two use its path.
class RegistryTest : public ::testing::Test {
 protected:
  TempFolder folder;
  ScopedEnv registryDir{"SAVERHOST_REGISTRY_DIR", folder.path()};
  registry::Store store{folder.path()};
};

TEST_F(RegistryTest, ImportedValuesReadBackTyped) {
  std::string error;
  ASSERT_EQ(store.Import("Windows Registry Editor Version 5.00\r\n\r\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Maker\\Product]\r\n"
                         "\"VistleDir\"=\"/opt/p \\\"x\\\"\\\\y\"\r\n"
                         "\"Count\"=dword:0000000a\r\n"
                         "@=\"default\"\r\n"
                         "; comment\r\n"
                         "[HKEY_CURRENT_USER\\Software\\Maker\\Product]\r\n"
                         "\"Sound\"=dword:00000102\r\n",
                         "install.reg", &error),
            0u)
      << error;
  cRegistry key;
  // Parent path and subkey name are given apart here and name kKey together.
  ASSERT_TRUE(key.OpenKey(Root::LocalMachine, "Software\\Maker", "Product"));
  EXPECT_EQ(key.ReadText("VistleDir"), "/opt/p \"x\"\\y");
  // dword:0000000a reads back as 10; Sound's 00000102 is 258.
  EXPECT_EQ(key.ReadDword("Count", 7), 10u);
  EXPECT_EQ(key.ReadDword("VistleDir", 7), 7u);  // not a dword: the default
  EXPECT_EQ(key.ReadDword("Missing", 7), 7u);
  // The typed readers throw when the stored type differs, while ReadDword falls back to its
  // default; ReadInteger gives nullopt only for a missing name.
  EXPECT_THROW(key.ReadInteger("VistleDir"), std::runtime_error);
  EXPECT_THROW(key.ReadText("Count"), std::runtime_error);
  EXPECT_EQ(key.ReadInteger("Missing"), std::nullopt);

  char buffer[64];
  // A missing name returns 0 and copies the fallback. The default value ("" name) returns 8, the
  // seven characters of "default" plus the NUL.
  EXPECT_EQ(key.ReadString("Missing", "fallback", buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "fallback");
  EXPECT_EQ(key.ReadString("", "", buffer, sizeof buffer), 8u);
  EXPECT_STREQ(buffer, "default");
  // ReadDefaultValue returns 0 on success and nonzero for an absent key.
  EXPECT_EQ(ReadDefaultValue(Root::LocalMachine, kKey, buffer), 0u);
  EXPECT_STREQ(buffer, "default");
  EXPECT_NE(ReadDefaultValue(Root::LocalMachine, "Software\\Nothing", buffer), 0u);

  // Names compare without case, as the registry does.
  cRegistry user;
  ASSERT_TRUE(user.OpenKey(Root::CurrentUser, "software\\maker\\product"));
  EXPECT_EQ(user.ReadDword("SOUND", 0), 258u);
  // After a failed OpenKey the object no longer reads the earlier key: Sound exists there, yet the
  // default 5 comes back.
  EXPECT_FALSE(user.OpenKey(Root::CurrentUser, "Software\\Other"));
  EXPECT_EQ(user.ReadDword("Sound", 5), 5u);  // closed key: the default
}

TEST_F(RegistryTest, WritesCreateKeysAndExportRoundTrips) {
  cRegistry key;
  // Open fails until CreateKey makes the key.
  EXPECT_FALSE(key.OpenKey(Root::CurrentUser, kKey));
  EXPECT_NE(key.WriteDword("Sound", 1), 0u);  // a closed key writes nothing
  ASSERT_TRUE(key.CreateKey(Root::CurrentUser, kKey));
  EXPECT_EQ(key.WriteDword("Sound", 2), 0u);
  EXPECT_EQ(key.WriteString("Name", "a \"quoted\" \\ text"), 0u);
  // Writing Sound again replaces the value rather than adding a second one, so the read gives 3.
  EXPECT_EQ(key.WriteDword("Sound", 3), 0u);
  EXPECT_EQ(key.ReadDword("Sound", 0), 3u);

  // The exported subtree imports into an empty store with the same values, and exporting that
  // store gives identical text, so quotes and backslashes survive both ways.
  std::string exported = store.Export(Root::CurrentUser, "Software\\Maker");
  TempFolder other;
  registry::Store copy(other.path());
  std::string error;
  ASSERT_EQ(copy.Import(exported, "export.reg", &error), 0u) << error;
  EXPECT_EQ(copy.Read(Root::CurrentUser, kKey, "Name"), Value::String("a \"quoted\" \\ text"));
  EXPECT_EQ(copy.Read(Root::CurrentUser, kKey, "Sound"), Value::Dword(3));
  EXPECT_EQ(copy.Export(Root::CurrentUser, "Software\\Maker"), exported);
}

// An uninstaller takes back its key with every subkey and leaves its neighbours alone.
TEST_F(RegistryTest, DeletingAKeyRemovesItsSubkeysOnly) {
  std::string error;
  ASSERT_EQ(store.Import("Windows Registry Editor Version 5.00\n\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Maker\\Product]\n\"A\"=\"1\"\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Maker\\Product\\Sub]\n\"B\"=\"2\"\n"
                         "[HKEY_LOCAL_MACHINE\\Software\\Maker\\Productive]\n\"C\"=\"3\"\n"
                         "[HKEY_CURRENT_USER\\Software\\Maker\\Product]\n\"D\"=\"4\"\n",
                         "install.reg", &error),
            0u)
      << error;
  // A lower-case path still matches. The key and its Sub go, but not "Productive", which only
  // shares the text as a prefix, and not the same path under the current-user root.
  EXPECT_EQ(store.DeleteKey(Root::LocalMachine, "software\\maker\\product"), 0u);
  EXPECT_FALSE(store.KeyExists(Root::LocalMachine, kKey));
  EXPECT_FALSE(store.KeyExists(Root::LocalMachine, "Software\\Maker\\Product\\Sub"));
  EXPECT_EQ(store.Read(Root::LocalMachine, "Software\\Maker\\Productive", "C"),
            Value::String("3"));
  EXPECT_EQ(store.Read(Root::CurrentUser, kKey, "D"), Value::String("4"));
  EXPECT_EQ(store.DeleteKey(Root::LocalMachine, kKey), 0u);  // already gone: no error
  // "\\" names the root itself, which DeleteKey refuses.
  EXPECT_NE(store.DeleteKey(Root::LocalMachine, "\\"), 0u);  // never the whole root
}

TEST_F(RegistryTest, DamagedFileIsReportedAndNeverRewritten) {
  std::string damaged =
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_CURRENT_USER\\Software\\Maker\\Product]\n"
      "\"Sound\"=dword:00000001\n"
      "\"Broken\"=hex:01,02\n"
      "\"Sign\"=dword:00000004\n";
  // FilePath gives the file that holds one root. The hex: value sits on the file's fifth line,
  // which Check reports with the path and the value name.
  WriteWholeFile(store.FilePath(Root::CurrentUser), damaged);
  EXPECT_EQ(store.Check(Root::CurrentUser),
            store.FilePath(Root::CurrentUser) + ":5: value \"Broken\" is not a string or dword");
  // The readable values stay readable...
  EXPECT_EQ(store.Read(Root::CurrentUser, kKey, "Sign"), Value::Dword(4));
  // ...but no write may drop the line it cannot understand.
  EXPECT_EQ(store.Write(Root::CurrentUser, kKey, "Sound", Value::Dword(2)), ERR_CORRUPT);
  // The refused write left the file unchanged byte for byte.
  EXPECT_EQ(ReadWholeFile(store.FilePath(Root::CurrentUser)), damaged);
}

TEST_F(RegistryTest, AFileThatCannotBeReadIsNeverTakenForAnEmptyOne) {
  const std::string path = store.FilePath(Root::LocalMachine);
  WriteWholeFile(path, "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Software\\A]\n"
                       "\"VistleDir\"=\"/content\"\n");
  const std::string before = ReadWholeFile(path);
  // The folder is opened to every user so that a non-root child could write there. The file gets
  // mode 0, so only root can read it.
  ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  pid_t child = fork();
  if (child == 0) {
    // Root reads any file: the owner of the installation values is played by a plain user.
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    registry::Store own(folder.path());
    // The child exits 0 only if the write was refused and Check's message starts with the file
    // path and ": cannot be read".
    bool refused = own.Write(Root::LocalMachine, "Software\\A", "Sound", Value::Dword(1)) != 0;
    bool named = own.Check(Root::LocalMachine).find(path + ": cannot be read") == 0;
    _exit(refused && named ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  // Read permission comes back so the contents can be compared.
  chmod(path.c_str(), 0644);
  EXPECT_EQ(ReadWholeFile(path), before);
}

// A '\n' or '\r' in a key path or value name gives ERR_BAD_FORMAT, so no name can start a new key
// or value line in the file. After each refusal Check finds the file whole and a normal write
// still succeeds.
TEST_F(RegistryTest, NamesWithLineBreaksAreRefusedAndTheRootStaysWritable) {
  struct Case {
    const char* what;
    std::string key, name;
  } cases[] = {{"key path", "Software\\Maker\n[HKEY_CURRENT_USER\\Evil]", "Sound"},
               {"key path with a return", "Software\\Maker\rX", "Sound"},
               {"value name", "Software\\Maker", "Sound\n\"Other\"=dword:1"}};
  for (const Case& c : cases) {
    EXPECT_EQ(store.Write(Root::CurrentUser, c.key, c.name, Value::Dword(1)), ERR_BAD_FORMAT)
        << c.what;
    EXPECT_EQ(store.Check(Root::CurrentUser), "") << c.what;
    EXPECT_EQ(store.Write(Root::CurrentUser, kKey, "Sound", Value::Dword(2)), 0u) << c.what;
  }
  // CreateKey refuses the same names.
  EXPECT_EQ(store.CreateKey(Root::CurrentUser, "Software\nEvil"), ERR_BAD_FORMAT);
  EXPECT_EQ(store.Read(Root::CurrentUser, kKey, "Sound"), Value::Dword(2));
}

TEST_F(RegistryTest, TheNextWriterRemovesTemporaryFilesOfAKilledOne) {
  // The child exits at once, giving the pid of a process that has already ended. The file name
  // then follows the pattern of a writer's temporary file, <root file>.tmp.<pid>.0, and the next
  // Write deletes it.
  pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string left = store.FilePath(Root::CurrentUser) + ".tmp." + std::to_string(child) + ".0";
  WriteWholeFile(left, "half a file");
  EXPECT_EQ(store.Write(Root::CurrentUser, kKey, "Sound", Value::Dword(2)), 0u);
  EXPECT_FALSE(std::filesystem::exists(left));
}

TEST_F(RegistryTest, ARootFileIsParsedOncePerChangeNotOncePerValueRead) {
  const registry::Value value = registry::Value::Dword(7);
  ASSERT_EQ(store.Write(Root::CurrentUser, "Software\\Maker\\Product", "A", value), 0u);
  // DocumentParses counts parses of a root file. Fifty reads of an unchanged file may add at most
  // one parse.
  std::size_t before = registry::DocumentParses();
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(store.Read(Root::CurrentUser, "Software\\Maker\\Product", "A"), value);
  }
  EXPECT_LE(registry::DocumentParses() - before, 1u);

  // A write makes a new version of the file: the next read sees it, parsed once more.
  ASSERT_EQ(store.Write(Root::CurrentUser, "Software\\Maker\\Product", "A",
                        registry::Value::Dword(8)),
            0u);
  before = registry::DocumentParses();
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(store.Read(Root::CurrentUser, "Software\\Maker\\Product", "A"),
              registry::Value::Dword(8));
  }
  EXPECT_LE(registry::DocumentParses() - before, 1u);
}

TEST(RegistryParse, DamageTable) {
  struct Case {
    std::string text, error;
  } cases[] = {
      {"REGEDIT5\n",
       "f.reg:1: not a registry file (expected \"Windows Registry Editor Version 5.00\")"},
      {"Windows Registry Editor Version 5.00\n[HKEY_NOWHERE\\A]\n",
       "f.reg:2: unknown root in [HKEY_NOWHERE\\A]"},
      {"Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A\n",
       "f.reg:2: unterminated key name"},
      {"Windows Registry Editor Version 5.00\n\"a\"=dword:1\n",
       "f.reg:2: value \"a\" outside a key"},
      {"Windows Registry Editor Version 5.00\n[HKCU\\A]\n\"a=\"x\"\n",
       "f.reg:3: value \"a=\" is not a string or dword"},
      {"Windows Registry Editor Version 5.00\n[HKCU\\A]\n\"a\"=dword:123456789\n",
       "f.reg:3: value \"a\" is not a string or dword"},
      {"Windows Registry Editor Version 5.00\n[HKCU\\A]\n\"a\"=\"open\n",
       "f.reg:3: value \"a\" is not a string or dword"},
      {"Windows Registry Editor Version 5.00\n[HKCU\\A]\nstray\n", "f.reg:3: unexpected text"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(registry::ParseDocument(c.text, "f.reg").error, c.error) << c.text;
}

// Two forked processes each write 150 distinct names to one key. All 300 must read back afterwards
// and Check must pass, so neither writer may replace the file without the other's latest values.
TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
  constexpr int kValues = 150;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      registry::Store writer(folder.path());
      int failures = 0;
      for (int i = 0; i < kValues; ++i) {
        failures +=
            writer.Write(Root::CurrentUser, kKey, "p" + std::to_string(p) + "_" + std::to_string(i),
                         Value::Dword(static_cast<std::uint32_t>(i))) != 0;
      }
      // _exit skips normal shutdown, so the child's copy of the fixture, TempFolder included, is
      // never destroyed there.
      _exit(failures == 0 ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(store.Check(Root::CurrentUser), "");
  for (int p = 0; p < 2; ++p) {
    for (int i = 0; i < kValues; ++i) {
      EXPECT_EQ(
          store.Read(Root::CurrentUser, kKey, "p" + std::to_string(p) + "_" + std::to_string(i)),
          Value::Dword(static_cast<std::uint32_t>(i)));
    }
  }
}

TEST_F(RegistryTest, AReaderNeverSeesAHalfWrittenFile) {
  // Large values make each write long enough for reads to fall inside it.
  const std::string values[] = {std::string(1 << 18, 'a'), std::string(1 << 18, 'b')};
  // Each value is 1 << 18 = 262144 characters.
  ASSERT_EQ(store.Write(Root::CurrentUser, kKey, "big", Value::String(values[0])), 0u);
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    registry::Store own(folder.path());
    int failures = 0;
    for (int i = 1; i <= 30; ++i) {
      // i % 2 alternates the values: i = 1 writes the 'b' string, i = 2 the 'a' string, for 30
      // writes in all.
      failures += own.Write(Root::CurrentUser, kKey, "big", Value::String(values[i % 2])) != 0;
    }
    _exit(failures == 0 ? 0 : 1);
  }
  int reads = 0, bad = 0, status = 0;
  // Bounded by the writer's 30 writes; reads go on until it has exited.
  while (waitpid(writer, &status, WNOHANG) == 0) {
    const auto read = store.Read(Root::CurrentUser, kKey, "big");
    ++reads;
    // A read that is absent or matches neither full value counts as bad; a partly written file
    // would show up this way.
    bad += !read || (*read != Value::String(values[0]) && *read != Value::String(values[1]));
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(reads, 0);
  EXPECT_EQ(bad, 0) << "of " << reads << " reads";
}

}  // namespace
