/*
 * Routes each message either to an installed handler or, when none is installed, into a record
 * guarded by one mutex and answered without asking anyone. SetMessageHandler and SetRecordedAnswer
 * change what later ShowMessage calls do, and TakeRecordedMessages empties the record.
 */
#include "platform/base/Messages.h"

#include <mutex>

namespace base {
namespace {
std::mutex g_mutex;
MessageHandler g_handler;
std::vector<RecordedMessage> g_recorded;
int g_answer = 0;
} // namespace

void SetMessageHandler(MessageHandler handler)
{
    std::lock_guard lock(g_mutex);
    g_handler = std::move(handler);
}

int ShowMessage(const std::string& text, const std::string& caption, unsigned flags)
{
    const std::string shownCaption = caption.empty() ? std::string(kDefaultCaption) : caption;
    MessageHandler handler;
    {
        std::lock_guard lock(g_mutex);
        if (!g_handler) {
            g_recorded.push_back({text, shownCaption, flags});
            // A nonzero recorded answer wins for every button set. With 0, the low four bits pick
            // the answer, so MbYesNo | MbIconQuestion (0x24) gives IdYes.
            if (g_answer != 0)
                return g_answer;
            switch (flags & 0xF) {
            case MbYesNo:
            case MbYesNoCancel:
                return IdYes;
            case MbRetryCancel:
                return IdCancel; // a recorded retry question never loops
            default:
                return IdOk;
            }
        }
        // The handler is copied under the lock, so a SetMessageHandler running at the same time
        // cannot change it mid-call.
        handler = g_handler;
    }
    // Called outside the lock: the handler may block until the user answers.
    return handler(text, shownCaption, flags);
}

std::vector<RecordedMessage> TakeRecordedMessages()
{
    std::lock_guard lock(g_mutex);
    std::vector<RecordedMessage> out;
    out.swap(g_recorded);
    return out;
}

void SetRecordedAnswer(int answer)
{
    std::lock_guard lock(g_mutex);
    g_answer = answer;
}

} // namespace base
