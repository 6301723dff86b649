#pragma once
// Debug lines of the program go to the Android log under one tag.
#include "base/Log.h"

#define ZUVO_LOG_TAG "zuvo"
#define ZLOGD(...) ::engine::logPrint(::engine::LOG_DEBUG, ZUVO_LOG_TAG, __VA_ARGS__)
