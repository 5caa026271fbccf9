// Helpers that write the design data of the windows: a control at its place (twips) and the
// ways a design differs from the defaults.
#pragma once

#include <span>
#include <string_view>

#include "platform/form_model.h"

namespace kestrane::design {

inline ControlDesign Make(std::string_view name, ControlKind kind, std::string_view container,
                          int left, int top, int width, int height, std::string_view text = {}) {
  ControlDesign s;
  s.name = name;
  s.kind = kind;
  s.container = container;
  s.left = left;
  s.top = top;
  s.width = width;
  s.height = height;
  s.text = text;
  return s;
}

inline ControlDesign With(ControlDesign s, Color color) {
  s.color = color;
  return s;
}

// The face the control is drawn on (its back colour).
inline ControlDesign Back(ControlDesign s, Color color) {
  s.backColor = color;
  return s;
}

inline ControlDesign Selected(ControlDesign s) {
  s.value = true;
  return s;
}

inline ControlDesign Hidden(ControlDesign s) {
  s.visible = false;
  return s;
}

inline ControlDesign MaxLength(ControlDesign s, int n) {
  s.maxLength = n;
  return s;
}

inline ControlDesign Entry(std::string_view name, std::string_view container, int left, int top,
                           int width, int height, std::string_view text, int maxLength = 0) {
  ControlDesign s = Make(name, ControlKind::TextBox, container, left, top, width, height, text);
  s.maxLength = maxLength;
  s.backColor = colors::kScrollBar;
  s.alignRight = true;
  return s;
}

inline ControlDesign Timer(std::string_view name, bool running) {
  ControlDesign s = Make(name, ControlKind::Timer, {}, 0, 0, 0, 0);
  s.interval = 50;
  s.enabled = running;
  return s;
}

// The calculator's groups stand on a darker face, on which its white unit labels can be read.
inline ControlDesign Group(std::string_view name, int left, int top, int width, int height,
                           std::string_view caption) {
  ControlDesign s = Make(name, ControlKind::Frame, {}, left, top, width, height, caption);
  s.backColor = colors::kGrey;
  return s;
}

inline ControlDesign RightAligned(ControlDesign s) {
  s.alignRight = true;
  return s;
}

inline ControlDesign HelpPointer(ControlDesign s) {
  s.helpPointer = true;
  return s;
}

inline ControlDesign Font(ControlDesign s, float size, bool bold) {
  s.fontSize = size;
  s.bold = bold;
  return s;
}

inline ControlDesign Disabled(ControlDesign s) {
  s.enabled = false;
  return s;
}

// An item of the menu bar: a menu of the bar (no parent) or an item of the menu `parent`.
inline ControlDesign MenuItem(std::string_view name, std::string_view parent,
                              std::string_view caption, std::string_view shortcut = {}) {
  ControlDesign s = Make(name, ControlKind::Menu, parent, 0, 0, 0, 0, caption);
  s.shortcut = shortcut;
  return s;
}

// A window of the given outer and client sizes (twips) with a close box, neither modal nor
// with a minimize box; its controls are `controls`.
inline FormDesign Window(std::string_view name, std::string_view caption, int width, int height,
                         int clientWidth, int clientHeight,
                         std::span<const ControlDesign> controls) {
  FormDesign f;
  f.name = name;
  f.caption = caption;
  f.width = width;
  f.height = height;
  f.clientWidth = clientWidth;
  f.clientHeight = clientHeight;
  f.controls = controls;
  return f;
}

}  // namespace kestrane::design
