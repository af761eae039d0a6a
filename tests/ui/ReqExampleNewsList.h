#pragma once

#include "service/models/ResNewsList.h"
#include "service/requests/ModelRequestion.h"
#include "service/requests/ReqPageData.h"

// One page of a news feed, as the operations of the later areas are written: the executor and the
// model in the base (ModelRequestion<ReqPageData, ResNewsList>: a paged GET whose answer is a
// ResNewsList), then the path and the version. No decoding is written here: the base checks the
// answer and builds the model on the decoding queue, and the typed success handler gets it. An
// operation with keys of its own overrides parameters() in its .cpp, adding them after its base's.
class ReqExampleNewsList : public ModelRequestion<ReqPageData, ResNewsList> {
public:
    std::optional<std::string> method() const override { return "example/news"; }
    std::string apiVersion() const override { return "v2/"; }
};
