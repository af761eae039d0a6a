#pragma once

#include "standin/Operation.h"
#include "standin/core/VerifyCodes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace standin {
class Server;
}

namespace standin::core {

// The account side of the stand-in: sign-in by password digest or guest UUID, token renewal,
// registration and verification codes, password reset and change, binding a mobile number or an
// e-mail address, logout, the user's own settings, the daily check-in, feedback, renaming, the
// profile photo, and the avatars of every user.
class Accounts : public Module {
public:
    // Coins a daily check-in gives, and a new account's.
    static constexpr std::int64_t CheckInCoins = 10;
    static constexpr std::int64_t WelcomeCoins = 100;

    explicit Accounts(Server& server);

    std::string name() const override { return "accounts"; }
    void registerOperations(OperationTable& table) override;
    // The feedback received (the table "feedback"); the users themselves are the server's.
    void createTables() const override;
    void writeAll() const override;
    void load(SqlConnection&) override;
    // Imports an earlier stand-in's feedback and profile photos (which become files named by
    // their content).
    void fromJson(const nlohmann::json&) override;

    // The signed-in user's own answer: the user's keys, "access" when given, and what the other
    // modules add (unread counts, return rates).
    nlohmann::json sessionJson(std::int64_t userId, const nlohmann::json& access, double now) const;

    // One text sent through "user/feedback": who sent it (none for nobody signed in), when, and
    // the text as it came.
    struct Feedback {
        std::optional<std::int64_t> userId;
        double time = 0;
        std::string content;
    };
    // Every feedback received, oldest first. Under the world lock.
    const std::vector<Feedback>& feedbacks() const { return m_feedbacks; }

private:
    Answer login(const Call&);
    Answer loginByUuid(const Call&);
    Answer revokeToken(const Call&);
    Answer refresh(const Call&) const;
    Answer signup(const Call&);
    Answer resetPassword(const Call&);
    Answer changePassword(const Call&);
    Answer bind(const Call&, bool mobile);
    Answer logout(const Call&);
    Answer settings(const Call&);
    Answer checkIn(const Call&);
    Answer feedback(const Call&);
    Answer changeUserName(const Call&);
    // The profile photo, checked and kept as a file before its change (Preparation).
    Answer keepProfilePhoto(Call&) const;
    Answer profilePhoto(const Call&);
    Answer avatar(const Call&) const;

    // The clear text of an encrypted password parameter, or the error to answer.
    std::optional<std::string> password(const Call&, std::string_view key, Answer& error) const;
    Answer codeError(VerifyCodes::Check) const;
    std::string sendCode(std::string_view purpose, std::string_view address, double now);
    void writeFeedback(const Feedback&) const;
    void recordWelcome(std::int64_t userId, double now);

    Server& m_server;
    VerifyCodes m_codes;
    std::vector<Feedback> m_feedbacks;
    // Drawn avatars, made on first request; reads share the world lock, so this has its own.
    mutable std::mutex m_avatarMutex;
    mutable std::map<std::int64_t, std::shared_ptr<const std::string>> m_avatars;
};

} // namespace standin::core
