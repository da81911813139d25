// A game at rest and at start, measured in a window beside other programs: for each command
// line, under the X display of $DISPLAY (the script starts Xvfb),
//   - milliseconds from just before exec to the window mapped, and to its first drawn picture
//     (the window's pixels, read every 2 ms, no longer all one colour);
//   - peak resident memory (VmHWM) at --memory-at seconds;
//   - CPU (utime + stime of every thread) over the rest window, as % of one core, with the
//     window's two halves, so a steady figure shows as two equal halves;
//   - whether the picture at the end of the rest window is the one at its start;
//   - with --expect, the screen the rest window starts on: the nearest of the --reference
//     pictures (shrunk to a grid of cells, so size and renderer do not matter: the fewest
//     cells apart, at most --max-apart); with --shots,
//     that picture kept as DIR/<run>-<round>.png, the first picture as <run>-<round>-first.png.
// Each program is started once to its first picture before the rounds (not counted). Runs take
// turns, in reverse order every other round; a summary gives the medians and the
// ratios against the runs marked --peer. Exit status 1 when any run measured nothing (no window,
// no picture, the process ended early, a click failed, another screen than expected), 2 for
// bad options.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/rest/probe.h"

namespace {

using benchrest::Picture;
using Clock = std::chrono::steady_clock;

// Screens are compared as 27 x 48 cells (a portrait screen's shape); a cell counts as differing
// when a channel of its mean colour is more than 24 levels off.
constexpr int kCols = 27, kRows = 48;
constexpr float kCellThreshold = 24;

struct Click {
  double at = 0;          // seconds after start
  double fx = 0, fy = 0;  // fraction of the window's width and height
};

struct Run {
  std::string name;
  std::string command;
  std::vector<Click> clicks;
  std::string expect;
  std::string setup;  // a shell command run before the start (not timed)
  bool peer = false;
};

struct Reference {
  std::string name;
  std::vector<float> cells;
};

struct Options {
  int rounds = 2;
  double memoryAt = 10;
  double restFrom = 24, restTo = 34;
  double windowTimeout = 10;
  int maxApart = 4;   // cells a screen may differ from its reference by
  std::string shots;  // a folder for each run's picture at rest
  std::vector<Reference> references;
  std::vector<Run> runs;
};

struct Result {
  std::string problem;  // empty when the run measured what it should
  double mappedMs = -1, pictureMs = -1;
  double peakMb = -1;
  double cpu = -1, cpuFirst = -1, cpuSecond = -1;  // % of one core
  bool still = false;
  std::string screen;
  int apart = -1;
};

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::optional<long long> Ticks(pid_t pid) {
  return benchrest::CpuTicks(ReadFile("/proc/" + std::to_string(pid) + "/stat"));
}

bool LoadPng(const std::string& path, Picture& out) {
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, rgb.data(), 0, nullptr)) return false;
  out.width = static_cast<int>(img.width);
  out.height = static_cast<int>(img.height);
  out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
  for (size_t i = 0; i < out.pixels.size(); ++i)
    out.pixels[i] = (uint32_t{rgb[i * 3]} << 16) | (uint32_t{rgb[i * 3 + 1]} << 8) | rgb[i * 3 + 2];
  return true;
}

bool SavePng(const std::string& path, const Picture& p) {
  std::vector<unsigned char> rgb;
  rgb.reserve(p.pixels.size() * 3);
  for (uint32_t px : p.pixels) {
    rgb.push_back(static_cast<unsigned char>(px >> 16));
    rgb.push_back(static_cast<unsigned char>(px >> 8));
    rgb.push_back(static_cast<unsigned char>(px));
  }
  png_image img;
  std::memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = static_cast<png_uint_32>(p.width);
  img.height = static_cast<png_uint_32>(p.height);
  img.format = PNG_FORMAT_RGB;
  return png_image_write_to_file(&img, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
}

int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

// The X side: top-level windows, their owners and their pixels.
class XWindows {
 public:
  bool Open() {
    display_ = XOpenDisplay(nullptr);
    if (display_ == nullptr) return false;
    XSetErrorHandler(IgnoreXError);
    pidAtom_ = XInternAtom(display_, "_NET_WM_PID", False);
    return true;
  }

  std::set<Window> TopLevels() {
    std::set<Window> all;
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned n = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &n)) {
      all.insert(children, children + n);
      if (children) XFree(children);
    }
    return all;
  }

  // The largest mapped top-level window not in `before` whose owner is `pid` (or that names no
  // owner); 0 when there is none yet.
  Window NewWindow(const std::set<Window>& before, pid_t pid) {
    Window best = 0;
    long bestArea = 0;
    for (Window w : TopLevels()) {
      if (before.count(w)) continue;
      XWindowAttributes a;
      if (!XGetWindowAttributes(display_, w, &a) || a.map_state != IsViewable) continue;
      const long owner = Owner(w);
      if (owner >= 0 && owner != pid) continue;
      const long area = static_cast<long>(a.width) * a.height;
      if (area > bestArea) best = w, bestArea = area;
    }
    return best;
  }

  bool Viewable(Window w) {
    XWindowAttributes a;
    return XGetWindowAttributes(display_, w, &a) && a.map_state == IsViewable;
  }

  bool Size(Window w, int& width, int& height) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display_, w, &a)) return false;
    width = a.width;
    height = a.height;
    return true;
  }

  // The window's pixels as 0xRRGGBB; an empty picture when they cannot be read.
  Picture Grab(Window w) {
    Picture p;
    int width = 0, height = 0;
    if (!Size(w, width, height) || width <= 0 || height <= 0) return p;
    XImage* img = XGetImage(display_, w, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (img == nullptr) return p;
    p.width = width;
    p.height = height;
    p.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    const bool rgb32 = img->bits_per_pixel == 32 && img->red_mask == 0xff0000 &&
                       img->green_mask == 0xff00 && img->blue_mask == 0xff;
    for (int y = 0; y < height; ++y) {
      uint32_t* row = &p.pixels[static_cast<size_t>(y) * static_cast<size_t>(width)];
      if (rgb32) {
        const auto* src = reinterpret_cast<const uint32_t*>(img->data + y * img->bytes_per_line);
        for (int x = 0; x < width; ++x) row[x] = src[x] & 0xffffff;
      } else {
        for (int x = 0; x < width; ++x) row[x] = static_cast<uint32_t>(XGetPixel(img, x, y));
      }
    }
    XDestroyImage(img);
    return p;
  }

 private:
  long Owner(Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    long owner = -1;
    if (XGetWindowProperty(display_, w, pidAtom_, 0, 1, False, XA_CARDINAL, &type, &format, &n,
                           &after, &data) == Success &&
        data != nullptr) {
      if (format == 32 && n == 1)
        owner = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
      XFree(data);
    }
    return owner;
  }

  Display* display_ = nullptr;
  Atom pidAtom_ = 0;
};

std::vector<std::string> Words(const std::string& command) {
  std::vector<std::string> words;
  std::istringstream in(command);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Runs a program to its end; true when it exits with 0.
bool RunQuietly(std::vector<std::string> argv) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Starts the command line: words split at spaces, leading NAME=VALUE words set its environment.
// Its output goes to /dev/null. The start time is taken in the child just before exec.
pid_t Start(const std::string& command, Clock::time_point& t0, std::string& problem) {
  std::vector<std::string> words = Words(command);
  size_t first = 0;
  while (first < words.size() && words[first].find('=') != std::string::npos &&
         words[first].find('/') > words[first].find('='))
    ++first;
  if (first == words.size()) {
    problem = "no program in '" + command + "'";
    return -1;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    problem = std::string("pipe: ") + std::strerror(errno);
    return -1;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    for (size_t i = 0; i < first; ++i) {
      const size_t eq = words[i].find('=');
      setenv(words[i].substr(0, eq).c_str(), words[i].substr(eq + 1).c_str(), 1);
    }
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> args;
    for (size_t i = first; i < words.size(); ++i) args.push_back(words[i].data());
    args.push_back(nullptr);
    const Clock::time_point now = Clock::now();
    (void)!write(fds[1], &now, sizeof now);
    execvp(args[0], args.data());
    const int e = errno;
    (void)!write(fds[1], &e, sizeof e);
    _exit(127);
  }
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    problem = std::string("fork: ") + std::strerror(errno);
    return -1;
  }
  const bool gotTime = read(fds[0], &t0, sizeof t0) == static_cast<ssize_t>(sizeof t0);
  int e = 0;
  const bool execFailed = read(fds[0], &e, sizeof e) == static_cast<ssize_t>(sizeof e);
  close(fds[0]);
  if (!gotTime || execFailed) {
    waitpid(pid, nullptr, 0);
    problem = "cannot start " + words[first] + ": " + std::strerror(e);
    return -1;
  }
  return pid;
}

void Stop(pid_t pid) {
  kill(-pid, SIGTERM);
  for (int i = 0; i < 200; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(-pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

std::string Nearest(const Options& o, const Picture& p, int& apart) {
  const std::vector<float> cells = benchrest::Cells(p, kCols, kRows);
  std::string best;
  apart = -1;
  for (const Reference& r : o.references) {
    const int n = benchrest::CellsApart(cells, r.cells, kCellThreshold);
    if (apart < 0 || n < apart) apart = n, best = r.name;
  }
  return best;
}

// Round 0 is the warm-up: the program only started to its first picture.
Result Measure(const Options& o, XWindows& screen, const Run& run, int round) {
  Result r;
  if (!run.setup.empty() && !RunQuietly({"/bin/sh", "-c", run.setup})) {
    r.problem = "its setup failed: " + run.setup;
    return r;
  }
  const std::set<Window> before = screen.TopLevels();
  Clock::time_point t0;
  const pid_t pid = Start(run.command, t0, r.problem);
  if (pid < 0) return r;
  const double tick = static_cast<double>(sysconf(_SC_CLK_TCK));
  Window window = 0;
  size_t nextClick = 0;
  const double mid = (o.restFrom + o.restTo) / 2;
  std::optional<long long> c0, c1, c2;
  double s0 = 0, s1 = 0, s2 = 0;
  Picture atRest;
  auto fail = [&](const std::string& what) {
    char when[32];
    std::snprintf(when, sizeof when, " (at %.1f s)", Seconds(t0));
    r.problem = what + when;
  };
  while (r.problem.empty()) {
    const double now = Seconds(t0);
    if (waitpid(pid, nullptr, WNOHANG) == pid) {
      fail("the process ended");
      return r;
    }
    // A toolkit may put a new window in the place of its first one (SDL does when its
    // renderer needs another kind of window): the one measured is the mapped one.
    if (window != 0 && !screen.Viewable(window)) window = 0;
    if (window == 0) {
      window = screen.NewWindow(before, pid);
      if (window != 0 && r.mappedMs < 0) r.mappedMs = now * 1000;
      if (window == 0 && now > o.windowTimeout) fail("no window appeared");
    } else if (r.pictureMs < 0) {
      const Picture first = screen.Grab(window);
      if (!benchrest::IsPlain(first)) {
        r.pictureMs = Seconds(t0) * 1000;
        if (!o.shots.empty() && round > 0)
          SavePng(o.shots + "/" + run.name + "-" + std::to_string(round) + "-first.png", first);
        if (round == 0) break;
      } else if (now > o.windowTimeout)
        fail("the window showed only one colour");
    } else if (nextClick < run.clicks.size() && now >= run.clicks[nextClick].at) {
      const Click& c = run.clicks[nextClick++];
      int w = 0, h = 0;
      screen.Size(window, w, h);
      const long x = std::lround(c.fx * w), y = std::lround(c.fy * h);
      if (!RunQuietly({"xdotool", "mousemove", "--window", std::to_string(window),
                       std::to_string(x), std::to_string(y), "click", "1"}))
        fail("xdotool could not click at " + std::to_string(x) + " " + std::to_string(y));
    } else if (r.peakMb < 0 && now >= o.memoryAt) {
      const auto kb =
          benchrest::StatusKb(ReadFile("/proc/" + std::to_string(pid) + "/status"), "VmHWM");
      if (!kb)
        fail("no VmHWM in its /proc status");
      else
        r.peakMb = static_cast<double>(*kb) / 1024.0;
    } else if (!c0 && now >= o.restFrom) {
      c0 = Ticks(pid), s0 = Seconds(t0);
      atRest = screen.Grab(window);
      if (!c0 || atRest.pixels.empty()) fail("cannot read its CPU time or its window");
      if (!o.shots.empty())
        SavePng(o.shots + "/" + run.name + "-" + std::to_string(round) + ".png", atRest);
      if (!run.expect.empty()) r.screen = Nearest(o, atRest, r.apart);
      if (!run.expect.empty() && (r.screen != run.expect || r.apart > o.maxApart))
        fail("the screen at rest is not " + run.expect + ": nearest " + r.screen + ", " +
             std::to_string(r.apart) + " cells apart");
    } else if (c0 && !c1 && now >= mid) {
      c1 = Ticks(pid), s1 = Seconds(t0);
    } else if (c1 && now >= o.restTo) {
      c2 = Ticks(pid), s2 = Seconds(t0);
      const Picture end = screen.Grab(window);
      if (!c1 || !c2) {
        fail("cannot read its CPU time");
      } else {
        r.cpuFirst = static_cast<double>(*c1 - *c0) / tick / (s1 - s0) * 100;
        r.cpuSecond = static_cast<double>(*c2 - *c1) / tick / (s2 - s1) * 100;
        r.cpu = static_cast<double>(*c2 - *c0) / tick / (s2 - s0) * 100;
        r.still =
            end.width == atRest.width && end.height == atRest.height && end.pixels == atRest.pixels;
      }
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(r.pictureMs < 0 ? 2 : 20));
  }
  Stop(pid);
  return r;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t m = v.size() / 2;
  return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: zorvan_bench_rest [--rounds N] [--memory-at S] [--rest FROM TO] [--window-timeout "
      "S]\n"
      "         [--reference NAME=FILE.png]... [--max-apart CELLS] [--shots DIR] RUN...\n"
      "  RUN: [--peer] [--setup 'SHELL COMMAND'] [--click S FX FY]... [--expect NAME]\n"
      "       --run NAME 'COMMAND LINE'\n"
      "  --click clicks S seconds after start at a fraction FX, FY of the window (xdotool);\n"
      "  COMMAND LINE: words split at spaces, leading NAME=VALUE words set the environment\n");
  return 2;
}

bool Parse(int argc, char** argv, Options& o) {
  Run next;
  auto number = [&](int& i, double& out) {
    if (i + 1 >= argc) return false;
    char* end = nullptr;
    out = std::strtod(argv[++i], &end);
    return *end == '\0';
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    double v = 0;
    if (a == "--rounds" && number(i, v) && v >= 1) {
      o.rounds = static_cast<int>(v);
    } else if (a == "--memory-at" && number(i, o.memoryAt)) {
    } else if (a == "--window-timeout" && number(i, o.windowTimeout)) {
    } else if (a == "--max-apart" && number(i, v) && v >= 0) {
      o.maxApart = static_cast<int>(v);
    } else if (a == "--rest" && number(i, o.restFrom) && number(i, o.restTo) &&
               o.restTo > o.restFrom) {
    } else if (a == "--reference" && i + 1 < argc) {
      const std::string named = argv[++i];
      const size_t eq = named.find('=');
      Picture p;
      if (eq == std::string::npos || !LoadPng(named.substr(eq + 1), p)) {
        std::fprintf(stderr, "zorvan_bench_rest: --reference %s: not NAME=FILE.png of a PNG\n",
                     named.c_str());
        return false;
      }
      o.references.push_back({named.substr(0, eq), benchrest::Cells(p, kCols, kRows)});
    } else if (a == "--shots" && i + 1 < argc) {
      o.shots = argv[++i];
    } else if (a == "--peer") {
      next.peer = true;
    } else if (a == "--click" && number(i, v)) {
      Click c{v, 0, 0};
      if (!number(i, c.fx) || !number(i, c.fy)) return false;
      next.clicks.push_back(c);
    } else if (a == "--setup" && i + 1 < argc) {
      next.setup = argv[++i];
    } else if (a == "--expect" && i + 1 < argc) {
      next.expect = argv[++i];
    } else if (a == "--run" && i + 2 < argc) {
      next.name = argv[++i];
      next.command = argv[++i];
      std::sort(next.clicks.begin(), next.clicks.end(),
                [](const Click& x, const Click& y) { return x.at < y.at; });
      o.runs.push_back(next);
      next = Run{};
    } else {
      std::fprintf(stderr, "zorvan_bench_rest: bad option or value at '%s'\n", a.c_str());
      return false;
    }
  }
  for (const Run& r : o.runs) {
    const bool known = std::any_of(o.references.begin(), o.references.end(),
                                   [&](const Reference& ref) { return ref.name == r.expect; });
    if (!r.expect.empty() && !known) {
      std::fprintf(stderr, "zorvan_bench_rest: %s expects '%s', which no --reference names\n",
                   r.name.c_str(), r.expect.c_str());
      return false;
    }
  }
  return !o.runs.empty() && o.memoryAt < o.restTo;
}

void PrintResult(int round, const Run& run, const Result& r) {
  if (!r.problem.empty()) {
    std::printf("%s %d  %-22s FAILED: %s\n", round == 0 ? "warm-up" : "round", round,
                run.name.c_str(), r.problem.c_str());
  } else {
    std::printf(
        "round %d  %-22s mapped %6.0f ms  picture %6.0f ms  peak %6.1f MB  CPU %5.1f %% "
        "(halves %.1f, %.1f)  still %s",
        round, run.name.c_str(), r.mappedMs, r.pictureMs, r.peakMb, r.cpu, r.cpuFirst, r.cpuSecond,
        r.still ? "yes" : "no ");
    if (!r.screen.empty()) std::printf("  screen %s (%d cells apart)", r.screen.c_str(), r.apart);
    std::printf("\n");
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) return Usage();
  XWindows screen;
  if (!screen.Open()) {
    std::fprintf(stderr, "zorvan_bench_rest: cannot open the X display '%s'\n",
                 std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
    return 1;
  }
  std::printf(
      "CPU over %.0f-%.0f s after start, peak memory at %.0f s; %d round(s), the runs "
      "taking turns (reversed every other round)\n",
      o.restFrom, o.restTo, o.memoryAt, o.rounds);
  // How far apart the screens are, beside how far each run's screen is from its own.
  for (size_t a = 0; a < o.references.size(); ++a)
    for (size_t b = a + 1; b < o.references.size(); ++b)
      std::printf(
          "screens %s and %s: %d cells apart\n", o.references[a].name.c_str(),
          o.references[b].name.c_str(),
          benchrest::CellsApart(o.references[a].cells, o.references[b].cells, kCellThreshold));
  std::vector<std::vector<Result>> results(o.runs.size());
  bool failed = false;
  // Each program once to its first picture first, so no round meets caches the others have
  // filled (fonts, libraries) cold.
  for (const Run& run : o.runs) {
    const Result r = Measure(o, screen, run, 0);
    if (!r.problem.empty()) {
      PrintResult(0, run, r);
      failed = true;
    }
  }
  for (int round = 0; round < o.rounds && !failed; ++round) {
    for (size_t k = 0; k < o.runs.size(); ++k) {
      const size_t i = round % 2 == 0 ? k : o.runs.size() - 1 - k;
      Result r = Measure(o, screen, o.runs[i], round + 1);
      PrintResult(round + 1, o.runs[i], r);
      failed = failed || !r.problem.empty();
      results[i].push_back(r);
    }
  }
  if (failed) {
    std::printf("some runs measured nothing (FAILED above): no summary\n");
    return 1;
  }
  auto median = [&](size_t i, double Result::*field) {
    std::vector<double> v;
    for (const Result& r : results[i]) v.push_back(r.*field);
    return Median(v);
  };
  auto range = [&](size_t i, double Result::*field, int digits) {
    double lo = 1e300, hi = -1e300;
    for (const Result& r : results[i]) lo = std::min(lo, r.*field), hi = std::max(hi, r.*field);
    char s[48];
    std::snprintf(s, sizeof s, digits == 0 ? "%.0f-%.0f" : "%.1f-%.1f", lo, hi);
    return std::string(s);
  };
  std::printf("\nmedians of %d round(s) (ranges in parentheses)\n", o.rounds);
  std::printf(
      "| run | window mapped | first picture (ms) | peak memory (MB) | CPU at rest (%% of a core) "
      "| picture still |\n|---|---|---|---|---|---|\n");
  for (size_t i = 0; i < o.runs.size(); ++i) {
    const bool still =
        std::all_of(results[i].begin(), results[i].end(), [](const Result& r) { return r.still; });
    std::printf("| %s | %.0f ms | %.0f (%s) | %.1f (%s) | %.1f (%s) | %s |\n",
                o.runs[i].name.c_str(), median(i, &Result::mappedMs), median(i, &Result::pictureMs),
                range(i, &Result::pictureMs, 0).c_str(), median(i, &Result::peakMb),
                range(i, &Result::peakMb, 1).c_str(), median(i, &Result::cpu),
                range(i, &Result::cpu, 1).c_str(), still ? "yes" : "no");
  }
  std::vector<size_t> peers;
  for (size_t p = 0; p < o.runs.size(); ++p)
    if (o.runs[p].peer) peers.push_back(p);
  if (!peers.empty()) {
    std::printf(
        "\nagainst the peers: first picture and peak memory as ratios (run / peer); CPU as the "
        "difference in points of a core (a peer's 0 has no ratio)\n| run |");
    for (const char* what : {"first picture", "peak memory", "CPU"})
      for (size_t p : peers) std::printf(" %s / %s |", what, o.runs[p].name.c_str());
    std::printf("\n|---|");
    for (size_t k = 0; k < 3 * peers.size(); ++k) std::printf("---|");
    std::printf("\n");
    for (size_t i = 0; i < o.runs.size(); ++i) {
      if (o.runs[i].peer) continue;
      std::printf("| %s |", o.runs[i].name.c_str());
      for (size_t p : peers)
        std::printf(" x%.2f |", median(i, &Result::pictureMs) / median(p, &Result::pictureMs));
      for (size_t p : peers)
        std::printf(" x%.2f |", median(i, &Result::peakMb) / median(p, &Result::peakMb));
      for (size_t p : peers)
        std::printf(" %+.1f |", median(i, &Result::cpu) - median(p, &Result::cpu));
      std::printf("\n");
    }
  }
  return 0;
}
