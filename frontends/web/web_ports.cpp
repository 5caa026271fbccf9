#include "frontends/web/web_ports.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>

// The page's side of the ports: functions of the page's script (site/kestrane.js), which
// shows the boxes, keeps the storage and plays the beep. None of them calls back into the
// program: answers come as events of the page's queue.
// clang-format off
EM_JS(void, kestrane_js_box, (int id, const char* kind, const char* text, int style,
                              const char* title, const char* answer), {
  Kestrane.box(id, UTF8ToString(kind), UTF8ToString(text), style, UTF8ToString(title),
               UTF8ToString(answer));
});
EM_JS(void, kestrane_js_beep, (), { Kestrane.beep(); });
EM_JS(char*, kestrane_js_date, (), {
  const text = Kestrane.shortDate();
  const size = lengthBytesUTF8(text) + 1;
  const p = _malloc(size);
  stringToUTF8(text, p, size);
  return p;
});
EM_JS(double, kestrane_js_screen, (int height), { return Kestrane.screenTwips(height); });
EM_JS(void, kestrane_js_copy, (const char* text), { Kestrane.copy(UTF8ToString(text)); });
EM_JS(int, kestrane_js_storage_usable, (), { return Kestrane.storageUsable() ? 1 : 0; });
// Bytes in storage: each byte one character (code 0-255) of the stored text.
EM_JS(char*, kestrane_js_storage_get, (const char* key, int* size), {
  const bytes = Kestrane.storageGet(UTF8ToString(key));
  if (bytes === null) return 0;
  const p = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, p);
  HEAP32[size >> 2] = bytes.length;
  return p;
});
EM_JS(int, kestrane_js_storage_set, (const char* key, const char* bytes, int size), {
  return Kestrane.storageSet(UTF8ToString(key), HEAPU8.slice(bytes, bytes + size)) ? 1 : 0;
});
EM_JS(void, kestrane_js_download, (const char* name, const char* bytes, int size), {
  Kestrane.download(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});
EM_JS(void, kestrane_js_notepad, (int id, const char* title, int open, const char* text,
                                  int active), {
  Kestrane.notepad(id, UTF8ToString(title), open !== 0, UTF8ToString(text), active !== 0);
});
EM_ASYNC_JS(char*, kestrane_js_next_event, (), {
  const text = await Kestrane.nextEvent();
  const size = lengthBytesUTF8(text) + 1;
  const p = _malloc(size);
  stringToUTF8(text, p, size);
  return p;
});
// The operations decoded at once, their length known (UTF8ToString looks for the end byte by
// byte first).
EM_JS(void, kestrane_js_apply, (const char* ops, int size), {
  Kestrane.apply(new TextDecoder().decode(HEAPU8.subarray(ops, ops + size)));
});
EM_JS(void, kestrane_js_clock, (int run), { Kestrane.clock(run !== 0); });
EM_JS(int, kestrane_js_manual_clock, (), { return Kestrane.manualClock ? 1 : 0; });
EM_JS(void, kestrane_js_ended, (), { Kestrane.ended(); });
// clang-format on

namespace kestrane::web {
namespace {

std::string TakeText(char* p) {
  if (p == nullptr) return {};
  std::string text(p);
  std::free(p);
  return text;
}

// The file name of a path in a folder, or nothing when the path is not in it.
std::optional<std::string> InFolder(std::string_view path, std::string_view folder) {
  if (path.size() <= folder.size() + 1 || !path.starts_with(folder) || path[folder.size()] != '/') {
    return std::nullopt;
  }
  std::string name(path.substr(folder.size() + 1));
  if (name.find('/') != std::string::npos) return std::nullopt;
  return name;
}

bool IsShipped(std::string_view path) {
  return path.ends_with("/share/kestrane/KT32.ini");
}

}  // namespace

std::string StorageKey(std::string_view fileName) {
  return "Kestrane/" + std::string(fileName);
}

// ---------------------------------------------------------------------------------------------
// Dialogs

std::pair<std::string, std::string> WebDialogs::Wait(int id) {
  const std::string want = std::to_string(id);
  binding_->Pump([this, &want] {
    if (binding_->mainClosed()) return true;
    const PageEvent* answer = binding_->answer();
    if (answer == nullptr) return false;
    if (answer->Field(0) != want) {
      binding_->TakeAnswer();  // a late answer of a box already gone
      return false;
    }
    return true;
  });
  std::pair<std::string, std::string> result;
  if (const PageEvent* answer = binding_->answer()) {
    result = {answer->Field(1), answer->Field(2)};
  }
  binding_->TakeAnswer();
  return result;
}

void WebDialogs::MessageBox(std::string_view text, int style, std::string_view title) {
  binding_->Sync();
  const int id = ++next_;
  kestrane_js_box(id, "message", std::string(text).c_str(), style, std::string(title).c_str(), "");
  Wait(id);
}

std::string WebDialogs::InputBox(std::string_view message, std::string_view title,
                                 std::string_view defaultAnswer) {
  binding_->Sync();
  const int id = ++next_;
  kestrane_js_box(id, "prompt", std::string(message).c_str(), 0, std::string(title).c_str(),
                  std::string(defaultAnswer).c_str());
  auto [button, text] = Wait(id);
  return button == "ok" ? text : std::string();
}

void WebDialogs::Beep() {
  kestrane_js_beep();
}

std::optional<std::string> WebDialogs::SaveFileName(std::string_view title,
                                                    std::string_view suggestedName) {
  binding_->Sync();
  const int id = ++next_;
  std::string suggested(suggestedName);
  const std::size_t slash = suggested.find_last_of("/\\");
  if (slash != std::string::npos) suggested.erase(0, slash + 1);
  kestrane_js_box(id, "save", "", 0, std::string(title).c_str(), suggested.c_str());
  auto [button, name] = Wait(id);
  // A plain file name in the downloads; a name without an extension gets ".txt".
  const std::size_t cut = name.find_last_of("/\\");
  if (cut != std::string::npos) name.erase(0, cut + 1);
  if (button != "ok" || name.empty()) return std::nullopt;
  if (name.find('.') == std::string::npos) name += ".txt";
  return std::string(kDownloadDir) + "/" + name;
}

// ---------------------------------------------------------------------------------------------
// System and clipboard

void WebClipboard::SetText(std::string_view text) {
  text_ = std::string(text);
  kestrane_js_copy(text_.c_str());
}

std::string WebSystem::ShortDate() {
  return TakeText(kestrane_js_date());
}

ScreenSize WebSystem::Screen() {
  return ScreenSize{kestrane_js_screen(0), kestrane_js_screen(1)};
}

// ---------------------------------------------------------------------------------------------
// Files

WebFiles::WebFiles(std::string shipped)
    : shipped_(std::move(shipped)), usable_(kestrane_js_storage_usable() != 0) {}

bool WebFiles::Exists(const std::string& path) {
  if (IsShipped(path)) return true;
  if (path == kUserDir || path == kProgramDir) return true;
  const std::optional<std::string> name = InFolder(path, kUserDir);
  if (!name || !usable_) return false;
  int size = 0;
  char* bytes = kestrane_js_storage_get(StorageKey(*name).c_str(), &size);
  if (bytes == nullptr) return false;
  std::free(bytes);
  return true;
}

std::optional<std::string> WebFiles::Read(const std::string& path, std::size_t maxBytes) {
  if (IsShipped(path)) return shipped_.substr(0, maxBytes);
  const std::optional<std::string> name = InFolder(path, kUserDir);
  if (!name || !usable_) return std::nullopt;
  int size = 0;
  char* bytes = kestrane_js_storage_get(StorageKey(*name).c_str(), &size);
  if (bytes == nullptr) return std::nullopt;
  std::string text(bytes, static_cast<std::size_t>(size));
  std::free(bytes);
  if (text.size() > maxBytes) text.resize(maxBytes);
  return text;
}

bool WebFiles::WriteReplacing(const std::string& path, std::string_view bytes) {
  if (const std::optional<std::string> download = InFolder(path, kDownloadDir)) {
    kestrane_js_download(download->c_str(), bytes.data(), static_cast<int>(bytes.size()));
    return true;
  }
  const std::optional<std::string> name = InFolder(path, kUserDir);
  if (!name || !usable_) return false;
  return kestrane_js_storage_set(StorageKey(*name).c_str(), bytes.data(),
                                 static_cast<int>(bytes.size())) != 0;
}

bool WebFiles::DirWritable(const std::string& dir) {
  return usable_ && dir == kUserDir;
}

bool WebFiles::MakeDirs(const std::string& dir) {
  return dir == kUserDir;
}

// ---------------------------------------------------------------------------------------------
// The page's Notepad

bool WebEditor::Start(std::string_view command) {
  if (command != "notepad") return false;
  documents_.push_back(Document{"Untitled - Notepad", true, {}});
  active_ = static_cast<int>(documents_.size()) - 1;
  Show(active_);
  return true;
}

bool WebEditor::Activate(std::string_view title) {
  int found = -1;
  for (int i = 0; i < static_cast<int>(documents_.size()); ++i) {
    const Document& d = documents_[static_cast<std::size_t>(i)];
    if (!d.open) continue;
    if (d.title == title) {
      found = i;
      break;
    }
    if (found < 0 && d.title.starts_with(title)) found = i;
  }
  if (found < 0) return false;
  active_ = found;
  return true;
}

bool WebEditor::Send(std::string_view keys) {
  if (active_ < 0 || !documents_[static_cast<std::size_t>(active_)].open) return false;
  const std::optional<std::vector<keys::Stroke>> strokes = keys::Parse(keys);
  if (!strokes) return false;
  Document& d = documents_[static_cast<std::size_t>(active_)];
  for (const keys::Stroke& stroke : *strokes) d.text.Apply(stroke);  // key by key
  Show(active_);
  return true;
}

void WebEditor::Show(int index) {
  const Document& d = documents_[static_cast<std::size_t>(index)];
  kestrane_js_notepad(index, d.title.c_str(), d.open ? 1 : 0, d.text.Text().c_str(),
                      index == active_ ? 1 : 0);
}

bool WebEditor::OnPageEvent(const PageEvent& event) {
  if (event.type != "notepadclose" && event.type != "notepadedit") return false;
  const int index = event.Number(0, -1);
  if (index < 0 || index >= static_cast<int>(documents_.size())) return true;
  Document& d = documents_[static_cast<std::size_t>(index)];
  if (event.type == "notepadclose") {
    d.open = false;
    if (active_ == index) active_ = -1;
  } else if (const auto strokes = keys::Parse(keys::Literal(event.Field(1)))) {
    d.text = keys::Document();
    d.text.Apply(*strokes);
  }
  Show(index);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The page

PageEvent BrowserPage::NextEvent() {
  while (true) {
    PageEvent event = ParsePageEvent(TakeText(kestrane_js_next_event()));
    if (other_ && other_(event)) continue;
    return event;
  }
}

void BrowserPage::Apply(const std::string& ops) {
  kestrane_js_apply(ops.data(), static_cast<int>(ops.size()));
}

void BrowserPage::StartClock() {
  kestrane_js_clock(1);
}

void BrowserPage::StopClock() {
  kestrane_js_clock(0);
}

bool BrowserPage::ManualClock() {
  return kestrane_js_manual_clock() != 0;
}

void BrowserPage::Ended() {
  kestrane_js_ended();
}

}  // namespace kestrane::web
