// libFuzzer target: the typed formatter with any format and arguments, HTML entity decoding of the
// arguments as the comment screens do, Base64 and the UTF-8 helpers.
#include "fuzz/FuzzInput.h"
#include "kit/base/Base64.h"
#include "kit/base/Format.h"
#include "kit/base/HtmlEntities.h"
#include "kit/base/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::FuzzInput input(data, size);
    std::string format = input.text();
    std::vector<kit::FormatArg> args;
    for (int i = 0; i < 6 && !input.empty(); ++i) {
        switch (input.byte() % 5) {
        case 0:
            args.emplace_back(kit::decodeHtmlEntities(input.text()));
            break;
        case 1:
            args.emplace_back(static_cast<long long>(input.number()));
            break;
        case 2:
            args.emplace_back(static_cast<unsigned long long>(input.number()));
            break;
        case 3: {
            uint64_t bits = input.number();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            args.emplace_back(d);
            break;
        }
        default:
            args.emplace_back(input.text());
            break;
        }
    }
    std::string out = kit::format(format, args);
    // Widths and precisions are bounded: each conversion (two format bytes at least) prints at most
    // its argument and a bounded field.
    size_t longestArgument = 0;
    for (auto& a : args) {
        if (auto* s = std::get_if<std::string>(&a.value()))
            longestArgument = std::max(longestArgument, s->size());
    }
    if (out.size() > format.size() + (format.size() / 2 + 1) * (4096 + 400 + longestArgument))
        std::abort();

    std::string text(input.rest());
    std::string decoded = kit::decodeHtmlEntities(text);
    // Decoding never lengthens the text (a reference is at least as long as its UTF-8 form)...
    if (decoded.size() > text.size())
        std::abort();
    // ...and turns valid UTF-8 into valid UTF-8.
    if (kit::isValidUtf8(text) && !kit::isValidUtf8(decoded))
        std::abort();
    std::string repaired = kit::replacingInvalidUtf8(text);
    if (!kit::isValidUtf8(repaired) || (kit::isValidUtf8(text) && repaired != text))
        std::abort();

    if (auto bytes = kit::base64Decode(text)) {
        // What is accepted re-encodes to the same characters, whitespace aside (a decoder that is
        // strict about padding, not about the unused bits of the last character).
        std::string clean;
        for (char c : text) {
            if (c != '\n' && c != '\r' && c != ' ' && c != '\t')
                clean += c;
        }
        auto again = kit::base64Encode(*bytes);
        if (again.size() != clean.size())
            std::abort();
    }
    return 0;
}
