/*
 * Checks conversion between UTF-8 text and the GBK code page. Chinese text round-trips, each
 * character GBK cannot hold becomes one question mark, and characters found only in GBK survive.
 */
#include <gtest/gtest.h>

#include "platform/codepage/CodePage.h"

using namespace tidewatch;

TEST(CodePage, ChineseRoundTripsThroughGbk) {
  std::string text = "汽车要闻-热门新闻 ABC;123";
  std::string ansi = ToAnsi(text);
  EXPECT_EQ(ansi.substr(0, 4), "\xC6\xFB\xB3\xB5");  // 汽车
  EXPECT_EQ(FromAnsi(ansi), text);
}

TEST(CodePage, WhatGbkCannotHoldBecomesOneQuestionMark) {
  EXPECT_EQ(ToAnsi("a😀b€c"),
            "a?b\x80"
            "c");
  EXPECT_EQ(ToAnsi("한"), "?");
}

TEST(CodePage, GbkOnlyCharacterSurvives) {
  // 镕 is outside GB2312 but inside GBK.
  EXPECT_EQ(FromAnsi(ToAnsi("朱镕")), "朱镕");
}
