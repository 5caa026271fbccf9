// One small type per kind of control, each over the HWND of its Win32 control: created from
// plain create arguments, it shows the model's properties on its window and turns its own
// notifications (WM_COMMAND and WM_NOTIFY, which the form's window reflects to the control that
// sent them) into the model's events. Labels, the status line, pictures, panels and lines are
// STATIC controls, text boxes EDIT controls, frames group boxes, option buttons, check boxes and
// push buttons buttons that the model checks (not the automatic kinds), lists COMBOBOX controls,
// spin buttons up-down controls. All are children of the form's window, placed over their
// container.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontends/win32/win32_common.h"
#include "platform/binding_loop.h"
#include "platform/input_policy.h"

namespace kestrane::win32 {

// The identifier of a control's window in WM_COMMAND and WM_NOTIFY: its index in the form's
// design plus this base.
inline constexpr int kControlIdBase = 1000;

// What a control tells the model through: the binding loop's Forward, and whether what the
// window reports now is the user's doing (not while the mirror writes to it).
class ControlHost {
 public:
  virtual void Forward(const std::function<void()>& event, bool full = true) = 0;
  virtual FormModel& model() = 0;
  virtual Clipboard& clipboard() = 0;
  virtual bool syncing() const = 0;

 protected:
  ~ControlHost() = default;
};

// What every control's window is created from.
struct CreateArgs {
  HWND parent = nullptr;  // the form's window
  int id = 0;             // the identifier of WM_COMMAND and WM_NOTIFY
  HFONT font = nullptr;
};

// The window of a control while its form has one (the view of the binding loop).
class Wnd : public ControlView {
 public:
  Wnd(BoundControl& bound, ControlHost& host) : bound(bound), control(*bound.control), host(host) {}
  Wnd(const Wnd&) = delete;
  Wnd& operator=(const Wnd&) = delete;

  BoundControl& bound;  // its place in the tree of containers
  Control& control;
  HWND hwnd = nullptr;
  HWND edit = nullptr;  // the EDIT that takes the text: a text box, the text part of a list

  // Shows the model's properties: its place, what its kind shows (text, caption, value,
  // entries, selection), usability and visibility with its containers', and its colours.
  void Show(SIZE client, int scrolled);
  // Places it only (the form scrolled).
  void Place(SIZE client, int scrolled);

  // WM_COMMAND and WM_NOTIFY reflected by the form's window.
  virtual void OnCommand(int /*code*/) {}
  virtual bool OnNotify(const NMHDR& /*header*/, LRESULT& /*result*/) { return false; }
  // A message to its window (or its text part) that its kind handles itself; true with
  // `result` when it did.
  virtual bool OnMessage(UINT /*message*/, WPARAM /*wParam*/, LPARAM /*lParam*/,
                         LRESULT& /*result*/) {
    return false;
  }
  // True while the control keeps the keys for itself (an open list).
  virtual bool KeepsKeys() const { return false; }
  // WM_CTLCOLOR*: the text and background colours on `dc`; answers the background brush.
  HBRUSH Colors(HDC dc) const;
  // The user may have moved the caret or the selection of the text part.
  void SelectionMaybeChanged();

 protected:
  bool Create(const CreateArgs& args, const wchar_t* className, DWORD style, DWORD exStyle = 0);
  virtual void ShowContent() {}
  // Where its window stands in the form's client area.
  virtual RECT Rect(SIZE client, int scrolled);
  virtual COLORREF Background() const;
  // An edit of the system's own in the text part (deleting, pasting, cutting, undoing).
  void TextEdited();
  // The edit's own menu (and any program) edits through WM_CUT, WM_PASTE, WM_CLEAR, WM_UNDO:
  // the model makes the edit, as it does for the keys.
  bool EditCommand(UINT message, LRESULT& result);
  // The model's selection on the text part.
  void ShowSelection();
  // Runs the model's event on this control and mirrors it. The event may close the form and
  // free this view: nothing of it is used afterwards.
  template <class Event>
  void Tell(const Event& event) {
    FormModel& model = host.model();
    Control& c = control;
    host.Forward([&model, &c, &event] { event(model, c); });
  }

  ControlHost& host;

 private:
  RECT placed_{};
  Color color_ = 0;
  bool highlight_ = false;
  bool painted_ = false;
};

// A label or the status line: its caption.
class LabelCtrl final : public Wnd {
 public:
  using Wnd::Wnd;
  bool Create(const CreateArgs& args, bool statusLine);

 private:
  void ShowContent() override;
  RECT Rect(SIZE client, int scrolled) override;
  // The height of the caption's lines wrapped at `width`, as last measured.
  int TextHeight(int width);
  std::wstring measured_;
  int measuredWidth_ = -1;
  HFONT measuredFont_ = nullptr;
  int textHeight_ = 0;
};

// A picture box: the design's picture, painted (platform/picture.h).
class PictureCtrl final : public Wnd {
 public:
  using Wnd::Wnd;
  bool Create(const CreateArgs& args);
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
};

// A panel or a line: a surface in its colour.
class PlainCtrl final : public Wnd {
 public:
  using Wnd::Wnd;
  bool Create(const CreateArgs& args);

 private:
  COLORREF Background() const override;
};

// A text box: its text and selection; its edits go to the model.
class EditCtrl final : public Wnd {
 public:
  using Wnd::Wnd;
  struct Args {
    bool multiLine = false;
    bool readOnly = false;
    bool alignRight = false;
  };
  bool Create(const CreateArgs& args, const Args& edit);
  void OnCommand(int code) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void ShowContent() override;
  COLORREF Background() const override;
};

// A frame: a group box painted in its colour with its title, that takes its clicks.
class GroupBoxCtrl final : public Wnd {
 public:
  using Wnd::Wnd;
  bool Create(const CreateArgs& args);
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void ShowContent() override;
  void Paint();
};

// An option button, a check box or a push button: its caption and check; a push button's
// mouse click goes to the model (Enter and the space bar go as keys).
class ButtonCtrl final : public Wnd {
 public:
  using Wnd::Wnd;
  bool Create(const CreateArgs& args, ControlKind kind);
  void OnCommand(int code) override;

 private:
  void ShowContent() override;
  COLORREF Background() const override;
};

// A list, with a text part or choose-only: its entries, index and text; a choice and an edit
// of the text part go to the model.
class ComboCtrl final : public Wnd {
 public:
  using Wnd::Wnd;
  bool Create(const CreateArgs& args, bool editable);
  void OnCommand(int code) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
  bool KeepsKeys() const override;

 private:
  void ShowContent() override;
  RECT Rect(SIZE client, int scrolled) override;
  COLORREF Background() const override;
  std::vector<std::string> items_;  // the entries the list shows
};

// A spin button: each arrow's step goes to the model; the position stays in the middle.
class UpDownCtrl final : public Wnd {
 public:
  using Wnd::Wnd;
  bool Create(const CreateArgs& args);
  bool OnNotify(const NMHDR& header, LRESULT& result) override;
};

// The window of a control, or null (no window, or a timer or menu item).
inline Wnd* WindowOf(const BoundControl& b) {
  return static_cast<Wnd*>(b.view.get());
}

// The window of the control's kind, created; null for timers and menu items, and when the
// system refuses the window.
std::unique_ptr<Wnd> CreateControl(BoundControl& bound, ControlHost& host, const CreateArgs& args);

}  // namespace kestrane::win32
