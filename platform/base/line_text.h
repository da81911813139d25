#pragma once
// Text made fit for one line of a line-based output (the log, the driver's answers): control
// bytes and bytes that are not UTF-8 are written as escapes, so a message never breaks or
// garbles the line it stands on.
//
//   newline, carriage return, tab    \n  \r  \t
//   other control characters         \x00 .. \x1f, \x7f; U+0080 to U+009F as \u0080 .. \u009f
//   a byte that is not valid UTF-8   \xNN (its value), the rest of the text read on after it
//
// Everything else, backslashes and valid UTF-8 included, is kept as it is.
#include <string>
#include <string_view>

namespace engine {

// Whether `text` needs no escape (the common case: it is written as it is).
bool IsOneLine(std::string_view text);
// `text` with the escapes above.
std::string OneLine(std::string_view text);

}  // namespace engine
