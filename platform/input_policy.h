// How a desktop front end turns the keys and mouse buttons of its window system into events of
// the form model: which keys each kind of control handles and which it leaves to the system,
// which kinds take mouse clicks and how a press and a release make one. A front end maps its
// system's events to a Keystroke or to presses and releases, asks the policy, and calls the
// model; it decides nothing itself, so that every front end behaves alike.
#pragma once

#include <string>
#include <string_view>

#include "platform/form_model.h"

namespace kestrane {

// A key as the window system reports it, in the system's own terms made common: the keys the
// model treats by name, and every other key by the character it types.
enum class KeyName { Enter, Tab, Up, Down, Left, Right, F1, Backspace, Delete, Insert, Other };

struct Keystroke {
  KeyName key = KeyName::Other;
  // The character the key types, 0 for none: letters, digits, punctuation, ' ' for the space
  // bar, '\r' for Enter, 8 for Backspace, 27 for Escape. With Ctrl, the letter of the key
  // ('v') or its control code (0x16) alike.
  char32_t character = 0;
  bool shift = false;
  bool control = false;
  bool alt = false;
  bool meta = false;        // the system's own modifier (the Windows or Super key)
  bool autoRepeat = false;  // a repeat of a held key
};

// What the model makes of a keystroke.
enum class KeyRoute {
  System,    // the window system keeps it (editing keys, shortcuts, opening a list)
  Swallow,   // nobody: the key does nothing (a held button's repeats)
  Tab,       // the model walks the form's tab order (UserTab)
  KeyDown,   // UserKeyDown(control, code, shift)
  KeyPress,  // UserKeyPress(control, character), or UserKeyPressForm on the window itself
  Edit,  // an editing key of a text box: UserBackspace, UserDelete, UserCut, UserPaste, UserUndo
};

enum class EditAction { Backspace, Delete, Cut, Paste, Undo };

struct KeyAction {
  KeyRoute route = KeyRoute::System;
  int code = 0;            // KeyDown: kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyF1
  int shift = 0;           // KeyDown: 1 Shift, 2 Ctrl, 4 Alt
  char32_t character = 0;  // KeyPress
  bool backward = false;   // Tab
  EditAction edit = EditAction::Backspace;  // Edit
};

// The window system's clipboard, as a front end reaches it.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual std::string Text() = 0;
  virtual void SetText(std::string_view text) = 0;
};

// The model's shift state of a keystroke: 1 Shift, 2 Ctrl, 4 Alt.
int ShiftState(const Keystroke& key);

// A keystroke on a control that holds the focus.
KeyAction KeyOnControl(const Control& control, const Keystroke& key);
// A keystroke that reaches the window itself, no control of it holding the focus.
KeyAction KeyOnForm(const Keystroke& key);

// Runs the model's event of an action on a control (for Tab, on its form), or on the window
// itself; a cut and a paste go through `clipboard`. False for System and Swallow, which the
// model does not see.
bool ApplyKey(FormModel& model, Control& control, const KeyAction& action,
              Clipboard* clipboard = nullptr);
bool ApplyKey(FormModel& model, Form& form, const KeyAction& action);

// Kinds that the mouse clicks (a press and a release over the same control); push buttons,
// lists, text boxes and spin buttons are clicked by their own widgets.
bool ClickableByMouse(ControlKind kind);

// A press of the left button and its release make a click when both are on the same target
// and the release is inside it.
class ClickTracker {
 public:
  void Press(const void* target) { pressed_ = target; }
  // True when the release makes a click of `target`.
  bool Release(const void* target, bool inside) {
    const bool click = pressed_ == target && target != nullptr && inside;
    pressed_ = nullptr;
    return click;
  }
  // The target went away (its window closed).
  void Forget(const void* target) {
    if (pressed_ == target) pressed_ = nullptr;
  }

 private:
  const void* pressed_ = nullptr;
};

}  // namespace kestrane
