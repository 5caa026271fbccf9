// Tests of kestrane-script's command loop run on whole scripts: script errors stop the run with
// exit status 2, failed expects are listed with exit status 1, set-up commands shape the run,
// events reach the calculator, dump prints one line of JSON, and the temporary folders go away.
#include "platform/script/script_driver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "platform/script/script_ports.h"

namespace kestrane::script {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome RunText(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunScript(in, out, err);
  return Outcome{status, out.str(), err.str()};
}

struct Case {
  const char* name;
  std::string script;
  std::string out;
};

void ExpectOutcomes(const Case* begin, const Case* end, int status) {
  for (const Case* c = begin; c != end; ++c) {
    const Outcome got = RunText(c->script);
    EXPECT_EQ(got.status, status) << c->name;
    EXPECT_EQ(got.out, c->out) << c->name;
    EXPECT_EQ(got.err, "") << c->name;
  }
}

TEST(ScriptDriverErrors, StopTheScriptWithStatus2) {
  const Case cases[] = {
      {"unknown command", "frobnicate V\n", "line 1: error: unknown command \"frobnicate\"\n"},
      {"quoted command", "\"dump\"\n", "line 1: error: unknown command \"dump\"\n"},
      {"line numbers count comments and empty lines", "# set-up\n\n   \nstart # now\nbogus\n",
       "line 5: error: unknown command \"bogus\"\n"},
      {"unterminated quote", "type V \"480\n", "line 1: error: unterminated quoted text\n"},
      {"unknown escape", "date \"\\d\"\n", "line 1: error: unknown escape \\d in a quoted text\n"},
      {"too many arguments", "tick 1 2\n",
       "line 1: error: \"tick\" takes 0 or 1 arguments, not 2\n"},
      {"too few arguments", "type V\n", "line 1: error: \"type\" takes 2 arguments, not 1\n"},
      {"argument to dump", "dump all\n", "line 1: error: \"dump\" takes 0 arguments, not 1\n"},
      {"argument to start", "start now\n", "line 1: error: \"start\" takes 0 arguments, not 1\n"},
      {"bad screen width", "screen wide 16200\n", "line 1: error: bad number \"wide\"\n"},
      {"quoted screen height", "screen 28800 \"16200\"\n", "line 1: error: bad number \"16200\"\n"},
      {"tick 0", "tick 0\n", "line 1: error: bad tick count \"0\"\n"},
      {"negative tick", "tick -1\n", "line 1: error: bad tick count \"-1\"\n"},
      {"fractional tick", "tick 1.5\n", "line 1: error: bad tick count \"1.5\"\n"},
      {"unquoted text", "text V 480\n",
       "line 1: error: expected a text in double quotes, not 480\n"},
      {"unquoted configuration", "config NEC\n",
       "line 1: error: expected a text in double quotes, not NEC\n"},
      {"unknown control", "click Nope\n", "line 1: error: unknown window or control \"Nope\"\n"},
      {"bare control of another window", "click Text1\n",
       "line 1: error: unknown window or control \"Text1\"\n"},
      {"unknown control of a window", "click About.Nope\n",
       "line 1: error: unknown control \"Nope\" of window \"About\"\n"},
      {"unknown window", "click Nowhere.V\n", "line 1: error: unknown window \"Nowhere\"\n"},
      {"two dots", "click Dizav.V.x\n",
       "line 1: error: unknown control \"V.x\" of window \"Dizav\"\n"},
      {"set-up after start", "start\nconfig \"x\"\n",
       "line 2: error: \"config\" is a set-up command: it must come before the start\n"},
      {"set-up after the first event", "tick\nreadonly\n",
       "line 2: error: \"readonly\" is a set-up command: it must come before the start\n"},
      {"start twice", "start\nstart\n",
       "line 2: error: \"start\" is a set-up command: it must come before the start\n"},
      {"editor set-up after start", "tick\neditor title \"x\"\n",
       "line 2: error: \"editor\" is a set-up command: it must come before the start\n"},
      {"editor alone", "editor\n", "line 1: error: \"editor\" needs close or rename\n"},
      {"unknown editor command", "editor open\n",
       "line 1: error: unknown editor command \"open\"\n"},
      {"editor missing with an argument", "editor missing now\n",
       "line 1: error: \"editor missing\" takes 0 arguments, not 1\n"},
      {"editor rename without title", "editor rename\n",
       "line 1: error: \"editor rename\" takes 1 argument, not 0\n"},
      {"spin on a field", "spin V up\n", "line 1: error: \"Dizav.V\" is not a spin button\n"},
      {"spin sideways", "spin VS left\n",
       "line 1: error: a spin button is pressed up or down, not \"left\"\n"},
      {"choose on a field", "choose V 1\n", "line 1: error: \"Dizav.V\" is not a list\n"},
      {"negative list index", "choose ComWS -1\n", "line 1: error: bad list index \"-1\"\n"},
      {"list index not a number", "choose ComWS first\n",
       "line 1: error: bad list index \"first\"\n"},
      {"text into a label", "text VDL \"x\"\n",
       "line 1: error: \"Dizav.VDL\" is not a text field or list\n"},
      {"type into a button", "type EffCon.Command1 \"x\"\n",
       "line 1: error: \"EffCon.Command1\" is not a text field or list\n"},
      {"focus on a window", "focus About\n",
       "line 1: error: \"focus\" needs a control, not the window \"About\"\n"},
      {"close a control", "close V\n",
       "line 1: error: \"close\" needs a window, not the control \"Dizav.V\"\n"},
      {"two-character key", "key V ab\n",
       "line 1: error: a key is up, down or one character, not \"ab\"\n"},
      {"empty key", "key V \"\"\n",
       "line 1: error: a key is up, down or one character, not \"\"\n"},
      {"arrow key on a window", "key Discl up\n",
       "line 1: error: \"key up\" needs a control, not the window \"Discl\"\n"},
      {"text that is not UTF-8", "type V \"\xFF\"\n",
       "line 1: error: the text \"\\u00ff\" is not valid UTF-8\n"},
      {"expect a bare word", "expect V.text abc\n",
       "line 1: error: bad value \"abc\": a quoted text, a number, true, false or null\n"},
      {"expect a number with a unit", "expect V.text 480V\n",
       "line 1: error: bad value \"480V\": a quoted text, a number, true, false or null\n"},
      {"expect a malformed path", "expect V..text 1\n",
       "line 1: error: malformed path \"V..text\"\n"},
      {"expect an unknown name", "expect Nope.text 1\n",
       "line 1: error: unknown window or control \"Nope\"\n"},
      {"expect without value", "expect V.text\n",
       "line 1: error: \"expect\" takes 2 arguments, not 1\n"},
      {"nothing runs after an error", "frobnicate\ndump\nexpect V.text \"x\"\n",
       "line 1: error: unknown command \"frobnicate\"\n"},
      {"an error after a failure", "expect V.text \"x\"\nbogus\n",
       "line 1: V.text: expected \"x\", got \"208\"\nline 2: error: unknown command \"bogus\"\n"},
  };
  ExpectOutcomes(std::begin(cases), std::end(cases), kScriptError);
}

TEST(ScriptDriverExpect, FailuresAreListedAndTheScriptGoesOn) {
  const Case cases[] = {
      {"different text", "expect V.text \"209\"\n",
       "line 1: V.text: expected \"209\", got \"208\"\n"},
      {"number against text", "expect V.text 208\n", "line 1: V.text: expected 208, got \"208\"\n"},
      {"no such property", "expect V.caption \"208\"\n",
       "line 1: V.caption: expected \"208\", got undefined\n"},
      {"control of a window not loaded", "expect About.Command3.caption \"OK\"\n",
       "line 1: About.Command3.caption: expected \"OK\", got undefined\n"},
      {"empty number", "expect state.DropVolts 0\n",
       "line 1: state.DropVolts: expected 0, got null\n"},
      {"beyond the tolerance", "expect state.SupplyVoltage 208.000001\n",
       "line 1: state.SupplyVoltage: expected 208.000001, got 208\n"},
      {"an object shown in full", "expect timers false\n",
       "line 1: timers: expected false, got {\"Timer1\":true,\"Timer2\":false}\n"},
      {"text with escapes shown as JSON", "expect state.RatingText \"Rated\\t90\"\n",
       "line 1: state.RatingText: expected \"Rated\\t90\", got \"Rated 90\xC2\xB0"
       "C. \"\n"},
      {"every failure listed",
       "expect beeps 1\nexpect focus null\nexpect V.text \"208\"\n"
       "# between\nexpect Dizav.visible false\n",
       "line 1: beeps: expected 1, got 0\nline 2: focus: expected null, got \"Dizav.V\"\n"
       "line 5: Dizav.visible: expected false, got true\n"},
  };
  ExpectOutcomes(std::begin(cases), std::end(cases), kExpectFailed);
}

TEST(ScriptDriverRuns, ExpectsThatHold) {
  const Case cases[] = {
      {"empty script", "", ""},
      {"only comments", "# nothing to do\n\n", ""},
      {"start-up with NEC tables in feet",
       "config \"\\\"NEC\\\",0,24,7,.1\\r\\n\"\n"
       "start\n"
       "expect Dizav.left 10027\nexpect Dizav.top 3680\n"
       "expect Dizav.caption \"Kestrane - Three Conductors in Cable or Conduit  - AC - 60Hz\"\n"
       "expect windows.Dizav.visible true\n"
       "expect timers.Timer1 true\nexpect timers.Timer2 false\nexpect Timer1.interval 50\n"
       "expect V.text \"208\"\nexpect A.text \"10.0\"\nexpect L.text \"10\"\n"
       "expect VDL.caption \"vd\"\nexpect NECCommd.caption \"NEC\"\nexpect CmdUnit.caption \"FT\"\n"
       "expect ComWS.items.length 21\nexpect ComWS.items.0 \"  14 AWG\"\n"
       "expect ComWS.items.-1 \"1000 MCM\"\nexpect ComWS.index 0\n"
       "expect messages.length 0\nexpect prompts.length 0\nexpect beeps 0\n"
       "expect editors.length 0\nexpect About.loaded false\nexpect focus \"Dizav.V\"\n"
       "expect configFile \"\\\"NEC\\\",0,24,7,.1\\r\\n\"\n"
       "expect state.SupplyVoltage 208\nexpect state.SupplyVoltage 208.0000001\n"
       "expect state.MaterialIndex null\nexpect state.Country \"NEC\"\n",
       ""},
      {"no configuration file: restored",
       "expect messages.length 1\nexpect messages.0.style 48\n"
       "expect messages.-1.title \"Invalid Initialization file\"\n"
       "expect configFile \"\\\"CEC\\\",1,24,7,.1\\r\\n\"\nexpect NECCommd.caption \"CEC\"\n",
       ""},
      {"read-only program directory: nothing written",
       "readonly\nexpect messages.length 1\nexpect configFile null\n", ""},
      {"read-only program directory keeps the given file",
       "config \"\\\"NEC\\\",1,24,7,.1\\r\\n\"\nreadonly\n"
       "expect configFile \"\\\"NEC\\\",1,24,7,.1\\r\\n\"\nexpect CmdUnit.caption \"m\"\n",
       ""},
      {"configuration bytes that are not UTF-8",
       "config \"\xFF,\xC0\"\nreadonly\nexpect configFile \"\xFF,\xC0\"\n", ""},
      {"screen of the window's size", "screen 8745 5160\nexpect Dizav.left 0\nexpect Dizav.top 0\n",
       ""},
      {"text replaces the whole text without moving the focus",
       "text L \"150\"\nexpect L.text \"150\"\nexpect L.selStart 3\nexpect focus \"Dizav.V\"\n",
       ""},
      {"choose selects an entry and takes the focus",
       "choose ComWS 9\nexpect ComWS.index 9\nexpect ComWS.text \" 1/0 AWG\"\n"
       "expect focus \"Dizav.ComWS\"\n",
       ""},
      {"choose past the end does nothing",
       "choose ComWS 21\nexpect ComWS.index 0\nexpect focus \"Dizav.V\"\n", ""},
      {"focus moves to a field", "focus L\nexpect focus \"Dizav.L\"\n", ""},
      {"focus does not go to a label", "focus VDL\nexpect focus \"Dizav.V\"\n", ""},
      {"click selects an option and focuses it",
       "click OptAL\nexpect OptAL.value true\nexpect OptCU.value false\n"
       "expect focus \"Dizav.OptAL\"\n",
       ""},
      {"click on a hidden check box does nothing", "click Prompt\nexpect Prompt.value true\n", ""},
      {"events on a window not loaded do nothing",
       "click About.Command3\nclose About\nhover About\nkey About x\nclick EffCon\n"
       "expect About.loaded false\nexpect EffCon.loaded false\n",
       ""},
      {"nothing happens after the calculator closed",
       "close Dizav\nexpect Dizav.loaded false\ntext V \"480\"\ntick 5\nclick CmdAbout\n"
       "expect About.loaded false\nexpect state.SupplyVoltage 208\nexpect timers.Timer1 false\n"
       "expect focus null\n",
       ""},
      {"answers wait for a prompt", "answer \"x\"\ncancel\nexpect prompts.length 0\n", ""},
      {"editor commands without an editor",
       "editor missing\neditor title \"T\"\nstart\neditor rename \"job\"\neditor close\n"
       "expect editors.length 0\n",
       ""},
      {"date set-up", "date \"2026-12-31\"\nstart\n", ""},
      {"Windows line ends", "start\r\nexpect V.text \"208\"\r\n", ""},
      {"byte order mark", "\xEF\xBB\xBFstart\nexpect V.text \"208\"\n", ""},
      {"last line without line end", "expect V.text \"208\"", ""},
  };
  ExpectOutcomes(std::begin(cases), std::end(cases), kAllHeld);
}

TEST(ScriptDriverDump, OneLineOfJson) {
  const Outcome got = RunText("# no configuration\ndump\n");
  EXPECT_EQ(got.status, kAllHeld);
  ASSERT_FALSE(got.out.empty());
  EXPECT_EQ(got.out.find('\n'), got.out.size() - 1);
  EXPECT_TRUE(got.out.starts_with(
      R"({"windows":{"Dizav":{"loaded":true,"visible":true,)"
      R"("caption":"Kestrane - Three Conductors in Cable or Conduit  - AC - 60Hz",)"
      R"("left":10027,"top":3680,"width":8745,"height":5160,"controls":{"Frame3D13":)"))
      << got.out.substr(0, 300);
  for (const char* part :
       {R"("EffCon":{"loaded":false},"Discl":{"loaded":false},"Phases":{"loaded":false},)"
        R"("About":{"loaded":false}},"focus":"Dizav.V","timers":{"Timer1":true,"Timer2":false},)"
        R"("state":{"Program":"Kestrane","Version":"Version 3.0",)",
        R"("messages":[{"style":48,"title":"Invalid Initialization file","text":"Initiation file )"
        R"(\"KT32.ini\" was altered, erased or is not valid.\nThe file will be restored with )"
        R"(initial values"}],"prompts":[],"beeps":0,"editors":[],)"}) {
    EXPECT_NE(got.out.find(part), std::string::npos) << part;
  }
  EXPECT_TRUE(got.out.ends_with(R"("configFile":"\"CEC\",1,24,7,.1\r\n"})"
                                "\n"));
}

TEST(ScriptDriverDump, BytesThatAreNotUtf8) {
  const Outcome got = RunText("config \"\xFF\\r\\n\"\nreadonly\ndump\n");
  EXPECT_TRUE(got.out.ends_with(R"("configFile":"\u00ff\r\n"})"
                                "\n"))
      << got.out.substr(got.out.size() > 60 ? got.out.size() - 60 : 0);
}

TEST(ScriptDriverRuns, UnreadableScript) {
  std::istringstream in("dump\n");
  in.setstate(std::ios::badbit);
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunScript(in, out, err), kScriptError);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "kestrane-script: cannot read the script\n");
}

// Points $TMPDIR at a fresh folder for the length of a test.
class ScriptDriverFolders : public ::testing::Test {
 protected:
  ScriptDriverFolders() : tmp_("kestrane-test-tmp-") {
    if (const char* old = std::getenv("TMPDIR")) old_ = old;
    ::setenv("TMPDIR", tmp_.path().c_str(), 1);
  }
  ~ScriptDriverFolders() override {
    if (old_) {
      ::setenv("TMPDIR", old_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

  TempDir tmp_;
  std::optional<std::string> old_;
};

TEST_F(ScriptDriverFolders, ProgramDirectoryIsFreshAndRemoved) {
  const struct {
    const char* name;
    const char* script;
    int status;
  } cases[] = {
      {"clean run", "dump\n", kAllHeld},
      {"failed expect", "dump\nexpect V.text \"\"\n", kExpectFailed},
      {"script error", "dump\nbogus\n", kScriptError},
  };
  for (const auto& c : cases) {
    const Outcome got = RunText(c.script);
    EXPECT_EQ(got.status, c.status) << c.name;
    // The dump names the program directory; it was below $TMPDIR and is gone now.
    const std::string key = R"("Mypathname":")";
    const std::size_t at = got.out.find(key);
    ASSERT_NE(at, std::string::npos) << c.name;
    const std::size_t start = at + key.size();
    const fs::path programDir = got.out.substr(start, got.out.find('"', start) - start);
    EXPECT_EQ(programDir.parent_path(), tmp_.path()) << c.name;
    EXPECT_FALSE(fs::exists(programDir)) << c.name;
    EXPECT_TRUE(fs::is_empty(tmp_.path())) << c.name;
  }
}

TEST_F(ScriptDriverFolders, EachRunStartsWithoutAFile) {
  EXPECT_EQ(RunText("start\n").status, kAllHeld);  // restores the file in its own folder
  const Outcome second = RunText("expect messages.length 1\n");
  EXPECT_EQ(second.status, kAllHeld) << second.out;
}

TEST_F(ScriptDriverFolders, NoTemporaryFolderNoRun) {
  ::setenv("TMPDIR", (tmp_.path() / "missing").c_str(), 1);
  const Outcome got = RunText("dump\n");
  EXPECT_EQ(got.status, kScriptError);
  EXPECT_EQ(got.out, "");
  EXPECT_EQ(got.err, "kestrane-script: cannot create a temporary folder\n");
}

}  // namespace
}  // namespace kestrane::script
