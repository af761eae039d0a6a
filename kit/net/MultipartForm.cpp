#include "kit/net/MultipartForm.h"

#include <random>

namespace kit {

namespace {

// Field and file names go in quoted strings; quotes and line breaks in them are escaped so that a
// name cannot end the header line or the quoted string.
std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        switch (c) {
        case '"':
            out += "%22";
            break;
        case '\r':
            out += "%0D";
            break;
        case '\n':
            out += "%0A";
            break;
        default:
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

// A MIME type goes in a header line unquoted: control characters (line breaks first of all, which
// would add header lines) are escaped as "%XX", as in the names.
std::string headerValue(const std::string& s)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x20 || c == 0x7F) {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

void append(Bytes& to, std::string_view s)
{
    to.insert(to.end(), s.begin(), s.end());
}

std::string randomBoundary()
{
    std::random_device rd;
    std::mt19937_64 gen((uint64_t(rd()) << 32) | rd());
    static constexpr char digits[] = "0123456789abcdef";
    std::string b = "Boundary+";
    for (int i = 0; i < 24; ++i)
        b.push_back(digits[gen() & 0xF]);
    return b;
}

}

MultipartForm::MultipartForm()
    : m_boundary(randomBoundary())
{
}

MultipartForm::MultipartForm(std::string boundary)
    : m_boundary(std::move(boundary))
{
}

void MultipartForm::appendPartHead(const std::string& disposition, const std::string* mimeType)
{
    append(m_parts, "--" + m_boundary + "\r\n");
    append(m_parts, "Content-Disposition: form-data; " + disposition + "\r\n");
    if (mimeType)
        append(m_parts, "Content-Type: " + headerValue(*mimeType) + "\r\n");
    append(m_parts, "\r\n");
}

void MultipartForm::addText(const std::string& name, const std::string& value)
{
    appendPartHead("name=" + quoted(name), nullptr);
    append(m_parts, value);
    append(m_parts, "\r\n");
}

void MultipartForm::addFile(const std::string& name, const std::string& fileName, const std::string& mimeType, const Bytes& data)
{
    appendPartHead("name=" + quoted(name) + "; filename=" + quoted(fileName), &mimeType);
    m_parts.insert(m_parts.end(), data.begin(), data.end());
    append(m_parts, "\r\n");
}

std::string MultipartForm::contentType() const
{
    return "multipart/form-data; boundary=" + m_boundary;
}

Bytes MultipartForm::body() const
{
    Bytes out = m_parts;
    append(out, "--" + m_boundary + "--\r\n");
    return out;
}

}
