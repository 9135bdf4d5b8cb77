/*
 * Passes an update offer one way and an install request the other, both under one mutex.
 */
#include "update/exchange.h"

#include <utility>

namespace vendalune {

void UpdateExchange::set_update_offer(std::optional<UpdateOffer> offer) {
  const std::scoped_lock lock(mutex_);
  offer_ = std::move(offer);
}

std::optional<UpdateOffer> UpdateExchange::read_update_offer() const {
  const std::scoped_lock lock(mutex_);
  return offer_;
}

void UpdateExchange::request_install() {
  const std::scoped_lock lock(mutex_);
  install_requested_ = true;
  wake_.notify_one();
}

bool UpdateExchange::wait_install_request(const std::stop_token& stop) {
  std::unique_lock lock(mutex_);
  // The condition is tested before sleeping, so an earlier request is not missed. If a request and
  // a stop coincide, the request wins and true is returned.
  wake_.wait(lock, stop, [this] { return install_requested_; });
  return std::exchange(install_requested_, false);
}

}  // namespace vendalune
