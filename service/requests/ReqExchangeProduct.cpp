/*
 * Adds the id of the product to exchange for to the base parameters.
 */
#include "service/requests/ReqExchangeProduct.h"

ParamDictionary ReqExchangeProduct::parameters() const
{
    auto parameters = BaseGetRequestion::parameters();
    parameters.setObject(m_productId, "product_id");
    return parameters;
}
