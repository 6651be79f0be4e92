// Fuzz target of brelvane-cli's input decoding and options. The first byte
// chooses the options, the rest is standard input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "brelvane/brelvane.h"
#include "clean_declarations.h"
#include "cli_run.h"
#include "fuzz_text.h"

namespace {

using namespace brelvane;
using fuzz::Check;

}  // namespace

// Runs the command in memory on string streams, then works out the expected result from the same
// bytes with DecodeUtf8 and CleanDeclarations. The checks follow the precedence of refusals:
// unknown option, class name, then input encoding.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    // The option byte must exist before data[0] is read, and size - 1 would wrap at zero.
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    const std::string input(reinterpret_cast<const char *>(data + 1), size - 1);
    // The class name is the input's first line, cut at a NUL as well: no
    // argument of a real command line can hold one.
    const std::string classArgument = input.substr(0, input.find_first_of(std::string("\n\0", 2)));
    std::vector<std::string> args;
    if (choice & 1) args.push_back("--cleaned");
    if (choice & 2) args.insert(args.end(), {"--eol", "lf"});
    if (choice & 4) args.insert(args.end(), {"-s", "standard"});
    if (choice & 8) args.insert(args.end(), {"--class", classArgument});
    if (choice & 16) args.push_back("--bogus");

    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = cli::RunCli(args, in, out, err);

    // A leading byte order mark is not decoded here, so the offsets in `decoded` start after its
    // three bytes.
    const bool bom = input.rfind("\xEF\xBB\xBF", 0) == 0;
    const Utf8DecodeResult decoded = DecodeUtf8(std::string_view(input).substr(bom ? 3 : 0));
    Check(code == 0 || code == 1 || code == 2, "exit code 0, 1 or 2");
    Check(code == 0 || out.str().empty(), "nothing on standard output after a failure");
    Check(code == 0 || !err.str().empty(), "a message after a failure");
    if (choice & 16) {
        Check(code == 2, "an unknown option is a usage error");
        return 0;
    }
    const Utf8DecodeResult className = DecodeUtf8(classArgument);
    // Only CR is looked for, since the cut above already leaves no LF or NUL in the argument.
    const bool classRefused = (choice & 8) && (className.invalidByteOffset.has_value() ||
                                               className.text.find(u'\r') != std::u16string::npos);
    if (classRefused) {
        Check(code == 2, "a class name that is not UTF-8 or holds CR is refused");
        return 0;
    }
    if (decoded.invalidByteOffset) {
        Check(code == 2, "invalid UTF-8 gives exit 2");
        // The message counts from the first input byte, mark included: a bad byte right after the
        // mark has decoded offset 0 and must be reported as 3.
        const std::string offset =
            "décalage " + std::to_string(*decoded.invalidByteOffset + (bom ? 3 : 0)) + ")";
        Check(err.str().find(offset) != std::string::npos, "the message names the byte offset");
        return 0;
    }
    Check(EncodeUtf8(decoded.text) == std::string_view(input).substr(bom ? 3 : 0),
          "valid UTF-8 round-trips");
    // Exit code 1 stays possible here, for instance without --cleaned.
    Check(code != 2, "valid input is not refused");
    if (code == 0 && (choice & 1)) {
        std::u16string expected = CleanDeclarations(decoded.text);
        if (choice & 2) {
            std::u16string withLf;
            // Drops a CR only when an LF follows: "a\r\nb" becomes "a\nb".
            for (std::size_t i = 0; i < expected.size(); ++i)
                if (!(expected[i] == u'\r' && i + 1 < expected.size() && expected[i + 1] == u'\n'))
                    withLf.push_back(expected[i]);
            expected = withLf;
        }
        Check(out.str() == EncodeUtf8(expected),
              "the cleaned declarations are written as they are");
    }
    return 0;
}
