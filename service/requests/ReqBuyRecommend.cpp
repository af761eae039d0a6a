#include "service/requests/ReqBuyRecommend.h"

#include "service/NetworkManager.h"

ParamDictionary ReqBuyRecommend::parameters() const
{
    auto parameters = ModelRequestion::parameters();
    parameters.setObject(m_recommendId, "jingcai_id");
    return parameters;
}

void ReqBuyRecommend::didSucceedWithModel(const std::shared_ptr<ResRecommendBuyData>&)
{
    // The coins are taken once the server says so, whatever the answer holds besides.
    NetworkManager::manager().refreshSession();
}
