/*
 * Writes each message as one line of its table text in the chosen language. The Retry/Cancel
 * question is asked on err, and its answer is read as one line from in. An answer whose first
 * non-blank character is r or R retries; any other answer, an empty line or the end of input
 * cancels.
 */
#include "fonttool/StreamIo.h"

#include <istream>
#include <ostream>
#include <string>

namespace corvelle {

StreamIo::StreamIo(std::ostream& out, std::ostream& err, std::istream& in, bool canAsk, bool canBeep,
                   Language language)
    : out_(out), err_(err), in_(in), canAsk_(canAsk), canBeep_(canBeep), language_(language)
{
}

Answer StreamIo::Show(const Message& message)
{
    const std::string text = LoadMessage(message.id, language_);
    if (message.buttons == Message::Buttons::retryCancel) {
        if (!canAsk_)
            return Answer::cancel;
        err_ << text << " [r/c] ";
        err_.flush();
        std::string answer;
        if (!std::getline(in_, answer))
            return Answer::cancel;
        const std::size_t first = answer.find_first_not_of(" \t");
        const bool retry = first != std::string::npos && (answer[first] == 'r' || answer[first] == 'R');
        return retry ? Answer::retry : Answer::cancel;
    }
    if (message.sound && canBeep_)
        err_ << '\a';
    (message.icon == Message::Icon::information ? out_ : err_) << text << '\n';
    out_.flush();
    err_.flush();
    return Answer::ok;
}

} // namespace corvelle
