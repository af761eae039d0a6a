/*
 * Checks digests, hex text and AES-128-CBC encryption against published vectors and malformed
 * input. Results are compared as lower-case hex, so the digest and cipher checks also depend on
 * hexString. Failure is reported in the return value, as an empty optional or a result that is not
 * ok.
 */
#include "kit/base/Crypto.h"

#include <gtest/gtest.h>

namespace {

TEST(Crypto, DigestVectors)
{
    EXPECT_EQ(kit::hexString(kit::md5("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(kit::hexString(kit::md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(kit::hexString(kit::sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    // Back from text: either case; an odd length or a non-digit is no bytes.
    EXPECT_EQ(kit::bytesFromHexString("00ff7Aa0"), (kit::Bytes { 0x00, 0xff, 0x7a, 0xa0 }));
    // Empty text is valid and gives zero bytes, unlike malformed text, which gives no value.
    EXPECT_EQ(kit::bytesFromHexString(""), kit::Bytes {});
    EXPECT_EQ(kit::bytesFromHexString("abc"), std::nullopt);
    EXPECT_EQ(kit::bytesFromHexString("0g"), std::nullopt);
    EXPECT_EQ(kit::hexString(kit::sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
}

TEST(Crypto, Aes128CbcMatchesTheStandardVectorAndPadsAWholeBlock)
{
    // NIST SP 800-38A F.2.1, first block; PKCS#7 padding adds a whole block after it.
    auto key = kit::Bytes { 0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c };
    auto iv = kit::Bytes { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
    auto plain = kit::Bytes { 0x6b, 0xc1, 0xbe, 0xe2, 0x2e, 0x40, 0x9f, 0x96, 0xe9, 0x3d, 0x7e, 0x11, 0x73, 0x93, 0x17, 0x2a };
    auto cipher = kit::aes128CbcEncrypt(plain, key, iv);
    ASSERT_TRUE(cipher.ok());
    EXPECT_EQ(kit::hexString(*cipher), "7649abac8119b246cee98e9b12e9197d"
                                       "8964e0b149c10b7b682e6e39aaeb731c");

    // A key or IV that is not 16 bytes long is refused, neither cut nor filled up.
    EXPECT_FALSE(kit::aes128CbcEncrypt(plain, kit::Bytes(15), iv).ok());
    EXPECT_FALSE(kit::aes128CbcEncrypt(plain, key, kit::Bytes(17)).ok());
}

}
