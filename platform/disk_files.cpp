/*
 * Reads, writes, replaces and probes files with std::filesystem and standard streams, with failed
 * file operations reported as false or an empty optional. The DiskFiles methods turn UTF-8 text
 * into native paths and leave reading and replacing to the free functions, which take converted
 * paths.
 */
#include "platform/disk_files.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <random>
#include <system_error>

namespace kestrane {

namespace fs = std::filesystem;

fs::path PathFromUtf8(std::string_view path) {
  // The char8_t string makes the path read the bytes as UTF-8; plain char would be taken in the
  // system's narrow encoding on Windows.
  return fs::path(std::u8string(path.begin(), path.end()));
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[4096];
  while (bytes.size() < maxBytes && in) {
    // With maxBytes 5000 the reads ask for 4096, then 904.
    const std::size_t want = std::min(sizeof buffer, maxBytes - bytes.size());
    in.read(buffer, static_cast<std::streamsize>(want));
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  // Reaching the end sets eof and fail but not bad, so a short file still counts as read.
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool WriteWholeFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a full disk may show only now; the state is tested afterwards.
  out.close();
  return !out.fail();
}

bool ReplaceFile(const fs::path& path, std::string_view bytes) {
  std::error_code error;
  if (fs::is_directory(path, error)) return false;
  fs::path fresh = path;
  fresh += ".new";
  if (!WriteWholeFile(fresh, bytes)) {
    fs::remove(fresh, error);
    return false;
  }
  fs::rename(fresh, path, error);
  if (error) {
    std::error_code ignored;
    fs::remove(fresh, ignored);
    return false;
  }
  return true;
}

bool DiskFiles::Exists(const std::string& path) {
  std::error_code error;
  return fs::exists(PathFromUtf8(path), error);
}

std::optional<std::string> DiskFiles::Read(const std::string& path, std::size_t maxBytes) {
  return ReadWholeFile(PathFromUtf8(path), maxBytes);
}

bool DiskFiles::WriteReplacing(const std::string& path, std::string_view bytes) {
  return ReplaceFile(PathFromUtf8(path), bytes);
}

bool DiskFiles::DirWritable(const std::string& dir) {
  // Permissions alone do not tell (an administrator, a read-only mount): try a probe file.
  static std::atomic<unsigned> counter{0};
  const fs::path folder = PathFromUtf8(dir);
  std::error_code error;
  if (!fs::is_directory(folder, error)) return false;
  // The random part separates processes, the counter separates calls within one.
  const fs::path probe = folder / (".kestrane-probe-" + std::to_string(std::random_device{}()) +
                                   "-" + std::to_string(counter++));
  {
    std::ofstream out(probe, std::ios::binary);
    if (!out) return false;
  }
  // The stream is closed by now, as Windows needs for the removal.
  return fs::remove(probe, error);
}

bool DiskFiles::MakeDirs(const std::string& dir) {
  std::error_code error;
  const fs::path folder = PathFromUtf8(dir);
  fs::create_directories(folder, error);
  // create_directories returns false for an existing folder, so the folder itself is asked.
  return fs::is_directory(folder, error);
}

std::string_view DiskFiles::Separator() {
#ifdef _WIN32
  return "\\";
#else
  return "/";
#endif
}

}  // namespace kestrane
