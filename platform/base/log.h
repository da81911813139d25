#pragma once
// The engine log: one line per message, with a level. Lines go to standard error and to the
// current run's log file in the data folder; tests capture them with LogCapture. A message with
// control bytes or bytes that are not UTF-8 (a newline in a database's report) is written with
// them escaped (line_text.h), so it stays one line; captures keep the message as it was.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

void Log(LogLevel level, std::string_view text);
inline void LogInfo(std::string_view text) {
  Log(LogLevel::Info, text);
}
inline void LogWarning(std::string_view text) {
  Log(LogLevel::Warning, text);
}
inline void LogError(std::string_view text) {
  Log(LogLevel::Error, text);
}

// Opens "<dir>/zorvan.log" for this run; the previous run's file is kept as "zorvan.prev.log",
// older ones are dropped. Returns false (and logs to standard error only) when it cannot.
bool OpenRunLogFile(const std::filesystem::path& dir);
void CloseRunLogFile();

// Standard error output can be silenced (tests and tools that print their own output).
void SetLogToStderr(bool on);
// Where that output goes instead of standard error (the automation driver writes the lines to
// standard output, in order with its answers); each line is flushed as it is written.
void SetLogStream(std::FILE* stream);

// Every line also goes to the sink while one is set (an empty function ends it), as it is
// logged, from whichever thread logged it; lines reach the sink one at a time, escaped as they
// are written.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void SetLogSink(LogSink sink);
// "info", "warning", "error": the tag written before a line, as in "[info] text".
const char* LogLevelTag(LogLevel level);

// Records every line logged while it lives, in order. Captures nest.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  // Texts only, in order.
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view fragment) const;
  size_t Count(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  friend void Log(LogLevel, std::string_view);
  std::vector<LogLine> lines_;
  LogCapture* outer_;
};

}  // namespace engine
