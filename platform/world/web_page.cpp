/*
 * One static service lasts for the whole process, so recorded addresses stay until ClearOpened.
 */
#include "platform/world/web_page.h"

namespace engine {

WebPageService& WebPages() {
  static WebPageService pages;
  return pages;
}

void WebPageService::Open(const std::string& url) {
  opened_.push_back(url);
  if (handler_) handler_(url);
}

}  // namespace engine
