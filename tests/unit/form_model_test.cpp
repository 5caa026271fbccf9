// Event semantics of the form model, on a small window of its own.
#include "platform/form_model.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace kestrane {
namespace {

ControlDesign Design(std::string_view name, ControlKind kind, std::string_view container = {},
                     std::string_view text = {}) {
  ControlDesign s;
  s.name = name;
  s.kind = kind;
  s.container = container;
  s.text = text;
  return s;
}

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
      s.enabled = false;
      return s;
    }(),
};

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
  FormModelTest() : model(kForms), win(model["Win"]) { win.Show(); }

  void Log(std::string_view what) { log.emplace_back(what); }

  FormModel model;
  Form& win;
  std::vector<std::string> log;
};

TEST_F(FormModelTest, ChangeEventOnlyWhenTheTextReallyChanges) {
  int changes = 0;
  win["Text1"].on.change = [&] { ++changes; };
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
  t.on.change = [&] {
    seen.push_back(t.text());
    if (t.text() == "big") t.SetText("limit");
  };
  model.UserReplaceText(t, "big");
  EXPECT_EQ(seen, (std::vector<std::string>{"big", "limit"}));
}

TEST_F(FormModelTest, SelectingAnOptionInCodeRunsItsHandlerAndDeselectsOnlyItsGroup) {
  int clicksA = 0, clicksB = 0;
  win["OptA"].on.click = [&] { ++clicksA; };
  win["OptB"].on.click = [&] { ++clicksB; };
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
  EXPECT_EQ(clicksA, 1);
  EXPECT_FALSE(win["OptB"].value());
}

TEST_F(FormModelTest, FocusRunsLeaveThenEnter) {
  win["Text1"].on.gotFocus = [&] { Log("enter Text1"); };
  win["Text1"].on.lostFocus = [&] { Log("leave Text1"); };
  win["Button"].on.gotFocus = [&] { Log("enter Button"); };
  win["Button"].on.click = [&] { Log("click Button"); };
  model.UserFocus(win["Text1"]);
  model.UserFocus(win["Text1"]);  // already there: nothing
  model.UserClick(win["Button"]);
  EXPECT_EQ(log, (std::vector<std::string>{"enter Text1", "leave Text1", "enter Button",
                                           "click Button"}));
  EXPECT_EQ(model.focus(), &win["Button"]);
}

TEST_F(FormModelTest, HiddenOrDisabledControlsIgnoreClicksAndFocus) {
  int clicks = 0;
  win["Off"].on.click = [&] { ++clicks; };
  model.UserClick(win["Off"]);
  win["Button"].on.click = [&] { ++clicks; };
  win["Button"].SetVisible(false);
  model.UserClick(win["Button"]);
  model.UserFocus(win["Button"]);
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(model.focus(), nullptr);
  // a control inside a hidden frame is hidden too
  win["Group1"].SetVisible(false);
  model.UserClick(win["OptB"]);
  EXPECT_FALSE(win["OptB"].value());
}

TEST_F(FormModelTest, KeyPressCanDiscardAndTypingReplacesTheSelection) {
  Control& t = win["Text1"];
  t.on.keyPress = [&](int& key) {
    if (key == 'x') key = 0;
    if (key == 'u') key = 'U';
  };
  model.UserFocus(t);
  t.SetSelection(1, 1);  // "b"
  model.UserKeyPress(t, 'x');
  EXPECT_EQ(t.text(), "abc");
  model.UserKeyPress(t, 'u');
  EXPECT_EQ(t.text(), "aUc");
  EXPECT_EQ(t.selStart(), 2);
  EXPECT_EQ(t.selLength(), 0);
  model.UserKeyPress(t, U'½');
  EXPECT_EQ(t.text(), "aU½c");
  EXPECT_EQ(Utf8Length(t.text()), 4);
  model.UserKeyPress(t, '\r');  // Enter inserts nothing into a single line
  EXPECT_EQ(t.text(), "aU½c");
}

TEST_F(FormModelTest, TypingStopsAtTheMaximumLengthButProgramWritesDoNot) {
  Control& t = win["Short"];
  for (char c : std::string("12345")) model.UserKeyPress(t, static_cast<char32_t>(c));
  EXPECT_EQ(t.text(), "123");
  t.SelectAll();
  model.UserKeyPress(t, '9');  // replacing the selection stays within the length
  EXPECT_EQ(t.text(), "9");
  t.SetText("123456");
  EXPECT_EQ(t.text(), "123456");
}

TEST_F(FormModelTest, TicksWaitWhileAHandlerIsOpen) {
  int ticksA = 0, ticksB = 0;
  bool innerTickRan = true;
  win["TimerA"].on.timer = [&] {
    ++ticksA;
    // a timer enabled by this tick waits for the next one
    win["TimerB"].SetTimerEnabled(true);
  };
  win["TimerB"].on.timer = [&] { ++ticksB; };
  win["Button"].on.click = [&] { innerTickRan = model.Tick(); };
  model.UserClick(win["Button"]);
  EXPECT_FALSE(innerTickRan);
  EXPECT_EQ(ticksA, 0);
  EXPECT_TRUE(model.Tick());
  EXPECT_EQ(ticksA, 1);
  EXPECT_EQ(ticksB, 0);
  model.Tick();
  EXPECT_EQ(ticksA, 2);
  EXPECT_EQ(ticksB, 1);
  win["TimerA"].SetTimerEnabled(false);
  win["TimerB"].SetTimerEnabled(false);
  model.Tick();
  EXPECT_EQ(ticksA + ticksB, 3);
}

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
  list.on.click = [&] { ++clicks; };
  model.UserChoose(list, 5);  // no such entry
  EXPECT_EQ(clicks, 0);
  model.UserChoose(list, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(list.text(), "c");
  EXPECT_EQ(model.focus(), &list);
}

TEST_F(FormModelTest, CheckBoxTogglesOnClick) {
  int clicks = 0;
  win["Check"].on.click = [&] { ++clicks; };
  model.UserClick(win["Check"]);
  EXPECT_TRUE(win["Check"].value());
  model.UserClick(win["Check"]);
  EXPECT_FALSE(win["Check"].value());
  EXPECT_EQ(clicks, 2);
}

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

TEST(ColorText, SystemAndPlainColours) {
  const struct {
    Color color;
    const char* text;
  } cases[] = {{colors::kGreen, "&H8000&"},          {colors::kRed, "&HFF&"},
               {colors::kWindowText, "&H80000008&"}, {colors::kBlack, "&H0&"},
               {colors::kDarkBlue, "&H800000&"},     {colors::kWhite, "&HFFFFFF&"}};
  for (const auto& c : cases) EXPECT_EQ(ColorToText(c.color), c.text);
}

}  // namespace
}  // namespace kestrane
