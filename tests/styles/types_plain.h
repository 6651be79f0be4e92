// The types that the members of members.txt name, for a plain C++17 build.
#include <list>
#include <string>

using AnsiString = std::string;
struct TStrings {
    std::list<std::string> lines;
};
template <typename T>
using QList = std::list<T>;
// The "C++Builder" style's event: a function called with the object that changed.
using TNotifyEvent = void (*)(void *);
