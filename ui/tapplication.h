// The application layer: the application title and the error box that shows
// whatever escapes an event handler.
#pragma once

#include <QString>
#include <functional>

namespace brelvane::ui {

class TApplication {
public:
    // Shows one error box; tests replace it so that no modal box blocks them.
    using ErrorPresenter = std::function<void(const QString &title, const QString &text)>;

    // The error box: the window's font, the stop icon and one OK button of
    // 75 by 23 pixels at 96 pixels per inch.
    static void ShowErrorBox(const QString &title, const QString &text);

    TApplication();

    // The executable's file name without its folder, cut at its first ".",
    // every character after the first in lower case.
    static QString Title();

    void SetErrorPresenter(ErrorPresenter presenter);

    // Shows `message` in the error box, with a full stop added when it is not
    // empty and its last character comes after "." in the character table.
    void ShowErrorMessage(const QString &message);

    // Runs one event handler; an error that escapes it is shown in the error
    // box instead of unwinding through the toolkit. True when none escaped.
    bool Guard(const std::function<void()> &handler) noexcept;

private:
    ErrorPresenter presenter_;
};

// The application object, set while the program runs.
extern TApplication *Application;

inline constexpr char16_t kOutOfMemoryMessage[] = u"Mémoire insuffisante";

}  // namespace brelvane::ui
