#pragma once

#include "kit/base/Bytes.h"

#include <string>

namespace kit {

// A "multipart/form-data" body: parts in the order they are added. Names, file names and MIME types
// cannot end their header line: line breaks in them (and quotes in the quoted names, control
// characters in the MIME type) are written as "%XX".
class MultipartForm {
public:
    // A fresh random boundary.
    MultipartForm();
    explicit MultipartForm(std::string boundary);

    void addText(const std::string& name, const std::string& value);
    void addFile(const std::string& name, const std::string& fileName, const std::string& mimeType, const Bytes& data);

    const std::string& boundary() const { return m_boundary; }
    // "multipart/form-data; boundary=..."
    std::string contentType() const;
    // The whole body, closing delimiter included.
    Bytes body() const;

private:
    void appendPartHead(const std::string& disposition, const std::string* mimeType);

    std::string m_boundary;
    Bytes m_parts;
};

}
