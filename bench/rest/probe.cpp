/*
 * Parses text from /proc and compares pictures, working only on the strings and pixels handed in.
 * The two text readers share one field splitter and one strict number parser, and return nothing
 * rather than a partial figure when the text doesn't fit. Pictures are reduced to cell means
 * first, and two such lists are then compared cell by cell.
 */
#include "bench/rest/probe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace benchrest {
namespace {

bool Blank(char c) {
  return c == ' ' || c == '\t';
}

// The next field of `s` from `pos` on, fields parted by spaces or tabs.
std::string_view NextField(std::string_view s, size_t& pos) {
  while (pos < s.size() && Blank(s[pos])) ++pos;
  const size_t start = pos;
  while (pos < s.size() && !Blank(s[pos]) && s[pos] != '\n') ++pos;
  return s.substr(start, pos - start);
}

std::optional<long long> Number(std::string_view f) {
  long long v = 0;
  const auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), v);
  // The whole field must be digits: "2x0" parses as 2 but stops at the x, so it is refused.
  if (ec != std::errc() || end != f.data() + f.size() || f.empty()) return std::nullopt;
  return v;
}

}  // namespace

std::optional<long long> CpuTicks(std::string_view line) {
  // "pid (comm) state ppid ..." — utime and stime are fields 14 and 15, counted from 1, so the
  // 12th and 13th after the command's closing parenthesis (the last one on the line).
  const size_t close = line.rfind(')');
  // With no '(' at all, find gives npos, which is greater than `close`, so that line is refused
  // too.
  if (close == std::string_view::npos || line.find('(') > close) return std::nullopt;
  size_t pos = close + 1;
  std::optional<long long> utime, stime;
  for (int field = 3; field <= 15; ++field) {
    const std::string_view f = NextField(line, pos);
    if (f.empty()) return std::nullopt;
    if (field == 14) utime = Number(f);
    if (field == 15) stime = Number(f);
  }
  if (!utime || !stime) return std::nullopt;
  return *utime + *stime;
}

std::optional<long long> StatusKb(std::string_view status, std::string_view name) {
  size_t pos = 0;
  while (pos < status.size()) {
    size_t end = status.find('\n', pos);
    if (end == std::string_view::npos) end = status.size();
    const std::string_view line = status.substr(pos, end - pos);
    pos = end + 1;
    // The length test comes first because the colon is read at index name.size(). Requiring the
    // colon keeps "VmHWM" from matching "VmHWMx".
    if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
        line[name.size()] != ':')
      continue;
    size_t at = name.size() + 1;
    // `at` moves past the number here, so the next call reads the unit.
    const std::optional<long long> kb = Number(NextField(line, at));
    if (kb && NextField(line, at) == "kB") return kb;
    return std::nullopt;
  }
  return std::nullopt;
}

bool IsPlain(const Picture& p) {
  if (p.pixels.empty()) return true;
  // The top byte is not colour and is masked off.
  const uint32_t first = p.pixels.front() & 0xffffff;
  for (uint32_t px : p.pixels)
    if ((px & 0xffffff) != first) return false;
  return true;
}

std::vector<float> Cells(const Picture& p, int cols, int rows) {
  std::vector<double> sum(static_cast<size_t>(cols * rows * 3), 0.0);
  std::vector<int> count(static_cast<size_t>(cols * rows), 0);
  for (int y = 0; y < p.height; ++y) {
    // Integer scaling spreads the rows evenly: with 4 pixel rows and 2 cell rows, y 0-1 give 0 and
    // y 2-3 give 1.
    const int cy = y * rows / p.height;
    for (int x = 0; x < p.width; ++x) {
      const int c = cy * cols + x * cols / p.width;
      const uint32_t px = p.pixels[static_cast<size_t>(y * p.width + x)];
      sum[static_cast<size_t>(c * 3)] += (px >> 16) & 0xff;
      sum[static_cast<size_t>(c * 3 + 1)] += (px >> 8) & 0xff;
      sum[static_cast<size_t>(c * 3 + 2)] += px & 0xff;
      ++count[static_cast<size_t>(c)];
    }
  }
  std::vector<float> cells(sum.size(), 0.0f);
  for (size_t i = 0; i < sum.size(); ++i) {
    // Three sums share one count. A cell without pixels, as when the picture is smaller than the
    // grid, stays 0.
    const int n = count[i / 3];
    cells[i] = n > 0 ? static_cast<float>(sum[i] / n) : 0.0f;
  }
  return cells;
}

int CellsApart(const std::vector<float>& a, const std::vector<float>& b, float threshold) {
  if (a.size() != b.size()) return static_cast<int>(std::max(a.size(), b.size()) / 3);
  int apart = 0;
  for (size_t i = 0; i + 2 < a.size(); i += 3) {
    bool differs = false;
    // A cell counts once however many channels differ, and a difference equal to the threshold
    // does not count.
    for (size_t c = i; c < i + 3; ++c) differs = differs || std::fabs(a[c] - b[c]) > threshold;
    apart += differs ? 1 : 0;
  }
  return apart;
}

}  // namespace benchrest
