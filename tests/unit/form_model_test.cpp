// Event semantics of the form model, on a small window of its own.
#include "platform/form_model.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace kestrane {
namespace {

// Fills only the four fields that every entry needs and leaves the rest at the defaults of
// ControlDesign. Entries that need more, such as a value or a length limit, call this inside a
// lambda that runs on the spot. An empty container leaves the control outside both frames.
ControlDesign Design(std::string_view name, ControlKind kind, std::string_view container = {},
                     std::string_view text = {}) {
  ControlDesign s;
  s.name = name;
  s.kind = kind;
  s.container = container;
  s.text = text;
  return s;
}

// The order of the entries is the order in which Tab visits them, so moving one changes the walks
// expected below. Each frame starts with one chosen option, OptA and OptC, which lets a test tell
// whether a choice in one group touches the other.
const std::array kControls = {
    Design("Group1", ControlKind::Frame),
    [] {
      ControlDesign s = Design("OptA", ControlKind::OptionButton, "Group1", "A");
      s.value = true;
      return s;
    }(),
    Design("OptB", ControlKind::OptionButton, "Group1", "B"),
    Design("Group2", ControlKind::Frame),
    [] {
      ControlDesign s = Design("OptC", ControlKind::OptionButton, "Group2", "C");
      s.value = true;
      return s;
    }(),
    Design("Text1", ControlKind::TextBox, {}, "abc"),
    [] {
      ControlDesign s = Design("Short", ControlKind::TextBox, {}, "");
      // Three characters limit what the user types or pastes; a write by the program may go past
      // it.
      s.maxLength = 3;
      return s;
    }(),
    Design("Button", ControlKind::PushButton, {}, "Go"),
    [] {
      ControlDesign s = Design("Off", ControlKind::PushButton, {}, "Off");
      s.enabled = false;
      return s;
    }(),
    Design("Check", ControlKind::CheckBox),
    Design("List", ControlKind::ComboBox),
    [] {
      ControlDesign s = Design("TimerA", ControlKind::Timer);
      s.interval = 50;
      s.enabled = true;
      return s;
    }(),
    [] {
      ControlDesign s = Design("TimerB", ControlKind::Timer);
      s.interval = 50;
      // Starts stopped so that a test can have the handler of TimerA switch it on in the middle of
      // a tick.
      s.enabled = false;
      return s;
    }(),
};

// Must stay below kControls: objects in one source file are initialized from top to bottom, and
// this initializer reads that array.
const std::array kForms = {[] {
  FormDesign f;
  f.name = "Win";
  f.caption = "Window";
  f.width = 1000;
  f.height = 800;
  f.controls = kControls;
  return f;
}()};

class FormModelTest : public ::testing::Test {
 protected:
  // Members are initialized in the order they are declared, so model has to stay above win, which
  // refers to a form inside it. GoogleTest builds a new fixture for each test, hence no text,
  // focus or handler carries over. Showing the window matters because an unloaded one takes no
  // user events; it leaves the focus empty here.
  FormModelTest() : model(kForms), win(model["Win"]) { win.Show(); }

  // One shared log for several controls, so that a test can check the order of events between them
  // and not just their number.
  void Log(std::string_view what) { log.emplace_back(what); }

  FormModel model;
  Form& win;
  std::vector<std::string> log;
};

// The new text is compared with the old one on both paths, by code and by the user. Starting from
// "abc", the four writes "abc", "abd", "abd" and "xyz" leave the count at 0, 1, 1 and 2.
TEST_F(FormModelTest, ChangeEventOnlyWhenTheTextReallyChanges) {
  int changes = 0;
  win["Text1"].on.change += [&] { ++changes; };
  win["Text1"].SetText("abc");
  EXPECT_EQ(changes, 0);
  win["Text1"].SetText("abd");
  EXPECT_EQ(changes, 1);
  model.UserReplaceText(win["Text1"], "abd");
  EXPECT_EQ(changes, 1);
  model.UserReplaceText(win["Text1"], "xyz");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(win["Text1"].text(), "xyz");
}

TEST_F(FormModelTest, ProgramWriteInsideChangeHandlerRunsItAgain) {
  std::vector<std::string> seen;
  Control& t = win["Text1"];
  // The write inside the handler runs the handler again before the outer run returns. It ends
  // because "limit" no longer matches "big"; a handler that kept writing new text would never
  // stop. The text is recorded before the write, since recording it afterwards would give "limit"
  // twice.
  t.on.change += [&] {
    seen.push_back(t.text());
    if (t.text() == "big") t.SetText("limit");
  };
  model.UserReplaceText(t, "big");
  EXPECT_EQ(seen, (std::vector<std::string>{"big", "limit"}));
}

// OptA and OptB share Group1 while OptC sits alone in Group2, so choosing OptB has to clear OptA
// and leave OptC as it is.
TEST_F(FormModelTest, SelectingAnOptionInCodeRunsItsHandlerAndDeselectsOnlyItsGroup) {
  int clicksA = 0, clicksB = 0;
  win["OptA"].on.click += [&] { ++clicksA; };
  win["OptB"].on.click += [&] { ++clicksB; };
  win["OptB"].SetValue(true);
  EXPECT_EQ(clicksB, 1);
  EXPECT_FALSE(win["OptA"].value());
  EXPECT_TRUE(win["OptB"].value());
  EXPECT_TRUE(win["OptC"].value()) << "another group keeps its selection";
  // selecting the selected option runs nothing, by code or by a click
  win["OptB"].SetValue(true);
  model.UserClick(win["OptB"]);
  EXPECT_EQ(clicksB, 1);
  model.UserClick(win["OptA"]);
  // OptA was deselected earlier and has now been clicked once. A count of 1 therefore also shows
  // that losing the selection runs no click handler.
  EXPECT_EQ(clicksA, 1);
  EXPECT_FALSE(win["OptB"].value());
}

TEST_F(FormModelTest, FocusRunsLeaveThenEnter) {
  win["Text1"].on.gotFocus += [&] { Log("enter Text1"); };
  win["Text1"].on.lostFocus += [&] { Log("leave Text1"); };
  win["Button"].on.gotFocus += [&] { Log("enter Button"); };
  win["Button"].on.click += [&] { Log("click Button"); };
  model.UserFocus(win["Text1"]);
  model.UserFocus(win["Text1"]);  // already there: nothing
  // A click on a control that can take the focus first moves the focus there. Text1 is left,
  // Button is entered, and only then does the click handler run, so it already sees the new focus.
  model.UserClick(win["Button"]);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Text1", "leave Text1", "enter Button",
                                           "click Button"}));
  EXPECT_EQ(model.focus(), &win["Button"]);
}

TEST_F(FormModelTest, TabVisitsTheStopsRoundTheWindowInBothDirections) {
  // Gives an empty name when nothing has the focus, so a walk that loses it fails on the compared
  // text and not on a null pointer.
  const auto name = [this] { return model.focus() ? std::string(model.focus()->name()) : ""; };
  // Presses Tab the given number of times and joins the names of the controls reached, each
  // followed by a space. It starts from wherever the focus is now, so consecutive walks continue
  // one another.
  const auto walk = [&](int steps, bool backward) {
    std::string visited;
    for (int i = 0; i < steps; ++i) {
      model.UserTab(win, backward);
      visited += name() + " ";
    }
    return visited;
  };
  win["Text1"].on.gotFocus += [this] { Log("enter Text1"); };
  // From outside the window: its first stop. "Off" is disabled; of a group only its selected
  // option is a stop.
  EXPECT_EQ(walk(1, false), "OptA ");
  // The window has seven stops. From OptA, the seventh press comes back to OptA and the eighth
  // reaches OptC.
  EXPECT_EQ(walk(8, false), "OptC Text1 Short Button Check List OptA OptC ");
  // Going back from OptC passes OptA, then wraps from the first stop to the last, List, and on to
  // Check.
  EXPECT_EQ(walk(3, true), "OptA List Check ");
  // The twelve presses so far reach Text1 only once, in the forward walk, and its enter handler
  // ran just that once.
  EXPECT_EQ(log, (std::vector<std::string>{"enter Text1"}));

  // The group's stop follows its choice; a hidden frame takes its options out of the walk.
  win["OptB"].SetValue(true);
  win["Group2"].SetVisible(false);
  // Puts the start back at a known control, because the walks above left the focus elsewhere. With
  // Group2 hidden, the stop before Text1 is OptB, and the one before that wraps round to List.
  model.UserFocus(win["Text1"]);
  EXPECT_EQ(walk(2, true), "OptB List ");
  // A group with no option chosen stops at its first usable one.
  win["Group2"].SetVisible(true);
  // Clearing the only option of Group2 leaves the group without a choice. It must still be
  // reachable by Tab, or the keyboard could never choose an option in it.
  win["OptC"].SetValue(false);
  model.UserFocus(win["Text1"]);
  EXPECT_EQ(walk(1, true), "OptC ");
}

// Off and Button share one counter, so a click that gets through on either shows up. The focus
// must still be empty at the end, which means that a refused click or focus request does not move
// it.
TEST_F(FormModelTest, HiddenOrDisabledControlsIgnoreClicksAndFocus) {
  int clicks = 0;
  win["Off"].on.click += [&] { ++clicks; };
  model.UserClick(win["Off"]);
  win["Button"].on.click += [&] { ++clicks; };
  win["Button"].SetVisible(false);
  model.UserClick(win["Button"]);
  model.UserFocus(win["Button"]);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(model.focus(), nullptr);
  // a control inside a hidden frame is hidden too
  win["Group1"].SetVisible(false);
  // OptB itself was never hidden; only its frame was. The click must look at the container as well
  // as at the control.
  model.UserClick(win["OptB"]);
  EXPECT_FALSE(win["OptB"].value());
}

TEST_F(FormModelTest, KeyPressCanDiscardAndTypingReplacesTheSelection) {
  Control& t = win["Text1"];
  // The handler receives the key by reference and can change it: 0 discards the key, and another
  // value is typed in its place.
  t.on.keyPress += [&](int& key) {
    if (key == 'x') key = 0;
    if (key == 'u') key = 'U';
  };
  model.UserFocus(t);
  t.SetSelection(1, 1);  // "b"
  model.UserKeyPress(t, 'x');
  EXPECT_EQ(t.text(), "abc");
  // The discarded x left "b" selected, so this key replaces it: "abc" becomes "aUc", with the
  // caret behind the new character at 2 and nothing selected.
  model.UserKeyPress(t, 'u');
  EXPECT_EQ(t.text(), "aUc");
  EXPECT_EQ(t.selStart(), 2);
  EXPECT_EQ(t.selLength(), 0);
  // Positions and lengths count characters, not bytes. The fraction takes two bytes in UTF-8 but
  // is one character, so it goes in at caret 2 and the length becomes 4.
  model.UserKeyPress(t, U'½');
  EXPECT_EQ(t.text(), "aU½c");
  EXPECT_EQ(Utf8Length(t.text()), 4);
  model.UserKeyPress(t, '\r');  // Enter inserts nothing into a single line
  EXPECT_EQ(t.text(), "aU½c");
}

TEST_F(FormModelTest, TypingStopsAtTheMaximumLengthButProgramWritesDoNot) {
  Control& t = win["Short"];
  // The first three digits fill the field and the other two are dropped.
  for (char c : std::string("12345")) model.UserKeyPress(t, static_cast<char32_t>(c));
  EXPECT_EQ(t.text(), "123");
  t.SelectAll();
  // The room left is worked out after the selection is taken away: 3 characters less 3 selected
  // plus 1 typed gives 1, well within 3. Counting the old text in full would refuse the key.
  model.UserKeyPress(t, '9');  // replacing the selection stays within the length
  EXPECT_EQ(t.text(), "9");
  // A write by the program keeps all six characters; the limit applies to the user's input.
  t.SetText("123456");
  EXPECT_EQ(t.text(), "123456");
}

// Tick returns false and fires nothing while an event handler is running, so timer code never runs
// in the middle of another handler.
TEST_F(FormModelTest, TicksWaitWhileAHandlerIsOpen) {
  int ticksA = 0, ticksB = 0;
  // Starts as true so that the check below fails if the click handler never ran, as well as if the
  // inner tick went ahead.
  bool innerTickRan = true;
  win["TimerA"].on.timer += [&] {
    ++ticksA;
    // a timer enabled by this tick waits for the next one
    win["TimerB"].SetTimerEnabled(true);
  };
  win["TimerB"].on.timer += [&] { ++ticksB; };
  win["Button"].on.click += [&] { innerTickRan = model.Tick(); };
  model.UserClick(win["Button"]);
  EXPECT_FALSE(innerTickRan);
  EXPECT_EQ(ticksA, 0);
  // This tick fires TimerA, whose handler starts TimerB. The timers to fire are settled by their
  // state when the tick begins, so the count for TimerB stays 0 until the next tick.
  EXPECT_TRUE(model.Tick());
  EXPECT_EQ(ticksA, 1);
  EXPECT_EQ(ticksB, 0);
  // TimerA enables TimerB again here, though it is running already. That must not put it off: both
  // fire, giving 2 and 1.
  model.Tick();
  EXPECT_EQ(ticksA, 2);
  EXPECT_EQ(ticksB, 1);
  win["TimerA"].SetTimerEnabled(false);
  win["TimerB"].SetTimerEnabled(false);
  model.Tick();
  // Both timers are stopped, so the third tick adds nothing to the 2 and 1 counted before.
  EXPECT_EQ(ticksA + ticksB, 3);
}

// The selection follows the entry, not the position. With "b" chosen at 1, an entry inserted in
// front moves the index to 2, and removing that entry brings it back to 1. Removing "b" itself
// leaves no selection, shown as -1.
TEST_F(FormModelTest, ListsKeepTheirSelectionAcrossInsertAndRemove) {
  Control& list = win["List"];
  for (auto item : {"a", "b", "c"}) list.AddItem(item);
  list.SetListIndex(1);
  EXPECT_EQ(list.text(), "b");
  list.InsertItem(0, "z");
  EXPECT_EQ(list.listIndex(), 2);
  list.RemoveItem(0);
  EXPECT_EQ(list.listIndex(), 1);
  list.RemoveItem(1);
  EXPECT_EQ(list.listIndex(), -1);
  int clicks = 0;
  // Added after the list was built, so it counts only the user's choices below. The entries left
  // are "a" and "c", which makes 1 the last valid index.
  list.on.click += [&] { ++clicks; };
  model.UserChoose(list, 5);  // no such entry
  EXPECT_EQ(clicks, 0);
  model.UserChoose(list, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list.text(), "c");
  EXPECT_EQ(model.focus(), &list);
}

// Unlike an option, a check box clicked while set is cleared again, and the click handler runs in
// both directions. Its design sets no value, so it starts unchecked.
TEST_F(FormModelTest, CheckBoxTogglesOnClick) {
  int clicks = 0;
  win["Check"].on.click += [&] { ++clicks; };
  model.UserClick(win["Check"]);
  EXPECT_TRUE(win["Check"].value());
  model.UserClick(win["Check"]);
  EXPECT_FALSE(win["Check"].value());
  EXPECT_EQ(clicks, 2);
}

// Changes a text, the focus and a choice first, so that each has something to lose. The form
// object itself survives Unload, which is why win can still be used and shown again.
TEST_F(FormModelTest, UnloadDropsFocusAndLoadRestoresTheDesign) {
  model.UserReplaceText(win["Text1"], "changed");
  model.UserFocus(win["Text1"]);
  win["OptB"].SetValue(true);
  win.Unload();
  EXPECT_FALSE(win.loaded());
  EXPECT_EQ(model.focus(), nullptr);
  model.UserClick(win["Button"]);  // an unloaded window takes no events
  win.Show();
  EXPECT_EQ(win["Text1"].text(), "abc");
  EXPECT_TRUE(win["OptA"].value());
  EXPECT_FALSE(win["OptB"].value());
}

// The text is hexadecimal without leading zeros, with red in the lowest byte and blue in the
// third: red is FF, dark blue is 800000. The window text colour also has its top bit set, and the
// conversion must keep that bit and not treat the value as negative.
TEST(ColorText, SystemAndPlainColours) {
  const struct {
    Color color;
    const char* text;
  } cases[] = {{colors::kGreen, "&H8000&"},          {colors::kRed, "&HFF&"},
               {colors::kWindowText, "&H80000008&"}, {colors::kBlack, "&H0&"},
               {colors::kDarkBlue, "&H800000&"},     {colors::kWhite, "&HFFFFFF&"}};
  for (const auto& c : cases) EXPECT_EQ(ColorToText(c.color), c.text);
}

// ---------------------------------------------------------------------------------------------
// Keys, edits, composed handlers and many timers, on a second window.

ControlDesign Timer(std::string_view name) {
  ControlDesign s = Design(name, ControlKind::Timer);
  s.interval = 50;
  s.enabled = true;
  return s;
}

// The disabled Opt3 stands between two usable options, so arrow keys moving either way have to
// step over it.
const std::array kKeyControls = {
    Design("Group", ControlKind::Frame),
    [] {
      ControlDesign s = Design("Opt1", ControlKind::OptionButton, "Group", "1");
      s.value = true;
      return s;
    }(),
    Design("Opt2", ControlKind::OptionButton, "Group", "2"),
    [] {
      ControlDesign s = Design("Opt3", ControlKind::OptionButton, "Group", "3");
      s.enabled = false;
      return s;
    }(),
    Design("Opt4", ControlKind::OptionButton, "Group", "4"),
    Design("Field", ControlKind::TextBox, {}, "10"),
    Design("Button", ControlKind::PushButton, {}, "Go"),
    Design("Check", ControlKind::CheckBox),
    Design("Choices", ControlKind::DropDownList),
    Timer("T1"),
    Timer("T2"),
    Timer("T3"),
    Timer("T4"),
    Timer("T5"),
    Timer("T6"),
    Timer("T7"),
    Timer("T8"),
    Timer("T9"),
    Timer("T10"),
    Timer("T11"),
    Timer("T12"),
};

// Its one button is also the first control that can take the focus, which the tests of showing
// this window rely on.
const std::array kBoxControls = {Design("Ok", ControlKind::PushButton, {}, "OK")};

const std::array kKeyForms = {[] {
                                FormDesign f;
                                f.name = "Keys";
                                f.controls = kKeyControls;
                                return f;
                              }(),
                              [] {
                                FormDesign f;
                                f.name = "Box";
                                f.controls = kBoxControls;
                                f.modalDialog = true;
                                return f;
                              }()};

// Runs a modal window as a user would: presses its OK button, which closes it.
class PressOk final : public ModalRunner {
 public:
  // The click closes the window only because the test adds a handler to the button that unloads
  // the form. The count goes up once that click has returned.
  void RunModal(Form& form) override {
    form.model().UserClick(form["Ok"]);
    ++runs;
  }
  int runs = 0;
};

class FormModelKeysTest : public ::testing::Test {
 protected:
  // Only the Keys window is shown; Box stays unloaded until a test opens it. As in the other
  // fixture, model must be declared before win.
  FormModelKeysTest() : model(kKeyForms), win(model["Keys"]) { win.Show(); }

  FormModel model;
  Form& win;
};

// Adding a handler appends it and replaces none. The text goes from "10" to "11", a real change,
// so both change handlers run, and the size of 2 does not include the focus handler.
TEST_F(FormModelKeysTest, HandlersOfOneEventRunInTheOrderTheyWereAdded) {
  std::string order;
  Control& field = win["Field"];
  field.on.change += [&] { order += "first "; };
  field.on.change += [&] { order += "second "; };
  field.on.gotFocus += [&] { order += "focus "; };
  model.UserFocus(field);
  model.UserReplaceText(field, "11");
  EXPECT_EQ(order, "focus first second ");
  EXPECT_EQ(field.on.change.size(), 2u);
}

TEST_F(FormModelKeysTest, ArrowKeysMoveTheChoiceRoundTheGroupPastUnusableOptions) {
  std::string selected;
  for (std::string_view name : {"Opt1", "Opt2", "Opt3", "Opt4"}) {
    // The name is captured by value because the loop variable is gone by the time the handler
    // runs; the string collecting the names outlives the loop and is captured by reference.
    win[name].on.click += [&selected, name] { selected += std::string(name) + " "; };
  }
  struct Step {
    int key;
    std::string_view expected;
  };
  const Step steps[] = {
      {kKeyDown, "Opt2"},   // next
      {kKeyRight, "Opt4"},  // Opt3 is disabled
      {kKeyDown, "Opt1"},   // round the group
      {kKeyUp, "Opt4"},     // and back
      {kKeyLeft, "Opt2"},
  };
  model.UserFocus(win["Opt1"]);
  for (const Step& step : steps) {
    // Each key goes to whichever option has the focus now, since an arrow key moves the focus and
    // the choice together. The check after it stops the test before a lost focus could be
    // dereferenced.
    model.UserKeyDown(*model.focus(), step.key);
    ASSERT_NE(model.focus(), nullptr);
    EXPECT_EQ(model.focus()->name(), step.expected);
    EXPECT_TRUE(win[step.expected].value());
  }
  int selectedCount = 0;
  for (std::string_view name : {"Opt1", "Opt2", "Opt3", "Opt4"}) selectedCount += win[name].value();
  EXPECT_EQ(selectedCount, 1);
  // Each move clicks the option it arrives at exactly once. Focusing Opt1 at the start adds
  // nothing, as it was already chosen.
  EXPECT_EQ(selected, "Opt2 Opt4 Opt1 Opt4 Opt2 ");
}

TEST_F(FormModelKeysTest, EnterAndSpaceClickButtonsAndSpaceTogglesACheckBox) {
  int clicks = 0;
  win["Button"].on.click += [&] { ++clicks; };
  model.UserKeyPress(win["Button"], U'\r');
  model.UserKeyPress(win["Button"], U' ');
  model.UserKeyPress(win["Button"], U'x');
  EXPECT_EQ(clicks, 2);
  // No test step focused the button: a key sent to a control brings the focus there. The letter x
  // was no click, hence 2 clicks from three keys.
  EXPECT_EQ(model.focus(), &win["Button"]);
  model.UserKeyPress(win["Check"], U' ');
  EXPECT_TRUE(win["Check"].value());
  model.UserKeyPress(win["Check"], U' ');
  EXPECT_FALSE(win["Check"].value());
}

TEST_F(FormModelKeysTest, ListKeysStepThroughEntriesAndFindAnInitial) {
  Control& list = win["Choices"];
  for (std::string_view item : {"apple", "Banana", "berry", "cherry"}) list.AddItem(item);
  std::vector<int> clicked;
  // Records the index as the handler sees it, so the new entry must already be set when click
  // runs. The keys that change nothing, Up at the first entry, z, and Down at the last, leave no
  // record.
  list.on.click += [&] { clicked.push_back(list.listIndex()); };
  model.UserKeyDown(list, kKeyDown);  // from no entry to the first
  model.UserKeyDown(list, kKeyUp);    // stays at the first: no click
  model.UserKeyPress(list, U'b');     // the next entry beginning with b, either case
  model.UserKeyPress(list, U'B');
  model.UserKeyPress(list, U'b');  // round the list to the first b again
  model.UserKeyPress(list, U'z');  // none
  model.UserKeyDown(list, kKeyDown);
  model.UserKeyDown(list, kKeyDown);
  model.UserKeyDown(list, kKeyDown);  // stays at the last
  EXPECT_EQ(clicked, (std::vector<int>{0, 1, 2, 1, 2, 3}));
  EXPECT_EQ(list.text(), "cherry");
}

TEST_F(FormModelKeysTest, AnEditEndsWithTheSelectionItsChangeHandlingMade) {
  Control& field = win["Field"];
  // Writing the text here runs the handler a second time, but "9999" has only 4 bytes, so the
  // inner run does nothing and the recursion ends.
  field.on.change += [&field] {
    if (field.text().size() > 4) {
      field.SetText("9999");
      field.SelectAll();
    }
  };
  // A paste of a long text: the value put back is selected, not the caret after the paste.
  model.UserEditText(field, "12345", 5);
  EXPECT_EQ(field.text(), "9999");
  EXPECT_EQ(field.selStart(), 0);
  EXPECT_EQ(field.selLength(), 4);
  // An edit the handling leaves alone keeps the caret where the edit put it.
  model.UserEditText(field, "123", 2);
  EXPECT_EQ(field.selStart(), 2);
  EXPECT_EQ(field.selLength(), 0);
}

TEST_F(FormModelKeysTest, EveryRunningTimerFiresInATick) {
  int fired = 0;
  // Attaches one shared counter to each timer of the window. Twelve timers less the stopped T12
  // gives the 11 expected.
  for (const auto& c : win.controls()) {
    if (c->kind() == ControlKind::Timer) c->on.timer += [&fired] { ++fired; };
  }
  win["T12"].SetTimerEnabled(false);
  ASSERT_TRUE(model.Tick());
  EXPECT_EQ(fired, 11);
}

TEST_F(FormModelKeysTest, BringToFrontIsCountedForShownWindowsOnly) {
  int activations = 0;
  win.on.activate += [&] { ++activations; };
  // Compared with the count at this point and not with zero, so the test does not depend on what
  // showing the window in the fixture may have added.
  const std::uint64_t before = win.frontRequests();
  win.BringToFront();
  EXPECT_EQ(win.frontRequests(), before + 1);
  EXPECT_EQ(activations, 1);
  win.Unload();
  win.BringToFront();
  EXPECT_EQ(win.frontRequests(), before + 1);
}

TEST_F(FormModelKeysTest, BackFromAModalWindowTheOpenerIsActiveAgain) {
  PressOk runner;
  model.SetModalRunner(&runner);
  Form& box = model["Box"];
  box["Ok"].on.click += [&box] { box.Unload(); };
  std::string log;
  win.on.activate += [&] { log += "activate "; };
  win["Button"].on.gotFocus += [&] { log += "button "; };
  // ShowModal returns only after the runner has closed the box, so the whole life of the box
  // passes inside this click. User events still work while the handler is open, unlike ticks.
  win["Button"].on.click += [&] { box.ShowModal(); };
  model.UserClick(win["Button"]);
  EXPECT_EQ(runner.runs, 1);
  EXPECT_FALSE(box.loaded());
  EXPECT_EQ(model.focus(), &win["Button"]);
  // The first entry is the click giving the button the focus, the second is the focus coming back
  // when the box closes, and the window's activate handler follows after that.
  EXPECT_EQ(log, "button button activate ");
}

TEST_F(FormModelKeysTest, AWindowShownTakesTheFocusAndGivesItBackWhenItCloses) {
  Form& box = model["Box"];
  std::string log;
  win["Field"].on.gotFocus += [&] { log += "field "; };
  win["Field"].on.lostFocus += [&] { log += "left "; };
  box["Ok"].on.gotFocus += [&] { log += "ok "; };
  model.UserFocus(win["Field"]);
  box.Show();  // its first control takes the focus
  EXPECT_EQ(model.focus(), &box["Ok"]);
  box.Unload();  // the field that had it gets it back, with its enter handling
  EXPECT_EQ(model.focus(), &win["Field"]);
  EXPECT_EQ(log, "field left ok field ");
  // A window shown while nothing has the focus leaves it alone.
  model.MoveFocus(nullptr);
  box.Show();
  EXPECT_EQ(model.focus(), nullptr);
}

}  // namespace
}  // namespace kestrane

namespace kestrane {
namespace {

// The editing keys as edits of the model: each row starts from a text and a selection.
TEST_F(FormModelTest, EditingKeysEditTheTextAndSelection) {
  enum class Op { Backspace, Delete, Paste, Cut };
  // Positions are in characters. The clipboard is read by paste rows only, and cut is the text
  // that a cut must hand back, empty for the other operations.
  struct Row {
    const char* what;
    const char* field;
    const char* text;
    int selStart, selLength;
    Op op;
    const char* clipboard;
    const char* result;
    int caret;
    const char* cut;
  };
  // Some results worked out: with "1½2" and the caret at 2, Backspace removes the whole fraction
  // and leaves the caret at 1. Pasting several lines keeps the first, "480". In the field of three
  // characters, "1" has room for two more, so "2345" gives "123"; with two of "123" selected, two
  // degree signs fit in front of the 3.
  const Row rows[] = {
      {"backspace at the caret", "Text1", "abc", 2, 0, Op::Backspace, "", "ac", 1, ""},
      {"backspace at the start", "Text1", "abc", 0, 0, Op::Backspace, "", "abc", 0, ""},
      {"backspace on a selection", "Text1", "abcd", 1, 2, Op::Backspace, "", "ad", 1, ""},
      {"backspace over a wide character", "Text1", "1½2", 2, 0, Op::Backspace, "", "12", 1, ""},
      {"delete at the caret", "Text1", "abc", 1, 0, Op::Delete, "", "ac", 1, ""},
      {"delete at the end", "Text1", "abc", 3, 0, Op::Delete, "", "abc", 3, ""},
      {"delete on a selection", "Text1", "a°bc", 1, 2, Op::Delete, "", "ac", 1, ""},
      {"paste at the caret", "Text1", "ac", 1, 0, Op::Paste, "b", "abc", 2, ""},
      {"paste over a selection", "Text1", "a--d", 1, 2, Op::Paste, "bc", "abcd", 3, ""},
      {"paste of several lines", "Text1", "", 0, 0, Op::Paste, "480\r\n240", "480", 3, ""},
      // A field of at most 3 characters: the paste stops where typing would.
      {"paste over the maximum", "Short", "1", 1, 0, Op::Paste, "2345", "123", 3, ""},
      {"paste over a selection at the maximum", "Short", "123", 0, 2, Op::Paste, "°°°°", "°°3", 2,
       ""},
      {"paste into a full field", "Short", "123", 3, 0, Op::Paste, "4", "123", 3, ""},
      {"cut", "Text1", "a½c", 1, 1, Op::Cut, "", "ac", 1, "½"},
      {"cut without a selection", "Text1", "abc", 1, 0, Op::Cut, "", "abc", 1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Control& c = win[row.field];
    // Each row sets its own text, so the rows do not depend on each other. The selection has to
    // come second, because its positions refer to the new text.
    c.SetText(row.text);
    model.UserSelect(c, row.selStart, row.selLength);
    std::string cut;
    switch (row.op) {
      case Op::Backspace:
        model.UserBackspace(c);
        break;
      case Op::Delete:
        model.UserDelete(c);
        break;
      case Op::Paste:
        model.UserPaste(c, row.clipboard);
        break;
      case Op::Cut:
        // The model hands the removed text back and leaves storing it to the caller.
        cut = model.UserCut(c);
        break;
    }
    EXPECT_EQ(c.text(), row.result);
    EXPECT_EQ(c.selStart(), row.caret);
    EXPECT_EQ(c.selLength(), 0);
    EXPECT_EQ(cut, row.cut);
  }
}

TEST_F(FormModelTest, UndoTakesBackTheLastEditAndAgain) {
  Control& c = win["Text1"];
  int changes = 0;
  c.on.change += [&] { ++changes; };
  model.UserUndo(c);  // no edit yet
  EXPECT_EQ(c.text(), "abc");
  EXPECT_EQ(changes, 0);
  model.UserSelect(c, 3, 0);
  model.UserKeyPress(c, U'd');
  model.UserKeyPress(c, U'e');  // a run of typing is one edit
  model.UserUndo(c);
  EXPECT_EQ(c.text(), "abc");
  EXPECT_EQ(c.selStart(), 3);
  model.UserUndo(c);  // the undo undone
  EXPECT_EQ(c.text(), "abcde");
  // The two typed keys, the undo and the undo of that undo each changed the text once. The undo on
  // the untouched field ran no handler.
  EXPECT_EQ(changes, 4);
  // Moving the caret ends the run: the next typing is an edit of its own.
  model.UserSelect(c, 0, 0);
  model.UserKeyPress(c, U'x');
  // Takes back only the x typed at the front, "xabcde" to "abcde". Had the run continued across
  // the caret move, the earlier typing would have gone too.
  model.UserUndo(c);
  EXPECT_EQ(c.text(), "abcde");
  // So does an edit that is no typing.
  model.UserSelect(c, 5, 0);
  model.UserKeyPress(c, U'f');
  model.UserBackspace(c);
  model.UserKeyPress(c, U'g');
  model.UserUndo(c);
  EXPECT_EQ(c.text(), "abcde");
  // Once the program has written the field, there is nothing of the user's to take back.
  c.SetText("xyz");
  model.UserUndo(c);
  EXPECT_EQ(c.text(), "xyz");
}

TEST_F(FormModelTest, EditingKeysLeaveOtherControlsAlone) {
  Control& button = win["Button"];
  model.UserPaste(button, "x");
  model.UserBackspace(button);
  EXPECT_EQ(model.UserCut(button), "");
  // For a button, text() is empty even though its design carries "Go", so this shows that nothing
  // was pasted into it.
  EXPECT_EQ(button.text(), "");
  Control& off = win["Short"];
  off.SetEnabled(false);
  // Two characters would fit the limit of three, so it is the disabled state that refuses the
  // paste.
  model.UserPaste(off, "12");
  EXPECT_EQ(off.text(), "");
}

}  // namespace
}  // namespace kestrane
