// The binding of the form model to Win32: the toolkit of the shared binding loop
// (platform/binding_loop.h). Every loaded, shown form gets a top-level window (the first form
// the main window, the others owned by it) and every control of its design a Win32 control of
// its kind (controls.h), placed from its twips at the screen's DPI. What the user does goes to
// the model as its User* events, keys and clicks through the input policy
// (platform/input_policy.h); after each event and each tick the loop has the changed properties
// shown on the windows. The binding holds no state of the calculator.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "frontends/win32/controls.h"
#include "frontends/win32/win32_common.h"
#include "frontends/win32/win32_ports.h"
#include "platform/binding_loop.h"
#include "platform/form_model.h"
#include "platform/input_policy.h"

namespace kestrane::win32 {

class FormBinding final : public ModalRunner, private BindingToolkit, private ControlHost {
 public:
  explicit FormBinding(FormModel& model);
  ~FormBinding() override;
  FormBinding(const FormBinding&) = delete;
  FormBinding& operator=(const FormBinding&) = delete;

  // Becomes the model's modal runner, mirrors the model and starts the 50 ms clock.
  void Start();
  // Paced ticks: a tick at once after every user event, and the clock rests while ticks change
  // nothing (see TickPacer). `fingerprint` sums up the state the model's properties do not show.
  void PaceTicks(std::function<std::uint64_t()> fingerprint) {
    loop_.PaceTicks(std::move(fingerprint));
  }
  bool ClockRunning() const { return loop_.clockRunning(); }
  // Stops the clock for good: ticks come only from TimerTick (a test that ticks by hand).
  void StopClock() { loop_.StopClock(); }

  // Mirrors onto the windows whatever changed in the model since the last time.
  void Sync() { loop_.Sync(); }
  // The clock's work: one tick of the model, then the mirror. False when the model refused the
  // tick (a handler or a modal box it opened is still open).
  bool TimerTick() { return loop_.TimerTick(); }

  // Called once when the first form of the model (the main window) has been unloaded.
  void SetOnMainClosed(std::function<void()> callback) {
    loop_.SetOnMainClosed(std::move(callback));
  }

  // One message of the thread's queue, for every message loop of the program: the form's keys
  // (a menu shortcut, a key the model takes) first, then the window it is for.
  void Deliver(const MSG& message);
  // The program's message loop, until the quit message.
  void RunMessages();

  // The window of a form, or null while it has none.
  HWND Window(std::string_view formName) const;
  // The window of a control, or null while its form has no window.
  HWND ControlWindow(const Control& control) const;

  // ModalRunner: runs a nested message loop until `form` is unloaded; the program's other
  // windows take no input meanwhile.
  void RunModal(Form& form) override;

 private:
  // Before TranslateMessage: true when the message was a menu shortcut or a key the model takes,
  // and has been handled.
  bool PreTranslate(const MSG& message);
  struct FormWindow;
  static FormWindow* ViewOf(const BoundForm& form);

  // BindingToolkit
  void MakeWindow(BoundForm& bound) override;
  void DropWindow(BoundForm& bound) override;
  void ShowForm(BoundForm& bound, bool printedChanged) override;
  void ShowControl(BoundForm& form, BoundControl& control) override;
  void ShowMenu(BoundForm& bound, bool created, bool full) override;
  void ShowVisible(BoundForm& bound, bool visible) override;
  void BringToFront(BoundForm& bound) override;
  bool ShowFocus(BoundForm& form, BoundControl& control) override;
  bool RunClock(bool run) override;

  static LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR data);
  static LRESULT CALLBACK ClockProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  LRESULT OnFormMessage(FormWindow& form, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnControlMessage(Wnd& b, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  // The control's view while `hwnd` is its window (or its text part); null once the form's
  // window is gone, or made anew.
  static Wnd* LiveWindow(const BoundControl& bound, HWND hwnd);
  // The system's own handling of the message, then the control's selection as it left it.
  LRESULT SystemHandles(const BoundControl& bound, HWND hwnd, UINT message, WPARAM wParam,
                        LPARAM lParam);
  void OnCommand(FormWindow& form, WPARAM wParam, LPARAM lParam);
  bool OnKeyDown(Wnd* b, FormWindow* form, WPARAM wParam, LPARAM lParam);
  bool OnChar(Wnd* b, FormWindow* form, HWND hwnd, WPARAM wParam, LPARAM lParam);
  // The model takes the key on the control, else on the form.
  void ApplyKeyAction(Wnd* b, FormWindow* form, const KeyAction& action);
  void PaintPrinted(FormWindow& form, HWND hwnd);

  FormWindow* FormOfWindow(HWND hwnd) const;
  Wnd* ControlOfWindow(HWND hwnd) const;
  // The window's size from its design's client area at the present dots per inch.
  void SizeFormWindow(FormWindow& view);
  void ScrollFormWindow(FormWindow& view, int to);
  void PlaceFormWindow(FormWindow& view, POINT position);
  // The window was moved onto a screen of `dpi` dots per inch: every window is laid out anew.
  void OnDpiChanged(HWND hwnd, int dpi, const RECT& suggested);

  // ControlHost
  void Forward(const std::function<void()>& event, bool full = true) override {
    loop_.Forward(event, full);
  }
  FormModel& model() override { return model_; }
  Clipboard& clipboard() override { return clipboard_; }
  bool syncing() const override { return loop_.syncing(); }

  FormModel& model_;
  Win32Clipboard clipboard_;
  BindingLoop loop_;
  HWND clock_ = nullptr;  // a message-only window: the clock's timer and queued mirrors
  ClickTracker clicks_;
  // The key-down the model took: the WM_CHAR and WM_KEYUP that follow it are not the system's.
  std::optional<Keystroke> takenKey_;
  WPARAM takenVirtualKey_ = 0;
  wchar_t highSurrogate_ = 0;
  // The windows a modal form's loop has disabled, per open loop.
  struct ModalLoop {
    const BoundForm* form;
    std::vector<HWND> disabled;
  };
  std::vector<ModalLoop> modalLoops_;
};

}  // namespace kestrane::win32
