// libFuzzer target: URL parsing and resolving, form encoding, queries joined to addresses and
// multipart bodies, built from any text. Checks that no value can leave its place: a query never
// lands in the fragment, and a multipart part head has exactly its lines.
#include "fuzz/FuzzInput.h"
#include "kit/net/FormEncoding.h"
#include "kit/net/MultipartForm.h"
#include "kit/net/URL.h"

#include <cstdlib>

namespace {

void checkURL(const std::string& text, const std::string& reference, const std::string& component)
{
    auto url = kit::URL::parse(text);
    if (!url)
        return;
    (void)url->path();
    (void)url->query();
    (void)url->isLoopback();
    auto appended = url->appendingPathComponent(component);
    (void)appended.absoluteString();
    if (auto resolved = kit::URL::resolve(reference, *url))
        (void)resolved->isLoopback();
}

void checkQuery(const std::string& address, const kit::HttpParameters& parameters)
{
    std::string query = kit::queryString(parameters);
    // The escaped query has no "#", so whatever follows the address's first "#" stays its fragment.
    if (query.find('#') != std::string::npos)
        std::abort();
    std::string joined = kit::urlWithQuery(address, query);
    auto hash = address.find('#');
    if (hash != std::string::npos) {
        if (!joined.ends_with(address.substr(hash)))
            std::abort();
        if (!query.empty() && joined.find(query) > joined.find('#'))
            std::abort();
    }
}

void checkMultipart(const kit::HttpParameters& parameters, const std::string& name, const std::string& fileName,
    const std::string& mimeType, const std::string& content)
{
    const std::string boundary = "Boundary+fuzz0123456789abcdef";
    kit::MultipartForm form(boundary);
    for (auto& [key, value] : parameters)
        form.addText(key, value);
    form.addFile(name, fileName, mimeType, kit::toBytes(content));
    std::string body = kit::toString(form.body());
    // Each part head: the delimiter line, the disposition line, for the file the type line, then
    // the empty line. A value that added a line (CR or LF) would show here.
    size_t at = 0;
    for (size_t part = 0; part <= parameters.size(); ++part) {
        std::string delimiter = "--" + boundary + "\r\n";
        if (body.compare(at, delimiter.size(), delimiter) != 0)
            std::abort();
        at += delimiter.size();
        size_t headLines = part < parameters.size() ? 1 : 2;
        for (size_t line = 0; line < headLines; ++line) {
            auto end = body.find("\r\n", at);
            if (end == std::string::npos)
                std::abort();
            std::string_view head(body.data() + at, end - at);
            if (head.find('\n') != std::string_view::npos || head.find('\r') != std::string_view::npos)
                std::abort();
            if (line == 0 && !head.starts_with("Content-Disposition: form-data; name=\""))
                std::abort();
            if (line == 1 && !head.starts_with("Content-Type: "))
                std::abort();
            at = end + 2;
        }
        if (body.compare(at, 2, "\r\n") != 0)
            std::abort();
        at += 2;
        const std::string& value = part < parameters.size() ? parameters[part].second : content;
        if (body.compare(at, value.size(), value) != 0)
            std::abort();
        at += value.size() + 2;
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzing::FuzzInput input(data, size);
    std::string address = input.text();
    std::string reference = input.text();
    std::string component = input.text();
    checkURL(address, reference, component);

    kit::HttpParameters parameters;
    size_t count = input.byte() % 4;
    for (size_t i = 0; i < count; ++i) {
        std::string key = input.text();
        parameters.emplace_back(key, input.text());
    }
    checkQuery(address, parameters);
    for (auto& [key, value] : parameters)
        (void)kit::percentEscape(key, kit::EscapeRole::Key);

    std::string name = input.text();
    std::string fileName = input.text();
    std::string mimeType = input.text();
    checkMultipart(parameters, name, fileName, mimeType, std::string(input.rest()));
    return 0;
}
