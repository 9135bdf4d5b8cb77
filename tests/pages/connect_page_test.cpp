/*
 * Renders the QR card for a long private address, takes the Base64 image out of its markup and
 * checks the size of the drawing inside.
 */
#include "pages/connect_page.h"

#include <gmock/gmock.h>

#include "base/crypto.h"
#include "base/text.h"

namespace vendalune::test {
namespace {

TEST(ConnectPageTest, TheLongestAddressOfAHomeNetworkFitsTwentyFiveModules) {
  const std::string card = render_qr_card("http://192.168.100.200:52780/").markup();
  const std::string_view image = cut(cut(card, ',').after.value(), '"').before;
  EXPECT_THAT(from_base64(image).value(), testing::HasSubstr(R"(viewBox="0 0 231 231")"));
}

}  // namespace
}  // namespace vendalune::test
