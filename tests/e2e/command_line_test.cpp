// saverhost, paktool and detacher run as a user runs them: each command line, with a mistake
// or without, gives its exit code and says the right thing on the right stream.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "foundation/version.h"
#include "program_run.h"
#include "support/temp_folder.h"

namespace {

// Selects which captured stream a case's fragment is searched in.
enum Stream { kOut, kErr };

// One command line: its arguments, the exit code it must give, and a text that must appear on the
// chosen stream.
struct Case {
  std::vector<std::string> arguments;
  int code;
  Stream stream;
  // A substring, not the whole output, so wording around it can change without breaking the case.
  std::string fragment;
};

class CommandLineTest : public ::testing::Test {
 protected:
  // The temp folder is passed with every run, and the tests refer to files there by relative names
  // such as a.pak.
  ProgramRun Run(const char* program, const std::vector<std::string>& arguments) {
    return RunProgram(program, arguments, dir_.path());
  }
  // Runs every case; the fragment must be on its stream.
  void Expect(const char* program, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      std::string line;
      // Rebuilds the command line, one space before each word, only for the failure messages
      // below.
      for (const std::string& word : c.arguments) line += " " + word;
      const ProgramRun run = Run(program, c.arguments);
      // A wrong exit code prints both streams so the failure can be diagnosed without rerunning.
      EXPECT_EQ(run.code, c.code) << line << "\n" << run.out << run.err;
      const std::string& text = c.stream == kOut ? run.out : run.err;
      // The case passes if the fragment appears anywhere on the stream; text on the other stream
      // does not count.
      EXPECT_NE(text.find(c.fragment), std::string::npos)
          << line << "\nwanted: " << c.fragment << "\nout: " << run.out << "\nerr: " << run.err;
    }
  }
  void Write(const std::string& name, const std::string& text) {
    // Everything goes through dir_.File, so tests create and read files only inside their own
    // folder.
    WriteWholeFile(dir_.File(name), text);
  }
  std::string Read(const std::string& name) { return ReadWholeFile(dir_.File(name)); }
  bool Exists(const std::string& name) { return std::filesystem::exists(dir_.File(name)); }
  // Waits (bounded) for a file that a detached program makes.
  bool AppearsSoon(const std::string& name) {
    // Polls up to 500 times at 10 ms intervals, about five seconds, before giving up.
    for (int i = 0; i < 500 && !Exists(name); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Checked once more after the loop, so a file that appears during the last sleep still counts.
    return Exists(name);
  }

  // gtest builds a new fixture for every test, so each test starts with its own empty folder.
  TempFolder dir_;
};

// All three programs must report this same version string.
const std::string kVersion = kSaverhostVersion;

TEST_F(CommandLineTest, SaverhostHelpVersionAndMistakes) {
  // Each --help case runs the program again and looks for one fragment. The version line must end
  // right after the version. Mistakes in usage exit 2; --mode without --update is a usage error. A
  // well-formed --update in either option order gets past parsing and exits 1 for the missing
  // saver pak.
  Expect(SAVERHOST_PATH, {
                             {{"--help"}, 0, kOut, "/p ID, /l ID"},
                             {{"--help"}, 0, kOut, "  /s "},
                             {{"--help"}, 0, kOut, "  /c "},
                             {{"--help"}, 0, kOut, "  /a "},
                             {{"--help"}, 0, kOut, "-root"},
                             {{"--help"}, 0, kOut, "-window-id ID, --window-id ID"},
                             {{"--help"}, 0, kOut, "--update [--mode 0|1|2]"},
                             {{"--help"}, 0, kOut, "SAVERHOST_LOG_LEVELS"},
                             {{"-h"}, 0, kOut, "man saverhost"},
                             {{"--version"}, 0, kOut, "saverhost " + kVersion + "\n"},
                             {{"--update", "--mode", "3"}, 2, kErr, "--mode is 0, 1 or 2, not '3'"},
                             {{"--update", "--mode=7"}, 2, kErr, "--mode is 0, 1 or 2, not '7'"},
                             {{"--update", "--mode"}, 2, kErr, "option --mode needs a value"},
                             {{"--update", "--bogus"}, 2, kErr, "unknown option --bogus"},
                             {{"--update", "extra"}, 2, kErr, "too many arguments"},
                             {{"--mode", "1"}, 2, kErr, "usage: saverhost"},
                             // The built program carries no saver pak: it says how to brand it.
                             {{"--mode=1", "--update"}, 1, kErr, "has no saver pak"},
                             {{"--mode", "0", "--update"}, 1, kErr, "has no saver pak"},
                             {{"--update"}, 1, kErr, "paktool brand "},
                         });
}

TEST_F(CommandLineTest, DetacherHelpVersionAndMistakes) {
  // detacher exits 0 even with no arguments, an unknown program or a command line it cannot parse,
  // and reports each of these on stderr.
  Expect(DETACHER_PATH, {
                            {{}, 0, kErr, "usage: detacher COMMAND [ARGUMENT...]"},
                            {{"--help"}, 0, kOut, "usage: detacher COMMAND"},
                            {{"-h"}, 0, kOut, "/dev/null"},
                            {{"--version"}, 0, kOut, "detacher " + kVersion + "\n"},
                            {{"no-such-program-here", "x"}, 0, kErr, "no such program"},
                            {{"echo 'unbalanced"}, 0, kErr, "cannot read the command line"},
                        });
}

TEST_F(CommandLineTest, DetacherTakesItsArgumentsAsTheCommandsWords) {
  // An exit code of 0 does not mean the started command has run yet, which is why the files are
  // awaited below.
  EXPECT_EQ(Run(DETACHER_PATH, {"touch", "a b"}).code, 0);
  EXPECT_EQ(Run(DETACHER_PATH, {"sh", "-c", "echo hi > f"}).code, 0);
  // A single argument is split into words, so this makes c and d, while touch with the separate
  // argument "a b" makes one file with a space in its name.
  EXPECT_EQ(Run(DETACHER_PATH, {"touch c d"}).code, 0);  // one word: a whole command line
  ASSERT_TRUE(AppearsSoon("a b"));
  ASSERT_TRUE(AppearsSoon("f"));
  ASSERT_TRUE(AppearsSoon("c") && AppearsSoon("d"));
  // The shell creates f before echo writes to it, so the loop waits until the file has content.
  for (int i = 0; i < 500 && Read("f").empty(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(Read("f"), "hi\n");
  // Neither a nor b exists, which shows "a b" reached touch as one word.
  EXPECT_FALSE(Exists("a"));
  EXPECT_FALSE(Exists("b"));
}

TEST_F(CommandLineTest, DetacherDoesNotHoldItsCallersOutput) {
  // Reading detacher's output ends when detacher ends, not when the started program does: the
  // program's output goes to /dev/null.
  const ProgramRun run = Run(DETACHER_PATH, {"sh", "-c", "sleep 1; echo late"});
  EXPECT_EQ(run.code, 0);
  // "late" would turn up here if the child had kept detacher's stdout and the run had waited for
  // it.
  EXPECT_EQ(run.out, "");
}

class PaktoolCommandLineTest : public CommandLineTest {
 protected:
  void SetUp() override {
    // Each test starts from a pak holding two PSTR text chunks, at indices 10 and -1, which the
    // get cases read back.
    ASSERT_EQ(Run(PAKTOOL_PATH, {"create", "a.pak"}).code, 0);
    ASSERT_EQ(Run(PAKTOOL_PATH, {"put", "a.pak", "PSTR", "10", "--text", "ten"}).code, 0);
    ASSERT_EQ(Run(PAKTOOL_PATH, {"put", "a.pak", "PSTR", "-1", "--text", "minus one"}).code, 0);
    // photo.jpg and fake.jpg differ only in their first bytes; the manifest tests expect fake.jpg
    // to be rejected as "not a JPEG".
    Write("photo.jpg", "\xFF\xD8\xFF not really a photo but it starts like one");
    Write("fake.jpg", "plain text");
    Write("movie.html", "<html>movie</html>");
    Write("script.sh", "#!/bin/sh\necho hi\n");
    Write("bad.json", "{\n  \"text\": \"x\",\n  oops\n}");
    // Lets list be tested on a folder instead of a file.
    std::filesystem::create_directory(dir_.File("folder"));
  }
};

TEST_F(PaktoolCommandLineTest, HelpVersionAndUsageMistakes) {
  // help get and get --help must print the same usage line. Usage mistakes exit 2, and an index
  // with trailing characters is refused, "0x" included.
  Expect(PAKTOOL_PATH,
         {
             {{"--help"}, 0, kOut, "  list       list the chunks of a pak\n"},
             {{"-h"}, 0, kOut, "See docs/paktool.md or man paktool."},
             {{"help"}, 0, kOut, "  sync       build a sync file from a manifest\n"},
             {{"help", "get"}, 0, kOut, "usage: paktool get FILE TAG INDEX [-o OUT]\n"},
             {{"get", "--help"}, 0, kOut, "usage: paktool get FILE TAG INDEX [-o OUT]\n"},
             {{"create", "-h"}, 0, kOut, "[--force]"},
             {{"--version"}, 0, kOut, "paktool " + kVersion + "\n"},
             {{}, 2, kErr, "usage: paktool COMMAND"},
             {{"frobnicate"}, 2, kErr, "unknown command 'frobnicate'"},
             {{"help", "frobnicate"}, 2, kErr, "unknown command 'frobnicate'"},
             {{"list"}, 2, kErr, "too few arguments\nusage: paktool list FILE"},
             {{"list", "a.pak", "b.pak"}, 2, kErr, "too many arguments"},
             {{"list", "a.pak", "--format", "xml"}, 2, kErr, "--format is text, tsv or json"},
             {{"create", "n.pak", "--force=yes"}, 2, kErr, "--force takes no value"},
             {{"get", "a.pak", "PSTR", "1x"}, 2, kErr, "bad index: '1x'"},
             {{"get", "a.pak", "PSTR", "0x"}, 2, kErr, "bad index"},
         });
}

TEST_F(PaktoolCommandLineTest, NothingIsDestroyedByAccident) {
  Write("module.json", R"({"files": [{"path": "movie.html"}]})");
  Write("brand.json", R"({"title": "T", "company": "C"})");
  // Snapshot of a.pak's bytes, compared after the refused commands.
  const std::string pak = Read("a.pak");
  // Each refusal exits 1 before writing: an existing output without --force, an output path that
  // is also an input, and branding a file that is not an ELF program.
  Expect(PAKTOOL_PATH,
         {
             {{"create", "a.pak"}, 1, kErr, "a.pak exists; give --force to replace it"},
             {{"module", "module.json", "module.json"}, 1, kErr, "is the manifest"},
             {{"module", "movie.html", "module.json"}, 1, kErr, "is a file that module.json"},
             {{"put", "a.pak", "IMG", "1", "--file", "a.pak"}, 1, kErr, "is one of the inputs"},
             {{"get", "a.pak", "PSTR", "10", "-o", "a.pak"}, 1, kErr, "is one of the inputs"},
             {{"brand", "script.sh", "brand.json"}, 1, kErr, "script.sh is not an ELF program"},
             {{"brand", "photo.jpg", "brand.json"}, 1, kErr, "not an ELF program"},
         });
  // Every input must be byte-for-byte unchanged after the refusals.
  EXPECT_EQ(Read("a.pak"), pak);
  EXPECT_EQ(Read("module.json"), R"({"files": [{"path": "movie.html"}]})");
  EXPECT_EQ(Read("movie.html"), "<html>movie</html>");
  EXPECT_EQ(Read("script.sh"), "#!/bin/sh\necho hi\n");
  // With --force, replacing a.pak succeeds, and the option is accepted before the file name.
  Expect(PAKTOOL_PATH, {{{"create", "--force", "a.pak"}, 0, kOut, "wrote a.pak: empty pak"}});
}

TEST_F(PaktoolCommandLineTest, ManifestMistakesNameTheManifestTheEntryAndTheField) {
  // A valid sync manifest, one edition with a syncUrl, used for the s3 success case.
  const std::string data = R"({"editions": [{"edition": 0, "syncUrl": "http://127.0.0.1/s"}]})";
  // Misspelled field names (here and in m2, m8 and b1) must be reported as unknown fields, with
  // the path to the field.
  Write("m1.json", R"({"varaibles": []})");
  Write("m2.json", R"({"pictrue": {"path": "photo.jpg"}})");
  // The error is expected at files[2], so the repeated movie.html entry with another name does not
  // fail first.
  Write("m3.json", R"({"files": [{"path": "movie.html"}, {"path": "movie.html", "name": "b"},
                                 {"path": "art/x.jpg"}]})");
  Write("m4.json", R"({"compression": 1})");
  Write("m5.json", R"({"picture": {"path": "fake.jpg"}})");
  // The error names keys[1], so F5 at keys[0] is accepted and only Ctrl is refused.
  Write("m6.json", R"({"keys": [{"key": "F5"}, {"key": "Ctrl"}]})");
  Write("m7.json", R"({"keys": [{"key": "F99"}]})");
  Write("m8.json", R"({"files": [{"path": "movie.html", "nmae": "x"}]})");
  Write("b1.json", R"({"title": "T", "company": "C", "preveiw": {"path": "photo.jpg"}})");
  Write("b2.json", R"({"title": "T", "company": "C", "preview": {"path": "fake.jpg"}})");
  // The rect holds three numbers where the message asks for a [left… form.
  Write("b3.json", R"({"title": "T", "company": "C",
                       "settings": {"links": [{"target": "x", "rect": [0, 0, 1]}]}})");
  Write("d1.json", R"({"compression": 1})");
  Write("d2.json", R"({"records": [{"id": 1, "kind": "sometimes"}]})");
  // A sync manifest with no editions is refused unless --keep-empty-editions is given.
  Write("s1.json", "{}");
  Write("s2.json", R"({"editions": [{"edition": 0, "statsUrl": "http://127.0.0.1/x"}]})");
  Write("s3.json", data);
  // brand works on a copy, so the real saverhost binary is never modified.
  std::filesystem::copy_file(SAVERHOST_PATH, dir_.File("program"));
  // The missing-file message must show the absolute path after the relative one.
  const std::string art = dir_.File("art/x.jpg");
  Expect(
      PAKTOOL_PATH,
      {
          {{"module", "m.pak", "m1.json"}, 1, kErr, "m1.json: varaibles: unknown field"},
          {{"module", "m.pak", "m2.json"}, 1, kErr, "m2.json: pictrue: unknown field"},
          {{"module", "m.pak", "m3.json"},
           1,
           kErr,
           "m3.json: files[2].path: no such file: art/x.jpg (" + art + ")"},
          {{"module", "m.pak", "m4.json"}, 1, kErr, "m4.json: compression: must be 0 or 2"},
          {{"module", "m.pak", "m5.json"}, 1, kErr, "picture.path: fake.jpg is not a JPEG"},
          {{"module", "m.pak", "m6.json"},
           1,
           kErr,
           "keys[1].key: no key \"Ctrl\" (known: a key code, A-Z, 0-9 or F1-F24)"},
          {{"module", "m.pak", "m7.json"}, 1, kErr, "keys[0].key: no key \"F99\""},
          {{"module", "m.pak", "m8.json"}, 1, kErr, "files[0].nmae: unknown field"},
          {{"module", "m.pak", "bad.json"}, 1, kErr, "bad.json: not valid JSON at line 3, column"},
          {{"module", "m.pak", "none.json"}, 1, kErr, "none.json: no such manifest"},
          {{"brand", "program", "b1.json"}, 1, kErr, "b1.json: preveiw: unknown field"},
          {{"brand", "program", "b2.json"}, 1, kErr, "preview.path: fake.jpg is not a JPEG"},
          {{"brand", "program", "b3.json"}, 1, kErr, "settings.links[0].rect: is [left"},
          {{"data", "d.pak", "d1.json"}, 1, kErr, "d1.json: compression: must be 0 or 2"},
          {{"data", "d.pak", "d2.json"},
           1,
           kErr,
           "records[0].kind: has no value \"sometimes\" (known: application, auxiliary"},
          {{"sync", "s.syn", "s1.json"}, 1, kErr, "--keep-empty-editions"},
          {{"sync", "s.syn", "s2.json"}, 1, kErr, "editions[0].syncUrl: empty"},
      });
  // No failed command may leave a partly written output file behind.
  for (const char* name : {"m.pak", "d.pak", "s.syn"}) EXPECT_FALSE(Exists(name)) << name;
  // The same empty manifest succeeds once the option is given; s3 has an edition but no records.
  Expect(PAKTOOL_PATH,
         {
             {{"sync", "--keep-empty-editions", "s.syn", "s1.json"}, 0, kOut, "wrote s.syn"},
             {{"sync", "s3.syn", "s3.json"}, 0, kOut, "wrote s3.syn: 0 records"},
         });
}

TEST_F(PaktoolCommandLineTest, PreciseMessages) {
  // "010" must read as 10, not as octal 8, and "0xA" as 10 too; "-1" is an index, and "--" ends
  // the options so "-1" after it is not read as one.
  Expect(PAKTOOL_PATH,
         {
             {{"get", "a.pak", "FILE", "9"}, 1, kErr, "no chunk FILE 9 in a.pak"},
             {{"delete", "a.pak", "FILE", "9"}, 1, kErr, "no chunk FILE 9 in a.pak"},
             {{"list", "photo.jpg"}, 1, kErr, "photo.jpg: not a pak file"},
             {{"dump", "photo.jpg"}, 1, kErr, "photo.jpg: not a pak file"},
             {{"delete", "photo.jpg", "PSTR", "1"}, 1, kErr, "photo.jpg: not a pak file"},
             {{"list", "folder"}, 1, kErr, "folder: a folder, not a pak file"},
             {{"list", "none.pak"}, 1, kErr, "none.pak: No such file or directory"},
             {{"get", "a.pak", "PSTR", "010"}, 0, kOut, "ten"},
             {{"get", "a.pak", "PSTR", "0xA"}, 0, kOut, "ten"},
             {{"get", "a.pak", "PSTR", "-1"}, 0, kOut, "minus one"},
             {{"get", "a.pak", "PSTR", "--", "-1"}, 0, kOut, "minus one"},
         });
  // No message names paktool's own temporary files.
  for (const auto& words : std::vector<std::vector<std::string>>{
           {"delete", "photo.jpg", "PSTR", "1"}, {"module", "m.pak", "bad.json"}}) {
    // Temporary files would show up in stderr under the "paktool-" prefix.
    EXPECT_EQ(Run(PAKTOOL_PATH, words).err.find("paktool-"), std::string::npos);
  }
}

TEST_F(PaktoolCommandLineTest, OutputForPeopleAndScripts) {
  // One file and one variable, matching the counts in the module summary below.
  Write("module.json", R"({"files": [{"path": "movie.html"}],
                           "variables": [{"name": "a", "value": "b"}]})");
  // put with index "new" is expected to print 11, one past the highest existing index 10. Deleting
  // from the empty b.pak fails with exit 1.
  Expect(PAKTOOL_PATH,
         {
             {{"module", "m.pak", "module.json"},
              0,
              kOut,
              "wrote m.pak: 1 files, 1 variables, 0 keys\n"},
             {{"create", "--compression=0", "b.pak"},
              0,
              kOut,
              "wrote b.pak: empty pak, compression 0, scrambling 0\n"},
             {{"get", "a.pak", "PSTR", "10", "-o", "ten.txt"}, 0, kOut, "wrote ten.txt: 4 bytes\n"},
             {{"delete", "b.pak", "PSTR", "1"}, 1, kErr, "no chunk PSTR 1 in b.pak"},
             {{"list", "--format=tsv", "a.pak"}, 0, kOut, "tag\tindex\toffset"},
             {{"list", "a.pak", "--format", "tsv"}, 0, kOut, "\nPSTR\t10\t"},
             {{"list", "a.pak", "--format", "json"},
              0,
              kOut,
              "\"tag\": \"PSTR\",\n    \"index\": 10,"},
             {{"put", "a.pak", "PSTR", "new", "--text", "x"}, 0, kOut, "11\n"},
         });
  // dump names what manifests name.
  Write("keys.json", R"({"keys": [{"kind": "command", "key": "F5", "command": "x"}]})");
  // The flags are written as enabled, available, and dump is expected to list them as (available,
  // enabled).
  Write("data.json", R"({"records": [{"id": 1, "kind": "interleaved",
                                      "flags": ["enabled", "available"]}]})");
  // These paks exist only so dump can show named values for keys and records.
  ASSERT_EQ(Run(PAKTOOL_PATH, {"module", "k.pak", "keys.json"}).code, 0);
  ASSERT_EQ(Run(PAKTOOL_PATH, {"data", "d.pak", "data.json"}).code, 0);
  // Each dump line shows the raw value followed by its name in parentheses.
  Expect(PAKTOOL_PATH, {
                           {{"dump", "k.pak"}, 0, kOut, "  kind: 2 (command)\n"},
                           {{"dump", "k.pak"}, 0, kOut, "  keyCode: 0x00000074 (F5)\n"},
                           {{"dump", "k.pak"}, 0, kOut, "  pictureIndex: -1879048193 (none)\n"},
                           {{"dump", "d.pak"}, 0, kOut, "  kind: 1 (interleaved)\n"},
                           {{"dump", "d.pak"}, 0, kOut, "(available, enabled)\n"},
                       });
  // -q leaves out the closing line; what a command prints as its result stays.
  EXPECT_EQ(Run(PAKTOOL_PATH, {"create", "-q", "--force", "b.pak"}).out, "");
  EXPECT_EQ(Run(PAKTOOL_PATH, {"module", "m.pak", "module.json", "--quiet"}).out, "");
  // The assigned index is the command's result, so it is still printed under -q; it is 12 because
  // the earlier put took 11.
  EXPECT_EQ(Run(PAKTOOL_PATH, {"put", "-q", "a.pak", "PSTR", "new", "--text", "y"}).out, "12\n");
  // Not on a terminal, a text chunk comes out as its stored bytes, terminator included.
  EXPECT_EQ(Run(PAKTOOL_PATH, {"get", "a.pak", "PSTR", "10"}).out, std::string("ten") + '\0');
}

}  // namespace
