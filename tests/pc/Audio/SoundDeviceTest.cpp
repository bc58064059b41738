/*
 * Checks the OpenAL helper functions for error texts and device lists, then opens, reports on and
 * closes a real default sound device rather than a loopback one.
 */
#include <pc/Audio/SoundDevice.h>

#include <gtest/gtest.h>

TEST(OpenALUtil, ErrorTextsIncludeUnknownCodesInDecimal) {
    struct Case {
        int code;
        const char* al;
        const char* alc;
    } cases[] = {
        {0xA001, "AL_INVALID_NAME: a bad name (ID) was passed to an OpenAL function",
         "ALC_INVALID_DEVICE: a bad device was passed to an OpenAL function"},
        {0xA004, "AL_INVALID_OPERATION: the requested operation is not valid",
         "ALC_INVALID_VALUE: an invalid value was passed to an OpenAL function"},
        {0xA005, "AL_OUT_OF_MEMORY: the requested operation resulted in OpenAL running out of memory",
         "ALC_OUT_OF_MEMORY: the requested operation resulted in OpenAL running out of memory"},
        {12345, "UNKNOWN AL ERROR: 12345", "UNKNOWN ALC ERROR: 12345"},
    };
    // Known codes map to fixed texts; any other code is printed in decimal after the UNKNOWN
    // prefix.
    for (const Case& c : cases) {
        EXPECT_EQ(alErrorText(c.code), c.al);
        EXPECT_EQ(alcErrorText(c.code), c.alc);
    }
}

TEST(OpenALUtil, DeviceListSplitsOnZeroBytes) {
    EXPECT_TRUE(splitDeviceList(nullptr).empty());
    EXPECT_TRUE(splitDeviceList("\0").empty());
    // The literal adds its own terminating zero, so the list ends in the double zero that stops
    // the split.
    const char list[] = "First\0Second device\0";
    EXPECT_EQ(splitDeviceList(list), (std::vector<std::string>{"First", "Second device"}));
}

TEST(SoundDevice, OpensTheDeviceWithReverbAndClosesIt) {
    testing::internal::CaptureStdout();
    // init must print the default device, HRTF support and OpenAL version, and set up EAX reverb
    // with a non-zero effect slot; shutdown must then clear alcDevice.
    SoundDevice device;
    const bool opened = device.init();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(opened) << out;
    EXPECT_NE(out.find("Default OpenAL device: "), std::string::npos);
    EXPECT_NE(out.find("HRTF supported: "), std::string::npos);
    EXPECT_NE(out.find("OpenAL version: "), std::string::npos);
    EXPECT_NE(out.find("Using EAX Reverb"), std::string::npos) << out;
    EXPECT_TRUE(device.efxReady);
    EXPECT_NE(device.effectSlot, 0u);
    EXPECT_TRUE(device.shutdown());
    EXPECT_EQ(device.alcDevice, nullptr);
}
