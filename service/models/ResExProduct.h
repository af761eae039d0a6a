/*
 * Holds one coin-mall item as values behind getters and setters, with readDictionary() as the hook
 * that fills them from JSON and describe() as the one that lists them. The texts are optional, so
 * one that was never set stays distinct from an empty one. The flag and the price have no such
 * state and start at false and 0.
 */
#pragma once

#include "service/models/BaseResponse.h"

// An item of the coin mall.
class ResExProduct : public ResponseModel<ResExProduct> {
public:
    const std::optional<std::string>& id() const { return m_id; }
    // Taken by value and moved into the field, so passing a temporary costs no copy of the text;
    // the other text setters work the same way.
    void setId(std::optional<std::string> id) { m_id = std::move(id); }
    const std::optional<std::string>& bannerUrl() const { return m_bannerUrl; }
    void setBannerUrl(std::optional<std::string> bannerUrl) { m_bannerUrl = std::move(bannerUrl); }
    // Whether the item is shipped to a postal address.
    bool isNeedAddress() const { return m_isNeedAddress; }
    void setIsNeedAddress(bool isNeedAddress) { m_isNeedAddress = isNeedAddress; }
    const std::optional<std::string>& imageUrl() const { return m_imageUrl; }
    void setImageUrl(std::optional<std::string> imageUrl) { m_imageUrl = std::move(imageUrl); }
    // The price in coins.
    long coin() const { return m_coin; }
    void setCoin(long coin) { m_coin = coin; }
    const std::optional<std::string>& name() const { return m_name; }
    void setName(std::optional<std::string> name) { m_name = std::move(name); }
    // HTML character references decoded.
    const std::optional<std::string>& desc() const { return m_desc; }
    void setDesc(std::optional<std::string> desc) { m_desc = std::move(desc); }

protected:
    void readDictionary(const kit::JsonValue&) override;
    void describe(ModelDescription&) const override;

    std::optional<std::string> m_id;
    std::optional<std::string> m_bannerUrl;
    bool m_isNeedAddress = false;
    std::optional<std::string> m_imageUrl;
    // Stays 0 until set, so an item without a known price cannot be told from one that costs
    // nothing.
    long m_coin = 0;
    std::optional<std::string> m_name;
    std::optional<std::string> m_desc;
};
