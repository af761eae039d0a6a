/*
 * Supplies the fixed settings that ServiceTest installs before each test.
 */
#include "tests/support/TestSettings.h"

namespace testsupport {

ServiceSettings testSettings()
{
    // Fields not assigned below keep the defaults of ServiceSettings.
    ServiceSettings settings;
    settings.apiRoot = "http://127.0.0.1:9/";
    settings.cipherKey = "1234567890123456";
    settings.loginSalt = "AbCdEf";
    settings.placeholderMailDomain = "@kaxolin.com";
    settings.appStoreURL = "https://apps.example/kaxolin";
    settings.staticImageHost = "http://127.0.0.1:9/";
    return settings;
}

}
