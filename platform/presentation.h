// What every desktop front end shows the same way, decided once beside the model: what a
// screen reader says of a control, the status line docked along the bottom edge, and which
// form is the main window (the first: the others are owned by it and close with it).
#pragma once

#include <string>

#include "platform/form_model.h"

namespace kestrane {

// A control's accessible name and description: its own caption (blanks trimmed), with the
// caption of its frame as the description; a field or a list, which shows a value rather than
// a caption, and a control without a caption (a spin button) are named by their frame
// ("Voltage (U) (Phase to Phase)").
struct AccessibleText {
  std::string name;
  std::string description;
};
AccessibleText AccessibleOf(const Control& control);
// The names of a spin button's two arrows.
inline constexpr std::string_view kStepUpName = "Step up";
inline constexpr std::string_view kStepDownName = "Step down";

// Whether the control lies along the bottom edge of its window across the whole width, its
// design height tall, wherever its design places it.
bool DockedToBottom(const Control& control);

// Whether the form is the program's main window.
bool IsMainForm(const Form& form);

}  // namespace kestrane
