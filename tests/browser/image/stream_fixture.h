// A cache entry for one image URL and the Request whose Destination names it, as a fetch hands
// them to an image stream; progressive display on.
#pragma once
#include <gtest/gtest.h>

#include "browser/core/dest.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/image/image.h"
#include "browser/services.h"
#include "support/records_guard.h"

class ImageStreamFixture : public ::testing::Test {
  protected:
    explicit ImageStreamFixture(const char* url) : url_(url) {}
    void SetUp() override {
        Prefs.image_cache_number = 50;
        Prefs.display_images_progressively = 1;
        entry_ = Image_Get(url_, 0, 0, nullptr, 0);
        dest_.url = dest_.working_url = const_cast<char*>(url_);
        request_.dest = &dest_;
    }
    void TearDown() override {
        Mem_FailAfter(0);
        Image_CacheFlush();
    }
    const char* url_;
    RecordsGuard guard_;
    ImageEntry* entry_ = nullptr;
    Destination dest_ = {};
    Request request_ = {};
};
