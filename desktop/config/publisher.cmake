# Who ships this build. A publisher sets these when configuring, for instance with -DVENDALUNE_PUBLISHER="...".
# The defaults lead nowhere, because the domain is a reserved one. C++ reads them through base/publisher.h.
set(VENDALUNE_PUBLISHER "Vendalune" CACHE STRING "The name in the copyright line")
set(VENDALUNE_COMPANY "vendalune" CACHE STRING "The name that Windows shows as the maker of the program")
set(VENDALUNE_WEBSITE "https://vendalune.example" CACHE STRING "The publisher's web site, an https address")
set(VENDALUNE_PRIVACY_PAGE "https://vendalune.example/privacy" CACHE STRING "The privacy page, an https address")
set(VENDALUNE_CONTACT_MAIL "hello@vendalune.example" CACHE STRING "The mail address for questions")
set(VENDALUNE_BUGS_MAIL "bugs@vendalune.example" CACHE STRING "The mail address for bug reports and feedback")
set(VENDALUNE_IDENTIFIER "example.vendalune.pms" CACHE STRING "The publisher's domain in reverse order, then pms")

# See docs/releasing.md. The secret half of the default key was thrown away, so it lets no update in.
set(VENDALUNE_UPDATE_ENDPOINT "https://updates.vendalune.example/latest.json"
  CACHE STRING "The release manifest, an https address")
set(VENDALUNE_UPDATE_KEY
  "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgMzFEM0ZCRjdFNDBFMkRDQQpSV1RLTFE3azkvdlRNZGFBdFVDUFNHOHNzNWNCb1dhTEJBcVlMbmZ3SmcwTUE2eXR5blV0OC9ycwo="
  CACHE STRING "The minisign public-key file that updates are checked against, in Base64")

set(VENDALUNE_PRODUCT "Vendalune PMS")
set(VENDALUNE_PACKAGE_NAME "vendalune-app")
set(VENDALUNE_DESCRIPTION "Vendalune PMS — Windows window app with tray (morva edition)")
set(VENDALUNE_COPYRIGHT "© 2026 ${VENDALUNE_PUBLISHER}")
