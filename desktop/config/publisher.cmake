# Who ships this build. A publisher sets these when configuring, for instance with -DVENDALUNE_PUBLISHER="...".
# The defaults lead nowhere, because the domain is a reserved one. C++ reads them through base/publisher.h.
set(VENDALUNE_PUBLISHER "Vendalune" CACHE STRING "The name in the copyright line")
set(VENDALUNE_WEBSITE "https://vendalune.example" CACHE STRING "The publisher's web site, an https address")
set(VENDALUNE_PRIVACY_PAGE "https://vendalune.example/privacy" CACHE STRING "The privacy page, an https address")
set(VENDALUNE_CONTACT_MAIL "hello@vendalune.example" CACHE STRING "The mail address for questions")
set(VENDALUNE_BUGS_MAIL "bugs@vendalune.example" CACHE STRING "The mail address for bug reports and feedback")

set(VENDALUNE_COPYRIGHT "© 2026 ${VENDALUNE_PUBLISHER}")
