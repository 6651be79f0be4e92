// Writes the class of two members with the generator library, in UTF-8.
#include <brelvane/brelvane.h>

#include <cstdio>

int main() {
    brelvane::GenerationRun run;
    try {
        brelvane::GenerateClassText(u"TSample", u"int Count;\r\nTStrings *Items;",
                                    brelvane::kStandardStyle, run);
    } catch (const brelvane::ERangeError &error) {
        std::fprintf(stderr, "%s (line %zu)\n", error.what(), *run.failedMemberLine + 1);
        return 1;
    }
    const std::string text = brelvane::EncodeUtf8(run.output);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}
