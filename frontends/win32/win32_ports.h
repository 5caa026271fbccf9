// The ports of the Windows program: message boxes, the input prompt, the beep and the save
// dialog of the system; date, screen, folders and clipboard from the system. Files go through
// platform/disk_files.h (std::filesystem with UTF-8 paths works on Windows as it is).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/disk_files.h"
#include "platform/input_policy.h"
#include "platform/ports.h"

namespace kestrane::win32 {

class Win32Dialogs final : public Dialogs {
 public:
  // Runs before a modal box opens, so that the windows show the current state behind it.
  void SetBeforeModal(std::function<void()> hook) { beforeModal_ = std::move(hook); }

  void MessageBox(std::string_view text, int style, std::string_view title) override;
  std::string InputBox(std::string_view message, std::string_view title,
                       std::string_view defaultAnswer) override;
  void Beep() override;
  std::optional<std::string> SaveFileName(std::string_view title,
                                          std::string_view suggestedName) override;

 private:
  void PrepareModal();

  std::function<void()> beforeModal_;
};

// The system's clipboard, as text (CF_UNICODETEXT).
class Win32Clipboard final : public Clipboard {
 public:
  std::string Text() override;
  void SetText(std::string_view text) override;
};

class Win32System final : public System {
 public:
  std::string ShortDate() override;
  ScreenSize Screen() override;
  std::string ProgramDir() override;
  std::string UserConfigDir() override;
  void SetClipboard(std::string_view text) override;
};

// Whether a path lies in the system's Program Files folders (its 64-bit or 32-bit one).
bool UnderProgramFiles(const std::string& path);

// The files of the Windows program: the disk's, except that a folder under Program Files is
// the installation's, never the program's to write, as Windows has it for a user even where
// the folder could be written. An installed program thus keeps the user's settings in
// %APPDATA%\Kestrane, starting from the KT32.ini it ships; a portable copy elsewhere keeps
// them beside itself.
class Win32Files final : public Files {
 public:
  bool Exists(const std::string& path) override { return disk_.Exists(path); }
  std::optional<std::string> Read(const std::string& path, std::size_t maxBytes) override {
    return disk_.Read(path, maxBytes);
  }
  bool WriteReplacing(const std::string& path, std::string_view bytes) override;
  bool DirWritable(const std::string& dir) override;
  bool MakeDirs(const std::string& dir) override { return disk_.MakeDirs(dir); }
  std::string_view Separator() override { return disk_.Separator(); }

 private:
  DiskFiles disk_;
};

}  // namespace kestrane::win32
