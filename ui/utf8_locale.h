// The character encoding the toolkit is started with.
#pragma once

#include <functional>

namespace brelvane::ui {

// The environment variable that, set to C.UTF-8, makes the character type
// UTF-8 when the environment names no locale (LC_ALL, LC_CTYPE and LANG
// unset or empty) or the plain C or POSIX one; nullptr when it names another
// locale. `lookup` reads a variable as getenv does.
const char *Utf8LocaleVariable(const std::function<const char *(const char *)> &lookup);

// Sets that variable to C.UTF-8 in the process's environment, before the
// toolkit reads the locale: Qt 6.8 otherwise writes a warning about the C
// locale on standard error and switches to C.UTF-8 itself. Only the character
// type changes: C.UTF-8's messages, numbers and dates are the C locale's.
void TakeUtf8LocaleWhenPlain();

}  // namespace brelvane::ui
