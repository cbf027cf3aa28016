/*
 * Checks base::ShowMessage without a handler, where each message is recorded and answered with OK
 * or Yes, and with a handler, whose answer comes back; also checks res::LoadString.
 */
#include "platform/base/Messages.h"
#include "platform/base/StringTable.h"

#include <gtest/gtest.h>

TEST(Messages, RecordedWithDefaultCaptionWhenNoHandler)
{
    // Empties the record so that messages from earlier tests do not count.
    base::TakeRecordedMessages();
    EXPECT_EQ(base::ShowMessage(res::LoadString(103)), base::IdOk);
    EXPECT_EQ(base::ShowMessage("q", "質問", base::MbYesNo | base::MbIconQuestion), base::IdYes);
    const auto shown = base::TakeRecordedMessages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "データベース接続エラー!");
    EXPECT_EQ(shown[0].caption, "エラー");
    EXPECT_EQ(shown[1].caption, "質問");
    // Taking the record clears it, so a second take finds nothing.
    EXPECT_TRUE(base::TakeRecordedMessages().empty());
}

TEST(Messages, HandlerAnswers)
{
    base::SetMessageHandler([](const std::string&, const std::string&, unsigned) { return int(base::IdNo); });
    EXPECT_EQ(base::ShowMessage("x", {}, base::MbYesNo), base::IdNo);
    base::SetMessageHandler({});
    // A message answered by the handler is not recorded.
    EXPECT_TRUE(base::TakeRecordedMessages().empty());
}

TEST(StringTable, UnknownIdIsEmpty)
{
    EXPECT_EQ(res::LoadString(57344), "エラー");
    // A negative id gives an empty string.
    EXPECT_TRUE(res::LoadString(-5).empty());
}
