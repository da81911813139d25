#pragma once
// Sharing a board's code: what is copied is the code itself, or in a browser the page's address
// with ?board=CODE, which opens the board there. One home for the rule, for every Share button.
#include <string>

// Copies the share text of `code` to the clipboard (a refusal is one warning line), logs it and
// returns it.
std::string CopyShareCode(const std::string& code);
