// Marks the public object model: the library is built with hidden visibility, and only what carries
// VESK_EXPORT is visible to hosts that link libVeskSystem.so.
#pragma once

#define VESK_EXPORT __attribute__((visibility("default")))
