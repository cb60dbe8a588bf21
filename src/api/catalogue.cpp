// catalogue.cpp — the public message catalogue, made once from the engine's message table.
#include <algorithm>

#include "report/messages.h"
#include "vortanik/vortanik.hpp"

namespace vortanik {

const std::vector<MessageInfo> &catalogue() {
  // A function-local static: made once, on first use, thread-safely.
  static const std::vector<MessageInfo> kCatalogue = [] {
    std::vector<MessageInfo> messages;
    messages.reserve(std::size(kMessages));
    for (const RPT_MESSAGE &message : kMessages) {
      MessageInfo info;
      info.code = message.szCode;
      info.name = message.szName;
      info.severity = RPT_SeverityName(message.eSeverity);
      info.format = message.szFormat;
      info.summary = message.szSummary;
      info.checker = message.szSince;
      info.mend = message.szMend;
      info.at_line = message.bAtLine;
      info.place = message.iPlace;
      messages.push_back(std::move(info));
    }
    std::sort(messages.begin(), messages.end(),
              [](const MessageInfo &a, const MessageInfo &b) { return a.code < b.code; });
    return messages;
  }();
  return kCatalogue;
}

}  // namespace vortanik
