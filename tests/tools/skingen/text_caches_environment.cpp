// Releases the process-wide font caches after the last test, so leak checking of the sanitizer
// build sees only what the code under test leaves behind.

#include <gtest/gtest.h>

#include "tools/skingen/text.h"

namespace {

class TextCachesEnvironment : public ::testing::Environment {
public:
    void TearDown() override { tastrel::skingen::ReleaseTextCaches(); }
};

const ::testing::Environment* const kTextCaches = ::testing::AddGlobalTestEnvironment(new TextCachesEnvironment);

}  // namespace
