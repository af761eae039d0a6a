#pragma once

#include "service/models/BaseResponse.h"

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

// Builds the printable form of one model: "ResTeam{id=\"7\", focus=true, league=ResLeague{...}}".
// A field at its initial value (none, false, 0, no model, no list) is left out, so two models of one
// class print alike exactly when their fields hold the same values. Texts are quoted with C escapes,
// numbers are written in the shortest form that reads back as the same value.
class ModelDescription {
public:
    explicit ModelDescription(const BaseResponse&);

    void add(std::string_view name, const std::optional<std::string>&);
    void add(std::string_view name, bool);
    void add(std::string_view name, long long);
    void add(std::string_view name, unsigned long long);
    void add(std::string_view name, float);
    void add(std::string_view name, double);
    void add(std::string_view name, const std::optional<kit::Date>&);
    // Raw JSON held as received.
    void add(std::string_view name, const std::shared_ptr<const kit::Json>&);

    template<std::integral T>
    requires(!std::is_same_v<T, bool>) void add(std::string_view name, T value)
    {
        if constexpr (std::is_signed_v<T>)
            add(name, static_cast<long long>(value));
        else
            add(name, static_cast<unsigned long long>(value));
    }

    template<std::derived_from<BaseResponse> T>
    void add(std::string_view name, const std::shared_ptr<T>& model)
    {
        if (model)
            addField(name, model->description());
    }

    template<std::derived_from<BaseResponse> T>
    void add(std::string_view name, const ModelList<T>& list)
    {
        if (list)
            addField(name, listText(*list));
    }

    // Sections of models (a list of lists), always written, even when empty.
    template<std::derived_from<BaseResponse> T>
    void add(std::string_view name, const std::vector<std::vector<std::shared_ptr<T>>>& sections)
    {
        std::string text = "[";
        for (size_t i = 0; i < sections.size(); ++i)
            text += (i ? ", " : "") + listText(sections[i]);
        addField(name, text + "]");
    }

    // The finished text; the description is not used after.
    std::string finish();

private:
    template<typename T>
    static std::string listText(const std::vector<std::shared_ptr<T>>& list)
    {
        std::string text = "[";
        for (size_t i = 0; i < list.size(); ++i)
            text += (i ? ", " : "") + (list[i] ? list[i]->description() : std::string("none"));
        return text + "]";
    }

    void addField(std::string_view name, std::string_view value);

    std::string m_text;
    bool m_hasFields = false;
};
