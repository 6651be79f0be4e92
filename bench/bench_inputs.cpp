/*
 * Builds the texts that the benchmarks feed to the generator, the same text for the same
 * arguments. The two declaration makers cycle through a table of line shapes and put a running
 * number into each name, so no two members of a text share a name. The pathological inputs instead
 * repeat one character or short piece by the million.
 */
#include "bench_inputs.h"

#include <array>
#include <string_view>

namespace brelvane::bench {
namespace {

// Decimal digits are ASCII, so widening each char gives valid UTF-16.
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
        // Member 9 takes shape 9 % 8 = 1 and becomes "TStrings *Items9;".
        const auto &[declaration, ending] = kShapes[i % kShapes.size()];
        text += declaration;
        text += Number(i);
        text += ending;
        text += u"\r\n";
    }
    return text;
}

std::u16string MakeCppDeclarations(std::size_t members) {
    // The line's text before the member's number, between its number and the
    // second declarator's (empty when it has one), and after the last number.
    struct Shape {
        std::u16string_view head, between, end;
    };
    static constexpr std::array<Shape, 10> kShapes = {{
        {u"int count", u"", u" = 0;"},
        {u"QString name", u"", u"; // shown"},
        {u"std::map<int, std::string> lookup", u"", u";"},
        {u"const char *label", u"", u" = nullptr;"},
        {u"    double ratio", u"", u" = 1.5;  // of the whole"},
        {u"QList<QString> items", u"", u";"},
        {u"bool enabled", u"", u"{true};"},
        {u"std::uint32_t flags", u"", u" = 0x10u;"},
        {u"QPointF origin", u"", u"; /* where it starts */"},
        {u"int width", u", height", u" = 0;"},
    }};
    std::u16string text;
    text.reserve(members * 40);
    for (std::size_t i = 0, line = 0; i < members; ++line) {
        const Shape &shape = kShapes[line % kShapes.size()];
        text += shape.head;
        text += Number(i);
        ++i;
        // The second declarator is left out when no member remains, so the text declares exactly
        // `members` of them: 10 members end with "int width9 = 0;".
        if (!shape.between.empty() && i < members) {
            text += shape.between;
            text += Number(i);
            ++i;
        }
        text += shape.end;
        text += u'\n';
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
    // Reached only for a value outside the enumeration.
    return "";
}

std::u16string MakePathologicalInput(Pathology pathology, int scale) {
    // The scale must not be negative: the cast would turn it into a huge count.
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
            // One declaration with a million stars per scale step, "int* * * x", all on a single
            // line without a line end.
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
