#pragma once

#include <string>
#include <string_view>

// Digests of the UTF-8 bytes of a text as lower-case hexadecimal (the login digest is built of them).
std::string md5(std::string_view text);
std::string sha1(std::string_view text);
