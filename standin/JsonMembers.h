#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <utility>

namespace standin {

// The members of an object written into a nlohmann::json object: one of the two forms of the
// writers that fill an answer's objects member by member (TextMembers is the other).
class JsonMembers {
public:
    explicit JsonMembers(nlohmann::json& object)
        : m_object(object)
    {
    }
    // The object `write(members)` fills.
    template<typename Write>
    static nlohmann::json objectOf(Write&& write)
    {
        nlohmann::json object = nlohmann::json::object();
        JsonMembers members(object);
        write(members);
        return object;
    }
    void add(const char* key, std::string value) { m_object[key] = std::move(value); }
    void add(const char* key, long long value) { m_object[key] = value; }
    template<typename Fill>
    void addObject(const char* key, Fill&& fill)
    {
        m_object[key] = objectOf(fill);
    }
    // An array of `count` objects, the one at each index filled by `fill(index, members)`.
    template<typename Fill>
    void addObjects(const char* key, std::size_t count, Fill&& fill)
    {
        nlohmann::json list = nlohmann::json::array();
        for (std::size_t i = 0; i < count; ++i)
            list.push_back(objectOf([&](JsonMembers& members) { fill(i, members); }));
        m_object[key] = std::move(list);
    }

private:
    nlohmann::json& m_object;
};

} // namespace standin
