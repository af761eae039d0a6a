#pragma once

#include "app/StorageNotice.h"

// What the tests read of the start-up storage check: its findings, without the notice.
class StorageNoticeTestApi {
public:
    static StorageNotice::Findings check() { return StorageNotice::check(); }
};
