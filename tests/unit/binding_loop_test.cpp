// The loop every front end runs around the form model, driven through a toolkit that only
// records what it is asked to do: which windows it makes, which properties it shows, when the
// clock runs. What the loop must get right for every front end: a property is shown again only
// when it changed (or when the toolkit may have changed it on its own), a user event runs on
// the model before its result is mirrored, ticks are held while a modal box is open, the clock
// rests when ticks change nothing, and the close of the main window ends everything once.
#include "platform/binding_loop.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace kestrane {
namespace {

ControlDesign Make(std::string_view name, ControlKind kind, std::string_view container = {}) {
  ControlDesign d;
  d.name = name;
  d.kind = kind;
  d.container = container;
  d.width = 600;
  d.height = 300;
  return d;
}

ControlDesign Clock() {
  ControlDesign d = Make("Clock", ControlKind::Timer);
  d.interval = 50;
  return d;
}

const std::array kMainControls = {
    Make("Frame", ControlKind::Frame),
    Make("Note", ControlKind::Label, "Frame"),
    Make("Pick", ControlKind::OptionButton, "Frame"),
    Make("Field", ControlKind::TextBox),
    Make("Open", ControlKind::PushButton),
    Make("Menu", ControlKind::Menu),
    Clock(),
};
const std::array kBoxControls = {Make("Message", ControlKind::Label),
                                 Make("OK", ControlKind::PushButton)};

FormDesign Design(std::string_view name, std::span<const ControlDesign> controls) {
  FormDesign f;
  f.name = name;
  f.caption = name;
  f.clientWidth = 4000;
  f.clientHeight = 3000;
  f.controls = controls;
  return f;
}

const std::array kForms = {Design("Main", kMainControls), Design("Box", kBoxControls)};

struct View final : ControlView {};
struct Window final : FormView {
  bool shown = false;
};

// A toolkit that records every call as a line: "make Main", "show Main.Note", "clock run".
class RecordingToolkit final : public BindingToolkit, public ModalRunner {
 public:
  explicit RecordingToolkit(FormModel& model) : loop(model, *this) {}

  void MakeWindow(BoundForm& form) override {
    log.push_back("make " + Name(form));
    if (refuseWindows) return;
    form.view = std::make_unique<Window>();
    for (auto& b : form.controls) {
      // Timers have no view; menu items are shown through ShowMenu.
      if (b->control->kind() != ControlKind::Timer) b->view = std::make_unique<View>();
    }
  }
  void DropWindow(BoundForm& form) override { log.push_back("drop " + Name(form)); }
  void ShowForm(BoundForm& form, bool printedChanged) override {
    log.push_back("form " + Name(form) + (printedChanged ? " printed" : ""));
  }
  void ShowControl(BoundForm& form, BoundControl& b) override {
    log.push_back("show " + Name(form) + "." + std::string(b.control->name()));
  }
  void ShowMenu(BoundForm& form, bool created, bool full) override {
    std::string line = "menu " + Name(form);
    if (created) line += " created";
    if (full) line += " full";
    for (const auto& b : form.controls) {
      if (b->control->kind() == ControlKind::Menu && b->changed) line += " changed";
    }
    log.push_back(line);
  }
  void ShowVisible(BoundForm& form, bool visible) override {
    auto& window = form.As<Window>();
    if (window.shown == visible) return;
    window.shown = visible;
    log.push_back((visible ? "visible " : "hidden ") + Name(form));
  }
  void BringToFront(BoundForm& form) override { log.push_back("front " + Name(form)); }
  bool ShowFocus(BoundForm& form, BoundControl& b) override {
    if (!form.As<Window>().shown || focusRefused) return false;
    log.push_back("focus " + Name(form) + "." + std::string(b.control->name()));
    return true;
  }
  bool RunClock(bool run) override {
    log.push_back(run ? "clock run" : "clock rest");
    return run;
  }

  // A modal box: the toolkit's own loop, here the ticks and events a test puts in it.
  void RunModal(Form& form) override {
    if (!loop.OpenModal(form)) return;
    bool open = true;
    const int id = loop.mirror().AddModalLoop(form, [&open] { open = false; });
    if (duringModal) duringModal();
    loop.mirror().RemoveModalLoop(id);
    modalEnded = !open;
  }

  // The lines recorded since the last call.
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  static std::string Name(const BoundForm& form) { return std::string(form.form->name()); }

  BindingLoop loop;
  std::vector<std::string> log;
  bool refuseWindows = false;
  bool focusRefused = false;
  std::function<void()> duringModal;
  bool modalEnded = false;
};

using Lines = std::vector<std::string>;

class BindingLoopTest : public ::testing::Test {
 protected:
  BindingLoopTest() : model(kForms), main(model["Main"]), box(model["Box"]), toolkit(model) {
    model.SetModalRunner(&toolkit);
    main["Clock"].on.timer += [this] { ++ticks; };
    main["Open"].on.click += [this] { box.ShowModal(); };
    box["OK"].on.click += [this] { box.Unload(); };
    main.Show();
  }

  FormModel model;
  Form& main;
  Form& box;
  RecordingToolkit toolkit;
  BindingLoop& loop = toolkit.loop;
  int ticks = 0;
};

TEST_F(BindingLoopTest, StartShowsEveryControlOnceThenOnlyWhatChanged) {
  loop.Start();
  EXPECT_EQ(toolkit.Take(),
            (Lines{"make Main", "form Main printed", "show Main.Frame", "show Main.Note",
                   "show Main.Pick", "show Main.Field", "show Main.Open",
                   "menu Main created full changed", "visible Main", "clock run"}));

  // Nothing changed: the pass shows nothing.
  loop.Sync();
  EXPECT_EQ(toolkit.Take(), Lines{});

  // A caption written by the program: that control and its form, nothing else.
  main["Open"].SetCaption("Open...");
  loop.Sync();
  EXPECT_EQ(toolkit.Take(), (Lines{"form Main", "show Main.Open", "menu Main"}));

  // A write that leaves the caption as it is shows nothing again.
  main["Open"].SetCaption("Open...");
  loop.Sync();
  EXPECT_EQ(toolkit.Take(), Lines{});

  // A container's change reaches what it holds (its visibility, usability and place).
  main["Frame"].SetVisible(false);
  loop.Sync();
  EXPECT_EQ(toolkit.Take(), (Lines{"form Main", "show Main.Frame", "show Main.Note",
                                   "show Main.Pick", "menu Main"}));

  // A menu item's change is the menu's to show.
  main["Menu"].SetEnabled(false);
  loop.Sync();
  EXPECT_EQ(toolkit.Take(), (Lines{"form Main", "menu Main changed"}));
}

TEST_F(BindingLoopTest, AUserEventRunsOnTheModelBeforeItsResultIsShown) {
  loop.Start();
  toolkit.Take();
  main["Note"].on.mouseMove += [this] {
    toolkit.log.push_back("model hover");
    main["Note"].SetCaption("hovered");
  };
  // A pointer move: what the model changed, nothing the toolkit changes on its own.
  loop.Forward([this] { model.UserHover(main["Note"]); }, false);
  EXPECT_EQ(toolkit.Take(), (Lines{"model hover", "form Main", "show Main.Note", "menu Main"}));

  // A key or click: the options, check boxes, lists and fields are shown again too, for the
  // toolkit may have changed them itself (a radio button checked by its own click).
  loop.Forward([this] { model.UserHover(main["Note"]); });
  EXPECT_EQ(toolkit.Take(), (Lines{"model hover", "form Main", "show Main.Pick", "show Main.Field",
                                   "menu Main full"}));
}

TEST_F(BindingLoopTest, PrintedLinesAreShownAgainOnlyWhenTheyChange) {
  loop.Start();
  toolkit.Take();
  main.Print(PrintedLine{"1,234.5 A"});
  loop.Sync();
  EXPECT_EQ(toolkit.Take(), (Lines{"form Main printed", "menu Main"}));
  // The same lines printed anew (cleared, then printed again) look the same.
  main.Cls();
  main.Print(PrintedLine{"1,234.5 A"});
  loop.Sync();
  EXPECT_EQ(toolkit.Take(), (Lines{"form Main", "menu Main"}));
  main.Print(PrintedLine{"1,234.5 A", 8.25f, true});
  loop.Sync();
  EXPECT_EQ(toolkit.Take(), (Lines{"form Main printed", "menu Main"}));
}

TEST_F(BindingLoopTest, TicksAreHeldWhileAModalBoxIsOpen) {
  loop.Start();
  EXPECT_TRUE(loop.TimerTick());
  EXPECT_EQ(ticks, 1);
  toolkit.Take();

  bool tickedInBox = true;
  toolkit.duringModal = [&] {
    // The box's window is made and shown before its loop runs.
    EXPECT_NE(loop.FormOf(box)->view, nullptr);
    EXPECT_TRUE(loop.FormOf(box)->modal);
    // The clock keeps firing in the toolkit's nested loop; the model refuses its ticks.
    tickedInBox = loop.TimerTick() || loop.TimerTick();
    loop.Forward([this] { model.UserClick(box["OK"]); });
  };
  loop.Forward([this] { model.UserClick(main["Open"]); });
  EXPECT_FALSE(tickedInBox);
  EXPECT_EQ(ticks, 1);
  // The box's click unloaded it: the loop ended its modal loop and dropped its window.
  EXPECT_TRUE(toolkit.modalEnded);
  EXPECT_EQ(loop.FormOf(box)->view, nullptr);
  const Lines log = toolkit.Take();
  EXPECT_NE(std::find(log.begin(), log.end(), "make Box"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "drop Box"), log.end());
  // Once the box is closed, ticks run again.
  EXPECT_TRUE(loop.TimerTick());
  EXPECT_EQ(ticks, 2);
}

TEST_F(BindingLoopTest, PacedClockRestsWhenTicksChangeNothingAndAnEventSettlesAtOnce) {
  int state = 0;
  loop.PaceTicks([&state] { return static_cast<std::uint64_t>(state); });
  main["Clock"].on.timer += [&state, this] {
    if (state < 2) ++state;
    main["Note"].SetCaption(std::to_string(state));
  };
  loop.Start();
  EXPECT_TRUE(loop.clockRunning());
  toolkit.Take();
  loop.TimerTick();  // state 1: a change
  loop.TimerTick();  // state 2: a change
  EXPECT_TRUE(loop.clockRunning());
  loop.TimerTick();  // nothing changes: the clock rests
  EXPECT_FALSE(loop.clockRunning());
  EXPECT_EQ(toolkit.Take(), (Lines{"form Main", "show Main.Note", "menu Main", "form Main",
                                   "show Main.Note", "menu Main", "clock rest"}));
  // A user event ticks at once. When that tick changes nothing, the clock goes on resting:
  // the next tick would repeat it.
  int before = ticks;
  loop.Forward([this] { model.UserHover(main["Note"]); }, false);
  EXPECT_EQ(ticks, before + 1);
  EXPECT_FALSE(loop.clockRunning());
  EXPECT_EQ(toolkit.Take(), Lines{});
  // Ticks that change something run at once until one changes nothing: the result shows
  // settled, and the clock rests still.
  state = 0;
  before = ticks;
  loop.Forward([this] { model.UserHover(main["Note"]); }, false);
  EXPECT_EQ(ticks, before + 3);  // state 1, state 2, then nothing
  EXPECT_FALSE(loop.clockRunning());
  EXPECT_EQ(toolkit.Take(), (Lines{"form Main", "show Main.Note", "menu Main"}));
  EXPECT_EQ(main["Note"].caption(), "2");
}

TEST_F(BindingLoopTest, TicksThatDoNotSettleAfterAnEventWakeThePacedClock) {
  // Every tick changes something until the state reaches its end, further off than the ticks
  // run at once after an event.
  constexpr int end = TickPacer::kSettleTicks + 5;
  int state = end;
  loop.PaceTicks([&state] { return static_cast<std::uint64_t>(state); });
  main["Clock"].on.timer += [&state] {
    if (state < end) ++state;
  };
  loop.Start();
  loop.TimerTick();
  EXPECT_FALSE(loop.clockRunning());
  state = 0;
  loop.Forward([this] { model.UserHover(main["Note"]); }, false);
  EXPECT_EQ(state, TickPacer::kSettleTicks);
  EXPECT_TRUE(loop.clockRunning());
  while (loop.clockRunning() && state < 2 * end) loop.TimerTick();
  EXPECT_EQ(state, end);
  EXPECT_FALSE(loop.clockRunning());
}

TEST_F(BindingLoopTest, AStoppedClockIsNotWokenByEvents) {
  loop.PaceTicks(nullptr);
  loop.Start();
  loop.StopClock();
  EXPECT_FALSE(loop.clockRunning());
  toolkit.Take();
  loop.Forward([this] { model.UserHover(main["Note"]); });
  EXPECT_FALSE(loop.clockRunning());
}

TEST_F(BindingLoopTest, AWindowMadeAnewShowsEverythingAndAFocusNotTakenIsTriedAgain) {
  main["Field"].SetFocus();
  toolkit.focusRefused = true;
  loop.Start();
  toolkit.Take();
  toolkit.focusRefused = false;
  // The focus could not be shown yet: the next pass, with nothing else to show, gives it.
  main["Open"].SetCaption("Open...");
  loop.Sync();
  EXPECT_EQ(toolkit.Take(),
            (Lines{"form Main", "show Main.Open", "menu Main", "focus Main.Field"}));

  box.Show();
  loop.Sync();
  Lines log = toolkit.Take();
  EXPECT_EQ(log.front(), "make Box");
  box.Unload();
  loop.Sync();
  EXPECT_EQ(toolkit.Take().front(), "drop Box");
  EXPECT_EQ(loop.FormOf(box)->view, nullptr);
  for (const auto& b : loop.FormOf(box)->controls) EXPECT_EQ(b->view, nullptr);
  // Shown again, the window is made anew and every control shown, though none changed.
  box.Show();
  loop.Sync();
  log = toolkit.Take();
  EXPECT_EQ(log.front(), "make Box");
  EXPECT_NE(std::find(log.begin(), log.end(), "show Box.Message"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "show Box.OK"), log.end());
}

TEST_F(BindingLoopTest, AWindowTheSystemRefusesIsAskedForAgain) {
  toolkit.refuseWindows = true;
  loop.Start();
  EXPECT_EQ(toolkit.Take(), (Lines{"make Main", "clock run"}));
  toolkit.refuseWindows = false;
  loop.SyncAll();
  EXPECT_EQ(toolkit.Take().front(), "make Main");
}

TEST_F(BindingLoopTest, TheMainWindowsCloseIsReportedOnceAndStopsTheClock) {
  int closed = 0;
  loop.SetOnMainClosed([&closed] { ++closed; });
  loop.Start();
  main.BringToFront();
  loop.Sync();
  EXPECT_EQ(toolkit.Take().back(), "front Main");
  loop.Forward([this] { model.UserClose(main); });
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(loop.clockRunning());
  const Lines log = toolkit.Take();
  EXPECT_EQ(log, (Lines{"drop Main", "clock rest"}));
  loop.Forward([this] { model.UserHover(main["Note"]); });
  loop.TimerTick();
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(loop.clockRunning());
}

TEST(BoundTreeTest, ControlsKnowTheirContainersDepthAndWhetherTheyHoldOthers) {
  static const std::array controls = {
      Make("Outer", ControlKind::Panel), Make("Inner", ControlKind::Frame, "Outer"),
      Make("Deep", ControlKind::CheckBox, "Inner"), Make("Loose", ControlKind::Label)};
  static const std::array forms = {Design("Main", controls)};
  FormModel model(forms);
  RecordingToolkit toolkit(model);
  const BoundForm& form = *toolkit.loop.forms().front();
  struct Row {
    std::string_view name;
    std::string_view container;
    int depth;
    bool holds;
  };
  const std::array rows = {Row{"Outer", "", 0, true}, Row{"Inner", "Outer", 1, true},
                           Row{"Deep", "Inner", 2, false}, Row{"Loose", "", 0, false}};
  ASSERT_EQ(form.controls.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BoundControl& b = *form.controls[i];
    SCOPED_TRACE(std::string(rows[i].name));
    EXPECT_EQ(b.control->name(), rows[i].name);
    EXPECT_EQ(b.index, static_cast<int>(i));
    EXPECT_EQ(b.container != nullptr ? b.container->control->name() : "", rows[i].container);
    EXPECT_EQ(b.depth, rows[i].depth);
    EXPECT_EQ(b.holds, rows[i].holds);
    EXPECT_EQ(toolkit.loop.ControlOf(*b.control), &b);
  }
  EXPECT_EQ(toolkit.loop.FormNamed("Main"), &form);
  EXPECT_EQ(toolkit.loop.FormNamed("None"), nullptr);
}

ControlDesign Placed(std::string_view name, ControlKind kind, std::string_view container, int left,
                     int top, int width, int height) {
  ControlDesign d = Make(name, kind, container);
  d.left = left;
  d.top = top;
  d.width = width;
  d.height = height;
  return d;
}

// 96 dots per inch: 15 twips to the pixel.
int Scale(double twips) {
  return static_cast<int>(std::lround(twips / 15));
}

TEST(PlacementTest, ControlsArePlacedFromTheirTwipsWithinTheirContainers) {
  static const std::array controls = {
      Placed("Outer", ControlKind::Panel, "", 300, 150, 3000, 1500),
      Placed("Inner", ControlKind::Frame, "Outer", 150, 300, 1500, 600),
      Placed("Deep", ControlKind::CheckBox, "Inner", 150, 150, 3000, 300),  // past Inner's edge
      Placed("Low", ControlKind::Label, "Inner", 150, 450, 600, 600),       // past its bottom
      Placed("Thin", ControlKind::Line, "", 0, 15 * 40, 1500, 5),           // under a pixel
      Placed("Flat", ControlKind::Line, "", 15 * 10, 0, 0, 15 * 3),         // no width
      Placed("Status", ControlKind::StatusPanel, "Outer", 150, 150, 600, 300),
  };
  static const std::array forms = {Design("Main", controls)};
  FormModel model(forms);
  RecordingToolkit toolkit(model);
  const BoundForm& form = *toolkit.loop.forms().front();
  struct Row {
    std::string_view name;
    PixelRect inContainer;
    PixelRect inForm;  // scrolled down by 8 pixels
  };
  const std::array rows = {
      Row{"Outer", {20, 10, 220, 110}, {20, 2, 220, 102}},
      Row{"Inner", {10, 20, 110, 60}, {30, 22, 130, 62}},
      Row{"Deep", {10, 10, 210, 30}, {40, 32, 130, 52}},
      Row{"Low", {10, 30, 50, 70}, {40, 52, 80, 62}},
      Row{"Thin", {0, 40, 100, 41}, {0, 32, 100, 33}},
      Row{"Flat", {10, 0, 10, 3}, {10, -8, 10, -5}},
      // Along the bottom of the 400 x 300 client area, not moved by scrolling or its panel.
      Row{"Status", {0, 280, 400, 300}, {0, 280, 400, 300}},
  };
  ASSERT_EQ(form.controls.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const BoundControl& b = *form.controls[i];
    SCOPED_TRACE(std::string(rows[i].name));
    EXPECT_EQ(PlaceInContainer(*b.control, 400, 300, &Scale), rows[i].inContainer);
    EXPECT_EQ(PlaceInForm(b, 400, 300, 8, &Scale), rows[i].inForm);
  }
}

TEST(PlacementTest, AControlIsShownAndUsableOnlyWithItsContainers) {
  static const std::array controls = {Make("Outer", ControlKind::Panel),
                                      Make("Inner", ControlKind::Frame, "Outer"),
                                      Make("Deep", ControlKind::CheckBox, "Inner")};
  static const std::array forms = {Design("Main", controls)};
  FormModel model(forms);
  model["Main"].Load();
  RecordingToolkit toolkit(model);
  const BoundControl& deep = *toolkit.loop.forms().front()->controls[2];
  EXPECT_TRUE(deep.ShownWithContainers());
  EXPECT_TRUE(deep.EnabledWithContainers());
  model["Main"]["Outer"].SetVisible(false);
  EXPECT_FALSE(deep.ShownWithContainers());
  EXPECT_TRUE(deep.EnabledWithContainers());
  model["Main"]["Outer"].SetVisible(true);
  model["Main"]["Inner"].SetEnabled(false);
  EXPECT_TRUE(deep.ShownWithContainers());
  EXPECT_FALSE(deep.EnabledWithContainers());
  EXPECT_TRUE(toolkit.loop.forms().front()->controls[0]->EnabledWithContainers());
}

}  // namespace
}  // namespace kestrane
