// An in-memory platform for tests and benchmarks: message boxes are recorded and closed at
// once, prompts take queued answers, files live in a map.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ports.h"

namespace kestrane::testing {

struct RecordedMessage {
  std::string text;
  int style = 0;
  std::string title;
};

class MemoryPlatform final : public Dialogs, public System, public Files, public Editor {
 public:
  // Dialogs
  void MessageBox(std::string_view text, int style, std::string_view title) override {
    messages.push_back({std::string(text), style, std::string(title)});
  }
  std::string InputBox(std::string_view, std::string_view, std::string_view def) override {
    if (answers.empty()) return std::string(def);
    std::string a = answers.front();
    answers.pop_front();
    return a;
  }
  void Beep() override { ++beeps; }
  // The queued names of save dialogs, in order; none queued cancels.
  std::optional<std::string> SaveFileName(std::string_view, std::string_view) override {
    if (saveNames.empty()) return std::nullopt;
    std::string name = saveNames.front();
    saveNames.pop_front();
    return name;
  }

  // System
  std::string ShortDate() override { return date; }
  ScreenSize Screen() override { return screen; }
  std::string ProgramDir() override { return programDir; }
  std::string UserConfigDir() override { return userDir; }
  void SetClipboard(std::string_view text) override { clipboard = std::string(text); }

  // Files
  bool Exists(const std::string& path) override { return files.count(path) != 0; }
  std::optional<std::string> Read(const std::string& path, std::size_t maxBytes) override {
    auto it = files.find(path);
    if (it == files.end()) return std::nullopt;
    return it->second.substr(0, maxBytes);
  }
  bool WriteReplacing(const std::string& path, std::string_view bytes) override {
    const std::string dir = path.substr(0, path.rfind('/'));
    if (readOnly.count(dir) != 0) return false;
    files[path] = std::string(bytes);
    return true;
  }
  bool DirWritable(const std::string& dir) override { return readOnly.count(dir) == 0; }
  bool MakeDirs(const std::string& dir) override { return readOnly.count(dir) == 0; }
  std::string_view Separator() override { return "/"; }

  // Editor: every window can be activated; keys are checked and counted.
  bool Start(std::string_view) override { return !editorMissing; }
  bool Activate(std::string_view) override { return true; }
  bool Send(std::string_view keys) override {
    sent.emplace_back(keys);
    return true;
  }

  Platform platform() { return Platform{*this, *this, *this, *this}; }

  std::vector<RecordedMessage> messages;
  std::deque<std::string> answers;
  int beeps = 0;
  std::string date = "01/02/2026";
  ScreenSize screen{28800, 16200};
  std::deque<std::string> saveNames;
  std::optional<std::string> clipboard;
  std::string programDir = "/prog";
  std::string userDir = "/home/user/.config/kestrane";
  std::map<std::string, std::string> files;
  std::map<std::string, bool> readOnly;
  bool editorMissing = false;
  std::vector<std::string> sent;
};

}  // namespace kestrane::testing
