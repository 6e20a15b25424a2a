// Helpers shared by the test suites.
#pragma once

#include <gtest/gtest.h>

#include <vesk/VeskError.h>

// Expects expr to throw vesk::VeskError with the given code.
#define EXPECT_VESK_ERROR(expr, expected_code)                                          \
  do {                                                                                  \
    try {                                                                               \
      (void)(expr);                                                                     \
      ADD_FAILURE() << #expr " did not throw";                                          \
    } catch (const vesk::VeskError& e) {                                                \
      EXPECT_EQ(static_cast<int>(e.code()), static_cast<int>(expected_code))            \
          << #expr ": " << e.what();                                                    \
    }                                                                                   \
  } while (0)
