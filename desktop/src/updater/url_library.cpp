// Boost.URL, compiled once for the updater.
#include <boost/url/src.hpp>
