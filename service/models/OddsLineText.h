#pragma once

#include <string>
#include <string_view>

// The display form of an odds line. A line without "," is returned unchanged. A split line
// ("0.5,1") shows the mean of its first and last parts, each read as a single-precision number (0
// when a part is no number) and averaged in single precision: "0.75". With `withPlus`, a mean above
// zero gets a leading "+".
std::string handleBetData(std::string_view line, bool withPlus);
std::string handleBetData(std::string_view line);
