// The photo upload: its outcome reaches the caller as it came, without the executors' mapping,
// renewal or alerts, and a cancelled upload reports the cancellation.
#include "kit/base/Localization.h"
#include "kit/net/URLErrors.h"
#include "kit/ui/Image.h"
#include "service/NetworkManager.h"
#include "service/RequestionErrors.h"
#include "service/models/ResUserSession.h"
#include "service/requests/ReqUploadImage.h"
#include "tests/support/RequestTest.h"

#include <nlohmann/json.hpp>

namespace {

using kit::ScriptedTransport;
using servicetest::Outcome;

// The cast comes before the multiplication, so the byte count is worked out in size_t and not in
// int; 40 x 30 pixels take 4800 bytes.
std::shared_ptr<const kit::Image> photo(int width, int height)
{
    kit::Image::Bitmap bitmap { width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 255) };
    return kit::Image::imageWithBitmap(std::move(bitmap));
}

class UploadTest : public servicetest::RequestTest {
protected:
    // Keeps the operation in the fixture so that a test can cancel the upload after this returns.
    // Each call builds a new request; the default photo is one that can be encoded.
    Outcome upload(std::shared_ptr<const kit::Image> image = photo(40, 30))
    {
        auto request = std::make_shared<ReqUploadImage>();
        request->setImage(image);
        Outcome out;
        operation = out.send(*request);
        return out;
    }
    std::shared_ptr<kit::HttpOperation> operation;
};

TEST_F(UploadTest, AnUploadIsAMultipartPostOfTheProfilePhoto)
{
    logIn();
    transport->on("/v1/user/profile_photo", ScriptedTransport::Answer::json(R"({"result":"ok","photo":"https://img.example/p.jpg"})"));
    auto out = upload();
    ASSERT_TRUE(finish(out));
    ASSERT_EQ(out.successes, 1);
    EXPECT_EQ((*out.object())["photo"], "https://img.example/p.jpg");
    auto call = transport->lastCall();
    EXPECT_EQ(call.method(), "POST");
    EXPECT_EQ(call.url(), "http://127.0.0.1:9/v1/user/profile_photo");
    // Only the start is compared, because the boundary that follows is not fixed by the test.
    EXPECT_EQ(call.header("Content-Type").value_or("").rfind("multipart/form-data; boundary=", 0), 0u);
    EXPECT_EQ(call.header("X-APP-TYPE"), "1");
    EXPECT_EQ(call.header("X-APP-VERSION"), KAXOLIN_VERSION);
    // Without a push token the header is still sent, with an empty value; a missing header would
    // not equal "".
    EXPECT_EQ(call.header("X-DEVICE-ID"), "");

    // A caller's own handler acknowledges the upload with the operation it returned.
    auto request = std::make_shared<ReqUploadImage>();
    request->setImage(photo(40, 30));
    Outcome typed;
    auto returned = request->upload(typed.acknowledged(), typed.failure());
    // The answer scripted at the top serves this second upload too, so it need not be set again.
    ASSERT_TRUE(finish(typed));
    EXPECT_EQ(typed.successes, 1);
    EXPECT_EQ(typed.operation, returned);
}

TEST_F(UploadTest, ACancelledUploadReportsTheCancellation)
{
    // The transport gives no answer, so cancelling is the only thing that can end this upload.
    transport->on("/v1/user/profile_photo", ScriptedTransport::Answer::silence());
    auto out = upload();
    operation->cancel();
    ASSERT_TRUE(finish(out));
    EXPECT_EQ(out.successes, 0);
    ASSERT_TRUE(out.error);
    EXPECT_TRUE(out.error->isCancelled());
    ASSERT_TRUE(out.outcome);
    EXPECT_TRUE(out.outcome->isCancelled());
    EXPECT_EQ(out.operation, operation);
}

TEST_F(UploadTest, AnExpiredSessionIsAnOrdinaryErrorWithoutRenewal)
{
    logIn();
    transport->on("/v1/user/profile_photo", ScriptedTransport::Answer::json(R"({"result":"failure","status":401,"error":"TOKEN_EXPIRED"})"));
    auto out = upload();
    ASSERT_TRUE(finish(out));
    // A renewal would start only after the error had come, so outstanding work is run out before
    // the calls are counted. One call means the upload alone.
    settle();
    ASSERT_TRUE(out.error);
    EXPECT_EQ(*out.error, errorWithDomain(RequestionErrorDomain, 401, "TOKEN_EXPIRED"));
    EXPECT_EQ(transport->callCount(), 1u) << "no renewal of the token";
    EXPECT_TRUE(NetworkManager::manager().session());
    EXPECT_EQ(noticeAlert()->shownMessages().size(), 0u);
}

TEST_F(UploadTest, UpdateAndMaintenanceAreOrdinaryErrorsWithoutAlerts)
{
    logIn();
    // Answers for the same path are used in the order they were added, so the first upload gets
    // 777 and the second 888, as the loop expects.
    transport->on("/v1/user/profile_photo", ScriptedTransport::Answer::json(R"({"result":"failure","status":777,"error":"UPDATE"})"));
    transport->on("/v1/user/profile_photo", ScriptedTransport::Answer::json(R"({"result":"failure","status":888,"error":"MAINTENANCE"})"));
    for (long code : { 777, 888 }) {
        auto out = upload();
        ASSERT_TRUE(finish(out));
        ASSERT_TRUE(out.error);
        EXPECT_EQ(out.error->code, code);
    }
    // Gives an alert raised after the error time to appear before the counts of zero are checked.
    settle();
    EXPECT_EQ(updateAlert()->shownMessages().size(), 0u);
    EXPECT_EQ(noticeAlert()->shownMessages().size(), 0u);
    EXPECT_TRUE(NetworkManager::manager().session());
}

TEST_F(UploadTest, ANetworkErrorKeepsThePlatformsMessage)
{
    transport->on("/v1/user/profile_photo", ScriptedTransport::Answer::failure(kit::URLError::NotConnectedToInternet));
    auto out = upload();
    ASSERT_TRUE(finish(out));
    ASSERT_TRUE(out.error);
    // The whole error is compared, message included; the next check makes sure that the app's own
    // text for a missing connection has not replaced it.
    EXPECT_EQ(*out.error, kit::urlError(kit::URLError::NotConnectedToInternet));
    EXPECT_NE(out.error->message, kit::localizedString("no_internet"));
}

TEST_F(UploadTest, WithoutAPhotoThatCanBeEncodedNothingIsSent)
{
    // Two ways of having nothing to encode: no image at all, and an image of size 0 x 0. Both must
    // end in an error through the handler and not in silence.
    for (auto image : { std::shared_ptr<const kit::Image>(), kit::Image::makeNamed("empty", { 0, 0 }, {}, {}) }) {
        auto out = upload(image);
        ASSERT_TRUE(finish(out));
        ASSERT_TRUE(out.error);
        EXPECT_EQ(out.error->code, static_cast<long>(RequestionError::PhotoEncoding));
    }
    // The encoding error does not reach the caller during the call itself, so a cancel straight
    // after it still decides what is reported.
    auto cancelled = upload(nullptr);
    operation->cancel();
    ASSERT_TRUE(finish(cancelled));
    EXPECT_TRUE(cancelled.error->isCancelled()) << "an upload reports its cancellation";
    // Covers the three uploads above together: neither the encoding errors nor the cancelled one
    // reached the transport.
    EXPECT_EQ(transport->callCount(), 0u);
}

}
