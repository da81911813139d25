/*
 * Sends each message to the open captures, the error stream, the run's log file and the sink, in
 * that order. Log escapes the message once for the outputs, while captures receive it unchanged.
 * One mutex covers the shared targets and is held through the whole delivery, so lines from
 * different threads do not mix.
 */
#include "platform/base/log.h"

#include <cstdio>
#include <mutex>

#include "platform/base/line_text.h"

namespace engine {
namespace {

// Guards the globals below. It is not recursive, so code that holds it must not call Log.
std::mutex g_mutex;
FILE* g_file = nullptr;
bool g_stderr = true;
FILE* g_stream = nullptr;  // standard error
LogCapture* g_capture = nullptr;
LogSink g_sink;

}  // namespace

const char* LogLevelTag(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log(LogLevel level, std::string_view message) {
  // Captures keep the message as it was; every output gets it as one line.
  const bool oneLine = IsOneLine(message);
  // Holds the escaped text that `text` may point into, so it must live until the last output is
  // written.
  const std::string escaped = oneLine ? std::string() : OneLine(message);
  const std::string_view text = oneLine ? message : std::string_view(escaped);
  std::lock_guard lock(g_mutex);
  // Walks from the innermost capture outwards, so nested captures all receive the line.
  for (LogCapture* c = g_capture; c != nullptr; c = c->outer_)
    c->lines_.push_back({level, std::string(message)});
  if (g_stderr) {
    FILE* out = g_stream != nullptr ? g_stream : stderr;
    std::fprintf(out, "[%s] %.*s\n", LogLevelTag(level), static_cast<int>(text.size()),
                 text.data());
    if (g_stream != nullptr) std::fflush(out);
  }
  if (g_file != nullptr) {
    std::fprintf(g_file, "[%s] %.*s\n", LogLevelTag(level), static_cast<int>(text.size()),
                 text.data());
    std::fflush(g_file);
  }
  // Runs with the mutex held: a sink must not log or call the setters here, or it would deadlock.
  if (g_sink) g_sink(level, text);
}

bool OpenRunLogFile(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const auto current = dir / "zorvan.log";
  const auto previous = dir / "zorvan.prev.log";
  // Makes room for the rename: the last run's log becomes the previous one and the one before it
  // is dropped.
  std::filesystem::remove(previous, ec);
  if (std::filesystem::exists(current, ec)) std::filesystem::rename(current, previous, ec);
  FILE* f = std::fopen(current.c_str(), "w");
  {
    std::lock_guard lock(g_mutex);
    if (g_file != nullptr) std::fclose(g_file);
    g_file = f;
  }
  // Reported after the lock's block has ended, because LogError takes the same mutex.
  if (f == nullptr) {
    LogError("cannot open the log file " + current.string());
    return false;
  }
  return true;
}

void CloseRunLogFile() {
  std::lock_guard lock(g_mutex);
  if (g_file != nullptr) std::fclose(g_file);
  g_file = nullptr;
}

void SetLogStream(FILE* stream) {
  std::lock_guard lock(g_mutex);
  g_stream = stream;
}

void SetLogToStderr(bool on) {
  std::lock_guard lock(g_mutex);
  g_stderr = on;
}

void SetLogSink(LogSink sink) {
  std::lock_guard lock(g_mutex);
  g_sink = std::move(sink);
}

LogCapture::LogCapture() {
  std::lock_guard lock(g_mutex);
  // Links this capture in front of the one active so far, which the destructor puts back.
  outer_ = g_capture;
  g_capture = this;
}

LogCapture::~LogCapture() {
  std::lock_guard lock(g_mutex);
  // Captures end in reverse order of creation.
  g_capture = outer_;
}

std::vector<std::string> LogCapture::Texts() const {
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
  return Count(fragment) > 0;
}

size_t LogCapture::Count(std::string_view fragment) const {
  size_t n = 0;
  // Counts lines that hold the fragment, not occurrences: "a a" adds one for "a".
  for (const auto& l : lines_) n += l.text.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace engine
