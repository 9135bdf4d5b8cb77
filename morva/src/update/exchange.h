#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

#include "i18n/languages.h"

namespace vendalune {

struct UpdateOffer {
  const std::string& note_for(Lang lang) const { return lang == Lang::Ko ? note_ko : note_en; }

  std::string version;
  std::string note_ko;
  /// For every language but Korean.
  std::string note_en;
  /// "YYYY-MM-DD", or empty.
  std::string date;
};

/// All that the desktop program's updater and the web pages know of each other: the updater leaves an offer, and the
/// owner asks for it to be installed. Safe on any thread.
class UpdateExchange {
 public:
  void set_update_offer(std::optional<UpdateOffer> offer);
  std::optional<UpdateOffer> read_update_offer() const;

  /// A request is kept until it is waited for; several count as one.
  void request_install();
  /// Blocks until there is a request, and takes it. False when it was told to stop instead.
  bool wait_install_request(const std::stop_token& stop);

 private:
  mutable std::mutex mutex_;
  std::condition_variable_any wake_;
  std::optional<UpdateOffer> offer_;
  bool install_requested_ = false;
};

}  // namespace vendalune
