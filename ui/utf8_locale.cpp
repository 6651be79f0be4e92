#include "utf8_locale.h"

#include <cstdlib>
#include <cstring>

namespace brelvane::ui {
namespace {

bool IsSet(const char *value) { return value && *value; }

}  // namespace

const char *Utf8LocaleVariable(const std::function<const char *(const char *)> &lookup) {
    // The C library takes the character type from the first of these that is set.
    const char *chosen = "";
    for (const char *name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char *value = lookup(name);
        if (IsSet(value)) {
            chosen = value;
            break;
        }
    }
    if (*chosen && std::strcmp(chosen, "C") != 0 && std::strcmp(chosen, "POSIX") != 0)
        return nullptr;
    // LC_ALL overrides every category, so a plain LC_ALL is the one replaced.
    return IsSet(lookup("LC_ALL")) ? "LC_ALL" : "LC_CTYPE";
}

void TakeUtf8LocaleWhenPlain() {
    if (const char *variable =
            Utf8LocaleVariable([](const char *name) { return std::getenv(name); }))
        ::setenv(variable, "C.UTF-8", 1);
}

}  // namespace brelvane::ui
