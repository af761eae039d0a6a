/*
 * Applies a check-in made now to the session, balance and mark in one update.
 */
#include "service/requests/ReqQianDao.h"

#include "service/NetworkManager.h"
#include "service/models/ResUserSession.h"

void ReqQianDao::didSucceedWithModel(const std::shared_ptr<ResQianDao>& model)
{
    // An earlier check-in (2) leaves the session untouched, balance included.
    if (!model || model->qiandao() != CheckedInNow)
        return;
    NetworkManager::manager().updateSession([coin = model->coin()](ResUserSession& session) {
        if (coin)
            session.setCoin(*coin);
        session.setIsQianDaoDone(true);
    });
}
