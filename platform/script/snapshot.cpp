#include "platform/script/snapshot.h"

#include <array>
#include <string_view>
#include <type_traits>
#include <variant>

namespace kestrane::script {
namespace {

// The form whose timers are reported, and whose controls a path may name without naming the form.
constexpr std::string_view kMainForm = "Dizav";

// Must match the keys that Snapshot sets: ExpandPath takes a first segment missing here for the
// name of a form or control.
constexpr std::array<std::string_view, 9> kTopLevelKeys = {
    "windows", "focus", "timers", "state", "messages", "prompts", "beeps", "editors", "configFile"};

Json Text(std::string_view text) {
  return Json::String(text);
}
Json Number(double value) {
  return Json::Number(value);
}
Json Flag(bool value) {
  return Json::Bool(value);
}
Json ColorJson(Color color) {
  return Json::String(ColorToText(color));
}

Json StateJson(const CalcState& state) {
  Json out = Json::Object();
  for (const auto& [name, value] : DescribeState(state)) {
    // The type held decides the JSON type: no value becomes null, a double a number, and anything
    // else is written as a string.
    out.Set(name, std::visit(
                      [](const auto& v) -> Json {
                        using T = std::decay_t<decltype(v)>;
                        // The branches need if constexpr: with a plain if, Json::Number(v) would
                        // have to compile for a monostate as well.
                        if constexpr (std::is_same_v<T, std::monostate>) {
                          return Json();
                        } else if constexpr (std::is_same_v<T, double>) {
                          return Json::Number(v);
                        } else {
                          return Json::String(v);
                        }
                      },
                      value));
  }
  return out;
}

Json TimerFlag(const Form* main, std::string_view name) {
  // A main form that is missing or not loaded reports its timers as off, whatever the timer
  // controls themselves say.
  if (main == nullptr || !main->loaded()) return Flag(false);
  const Control* timer = main->Find(name);
  return Flag(timer != nullptr && timer->timerEnabled());
}

}  // namespace

Json ControlJson(const Control& c) {
  Json out = Json::Object();
  // Each kind reports its own selection of fields, and a path to a field not set for that kind
  // leads nowhere. There is no default case, so a kind added without one would give an empty
  // object.
  switch (c.kind()) {
    case ControlKind::TextBox:
      out.Set("text", Text(c.text()));
      out.Set("selStart", Number(c.selStart()));
      out.Set("selLength", Number(c.selLength()));
      out.Set("visible", Flag(c.visible()));
      out.Set("enabled", Flag(c.enabled()));
      break;
    case ControlKind::Label:
    case ControlKind::Panel:
    case ControlKind::StatusPanel:
      out.Set("caption", Text(c.caption()));
      out.Set("color", ColorJson(c.color()));
      out.Set("visible", Flag(c.visible()));
      break;
    case ControlKind::Frame:
      out.Set("caption", Text(c.caption()));
      out.Set("visible", Flag(c.visible()));
      break;
    case ControlKind::OptionButton:
      out.Set("caption", Text(c.caption()));
      out.Set("value", Flag(c.value()));
      out.Set("visible", Flag(c.visible()));
      out.Set("enabled", Flag(c.enabled()));
      out.Set("highlight", Flag(c.highlight()));
      break;
    case ControlKind::CheckBox:
      out.Set("caption", Text(c.caption()));
      out.Set("value", Flag(c.value()));
      out.Set("visible", Flag(c.visible()));
      out.Set("enabled", Flag(c.enabled()));
      break;
    // Only this kind reports its position and height.
    case ControlKind::PushButton:
      out.Set("caption", Text(c.caption()));
      out.Set("enabled", Flag(c.enabled()));
      out.Set("visible", Flag(c.visible()));
      out.Set("top", Number(c.top()));
      out.Set("height", Number(c.height()));
      break;
    case ControlKind::ComboBox:
    // The braces give items a scope of its own; without them the later case labels would jump past
    // its initialization, which does not compile.
    case ControlKind::DropDownList: {
      Json items = Json::Array();
      for (const std::string& item : c.items()) items.Push(Text(item));
      out.Set("items", std::move(items));
      out.Set("index", Number(c.listIndex()));
      out.Set("text", Text(c.text()));
      out.Set("color", ColorJson(c.color()));
      break;
    }
    case ControlKind::Timer:
      out.Set("enabled", Flag(c.timerEnabled()));
      out.Set("interval", Number(c.interval()));
      break;
    case ControlKind::SpinButton:
      out.Set("visible", Flag(c.visible()));
      out.Set("enabled", Flag(c.enabled()));
      break;
    case ControlKind::Picture:
    case ControlKind::Line:
      out.Set("visible", Flag(c.visible()));
      break;
  }
  return out;
}

Json FormJson(const Form& form) {
  Json out = Json::Object();
  out.Set("loaded", Flag(form.loaded()));
  // A form that is not loaded has this one field, so paths to its caption or controls find nothing
  // until it is loaded.
  if (!form.loaded()) return out;
  out.Set("visible", Flag(form.visible()));
  out.Set("caption", Text(form.caption()));
  out.Set("left", Number(form.left()));
  out.Set("top", Number(form.top()));
  out.Set("width", Number(form.width()));
  out.Set("height", Number(form.height()));
  Json controls = Json::Object();
  // Set replaces the value of a key it already has, so of two controls with the same name only the
  // later one would appear, in the place of the earlier.
  for (const auto& control : form.controls()) controls.Set(control->name(), ControlJson(*control));
  out.Set("controls", std::move(controls));
  Json printed = Json::Array();
  for (const PrintedLine& line : form.printed()) {
    Json entry = Json::Object();
    entry.Set("text", Text(line.text));
    entry.Set("size", Number(line.size));
    entry.Set("bold", Flag(line.bold));
    entry.Set("color", ColorJson(line.color));
    printed.Push(std::move(entry));
  }
  out.Set("printed", std::move(printed));
  return out;
}

Json Snapshot(const SnapshotSources& s) {
  Json out = Json::Object();

  Json windows = Json::Object();
  // Forms that are not loaded are listed too, so a script can check that a window is closed.
  for (const auto& form : s.model.forms()) windows.Set(form->name(), FormJson(*form));
  out.Set("windows", std::move(windows));

  const Control* focus = s.model.focus();
  // The focus is written as form and control joined by a dot, such as "Dizav.VDL", or as null when
  // no control has it.
  if (focus != nullptr) {
    std::string name(focus->form().name());
    name.push_back('.');
    name.append(focus->name());
    out.Set("focus", Text(name));
  } else {
    out.Set("focus", Json());
  }

  // May be null; TimerFlag then gives false for both timers.
  const Form* main = s.model.FindForm(kMainForm);
  Json timers = Json::Object();
  timers.Set("Timer1", TimerFlag(main, "Timer1"));
  timers.Set("Timer2", TimerFlag(main, "Timer2"));
  out.Set("timers", std::move(timers));

  out.Set("state", StateJson(s.state));

  Json messages = Json::Array();
  for (const MessageRecord& m : s.dialogs.messages()) {
    Json entry = Json::Object();
    entry.Set("style", Number(m.style));
    entry.Set("title", Text(m.title));
    entry.Set("text", Text(m.text));
    messages.Push(std::move(entry));
  }
  out.Set("messages", std::move(messages));

  Json prompts = Json::Array();
  for (const PromptRecord& p : s.dialogs.prompts()) {
    Json entry = Json::Object();
    entry.Set("message", Text(p.message));
    entry.Set("title", Text(p.title));
    entry.Set("default", Text(p.defaultAnswer));
    entry.Set("answer", Text(p.answer));
    prompts.Push(std::move(entry));
  }
  out.Set("prompts", std::move(prompts));

  out.Set("beeps", Number(s.dialogs.beeps()));

  Json editors = Json::Array();
  for (const EditorRecord& e : s.editor.editors()) {
    Json entry = Json::Object();
    entry.Set("title", Text(e.title));
    entry.Set("open", Flag(e.open));
    entry.Set("text", Text(e.text));
    editors.Push(std::move(entry));
  }
  out.Set("editors", std::move(editors));

  // Null means that there is no content to show, which stays distinct from an empty text.
  out.Set("configFile", s.configFile ? Text(*s.configFile) : Json());
  return out;
}

std::optional<std::vector<std::string>> ExpandPath(const FormModel& model,
                                                   std::span<const std::string> path) {
  if (path.empty()) return std::nullopt;
  const std::string& first = path[0];
  std::vector<std::string> full;
  std::size_t rest = 1;
  // Top-level keys are tried first and win over a form or control of the same name; such a path is
  // returned unchanged.
  for (std::string_view key : kTopLevelKeys) {
    if (first == key) return std::vector<std::string>(path.begin(), path.end());
  }
  if (const Form* form = model.FindForm(first)) {
    full = {"windows", first};
    // The second segment counts as a control only if the form has one of that name:
    // Dizav.VDL.caption becomes windows.Dizav.controls.VDL.caption, while Dizav.caption becomes
    // windows.Dizav.caption.
    if (path.size() > 1 && form->Find(path[1]) != nullptr) {
      full.push_back("controls");
      full.push_back(path[1]);
      rest = 2;
    }
  } else if (const Form* main = model.FindForm(kMainForm); main && main->Find(first)) {
    // A control of the main form can stand alone: VDL.text becomes
    // windows.Dizav.controls.VDL.text.
    full = {"windows", std::string(kMainForm), "controls", first};
  } else {
    return std::nullopt;
  }
  // rest is the number of segments already placed in full. The others are copied unchecked, so a
  // result does not prove that the path leads to a value.
  full.insert(full.end(), path.begin() + static_cast<std::ptrdiff_t>(rest), path.end());
  return full;
}

}  // namespace kestrane::script
