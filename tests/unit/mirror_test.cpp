// What a front end's mirror shows again: only what changed since its last pass, everything
// after it made a window anew, the requests to come to the front once, the main form's close
// once, and the modal loops ended when their form closes.
#include "platform/mirror.h"

#include <gtest/gtest.h>

#include <array>

namespace kestrane {
namespace {

ControlDesign Label(std::string_view name) {
  ControlDesign s;
  s.name = name;
  s.kind = ControlKind::Label;
  return s;
}

const std::array kMainControls = {Label("A"), Label("B")};
const std::array kBoxControls = {Label("C")};

FormDesign Design(std::string_view name, std::span<const ControlDesign> controls) {
  FormDesign f;
  f.name = name;
  f.caption = name;
  f.width = 1000;
  f.height = 800;
  f.controls = controls;
  return f;
}

const std::array kForms = {Design("Main", kMainControls), Design("Box", kBoxControls)};

class MirrorTest : public ::testing::Test {
 protected:
  MirrorTest() : model(kForms), main(model["Main"]), box(model["Box"]), mirror(model) {
    main.Show();
  }
  // A whole pass over every form and control: the names of what changed, after "(full)" for a
  // pass that shows everything.
  std::vector<std::string> Pass() {
    std::vector<std::string> changed;
    if (!mirror.BeginPass()) return {"(nothing)"};
    if (mirror.full()) changed.emplace_back("(full)");
    for (const auto& form : model.forms()) {
      if (mirror.FormChanged(*form)) changed.emplace_back(form->name());
      for (const auto& c : form->controls()) {
        if (mirror.ControlChanged(*c)) changed.emplace_back(c->name());
      }
    }
    mirrorClosed = mirror.EndPass();
    return changed;
  }

  FormModel model;
  Form& main;
  Form& box;
  Mirror mirror;
  bool mirrorClosed = false;
};

using Names = std::vector<std::string>;

TEST_F(MirrorTest, OnlyWhatChangedIsShownAgain) {
  EXPECT_EQ(Pass(), (Names{"(full)", "Main", "A", "B", "Box", "C"}));
  EXPECT_EQ(Pass(), (Names{"(nothing)"}));

  // A control's change is a change of its form too; the other controls stay as shown.
  main["B"].SetCaption("b");
  EXPECT_EQ(Pass(), (Names{"Main", "B"}));

  main.Move(10, 20);
  EXPECT_EQ(Pass(), (Names{"Main"}));
  // The user moved the window and the form followed: nothing to show again.
  main.Move(30, 40);
  mirror.Mirrored(main);
  EXPECT_EQ(Pass(), (Names{}));

  // A widget made anew is shown whole, even when the model did not change.
  mirror.Forget(main["A"]);
  mirror.WantFull();
  EXPECT_EQ(Pass(), (Names{"(full)", "A"}));
  mirror.Forget(box);
  mirror.WantFull();
  EXPECT_EQ(Pass(), (Names{"(full)", "Box"}));
}

TEST_F(MirrorTest, FrontRequestsAreAnsweredOnce) {
  EXPECT_FALSE(mirror.FrontRequested(main));
  main.ShowOrBringToFront();
  EXPECT_TRUE(mirror.FrontRequested(main));
  EXPECT_FALSE(mirror.FrontRequested(main));
  EXPECT_FALSE(mirror.FrontRequested(box));
}

TEST_F(MirrorTest, TheMainFormsCloseIsToldOnce) {
  Pass();
  EXPECT_FALSE(mirrorClosed);
  box.Show();
  box.Unload();
  Pass();
  EXPECT_FALSE(mirrorClosed);  // another form
  main.Unload();
  Pass();
  EXPECT_TRUE(mirrorClosed);
  EXPECT_TRUE(mirror.mainClosed());
  main.Show();
  main.Unload();
  Pass();
  EXPECT_FALSE(mirrorClosed);
}

TEST(MirrorBeforeStart, AMainFormNeverOpenIsNotClosed) {
  FormModel model(kForms);
  Mirror mirror(model);
  ASSERT_TRUE(mirror.BeginPass());
  EXPECT_FALSE(mirror.EndPass());
  EXPECT_FALSE(mirror.mainClosed());
}

TEST_F(MirrorTest, ModalLoopsEndWithTheirForm) {
  Pass();  // the main form is seen open
  box.Show();
  int boxQuits = 0, otherQuits = 0;
  const int boxLoop = mirror.AddModalLoop(box, [&] { ++boxQuits; });
  const int mainLoop = mirror.AddModalLoop(main, [&] { ++otherQuits; });
  mirror.FinishModalLoops();
  EXPECT_EQ(boxQuits, 0);
  box.Unload();
  mirror.FinishModalLoops();
  EXPECT_EQ(boxQuits, 1);
  EXPECT_EQ(otherQuits, 0);
  mirror.RemoveModalLoop(boxLoop);
  mirror.FinishModalLoops();
  EXPECT_EQ(boxQuits, 1);
  // Once the main form has closed, every loop ends, whatever its form.
  box.Show();
  mirror.AddModalLoop(box, [&] { ++boxQuits; });
  main.Unload();
  Pass();
  mirror.FinishModalLoops();
  EXPECT_EQ(boxQuits, 2);
  mirror.RemoveModalLoop(mainLoop);
}

}  // namespace
}  // namespace kestrane
