// What every front end presents alike: accessible names, the docked status line, the main form.
#include "platform/presentation.h"

#include <gtest/gtest.h>

#include <array>

namespace kestrane {
namespace {

// The container is the name of the enclosing control, and is empty for one that stands directly on
// the form.
ControlDesign Design(std::string_view name, ControlKind kind, std::string_view container,
                     std::string_view text) {
  ControlDesign s;
  s.name = name;
  s.kind = kind;
  s.container = container;
  s.text = text;
  return s;
}

// The spaces around " Voltage (U) " and " 75 C " are there on purpose: the accessible names must
// come out trimmed.
const std::array kMain = {
    Design("Frame", ControlKind::Frame, {}, " Voltage (U) "),
    Design("Field", ControlKind::TextBox, "Frame", "208"),
    Design("Spin", ControlKind::SpinButton, "Frame", ""),
    Design("List", ControlKind::DropDownList, "Frame", "a"),
    Design("Option", ControlKind::OptionButton, "Frame", " 75 C "),
    Design("Alone", ControlKind::PushButton, {}, "Close"),
    Design("Status", ControlKind::StatusPanel, {}, ""),
};
const std::array kOther = {Design("Label", ControlKind::Label, {}, "x")};

FormDesign FormOf(std::string_view name, std::span<const ControlDesign> controls) {
  FormDesign f;
  f.name = name;
  f.caption = name;
  f.controls = controls;
  return f;
}
// This must follow kMain and kOther, because the designs are built from spans over those arrays.
const std::array kForms = {FormOf("Main", kMain), FormOf("Other", kOther)};

TEST(Presentation, AccessibleNames) {
  FormModel model(kForms);
  Form& main = model["Main"];
  struct Row {
    const char* control;
    const char* name;
    const char* description;
  };
  // A text box, list or spin button takes its frame's caption as its name, so the field is not
  // announced by its value "208". An option button has a caption of its own, and the frame's
  // caption moves to the description. Outside a frame the description stays empty.
  const Row rows[] = {
      {"Field", "Voltage (U)", ""},  // a value, named by its frame
      {"Spin", "Voltage (U)", ""},   // no caption
      {"List", "Voltage (U)", ""},  {"Option", "75 C", "Voltage (U)"},
      {"Alone", "Close", ""},       {"Frame", "Voltage (U)", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.control);
    const AccessibleText text = AccessibleOf(main[row.control]);
    EXPECT_EQ(text.name, row.name);
    EXPECT_EQ(text.description, row.description);
  }
}

TEST(Presentation, DockedStatusLineAndMainForm) {
  FormModel model(kForms);
  // The status panel is compared with a push button on the same form, so the answer depends on the
  // control and not on the form.
  EXPECT_TRUE(DockedToBottom(model["Main"]["Status"]));
  EXPECT_FALSE(DockedToBottom(model["Main"]["Alone"]));
  EXPECT_TRUE(IsMainForm(model["Main"]));
  EXPECT_FALSE(IsMainForm(model["Other"]));
}

}  // namespace
}  // namespace kestrane
