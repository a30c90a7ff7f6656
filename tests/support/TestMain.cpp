// Runs every test process inside a fresh private folder, so that no test touches the user's files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/TestSupport.h"

int main(int argc, char** argv) {
  qorv::test::EnterSandbox();
  testing::InitGoogleMock(&argc, argv);
  int rc = RUN_ALL_TESTS();
  qorv::test::LeaveSandbox();
  return rc;
}
