// Tests of the scripted stand-ins: prompts answered from the queue, message boxes and beeps
// recorded, the file system confined to the run's folders with a simulated read-only program
// directory, the editor records, and the temporary folders themselves.
#include "frontends/script/script_ports.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrane::script {
namespace {

namespace fs = std::filesystem;

// Each prompt takes one entry from the front of the queue, and a queued cancel is an entry like an
// answer. The default counts only once the queue is empty.
TEST(ScriptPortsDialogs, PromptsTakeQueuedAnswersThenDefaults) {
  ScriptDialogs dialogs;
  dialogs.QueueAnswer("Job 7");
  dialogs.QueueCancel();
  dialogs.QueueAnswer("");
  struct Case {
    const char* message;
    const char* defaultAnswer;
    const char* answer;
  };
  // The second and third rows have the defaults 01 and 02 but expect an empty text, so a caller
  // cannot tell a cancelled prompt from one answered with nothing.
  const Case cases[] = {
      {"Job name", "No name", "Job 7"},  // first queued answer
      {"Feeder", "01", ""},              // cancelled
      {"Feeder", "02", ""},              // answered with the empty text
      {"Feeder", "03", "03"},            // nothing queued: the default
      {"Feeder", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(dialogs.InputBox(c.message, "Kestrane", c.defaultAnswer), c.answer)
        << c.defaultAnswer;
  }
  // Cancelled and defaulted prompts are recorded too, with the answer that was returned: five
  // calls, five records. The check is an ASSERT because the loop indexes the records.
  ASSERT_EQ(dialogs.prompts().size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const PromptRecord& p = dialogs.prompts()[i];
    EXPECT_EQ(p.message, cases[i].message) << i;
    EXPECT_EQ(p.title, "Kestrane") << i;
    EXPECT_EQ(p.defaultAnswer, cases[i].defaultAnswer) << i;
    EXPECT_EQ(p.answer, cases[i].answer) << i;
  }
}

// Messages keep their order among themselves, while beeps are only counted, so the record does not
// tell that a beep fell between the two messages.
TEST(ScriptPortsDialogs, MessagesAndBeepsAreRecordedInOrder) {
  ScriptDialogs dialogs;
  EXPECT_EQ(dialogs.beeps(), 0);
  dialogs.MessageBox("Voltage out of range\nPut back", 48, "Out of range");
  dialogs.Beep();
  dialogs.MessageBox("", 0, "");
  dialogs.Beep();
  ASSERT_EQ(dialogs.messages().size(), 2u);
  EXPECT_EQ(dialogs.messages()[0].style, 48);
  EXPECT_EQ(dialogs.messages()[0].title, "Out of range");
  EXPECT_EQ(dialogs.messages()[0].text, "Voltage out of range\nPut back");
  EXPECT_EQ(dialogs.messages()[1].style, 0);
  EXPECT_EQ(dialogs.beeps(), 2);
  EXPECT_TRUE(dialogs.prompts().empty());
}

// Date and screen have fixed values until a script sets them. SetDate keeps the text as given:
// 2026-03-04 comes back in that form, not in the month/day shape of the default.
TEST(ScriptPortsSystem, DefaultsAndSetUp) {
  ScriptSystem system("/tmp/program", "/tmp/user/kestrane");
  EXPECT_EQ(system.ShortDate(), "01/02/2026");
  EXPECT_EQ(system.Screen().width, 28800);
  EXPECT_EQ(system.Screen().height, 16200);
  EXPECT_EQ(system.ProgramDir(), "/tmp/program");
  EXPECT_EQ(system.UserConfigDir(), "/tmp/user/kestrane");
  system.SetDate("2026-03-04");
  system.SetScreen(8745, 5160.5);
  EXPECT_EQ(system.ShortDate(), "2026-03-04");
  EXPECT_EQ(system.Screen().width, 8745);
  EXPECT_EQ(system.Screen().height, 5160.5);
}

TEST(ScriptPortsEditor, LaunchCloseRename) {
  ScriptEditor editor;
  editor.CloseLast();  // nothing started yet: nothing happens
  editor.RenameLast("ignored");
  EXPECT_TRUE(editor.editors().empty());

  ASSERT_TRUE(editor.Launch());
  // The new title applies only to editors started afterwards: the first one keeps "Untitled -
  // Notepad", as checked below.
  editor.SetNewTitle("Untitled 1 - Mousepad");
  ASSERT_TRUE(editor.Launch());
  editor.RenameLast("job.txt - Mousepad");
  editor.CloseLast();
  // Closing marks the record and does not remove it, so indexes into the list stay valid and the
  // title given before the close can still be read.
  ASSERT_EQ(editor.editors().size(), 2u);
  EXPECT_EQ(editor.editors()[0].title, "Untitled - Notepad");
  EXPECT_TRUE(editor.editors()[0].open);
  EXPECT_EQ(editor.editors()[0].text, "");
  EXPECT_EQ(editor.editors()[1].title, "job.txt - Mousepad");
  EXPECT_FALSE(editor.editors()[1].open);

  // With the editor missing, Launch fails and adds no record, so the count stays at two.
  editor.SetMissing(true);
  EXPECT_FALSE(editor.Launch());
  EXPECT_EQ(editor.editors().size(), 2u);
}

TEST(ScriptPortsEditor, ActivationByTitleAndKeysIntoTheActiveDocument) {
  ScriptEditor editor;
  // The callback answers whether the program's own window matches a title, either in full or, with
  // prefix set, by its beginning. "Kestrane" is only the start of the caption, so the later
  // activation depends on the prefix form.
  editor.SetOwnWindows([](std::string_view title, bool prefix) {
    const std::string_view caption = "Kestrane - calculator";
    return prefix ? caption.starts_with(title) : caption == title;
  });
  EXPECT_FALSE(editor.Activate("Untitled - Notepad"));  // nothing started
  ASSERT_TRUE(editor.Start("notepad"));
  EXPECT_FALSE(editor.Activate("Notepad - (Untitled)"));
  EXPECT_TRUE(editor.Activate("Untitled - Notepad"));
  // Traced: ab is typed, {ENTER} adds a newline, c is typed and removed again by {BS}, then d
  // follows, which leaves "ab\nd". The ^{END} adds no text.
  EXPECT_TRUE(editor.Send("^{END}ab{ENTER}c{BS}d"));
  EXPECT_FALSE(editor.Send("{NOPE}"));  // malformed: nothing typed
  EXPECT_EQ(editor.editors()[0].text, "ab\nd");

  // A title that begins with the one asked for, when none equals it.
  editor.RenameLast("Untitled - Notepad *");
  EXPECT_TRUE(editor.Activate("Untitled"));
  EXPECT_TRUE(editor.Send("e"));
  EXPECT_EQ(editor.editors()[0].text, "ab\nde");

  // The program's own window takes keys without typing them anywhere.
  EXPECT_TRUE(editor.Activate("Kestrane"));
  EXPECT_TRUE(editor.Send("zzz"));
  EXPECT_EQ(editor.editors()[0].text, "ab\nde");

  // A closed editor can be activated no more, and keys for it are not delivered.
  EXPECT_TRUE(editor.Activate("Untitled - Notepad *"));
  editor.CloseLast();
  EXPECT_FALSE(editor.Send("x"));
  EXPECT_FALSE(editor.Activate("Untitled"));
}

TEST(ScriptPortsTempDir, CreatedFreshAndRemovedWithItsContent) {
  // Declared outside the block so that the path can still be checked after the destructors have
  // run.
  fs::path kept;
  {
    TempDir a("kestrane-test-");
    TempDir b("kestrane-test-");
    ASSERT_TRUE(a.valid());
    ASSERT_TRUE(b.valid());
    EXPECT_NE(a.path(), b.path());
    EXPECT_TRUE(fs::is_directory(a.path()));
    EXPECT_TRUE(fs::is_empty(a.path()));
    // The nested folders and the file make the removal at the end of the block a recursive one;
    // removing an empty directory would not be enough.
    fs::create_directories(a.path() / "sub" / "deeper");
    ASSERT_TRUE(WriteWholeFile(a.path() / "sub" / "file", "bytes"));
    kept = a.path();
  }
  EXPECT_FALSE(fs::exists(kept));
}

// A program directory and a user folder as a run has them, and a folder outside both.
class ScriptPortsFiles : public ::testing::Test {
 protected:
  // The first argument names the program directory that can be made read-only, the second lists
  // the folders that may be reached. The outside folder is in neither.
  ScriptPortsFiles()
      : program_("kestrane-test-program-"),
        user_("kestrane-test-user-"),
        outside_("kestrane-test-outside-"),
        files_(program_.path(), {program_.path(), user_.path()}) {}

  // These helpers only join texts and do not resolve "..", which lets the confinement test build
  // paths that climb out of a folder.
  std::string InProgram(const char* name) const { return (program_.path() / name).string(); }
  std::string InUser(const char* name) const { return (user_.path() / name).string(); }
  std::string Outside(const char* name) const { return (outside_.path() / name).string(); }

  // The order of these members matters: files_ is built from the paths of program_ and user_, so
  // both must be declared before it. Destruction runs the other way, so files_ is gone before the
  // folders are removed.
  TempDir program_;
  TempDir user_;
  TempDir outside_;
  ScriptFiles files_;
};

TEST_F(ScriptPortsFiles, WriteReplacingThenRead) {
  const std::string ini = InProgram("KT32.ini");
  EXPECT_FALSE(files_.Exists(ini));
  EXPECT_EQ(files_.Read(ini, 100), std::nullopt);
  ASSERT_TRUE(files_.WriteReplacing(ini, "\"CEC\",1,24,7,.1\r\n"));
  EXPECT_TRUE(files_.Exists(ini));
  EXPECT_EQ(files_.Read(ini, 100), "\"CEC\",1,24,7,.1\r\n");
  ASSERT_TRUE(files_.WriteReplacing(ini, "\"NEC\",0,\"8\",\"5\",.12\r\n"));
  EXPECT_EQ(files_.Read(ini, 100), "\"NEC\",0,\"8\",\"5\",.12\r\n");
  // The second argument is a limit in bytes: 4 gives the quote and the three letters after it. A
  // limit of 0 gives an empty text, which is not the nullopt of a missing file.
  EXPECT_EQ(files_.Read(ini, 4), "\"NEC");
  EXPECT_EQ(files_.Read(ini, 0), "");
  EXPECT_FALSE(fs::exists(ini + ".new"));
  EXPECT_EQ(files_.Separator(), "/");
}

TEST_F(ScriptPortsFiles, ArbitraryBytesRoundTrip) {
  std::string bytes;
  // Since 7 is odd, i * 7 passes through all 256 byte values in every 256 steps, nul, CR and LF
  // included. The 10240 bytes would show text-mode conversion or a stop at a nul.
  for (int i = 0; i < 256 * 40; ++i) bytes.push_back(static_cast<char>(i * 7));
  ASSERT_TRUE(files_.WriteReplacing(InUser("blob"), bytes));
  EXPECT_EQ(files_.Read(InUser("blob"), bytes.size() + 1), bytes);
  EXPECT_EQ(files_.Read(InUser("blob"), 5000), bytes.substr(0, 5000));
}

TEST_F(ScriptPortsFiles, DirectoriesAreNotFiles) {
  EXPECT_TRUE(files_.Exists(program_.path().string()));
  EXPECT_EQ(files_.Read(program_.path().string(), 100), std::nullopt);
  ASSERT_TRUE(files_.MakeDirs(InProgram("sub")));
  EXPECT_FALSE(files_.WriteReplacing(InProgram("sub"), "x"));
  // Writing does not create a missing parent folder; MakeDirs has to come first.
  EXPECT_FALSE(files_.WriteReplacing(InProgram("missing/KT32.ini"), "x"));
}

TEST_F(ScriptPortsFiles, MakeDirsAndDirWritable) {
  const std::string config = InUser("kestrane/deeper");
  EXPECT_FALSE(files_.DirWritable(config));
  ASSERT_TRUE(files_.MakeDirs(config));
  EXPECT_TRUE(fs::is_directory(config));
  EXPECT_TRUE(files_.MakeDirs(config));  // already there
  EXPECT_TRUE(files_.DirWritable(config));
  EXPECT_TRUE(files_.DirWritable(program_.path().string()));
}

TEST_F(ScriptPortsFiles, ReadOnlyProgramDirectory) {
  // Written directly and before the switch, so the file is there to be read once files_ refuses
  // writes in this directory.
  ASSERT_TRUE(WriteWholeFile(program_.path() / "KT32.ini", "\"NEC\",0,24,7,.1\r\n"));
  files_.SetProgramDirReadOnly(true);
  const std::string ini = InProgram("KT32.ini");
  EXPECT_TRUE(files_.Exists(ini));
  EXPECT_EQ(files_.Read(ini, 100), "\"NEC\",0,24,7,.1\r\n");
  EXPECT_FALSE(files_.WriteReplacing(ini, "\"CEC\",1,24,7,.1\r\n"));
  EXPECT_FALSE(files_.WriteReplacing(InProgram("other.ini"), "x"));
  EXPECT_EQ(files_.Read(ini, 100), "\"NEC\",0,24,7,.1\r\n");
  // A refused write must leave nothing behind, neither changed content nor the ".new" file beside
  // the target.
  EXPECT_FALSE(fs::exists(ini + ".new"));
  EXPECT_FALSE(fs::exists(InProgram("other.ini")));
  EXPECT_FALSE(files_.DirWritable(program_.path().string()));
  EXPECT_FALSE(files_.MakeDirs(InProgram("sub")));
  EXPECT_FALSE(fs::exists(InProgram("sub")));
  EXPECT_TRUE(files_.MakeDirs(program_.path().string()));  // exists already
  // The user folder stays writable.
  EXPECT_TRUE(files_.DirWritable(user_.path().string()));
  EXPECT_TRUE(files_.WriteReplacing(InUser("KT32.ini"), "x"));
  files_.SetProgramDirReadOnly(false);
  EXPECT_TRUE(files_.WriteReplacing(ini, "\"CEC\",1,24,7,.1\r\n"));
}

TEST_F(ScriptPortsFiles, NothingOutsideTheRunsFolders) {
  // The target really exists, so a false from Exists below comes from the confinement and not from
  // a missing file.
  ASSERT_TRUE(WriteWholeFile(outside_.path() / "KT32.ini", "outside"));
  // Three ways to the same file: its absolute path, one ".." out of the program directory, and a
  // climb further up and down again. With the folders in /tmp the last is
  // /tmp/<user>/../../tmp/<outside>/KT32.ini.
  const std::string escapes[] = {
      Outside("KT32.ini"),
      InProgram("../") + outside_.path().filename().string() + "/KT32.ini",
      InUser("../../") + outside_.path().parent_path().relative_path().string() + "/" +
          outside_.path().filename().string() + "/KT32.ini",
  };
  for (const std::string& path : escapes) {
    EXPECT_FALSE(files_.Exists(path)) << path;
    EXPECT_EQ(files_.Read(path, 100), std::nullopt) << path;
    EXPECT_FALSE(files_.WriteReplacing(path, "written")) << path;
  }
  EXPECT_FALSE(files_.DirWritable(outside_.path().string()));
  EXPECT_FALSE(files_.MakeDirs(Outside("new")));
  EXPECT_FALSE(fs::exists(Outside("new")));
  // Read past files_, to prove that the refused writes did not touch the content.
  EXPECT_EQ(ReadWholeFile(outside_.path() / "KT32.ini"), "outside");
  EXPECT_FALSE(files_.Exists("/"));
  // A sibling whose name starts with the program directory's name is outside it too.
  const std::string sibling = program_.path().string() + "-sibling";
  // A plain comparison of leading characters would accept this path, so the check has to respect
  // whole folder names.
  EXPECT_FALSE(files_.WriteReplacing(sibling, "x"));
  EXPECT_FALSE(fs::exists(sibling));
}

}  // namespace
}  // namespace kestrane::script
