// The test data from outside the project (the folder TARVEX_TEST_DATA_DIR, one folder a data
// set): where a test finds it, and what the test does where it is absent.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

// The folder of one data set.
inline std::string outside_data_folder(const char* data_set) {
  return std::string(TARVEX_TEST_DATA_DIR) + "/" + data_set;
}

// Whether a data set must be there: in CI (CI=true), where a test that skipped for want of it
// would pass unseen.
inline bool outside_data_required() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && std::strcmp(ci, "true") == 0;
}

// Leaves the test when it read nothing of its data set: a failure where the data must be there,
// else a skip that says where it looked.
#define LEAVE_TEST_WITHOUT_OUTSIDE_DATA(read_any, folder)                                     \
  if (!(read_any)) {                                                                         \
    if (outside_data_required()) FAIL() << "CI=true, but outside data not found at " << (folder); \
    GTEST_SKIP() << "outside data not found at " << (folder) << "; test skipped";            \
  }
