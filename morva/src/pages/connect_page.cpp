#include "pages/connect_page.h"

#include <qrcodegen/qrcodegen.hpp>

#include "base/crypto.h"

namespace vendalune {
namespace {

using qrcodegen::QrCode;
using qrcodegen::QrSegment;

/// The encoder uses one mode for a whole text, but only the scheme of an address needs the costly byte mode. Fewer
/// modules are larger ones, which a camera reads from further away.
std::vector<QrSegment> qr_segments(const std::string& address) {
  const std::size_t tail = address.find_last_not_of("0123456789.:/") + 1;
  auto segments = QrSegment::makeSegments(address.substr(0, tail).c_str());
  if (tail < address.size()) segments.push_back(QrSegment::makeAlphanumeric(address.substr(tail).c_str()));
  return segments;
}

std::optional<QrCode> encode_qr(const std::string& text) {
  try {
    constexpr int best_mask = -1;
    return QrCode::encodeSegments(qr_segments(text), QrCode::Ecc::MEDIUM, QrCode::MIN_VERSION, QrCode::MAX_VERSION,
                                  best_mask, /*boostEcl=*/false);
  } catch (const qrcodegen::data_too_long&) {
    return std::nullopt;
  }
}

/// Every module is a whole number of pixels, which keeps the edges sharp for a camera.
std::string qr_svg(const QrCode& code) {
  constexpr int quiet_zone = 4;
  constexpr int least_pixels = 200;
  const int modules = code.getSize() + 2 * quiet_zone;
  const int unit = (least_pixels + modules - 1) / modules;

  std::string squares;
  for (int row = 0; row < code.getSize(); ++row) {
    for (int column = 0; column < code.getSize(); ++column) {
      if (!code.getModule(column, row)) continue;
      squares += fmt::format("M{0} {1}h{2}v{2}H{0}V{1}", (column + quiet_zone) * unit, (row + quiet_zone) * unit, unit);
    }
  }
  return fmt::format(
      R"(<?xml version="1.0" standalone="yes"?>)"
      R"(<svg xmlns="http://www.w3.org/2000/svg" version="1.1" width="{0}" height="{0}" viewBox="0 0 {0} {0}" )"
      R"(shape-rendering="crispEdges"><rect x="0" y="0" width="{0}" height="{0}" fill="#fff"/>)"
      R"(<path fill="#000" d="{1}"/></svg>)",
      modules * unit, squares);
}

Html render_connect_items(Lang lang, const std::vector<std::string>& lan_addrs) {
  if (lan_addrs.empty()) return html(R"(<p class="muted">{}</p>)", translate(lang, "no_lan"));
  return html_each(lan_addrs, render_qr_card);
}

}  // namespace

Html render_qr_card(const std::string& address) {
  Html image;
  if (const auto code = encode_qr(address)) {
    image = html(R"(<img class="qr" alt="{}" src="data:image/svg+xml;base64,{}">)", address, to_base64(qr_svg(*code)));
  }
  return html(R"(<div class="card"><p class="url">{}</p>{}</div>)", address, image);
}

Html render_connect_page(Lang lang, const std::vector<std::string>& lan_addrs) {
  return render_page(
      lang,
      {.title = html_escape(translate(lang, "connect_title")),
       .top_bar = render_top_bar(lang, render_brand(lang, std::nullopt), BarControls::LanguageAndLogout),
       .content = render_template_file("connect", lang, {{"connect_items", render_connect_items(lang, lan_addrs)}})});
}

}  // namespace vendalune
