// Opening web addresses: only plain http and https addresses reach the browser, and the desktop
// opener passes the address as one argument, never through a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/base/browser.h"
#include "platform/base/log.h"
#include "support/scoped_env.h"

namespace {

// An address counts as refused only when all the signs agree: OpenUrl returns false, exactly one
// refusal line is logged, WebAddressProblem gives a reason, and neither the handler nor the Opened
// list sees it.
TEST(Browser, RefusesHostileAddressesWithALogLine) {
  // Entries differ from a good address in scheme, host, length or a single byte. The one with an
  // embedded NUL needs its explicit length, since a plain literal would stop at the NUL and pass
  // as a good address: 20 characters, the NUL and "evil" make 25. The long entry exceeds
  // kMaxUrlLength by its 20-character prefix.
  const std::string hostile[] = {
      "",
      "javascript:alert(1)",
      "JavaScript://%0aalert(1)",
      "file:///etc/passwd",
      "data:text/html,<script>x</script>",
      "mailto:someone@example.com",
      "ftp://example.com/file",
      "about:blank",
      "-http://example.com",
      "--help",
      " https://example.com",
      "http://x; rm -rf ~",
      "https://example.com/\nhttps://evil.example",
      "https://example.com/\r",
      "https://example.com/\t",
      std::string("https://example.com/\0evil", 25),
      "https://example.com/caf\xc3\xa9",
      "https://example.com/a b",
      "https://example.com/\"quoted\"",
      "https://example.com/<tag>",
      "https://example.com/`id`",
      "https://example.com/a\\b",
      "http://",
      "https:///path",
      "https://-oProxyCommand=x",
      "https://user@",
      "https://example.com/" + std::string(engine::kMaxUrlLength, 'a'),
      "http:/example.com",
      "httpx://example.com",
  };
  int handed = 0;
  engine::BrowserService browser;
  // The handler reports success, so an address that slipped through would show both in the count
  // and in OpenUrl's result.
  browser.SetHandler([&](const std::string&) { return ++handed, true; });
  for (const std::string& url : hostile) {
    // A fresh capture for each address makes the expected count of 1 apply to that address alone.
    engine::LogCapture log;
    EXPECT_FALSE(browser.OpenUrl(url)) << url;
    EXPECT_EQ(log.Count("refused to open"), 1u) << url;
    EXPECT_FALSE(engine::WebAddressProblem(url).empty()) << url;
  }
  EXPECT_EQ(handed, 0);
  EXPECT_TRUE(browser.Opened().empty());
}

TEST(Browser, HandsPlainWebAddressesOnAndRecordsThem) {
  const std::string good[] = {
      "https://example.com",
      "http://example.com/privacy",
      "HTTPS://Example.com/a?b=c&d=e#top",
      "https://play.example.com/store/apps/details?id=com.example.game",
      "https://example.com/path;params/%20x/(1)/'quote'/*/$/!/~",
      "http://127.0.0.1:8080/",
      "https://[::1]/",
  };
  std::vector<std::string> handed;
  engine::BrowserService browser;
  browser.SetHandler([&](const std::string& url) { return handed.push_back(url), true; });
  for (const std::string& url : good) {
    EXPECT_EQ(engine::WebAddressProblem(url), "") << url;
    EXPECT_TRUE(browser.OpenUrl(url)) << url;
  }
  EXPECT_EQ(handed, std::vector<std::string>(std::begin(good), std::end(good)));
  EXPECT_EQ(browser.Opened(), handed);

  // Without a handler (headless) the address is only recorded.
  engine::BrowserService headless;
  EXPECT_TRUE(headless.OpenUrl("https://example.com/policy"));
  EXPECT_EQ(headless.Opened(), std::vector<std::string>{"https://example.com/policy"});
}

TEST(Browser, DesktopOpenerPassesTheAddressAsOneArgumentWithoutAShell) {
  // A stand-in xdg-open that writes its arguments, one per line.
  const auto dir = std::filesystem::path(testing::TempDir()) / "fake-xdg-open";
  std::filesystem::create_directories(dir);
  const auto out = dir / "args.txt";
  // The temp folder can outlive a run; an old args.txt would end the wait below at once.
  std::filesystem::remove(out);
  const auto script = dir / "xdg-open";
  {
    // The inner block closes the stream, so the script is fully written before anything runs it.
    std::ofstream s(script);
    // The arguments are collected in a .part file that is renamed at the end, so once args.txt
    // exists it is complete. An address split in two would show as two lines.
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << out.string()
      << ".part'; done\nmv '" << out.string() << ".part' '" << out.string() << "'\n";
  }
  chmod(script.c_str(), 0755);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  const testsupport::ScopedEnv path("PATH", dir.string() + ":" + oldPath);

  // Characters a shell would act on are legal in a web address; they must arrive untouched.
  const std::string url = "https://example.com/?a=$(touch%20x)&b='q';c=*!";
  EXPECT_TRUE(engine::OpenWithXdgOpen(url));
  // The script runs as another process, so its output is polled for, up to 200 times 10 ms, about
  // two seconds.
  for (int i = 0; i < 200 && !std::filesystem::exists(out); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(out);
  const std::string args{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(args, url + "\n");

  engine::LogCapture log;
  // The opener applies the address check itself, even when called without BrowserService.
  EXPECT_FALSE(engine::OpenWithXdgOpen("file:///etc/passwd"));
  EXPECT_TRUE(log.Contains("refused to open"));
}

}  // namespace
