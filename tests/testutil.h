// Helpers shared by the test suites.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vesk/VeskError.h>

#include <cstdlib>
#include <string>

// Expects expr to throw vesk::VeskError with the given code and a message that contains
// message_part, so that a test also shows what the user is told.
#define EXPECT_VESK_ERROR(expr, expected_code, message_part)                              \
  do {                                                                                    \
    try {                                                                                 \
      (void)(expr);                                                                       \
      ADD_FAILURE() << #expr " did not throw";                                            \
    } catch (const vesk::VeskError& e) {                                                  \
      EXPECT_EQ(static_cast<int>(e.code()), static_cast<int>(expected_code))              \
          << #expr ": " << e.what();                                                      \
      EXPECT_THAT(std::string(e.what()), ::testing::HasSubstr(std::string(message_part))) \
          << #expr;                                                                       \
    }                                                                                     \
  } while (0)

// The path of a file in the test data folder (tests/data), which CTest names in VESK_TEST_DATA.
inline std::string TestDataPath(const std::string& name) {
  const char* folder = std::getenv("VESK_TEST_DATA");
  if (folder == nullptr || *folder == '\0') {
    ADD_FAILURE() << "VESK_TEST_DATA names no folder: run the test through CTest";
    return name;
  }
  return std::string(folder) + "/" + name;
}
