#include "bench_inputs.h"

#include <array>
#include <string_view>

namespace brelvane::bench {
namespace {

std::u16string Number(std::size_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace

std::u16string MakeRealisticDeclarations(std::size_t members) {
    static constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 8> kShapes = {{
        {u"int Count", u";"},
        {u"TStrings *Items", u";"},
        {u"char **Buffer", u""},
        {u"unsigned int Size", u";"},
        {u"\tAnsiString  Name", u" ;"},
        {u"TStrings* Lines", u";"},
        {u"bool   Enabled", u""},
        {u"  double Ratio", u";  "},
    }};
    std::u16string text;
    text.reserve(members * 24);
    for (std::size_t i = 0; i < members; ++i) {
        const auto &[declaration, ending] = kShapes[i % kShapes.size()];
        text += declaration;
        text += Number(i);
        text += ending;
        text += u"\r\n";
    }
    return text;
}

const char *PathologyName(Pathology pathology) {
    switch (pathology) {
        case Pathology::Spaces:
            return "one line of spaces";
        case Pathology::EmptyLines:
            return "empty lines";
        case Pathology::StarSpacePairs:
            return "\"* \" pairs";
        case Pathology::SemicolonLines:
            return "lines of \";\"";
        case Pathology::LongName:
            return "one long member name";
    }
    return "";
}

std::u16string MakePathologicalInput(Pathology pathology, int scale) {
    const std::size_t n = static_cast<std::size_t>(scale);
    switch (pathology) {
        case Pathology::Spaces:
            return std::u16string(10'000'000 * n, u' ');
        case Pathology::EmptyLines: {
            std::u16string text;
            for (std::size_t i = 0; i < 1'000'000 * n; ++i) text += u"\r\n";
            return text;
        }
        case Pathology::StarSpacePairs: {
            std::u16string text = u"int";
            for (std::size_t i = 0; i < 1'000'000 * n; ++i) text += u"* ";
            return text + u"x";
        }
        case Pathology::SemicolonLines: {
            std::u16string text;
            for (std::size_t i = 0; i < 1'000'000 * n; ++i) text += u";\r\n";
            return text;
        }
        case Pathology::LongName:
            return u"int " + std::u16string(10'000'000 * n, u'x');
    }
    return {};
}

}  // namespace brelvane::bench
