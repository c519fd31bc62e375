#include <iostream>

#include "cli/StandardStreams.h"

namespace pendrel::cli {

// A POSIX terminal takes UTF-8 as it is.
StandardStream::StandardStream(Which which) : stream_(which == Which::Output ? &std::cout : &std::cerr) {}

StandardStream::~StandardStream() = default;

}  // namespace pendrel::cli
