// The Files port on the operating system's file system.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ports.h"

namespace kestrane {

class DiskFiles : public Files {
 public:
  bool Exists(const std::string& path) override;
  std::optional<std::string> Read(const std::string& path, std::size_t maxBytes) override;
  bool WriteReplacing(const std::string& path, std::string_view bytes) override;
  bool DirWritable(const std::string& dir) override;
  bool MakeDirs(const std::string& dir) override;
  std::string_view Separator() override;
};

// A path given as UTF-8 text.
std::filesystem::path PathFromUtf8(std::string_view path);

// The bytes of a file (at most maxBytes of them), or nothing when there is no regular file at
// `path` or it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::size_t maxBytes = std::string::npos);
// Creates or replaces a file with `bytes` in place; false on failure.
bool WriteWholeFile(const std::filesystem::path& path, std::string_view bytes);
// Writes `bytes` to a new file beside `path` and renames it over `path`, so that a failure
// leaves the old file whole; false on failure.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kestrane
