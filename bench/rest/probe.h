// What the rest bench reads from /proc and from the window's pixels, apart from the reading
// itself: a process's CPU ticks and peak memory, and whether a picture shows anything.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace benchrest {

// utime + stime (clock ticks) from the one line of /proc/<pid>/stat; nothing when the line is
// not one (the command name, in parentheses, may itself hold spaces and parentheses).
std::optional<long long> CpuTicks(std::string_view statLine);

// The value in kB of a "Name:   1234 kB" line of /proc/<pid>/status (VmHWM, VmRSS).
std::optional<long long> StatusKb(std::string_view status, std::string_view name);

// A picture of 0xRRGGBB pixels, row after row.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// True when every pixel has the first one's colour (a black window, or only its background):
// nothing drawn yet. An empty picture counts as plain.
bool IsPlain(const Picture& p);

// The picture shrunk to cols x rows cells, each the mean of its pixels per channel: pictures
// of one screen at different sizes (or drawn by different renderers) come out close.
std::vector<float> Cells(const Picture& p, int cols, int rows);

// How many cells of two cell lists of one size differ by more than `threshold` (0-255) in a
// channel: a screen's cells against another drawing of it differ by a few levels (scaling,
// filtering), against another screen (a clock shown or not) by much more. Lists of different
// sizes differ in every cell of the longer one.
int CellsApart(const std::vector<float>& a, const std::vector<float>& b, float threshold);

}  // namespace benchrest
