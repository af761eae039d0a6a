#pragma once

namespace standin {

// Where the community's pictures and pages are served on the stand-in's own host. The news
// pictures' paths end in the picture's name.
struct CommunityPaths {
    static constexpr const char* newsPicture = "/images/news/";
    static constexpr const char* newsThumbnail = "/images/news/t/";
    // What starts the name of a picture a user posted, before its file's name.
    static constexpr const char* uploadedPrefix = "u/";
    static constexpr const char* productPicture = "/images/product/";
    static constexpr const char* productBanner = "/images/product/banner/";
    // The three web pages the app opens.
    static constexpr const char* tipsRules = "/jingcai_rule.html";
    static constexpr const char* agreement = "/api/duty.html";
    static constexpr const char* mall = "/app/mall";
};

}
