#include "tests/support/AnswerFiles.h"

#include "kit/base/Json.h"
#include "kit/net/AnswerFileNames.h"
#include "tests/support/SourceTree.h"

#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

namespace testsupport {

namespace {

constexpr const char* ErrorDomain = "AnswerFiles";

kit::Error error(const std::string& message)
{
    return kit::Error { ErrorDomain, 1, message };
}

// What each file gave when it was first asked for, kept for the process: the files do not change
// while tests run, and a missing one stays missing.
std::mutex g_cacheMutex;
std::map<std::filesystem::path, kit::Result<kit::Bytes>>& cache()
{
    static std::map<std::filesystem::path, kit::Result<kit::Bytes>> files;
    return files;
}

kit::Result<kit::Bytes> load(const std::filesystem::path& file)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return error("answer file " + file.string() + " does not exist");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof())
        return error("answer file " + file.string() + " cannot be read");
    std::string body = text.str();
    if (auto json = kit::parseJson(body); !json)
        return error("answer file " + file.string() + " is not JSON: " + json.error().message.value_or(""));
    return kit::toBytes(body);
}

}

std::filesystem::path AnswerFiles::directory()
{
    return SourceTree::testData() / "answers";
}

kit::Result<std::filesystem::path> AnswerFiles::pathFor(std::string_view name)
{
    return kit::AnswerFileNames::pathIn(directory(), name);
}

std::optional<std::string> AnswerFiles::operationPath(std::string_view url, std::string_view apiRoot)
{
    return kit::AnswerFileNames::operationPath(url, apiRoot);
}

bool AnswerFiles::exists(std::string_view name)
{
    auto file = pathFor(name);
    std::error_code ec;
    return file && std::filesystem::is_regular_file(*file, ec);
}

kit::Result<kit::Bytes> AnswerFiles::read(std::string_view name)
{
    auto file = pathFor(name);
    if (!file)
        return file.error();
    std::lock_guard lock(g_cacheMutex);
    auto& files = cache();
    auto it = files.find(*file);
    if (it == files.end())
        it = files.emplace(*file, load(*file)).first;
    return it->second;
}

}
