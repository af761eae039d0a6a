#pragma once

#include "service/models/BaseResponse.h"

// A named entity of the data centre (team, league, country): its id and its name and initial letter
// in the default language, English and traditional Chinese.
class ResBaseInfo : public ResponseModel<ResBaseInfo> {
public:
    const std::optional<std::string>& id() const { return m_id; }
    void setId(std::optional<std::string> id) { m_id = std::move(id); }
    // The initial letter of the name; the data centre groups and titles its lists by it.
    const std::optional<std::string>& initial() const { return m_initial; }
    void setInitial(std::optional<std::string> initial) { m_initial = std::move(initial); }
    const std::optional<std::string>& name() const { return m_name; }
    void setName(std::optional<std::string> name) { m_name = std::move(name); }
    const std::optional<std::string>& enInitial() const { return m_enInitial; }
    void setEnInitial(std::optional<std::string> enInitial) { m_enInitial = std::move(enInitial); }
    const std::optional<std::string>& enName() const { return m_enName; }
    void setEnName(std::optional<std::string> enName) { m_enName = std::move(enName); }
    const std::optional<std::string>& twInitial() const { return m_twInitial; }
    void setTwInitial(std::optional<std::string> twInitial) { m_twInitial = std::move(twInitial); }
    const std::optional<std::string>& twName() const { return m_twName; }
    void setTwName(std::optional<std::string> twName) { m_twName = std::move(twName); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<std::string> m_id;
    std::optional<std::string> m_initial;
    std::optional<std::string> m_name;
    std::optional<std::string> m_enInitial;
    std::optional<std::string> m_enName;
    std::optional<std::string> m_twInitial;
    std::optional<std::string> m_twName;
};
