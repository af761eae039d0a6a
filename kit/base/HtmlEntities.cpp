/*
 * Decodes HTML character references in one left-to-right pass over the text. Bytes are copied
 * through until a "&" appears; the text between it and a nearby ";" is then read either as a
 * number or as a name looked up by binary search in a constant table. Both routes end in a code
 * point that is written out as UTF-8, so the result suits text that is itself UTF-8. A reference
 * that fails at any step costs nothing but its "&", which is copied as plain text, and the scan
 * resumes at the next byte. No state outlives a call.
 */
#include "kit/base/HtmlEntities.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace kit {

namespace {

// One row of the lookup table. The binary search in decodeHtmlEntities compares names bytewise, so
// rows must stay in byte order, where capitals come before small letters: "AElig" precedes
// "Aacute", and "Zeta" precedes "aacute". A row out of place can make itself or other names
// impossible to find.
struct Entity {
    // Spelled without "&" and ";" and case-sensitive: "Dagger" and "dagger" are different
    // characters. A name longer than MaxReferenceBody would not be found, because the search for
    // ";" stops before its end.
    std::string_view name;
    uint32_t codePoint;
};

// The named character references of HTML 4, plus "apos"; sorted by name.
constexpr Entity NamedEntities[] = {
    { "AElig", 0xC6 },
    { "Aacute", 0xC1 },
    { "Acirc", 0xC2 },
    { "Agrave", 0xC0 },
    { "Alpha", 0x391 },
    { "Aring", 0xC5 },
    { "Atilde", 0xC3 },
    { "Auml", 0xC4 },
    { "Beta", 0x392 },
    { "Ccedil", 0xC7 },
    { "Chi", 0x3A7 },
    { "Dagger", 0x2021 },
    { "Delta", 0x394 },
    { "ETH", 0xD0 },
    { "Eacute", 0xC9 },
    { "Ecirc", 0xCA },
    { "Egrave", 0xC8 },
    { "Epsilon", 0x395 },
    { "Eta", 0x397 },
    { "Euml", 0xCB },
    { "Gamma", 0x393 },
    { "Iacute", 0xCD },
    { "Icirc", 0xCE },
    { "Igrave", 0xCC },
    { "Iota", 0x399 },
    { "Iuml", 0xCF },
    { "Kappa", 0x39A },
    { "Lambda", 0x39B },
    { "Mu", 0x39C },
    { "Ntilde", 0xD1 },
    { "Nu", 0x39D },
    { "OElig", 0x152 },
    { "Oacute", 0xD3 },
    { "Ocirc", 0xD4 },
    { "Ograve", 0xD2 },
    { "Omega", 0x3A9 },
    { "Omicron", 0x39F },
    { "Oslash", 0xD8 },
    { "Otilde", 0xD5 },
    { "Ouml", 0xD6 },
    { "Phi", 0x3A6 },
    { "Pi", 0x3A0 },
    { "Prime", 0x2033 },
    { "Psi", 0x3A8 },
    { "Rho", 0x3A1 },
    { "Scaron", 0x160 },
    { "Sigma", 0x3A3 },
    { "THORN", 0xDE },
    { "Tau", 0x3A4 },
    { "Theta", 0x398 },
    { "Uacute", 0xDA },
    { "Ucirc", 0xDB },
    { "Ugrave", 0xD9 },
    { "Upsilon", 0x3A5 },
    { "Uuml", 0xDC },
    { "Xi", 0x39E },
    { "Yacute", 0xDD },
    { "Yuml", 0x178 },
    { "Zeta", 0x396 },
    { "aacute", 0xE1 },
    { "acirc", 0xE2 },
    { "acute", 0xB4 },
    { "aelig", 0xE6 },
    { "agrave", 0xE0 },
    { "alefsym", 0x2135 },
    { "alpha", 0x3B1 },
    { "amp", 0x26 },
    { "and", 0x2227 },
    { "ang", 0x2220 },
    { "apos", 0x27 },
    { "aring", 0xE5 },
    { "asymp", 0x2248 },
    { "atilde", 0xE3 },
    { "auml", 0xE4 },
    { "bdquo", 0x201E },
    { "beta", 0x3B2 },
    { "brvbar", 0xA6 },
    { "bull", 0x2022 },
    { "cap", 0x2229 },
    { "ccedil", 0xE7 },
    { "cedil", 0xB8 },
    { "cent", 0xA2 },
    { "chi", 0x3C7 },
    { "circ", 0x2C6 },
    { "clubs", 0x2663 },
    { "cong", 0x2245 },
    { "copy", 0xA9 },
    { "crarr", 0x21B5 },
    { "cup", 0x222A },
    { "curren", 0xA4 },
    { "dArr", 0x21D3 },
    { "dagger", 0x2020 },
    { "darr", 0x2193 },
    { "deg", 0xB0 },
    { "delta", 0x3B4 },
    { "diams", 0x2666 },
    { "divide", 0xF7 },
    { "eacute", 0xE9 },
    { "ecirc", 0xEA },
    { "egrave", 0xE8 },
    { "empty", 0x2205 },
    { "emsp", 0x2003 },
    { "ensp", 0x2002 },
    { "epsilon", 0x3B5 },
    { "equiv", 0x2261 },
    { "eta", 0x3B7 },
    { "eth", 0xF0 },
    { "euml", 0xEB },
    { "euro", 0x20AC },
    { "exist", 0x2203 },
    { "fnof", 0x192 },
    { "forall", 0x2200 },
    { "frac12", 0xBD },
    { "frac14", 0xBC },
    { "frac34", 0xBE },
    { "frasl", 0x2044 },
    { "gamma", 0x3B3 },
    { "ge", 0x2265 },
    { "gt", 0x3E },
    { "hArr", 0x21D4 },
    { "harr", 0x2194 },
    { "hearts", 0x2665 },
    { "hellip", 0x2026 },
    { "iacute", 0xED },
    { "icirc", 0xEE },
    { "iexcl", 0xA1 },
    { "igrave", 0xEC },
    { "image", 0x2111 },
    { "infin", 0x221E },
    { "int", 0x222B },
    { "iota", 0x3B9 },
    { "iquest", 0xBF },
    { "isin", 0x2208 },
    { "iuml", 0xEF },
    { "kappa", 0x3BA },
    { "lArr", 0x21D0 },
    { "lambda", 0x3BB },
    { "lang", 0x2329 },
    { "laquo", 0xAB },
    { "larr", 0x2190 },
    { "lceil", 0x2308 },
    { "ldquo", 0x201C },
    { "le", 0x2264 },
    { "lfloor", 0x230A },
    { "lowast", 0x2217 },
    { "loz", 0x25CA },
    { "lrm", 0x200E },
    { "lsaquo", 0x2039 },
    { "lsquo", 0x2018 },
    { "lt", 0x3C },
    { "macr", 0xAF },
    { "mdash", 0x2014 },
    { "micro", 0xB5 },
    { "middot", 0xB7 },
    { "minus", 0x2212 },
    { "mu", 0x3BC },
    { "nabla", 0x2207 },
    { "nbsp", 0xA0 },
    { "ndash", 0x2013 },
    { "ne", 0x2260 },
    { "ni", 0x220B },
    { "not", 0xAC },
    { "notin", 0x2209 },
    { "nsub", 0x2284 },
    { "ntilde", 0xF1 },
    { "nu", 0x3BD },
    { "oacute", 0xF3 },
    { "ocirc", 0xF4 },
    { "oelig", 0x153 },
    { "ograve", 0xF2 },
    { "oline", 0x203E },
    { "omega", 0x3C9 },
    { "omicron", 0x3BF },
    { "oplus", 0x2295 },
    { "or", 0x2228 },
    { "ordf", 0xAA },
    { "ordm", 0xBA },
    { "oslash", 0xF8 },
    { "otilde", 0xF5 },
    { "otimes", 0x2297 },
    { "ouml", 0xF6 },
    { "para", 0xB6 },
    { "part", 0x2202 },
    { "permil", 0x2030 },
    { "perp", 0x22A5 },
    { "phi", 0x3C6 },
    { "pi", 0x3C0 },
    { "piv", 0x3D6 },
    { "plusmn", 0xB1 },
    { "pound", 0xA3 },
    { "prime", 0x2032 },
    { "prod", 0x220F },
    { "prop", 0x221D },
    { "psi", 0x3C8 },
    { "quot", 0x22 },
    { "rArr", 0x21D2 },
    { "radic", 0x221A },
    { "rang", 0x232A },
    { "raquo", 0xBB },
    { "rarr", 0x2192 },
    { "rceil", 0x2309 },
    { "rdquo", 0x201D },
    { "real", 0x211C },
    { "reg", 0xAE },
    { "rfloor", 0x230B },
    { "rho", 0x3C1 },
    { "rlm", 0x200F },
    { "rsaquo", 0x203A },
    { "rsquo", 0x2019 },
    { "sbquo", 0x201A },
    { "scaron", 0x161 },
    { "sdot", 0x22C5 },
    { "sect", 0xA7 },
    { "shy", 0xAD },
    { "sigma", 0x3C3 },
    { "sigmaf", 0x3C2 },
    { "sim", 0x223C },
    { "spades", 0x2660 },
    { "sub", 0x2282 },
    { "sube", 0x2286 },
    { "sum", 0x2211 },
    { "sup", 0x2283 },
    { "sup1", 0xB9 },
    { "sup2", 0xB2 },
    { "sup3", 0xB3 },
    { "supe", 0x2287 },
    { "szlig", 0xDF },
    { "tau", 0x3C4 },
    { "there4", 0x2234 },
    { "theta", 0x3B8 },
    { "thetasym", 0x3D1 },
    { "thinsp", 0x2009 },
    { "thorn", 0xFE },
    { "tilde", 0x2DC },
    { "times", 0xD7 },
    { "trade", 0x2122 },
    { "uArr", 0x21D1 },
    { "uacute", 0xFA },
    { "uarr", 0x2191 },
    { "ucirc", 0xFB },
    { "ugrave", 0xF9 },
    { "uml", 0xA8 },
    { "upsih", 0x3D2 },
    { "upsilon", 0x3C5 },
    { "uuml", 0xFC },
    { "weierp", 0x2118 },
    { "xi", 0x3BE },
    { "yacute", 0xFD },
    { "yen", 0xA5 },
    { "yuml", 0xFF },
    { "zeta", 0x3B6 },
    { "zwj", 0x200D },
    { "zwnj", 0x200C }
};

// Appends one code point as one to four bytes, the lead byte carrying the top bits and each
// following byte six more. For example 0x4E2D takes the three-byte branch and gives E4 B8 AD. It
// does no checking of its own, so the caller must rule out surrogates and values above 0x10FFFF
// first.
void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The most characters between "&" and ";" of a reference that is decoded ("#x0010FFFF" fits).
constexpr size_t MaxReferenceBody = 11;

// Zero is refused so that "&#0;" cannot put a NUL into the result, and 0xD800 to 0xDFFF because
// surrogates have no valid UTF-8 form.
bool isValidCodePoint(uint64_t cp)
{
    return cp > 0 && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
}

}

std::string decodeHtmlEntities(std::string_view text)
{
    std::string out;
    // Enough for the whole result: a decoded reference is no longer than its source. The tightest
    // case is a two-letter name such as "&ge;", four bytes that become three.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // Working byte by byte keeps multi-byte UTF-8 characters whole, since none of their bytes
        // can equal "&".
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        // The longest reference we decode is short: the ";" is looked for only that far, so that
        // text with many "&" and no ";" stays linear.
        size_t semi = text.substr(0, std::min(text.size(), i + 1 + MaxReferenceBody + 1)).find(';', i + 1);
        // With no ";" in reach this "&" is ordinary text, as in "a & b".
        if (semi == std::string_view::npos) {
            out += text[i++];
            continue;
        }
        std::string_view body = text.substr(i + 1, semi - i - 1);
        bool decoded = false;
        // A lone "#" ("&#;") falls through to the name lookup, matches nothing and stays as
        // written.
        if (body.size() >= 2 && body[0] == '#') {
            bool hex = body[1] == 'x' || body[1] == 'X';
            std::string_view digits = body.substr(hex ? 2 : 1);
            uint64_t cp = 0;
            // "&#x;" has a prefix but no digits, and must not be read as zero.
            bool ok = !digits.empty();
            for (char c : digits) {
                int v;
                if (c >= '0' && c <= '9')
                    v = c - '0';
                else if (hex && c >= 'a' && c <= 'f')
                    v = c - 'a' + 10;
                else if (hex && c >= 'A' && c <= 'F')
                    v = c - 'A' + 10;
                else {
                    ok = false;
                    break;
                }
                // Builds the value digit by digit: "#x4E2D" goes 0x4, 0x4E, 0x4E2, 0x4E2D, and
                // "#34" goes 3, 34.
                cp = cp * (hex ? 16 : 10) + v;
                // Tested after each digit, so the value stays small enough that the next
                // multiplication cannot overflow. Leading zeros do no harm.
                if (cp > 0x10FFFF) {
                    ok = false;
                    break;
                }
            }
            if (ok && isValidCodePoint(cp)) {
                appendUtf8(out, static_cast<uint32_t>(cp));
                decoded = true;
            }
        } else {
            auto it = std::lower_bound(std::begin(NamedEntities), std::end(NamedEntities), body,
                [](const Entity& e, std::string_view n) { return e.name < n; });
            // The search returns the first name not less than the body, which may be a different
            // one: "am" lands on "amp". Hence the equality test, and the end test for a body that
            // sorts after the last name.
            if (it != std::end(NamedEntities) && it->name == body) {
                appendUtf8(out, it->codePoint);
                decoded = true;
            }
        }
        if (decoded) {
            // Resumes after the ";", so decoded output is not scanned again: "&amp;lt;" becomes
            // "&lt;", not "<".
            i = semi + 1;
        } else {
            // Copies just the "&" rather than everything up to the ";", because a real reference
            // may start in between: in "&x &lt;" the first body is "x &lt", which fails, yet the
            // later "&lt;" is still decoded, giving "&x <".
            out += text[i++];
        }
    }
    return out;
}

}
