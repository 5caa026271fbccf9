#include "frontends/web/web_binding.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/binding_loop.h"
#include "platform/picture.h"
#include "platform/presentation.h"

namespace kestrane::web {
namespace {

// 15 twips make one CSS pixel (96 to the inch).
double Pixels(int twips) {
  return twips / 15.0;
}

std::string KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::TextBox:
      return "text";
    case ControlKind::Label:
      return "label";
    case ControlKind::Panel:
      return "panel";
    case ControlKind::StatusPanel:
      return "status";
    case ControlKind::Frame:
      return "frame";
    case ControlKind::OptionButton:
      return "option";
    case ControlKind::CheckBox:
      return "check";
    case ControlKind::PushButton:
      return "button";
    case ControlKind::ComboBox:
      return "combo";
    case ControlKind::DropDownList:
      return "list";
    case ControlKind::Timer:
      return "timer";
    case ControlKind::SpinButton:
      return "spin";
    case ControlKind::Picture:
      return "picture";
    case ControlKind::Line:
      return "line";
    case ControlKind::Menu:
      return "menu";
  }
  return "label";
}

// A colour for the page's style sheet: blue-green-red values as #rrggbb; the system colours as
// the page's own system colours that play the same part.
std::string CssColor(Color color) {
  if ((color & 0x80000000u) == 0) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", color & 0xFF, (color >> 8) & 0xFF,
                  (color >> 16) & 0xFF);
    return buffer;
  }
  static constexpr std::array<std::string_view, 25> kSystem = {
      "ButtonFace",     // 0 scroll bars
      "Canvas",         // 1 desktop
      "Highlight",      // 2 active caption
      "ButtonFace",     // 3 inactive caption
      "ButtonFace",     // 4 menu
      "Field",          // 5 window background
      "CanvasText",     // 6 window frame
      "CanvasText",     // 7 menu text
      "CanvasText",     // 8 window text
      "HighlightText",  // 9 caption text
      "ButtonBorder",   // 10 active border
      "ButtonBorder",   // 11 inactive border
      "Canvas",         // 12 application workspace
      "Highlight",      // 13 highlight
      "HighlightText",  // 14 highlighted text
      "ButtonFace",     // 15 button face
      "GrayText",       // 16 button shadow
      "GrayText",       // 17 grey text
      "ButtonText",     // 18 button text
      "GrayText",       // 19 inactive caption text
      "Field",          // 20 button highlight
      "CanvasText",     // 21 3-D dark shadow
      "ButtonFace",     // 22 3-D light
      "InfoText",       // 23 tooltip text
      "InfoBackground"  // 24 tooltip background
  };
  const std::uint32_t index = color & 0xFFFFu;
  return std::string(index < kSystem.size() ? kSystem[index] : "CanvasText");
}

std::string ScriptName(const Control& c) {
  return std::string(c.form().name()) + "." + std::string(c.name());
}

// The keys a control hands to the model, by the page's short names of them: the class of the
// key ("char" for any character it types, or the letter of a Ctrl shortcut) after its
// modifiers ("C-", "A-", "S-", "M-", "R-" for a held key's repeat). Each maps to "K" (the
// model takes the key), "P" or "X" (a paste or a cut: the page's own paste and cut events
// carry them, with the clipboard's text).
struct KeyProbe {
  std::string_view name;
  KeyName key;
  char32_t character;
};
constexpr std::array<KeyProbe, 18> kKeyProbes = {{
    {"Tab", KeyName::Tab, 0},
    {"Enter", KeyName::Enter, U'\r'},
    {"Up", KeyName::Up, 0},
    {"Down", KeyName::Down, 0},
    {"Left", KeyName::Left, 0},
    {"Right", KeyName::Right, 0},
    {"F1", KeyName::F1, 0},
    {"Backspace", KeyName::Backspace, 8},
    {"Delete", KeyName::Delete, 0},
    {"Insert", KeyName::Insert, 0},
    {"Escape", KeyName::Other, 27},
    {"Space", KeyName::Other, U' '},
    {"char", KeyName::Other, U'k'},
    {"x", KeyName::Other, U'x'},
    {"v", KeyName::Other, U'v'},
    {"z", KeyName::Other, U'z'},
    {"c", KeyName::Other, U'c'},
    {"a", KeyName::Other, U'a'},
}};
constexpr int kModifierSets = 32;  // Shift, Ctrl, Alt, Meta, a repeat: each held or not

Keystroke WithModifiers(int mods) {
  Keystroke k;
  k.shift = (mods & 1) != 0;
  k.control = (mods & 2) != 0;
  k.alt = (mods & 4) != 0;
  k.meta = (mods & 8) != 0;
  k.autoRepeat = (mods & 16) != 0;
  return k;
}

// The route of every key of the table, one character a key, the probes of each set of
// modifiers in turn: 'K', 'P', 'X', or '-' for a key the system keeps.
std::string KeyRoutes(const Control& c) {
  std::string routes;
  routes.reserve(kModifierSets * kKeyProbes.size());
  for (int mods = 0; mods < kModifierSets; ++mods) {
    Keystroke k = WithModifiers(mods);
    for (const KeyProbe& probe : kKeyProbes) {
      k.key = probe.key;
      k.character = probe.character;
      const KeyAction action = KeyOnControl(c, k);
      char route = 'K';
      if (action.route == KeyRoute::System) route = '-';
      if (action.route == KeyRoute::Edit && action.edit == EditAction::Paste) route = 'P';
      if (action.route == KeyRoute::Edit && action.edit == EditAction::Cut) route = 'X';
      routes += route;
    }
  }
  return routes;
}

// The table of KeyRoutes as the page reads it: a JSON object of the keys not the system's.
std::string KeyTable(std::string_view routes) {
  std::string table = "{";
  std::size_t at = 0;
  for (int mods = 0; mods < kModifierSets; ++mods) {
    const Keystroke k = WithModifiers(mods);
    std::string prefix;
    if (k.autoRepeat) prefix += "R-";
    if (k.meta) prefix += "M-";
    if (k.control) prefix += "C-";
    if (k.alt) prefix += "A-";
    if (k.shift) prefix += "S-";
    for (const KeyProbe& probe : kKeyProbes) {
      const char route = routes[at++];
      if (route == '-') continue;
      if (table.size() > 1) table += ',';
      ViewOps::Quote(table, prefix + std::string(probe.name));
      table += ":\"";
      table += route;
      table += '"';
    }
  }
  return table + "}";
}

std::string PrintedJson(const std::vector<PrintedLine>& lines) {
  std::string out = "[";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const PrintedLine& line = lines[i];
    if (i > 0) out += ',';
    out += "{\"text\":";
    ViewOps::Quote(out, line.text);
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, ",\"size\":%.4g,\"bold\":%s,\"color\":\"%s\"}",
                  static_cast<double>(line.size), line.bold ? "true" : "false",
                  CssColor(line.color).c_str());
    out += buffer;
  }
  return out + "]";
}

// The picture of a picture box as the page paints it on its canvas: its size, background and
// drawing operations; null when it shows none.
std::string PictureJson(const Control& c) {
  const Picture* picture = PictureOf(c.form().name(), c.name());
  if (picture == nullptr) return "null";
  static constexpr std::array<std::string_view, 6> kKinds = {"polyline", "line",      "polygon",
                                                             "ellipse",  "rectangle", "text"};
  ViewOps ops;
  for (const DrawOp& op : picture->ops) {
    std::string points = "[";
    for (const PicturePoint& point : op.points) {
      if (points.size() > 1) points += ',';
      char buffer[48];
      std::snprintf(buffer, sizeof buffer, "[%.6g,%.6g]", point.x, point.y);
      points += buffer;
    }
    points += ']';
    char rect[96];
    std::snprintf(rect, sizeof rect, "[%.6g,%.6g,%.6g,%.6g]", op.rect.left, op.rect.top,
                  op.rect.right, op.rect.bottom);
    ops.Op(kKinds[static_cast<std::size_t>(op.kind)])
        .Raw("points", points)
        .Raw("rect", rect)
        .Text("pen", CssColor(op.pen))
        .Number("penWidth", op.penWidth)
        .Text("fill", CssColor(op.fill))
        .Text("text", op.text)
        .Number("textPixels", op.textPixels)
        .Flag("bold", op.bold);
  }
  char head[96];
  std::snprintf(head, sizeof head, "{\"width\":%d,\"height\":%d,\"background\":", picture->width,
                picture->height);
  std::string out = head;
  ViewOps::Quote(out, CssColor(picture->background));
  return out + ",\"ops\":" + ops.Json() + "}";
}

KeyName KeyNameOf(const std::string& name) {
  static constexpr std::array<std::pair<std::string_view, KeyName>, 10> kNames = {{
      {"Enter", KeyName::Enter},
      {"Tab", KeyName::Tab},
      {"Up", KeyName::Up},
      {"Down", KeyName::Down},
      {"Left", KeyName::Left},
      {"Right", KeyName::Right},
      {"F1", KeyName::F1},
      {"Backspace", KeyName::Backspace},
      {"Delete", KeyName::Delete},
      {"Insert", KeyName::Insert},
  }};
  for (const auto& [text, key] : kNames) {
    if (name == text) return key;
  }
  return KeyName::Other;
}

// The clipboard of one paste: the text the page's paste event carried.
class PastedText final : public Clipboard {
 public:
  PastedText(std::string text, Clipboard& system) : text_(std::move(text)), system_(system) {}
  std::string Text() override { return text_; }
  void SetText(std::string_view text) override { system_.SetText(text); }

 private:
  std::string text_;
  Clipboard& system_;
};

}  // namespace

WebBinding::WebBinding(FormModel& model, Page& page, Clipboard& clipboard)
    : model_(model), page_(page), clipboard_(clipboard), loop_(model, *this) {
  loop_.SetOnMainClosed([this] { mainClosed_ = true; });
}

void WebBinding::Start() {
  model_.SetModalRunner(this);
  loop_.Start();
  Flush();
}

void WebBinding::Sync() {
  loop_.Sync();
  Flush();
}

bool WebBinding::TimerTick() {
  const bool ticked = loop_.TimerTick();
  Flush();
  return ticked;
}

void WebBinding::Flush() {
  // The timers have no element: whether each runs is told to the page when it changes, for
  // tests and users' own scripts.
  std::string timers = "{";
  for (const auto& bound : loop_.forms()) {
    for (const auto& b : bound->controls) {
      const Control& c = *b->control;
      if (c.kind() != ControlKind::Timer) continue;
      if (timers.size() > 1) timers += ',';
      timers += '"' + std::string(bound->form->name()) + '.' + std::string(c.name()) + "\":";
      timers += c.timerEnabled() ? "true" : "false";
    }
  }
  timers += '}';
  if (timers != timersShown_) {
    ops_.Op("timers").Raw("timers", timers);
    timersShown_ = timers;
  }
  if (ops_.empty()) return;
  const std::string json = ops_.Json();
  ops_ = ViewOps();
  page_.Apply(json);
}

void WebBinding::Pump(const std::function<bool()>& done) {
  while (!done()) {
    Flush();
    const PageEvent event = page_.NextEvent();
    if (!Dispatch(event)) answer_ = std::make_unique<PageEvent>(event);
  }
}

void WebBinding::Forward(Control& control, const std::function<void()>& event) {
  loop_.mirror().Forget(control);
  loop_.Forward(event, control.kind() == ControlKind::OptionButton);
  Flush();
}

bool WebBinding::Dispatch(const PageEvent& e) {
  const std::string& type = e.type;
  if (type == "tick") {
    TimerTick();
    return true;
  }
  if (type == "sync") {  // the page made its windows anew
    loop_.SyncAll();
    Flush();
    return true;
  }
  Form* form = model_.FindForm(e.Field(0));
  if (form == nullptr) return type != "answer";
  if (type == "close") {
    loop_.Forward([this, form] { model_.UserClose(*form); });
  } else if (type == "clickform") {
    loop_.Forward([this, form] { model_.UserClickForm(*form); }, false);
  } else if (type == "hoverform") {
    loop_.Forward([this, form] { model_.UserHoverForm(*form); }, false);
  } else if (type == "moved") {  // the user moved the window: the form's place follows
    form->Move(e.Number(1, form->left()), e.Number(2, form->top()));
    loop_.mirror().Mirrored(*form);
  } else if (type == "keyform") {
    Key(nullptr, *form, e);
  }
  if (type == "close" || type == "clickform" || type == "hoverform" || type == "moved" ||
      type == "keyform") {
    Flush();
    return true;
  }
  Control* c = form->Find(e.Field(1));
  if (c == nullptr) return true;  // an element of a window the page still showed
  if (type == "click") {
    Forward(*c, [this, c] { model_.UserClick(*c); });
  } else if (type == "choose") {
    const int index = e.Number(2, -1);
    if (index >= 0 && index < static_cast<int>(c->items().size())) {
      Forward(*c, [this, c, index] { model_.UserChoose(*c, index); });
    } else {
      Forward(*c, [] {});
    }
  } else if (type == "spin") {
    const bool up = e.Field(2) == "up";
    Forward(*c, [this, c, up] { model_.UserSpin(*c, up); });
  } else if (type == "focus") {
    // The page's focus is on the control now: the mirror moves it on only when the model's
    // focus goes elsewhere.
    loop_.FocusShown(c);
    if (c->CanFocus() && model_.focus() != c) Forward(*c, [this, c] { model_.UserFocus(*c); });
    if (model_.focus() != c) {
      loop_.FocusShown(nullptr);  // the model kept it elsewhere: the page shows it there
      Sync();
    }
  } else if (type == "hover") {
    loop_.Forward([this, c] { model_.UserHover(*c); }, false);
  } else if (type == "edit") {
    const std::string& text = e.Field(2);
    const int caret = CodePointIndex(text, e.Number(3));
    Forward(*c, [this, c, &text, caret] { model_.UserEditText(*c, text, caret); });
  } else if (type == "select") {
    const std::string& text = c->text();
    const int start = CodePointIndex(text, e.Number(2));
    const int end = CodePointIndex(text, e.Number(2) + e.Number(3));
    if (start != c->selStart() || end - start != c->selLength()) {
      loop_.Forward([this, c, start, end] { model_.UserSelect(*c, start, end - start); }, false);
    }
  } else if (type == "key") {
    Key(c, *form, e);
  }
  Flush();
  return true;
}

void WebBinding::Key(Control* control, Form& form, const PageEvent& e) {
  // Fields after the form and control: the key's name, the character it types (a code
  // point), Shift, Ctrl, Alt, Meta, a repeat, and for a paste the clipboard's text.
  Keystroke k;
  k.key = KeyNameOf(e.Field(2));
  k.character = static_cast<char32_t>(std::max(0, e.Number(3)));
  k.shift = e.Field(4) == "1";
  k.control = e.Field(5) == "1";
  k.alt = e.Field(6) == "1";
  k.meta = e.Field(7) == "1";
  k.autoRepeat = e.Field(8) == "1";
  if (control == nullptr) {
    const KeyAction action = KeyOnForm(k);
    if (action.route == KeyRoute::System || action.route == KeyRoute::Swallow) return;
    loop_.Forward([this, &form, action] { ApplyKey(model_, form, action); });
    return;
  }
  const KeyAction action = KeyOnControl(*control, k);
  if (action.route == KeyRoute::System || action.route == KeyRoute::Swallow) {
    Sync();
    return;
  }
  if (e.fields.size() > 9) {
    PastedText pasted(e.Field(9), clipboard_);
    Forward(*control,
            [this, control, action, &pasted] { ApplyKey(model_, *control, action, &pasted); });
  } else {
    Forward(*control, [this, control, action] { ApplyKey(model_, *control, action, &clipboard_); });
  }
}

// ---------------------------------------------------------------------------------------------
// The page as the loop's toolkit

namespace {

// What the loop keeps of a window and a control of the page: their elements are the page's,
// named by the form and control.
class PageView final : public FormView, public ControlView {};

}  // namespace

void WebBinding::MakeWindow(BoundForm& bound) {
  const Form& form = *bound.form;
  const FormDesign& design = form.design();
  const std::string formName(form.name());
  ops_.Op("form")
      .Text("form", formName)
      .Number("width", Pixels(design.clientWidth))
      .Number("height", Pixels(design.clientHeight))
      .Flag("closeBox", design.closeBox)
      .Flag("modal", bound.modal || design.modalDialog)
      .Flag("main", IsMainForm(form))
      .Text("cancel", design.cancelButton);
  // Each control's place in the window's tab order (-1: not a stop), by which a narrow page
  // stacks the window's frames.
  const std::vector<Control*> tabOrder = FormModel::TabOrder(form);
  auto tabPlace = [&tabOrder](const Control& c) {
    const auto at = std::find(tabOrder.begin(), tabOrder.end(), &c);
    return at == tabOrder.end() ? -1 : static_cast<int>(at - tabOrder.begin());
  };
  for (auto& b : bound.controls) {
    const Control& c = *b->control;
    if (c.kind() == ControlKind::Timer) continue;
    const ControlDesign& d = c.design();
    // Keys reach only a control that can hold the focus: the others have no table.
    const int keys = c.CanFocus() ? KeysOf(c) : -1;
    ops_.Op("control")
        .Text("form", formName)
        .Text("name", c.name())
        .Text("kind", KindName(c.kind()))
        .Text("container", c.container() != nullptr ? c.container()->name() : "")
        .Flag("multiLine", d.multiLine)
        .Flag("readOnly", d.readOnly)
        .Flag("alignRight", d.alignRight)
        .Flag("helpPointer", d.helpPointer)
        .Flag("bold", d.bold)
        .Flag("docked", DockedToBottom(c))
        .Number("fontSize", d.fontSize)
        .Number("maxLength", d.maxLength)
        .Number("tab", tabPlace(c))
        .Text("back", d.backColor == colors::kButtonFace ? std::string() : CssColor(d.backColor))
        .Text("shortcut", d.shortcut)
        .Number("keys", keys)
        .Raw("picture", c.kind() == ControlKind::Picture ? PictureJson(c) : "null");
    b->view = std::make_unique<PageView>();
  }
  bound.view = std::make_unique<PageView>();
}

int WebBinding::KeysOf(const Control& c) {
  const auto [at, added] =
      keyTables_.try_emplace(KeyRoutes(c), static_cast<int>(keyTables_.size()));
  if (added) ops_.Op("keys").Number("id", at->second).Raw("keys", KeyTable(at->first));
  return at->second;
}

void WebBinding::DropWindow(BoundForm& bound) {
  ops_.Op("unform").Text("form", bound.form->name());
}

void WebBinding::ShowForm(BoundForm& bound, bool printedChanged) {
  const Form& form = *bound.form;
  ops_.Op("formset")
      .Text("form", form.name())
      .Text("caption", form.caption())
      .Number("left", Pixels(form.left()))
      .Number("top", Pixels(form.top()))
      .Number("widthTwips", form.width())
      .Number("heightTwips", form.height());
  if (printedChanged) ops_.Raw("printed", PrintedJson(bound.printed));
}

void WebBinding::ShowControl(BoundForm& bound, BoundControl& b) {
  const Control& c = *b.control;
  const AccessibleText accessible = AccessibleOf(c);
  ops_.Op("set")
      .Text("form", bound.form->name())
      .Text("name", c.name())
      .Text("text", c.text())
      .Text("caption", c.caption())
      .Text("color", CssColor(c.color()))
      .Text("colorText", ColorToText(c.color()))
      .Flag("value", c.value())
      .Flag("visible", c.visible())
      .Flag("enabled", c.enabled())
      .Flag("highlight", c.highlight())
      .Number("selStart", Utf16Index(c.text(), c.selStart()))
      .Number("selEnd", Utf16Index(c.text(), c.selStart() + c.selLength()))
      .Number("left", Pixels(c.left()))
      .Number("top", Pixels(c.top()))
      .Number("width", Pixels(c.width()))
      .Number("height", Pixels(c.height()))
      .Texts("items", c.items())
      .Number("index", c.listIndex())
      .Text("accessibleName", accessible.name)
      .Text("description", accessible.description)
      .Flag("presented", accessible.presented);
}

void WebBinding::ShowMenu(BoundForm& bound, bool created, bool full) {
  for (auto& b : bound.controls) {
    if (b->control->kind() != ControlKind::Menu || b->view == nullptr) continue;
    if (created || full || b->changed) ShowControl(bound, *b);
  }
}

void WebBinding::ShowVisible(BoundForm& bound, bool visible) {
  ops_.Op("visible").Text("form", bound.form->name()).Flag("visible", visible);
}

void WebBinding::BringToFront(BoundForm& bound) {
  ops_.Op("front").Text("form", bound.form->name());
}

bool WebBinding::ShowFocus(BoundForm&, BoundControl& b) {
  ops_.Op("focus").Text("target", ScriptName(*b.control));
  return true;
}

bool WebBinding::RunClock(bool run) {
  if (run) {
    page_.StartClock();
  } else {
    page_.StopClock();
  }
  return run;
}

void WebBinding::RunModal(Form& form) {
  BoundForm* bound = loop_.FormOf(form);
  if (bound == nullptr) return;
  // A window shown modeless becomes the page's modal dialog: it is made anew.
  if (bound->view != nullptr && !bound->modal) loop_.Drop(*bound);
  const bool open = loop_.OpenModal(form);
  Flush();
  if (!open) return;
  Pump([this, &form] { return !form.loaded() || mainClosed_; });
}

}  // namespace kestrane::web
