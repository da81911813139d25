/*
 * Vets web addresses and passes accepted ones to an opener. BrowserService records an address and
 * calls its handler, while OpenWithXdgOpen can serve as that handler on a desktop and starts a
 * child process. Both run WebAddressProblem first and log a refusal with the address shortened and
 * made printable.
 */
#include "platform/base/browser.h"

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

extern char** environ;
#endif

#include <cstring>

#include "platform/base/log.h"

namespace engine {
namespace {

// `prefix` must be lower case, since only the characters of `s` are folded.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool UrlChar(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating zero of its list, so a NUL byte has to be ruled out
  // separately.
  return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != '\0';
}

// Shown in log lines: the address cut short, with anything unprintable as '?'.
std::string Printable(std::string_view url) {
  std::string out;
  for (const char c : url.substr(0, 120)) {
    const auto u = static_cast<unsigned char>(c);
    out += u >= 0x20 && u < 0x7f ? c : '?';
  }
  if (url.size() > 120) out += "...";
  return out;
}

}  // namespace

std::string WebAddressProblem(std::string_view url) {
  if (url.empty()) return "the address is empty";
  if (url.size() > kMaxUrlLength)
    return "the address is longer than " + std::to_string(kMaxUrlLength) + " bytes";
  size_t rest = 0;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return "only http and https addresses are opened";
  for (const char c : url) {
    if (!UrlChar(static_cast<unsigned char>(c)))
      return "the address holds a character a web address may not hold";
  }
  // With no "/", "?" or "#" after the scheme, hostEnd is npos and substr takes everything to the
  // end.
  const size_t hostEnd = url.find_first_of("/?#", rest);
  const std::string_view authority = url.substr(rest, hostEnd - rest);
  const size_t at = authority.rfind('@');
  const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
  if (host.empty() || host[0] == ':' || host[0] == '-' || host[0] == '.')
    return "the address names no host";
  return {};
}

BrowserService& Browser() {
  static BrowserService browser;
  return browser;
}

bool BrowserService::OpenUrl(std::string_view url) {
  if (const std::string why = WebAddressProblem(url); !why.empty()) {
    LogWarning("refused to open \"" + Printable(url) + "\": " + why);
    return false;
  }
  std::string address(url);
  // Recorded before the handler runs, so an address whose opening fails is still in Opened().
  // Without a handler the call counts as a success.
  opened_.push_back(address);
  if (handler_ && !handler_(address)) {
    LogWarning("could not open " + address);
    return false;
  }
  LogInfo("opened " + address);
  return true;
}

#ifndef __EMSCRIPTEN__
bool OpenWithXdgOpen(const std::string& url) {
  // Checked here as well, because this function can be called without going through OpenUrl.
  if (const std::string why = WebAddressProblem(url); !why.empty()) {
    LogWarning("refused to open \"" + Printable(url) + "\": " + why);
    return false;
  }
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  // argv takes pointers to mutable characters, so the program name and address are held in local
  // strings.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, "xdg-open", &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    // posix_spawnp returns its error number instead of setting errno, hence strerror(rc).
    LogWarning(std::string("cannot start xdg-open: ") + std::strerror(rc));
    return false;
  }
  // The opener usually ends at once; its exit is collected off the main thread.
  std::thread([pid] {
    int status = 0;
    // Waiting collects the child so it does not stay a zombie; a wait interrupted by a signal is
    // tried again.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

#endif

}  // namespace engine
