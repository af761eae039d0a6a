/*
 * Hashes a text through kit and spells the digest in hexadecimal.
 */
#include "service/StringDigests.h"

#include "kit/base/Crypto.h"

std::string md5(std::string_view text)
{
    return kit::hexString(kit::md5(text));
}

std::string sha1(std::string_view text)
{
    return kit::hexString(kit::sha1(text));
}
