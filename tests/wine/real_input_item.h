// The item of the shell library across the top of this screen, painted as the host shows it, for
// the suites that drive it with real input (real_input.h): two months on a narrow screen, three
// on the others; link 10, so that a day tap starts the device calendar on it, here the stand-in
// recorder, whose log is the fixture's own file; the categories of kDayMenuCategories listed in
// the day menu, in that order.
#pragma once

#include "real_input.h"
#include "wine_support.h"

#include <gtest/gtest.h>

#include <string>

constexpr int kDayMenuCategories[] = {2, 4};

class RealInputItem : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // What a suite sets before the item's first refresh query and paint.
    virtual void configure() {}

    RecordingHost host;
    TODAYLISTITEM listItem{};
    HWND window = nullptr;
    HANDLE ready = nullptr;
    std::wstring log;
};
