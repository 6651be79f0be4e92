#include "clean_declarations.h"

#include <bit>

#include "character_scan.h"
#include "text_operations.h"

namespace brelvane {

void NormaliseLineBreaks(std::u16string_view text, std::u16string &normalised) {
    normalised.clear();
    normalised.reserve(text.size() + 16);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t found = FindLineBreakCharacter(text, start);
        if (found == std::u16string_view::npos) {
            normalised.append(text.substr(start));
            return;
        }
        normalised.append(text.substr(start, found - start));
        normalised.append(u"\r\n");
        const bool pair =
            text[found] == u'\r' && found + 1 < text.size() && text[found + 1] == u'\n';
        start = found + (pair ? 2 : 1);
    }
}

std::u16string NormaliseLineBreaks(std::u16string_view text) {
    std::u16string normalised;
    NormaliseLineBreaks(text, normalised);
    return normalised;
}

void StripLeadingSpaces(std::u16string &text) {
    char16_t *data = text.data();
    const std::size_t size = text.size();
    std::size_t read = 0;
    std::size_t write = 0;
    while (read < size) {
        while (read < size && data[read] == u' ') ++read;
        // Copy the rest of the line with its break; the next line starts after the LF.
        std::size_t end = FindCharacter(text, u'\n', read);
        end = end == std::u16string::npos ? size : end + 1;
        if (write != read) std::copy(data + read, data + end, data + write);
        write += end - read;
        read = end;
    }
    text.resize(write);
}

// The breaks are read before any pass, so that no pass can join or split
// lines. Each pass scans once, left to right, and never looks again at what it
// wrote: halving the spaces turns three into two, and the star pass can put a
// space next to another, where it stays.
void CleanDeclarationsPassByPass(std::u16string_view declarations, std::u16string &cleaned) {
    NormaliseLineBreaks(declarations, cleaned);
    ReplaceAll(cleaned, u";", u"");
    ReplaceAll(cleaned, u"  ", u" ");
    ReplaceAll(cleaned, u"\t", u" ");
    ReplaceAll(cleaned, u"* ", u" *");
    StripLeadingSpaces(cleaned);
}

namespace {

// The passes of the clean-up run together over the text, one character at a
// time: each character goes through the passes in their order, and a pass
// holds back the character that may start its pattern until the next one
// shows whether it does (a space for the pass that halves runs of spaces, a
// star for the pass that moves a star after a space). When no pass holds
// anything back, a run of characters that no pass changes, CR LF pairs among
// them, goes straight to the output eight characters at a time, and the
// spaces, tabs and semicolons at the start of a line, which all vanish, are
// skipped eight at a time.
class OnePassCleanUp {
public:
    OnePassCleanUp(const char16_t *in, std::size_t size, std::u16string &cleaned)
        : in_(in), size_(size), cleaned_(cleaned) {}

    void Run() {
        // Every character makes at most one, but a lone CR or LF makes two;
        // the room for those grows when a text has more of them.
        extra_ = size_ / 8 + kBlockCharacters;
        Reserve(0);
        std::size_t i = 0;
        while (i < size_) {
            if (!heldStar_) {
                if (lineStart_) i = SkipAnyOf<u' ', u'\t', u';'>(in_, i, size_);
                if (!heldSpace_) {
                    const std::size_t copied = CopyUnchanged(i);
                    if (copied != 0) {
                        i += copied;
                        out_ += copied;
                        lineStart_ = out_[-1] == u'\n';
                        if (lineStart_) continue;
                    }
                }
                if (i == size_) break;
            }
            const char16_t c = in_[i++];
            if (c == u'\r' || c == u'\n') {
                const bool pair = c == u'\r' && i < size_ && in_[i] == u'\n';
                if (pair)
                    ++i;
                else
                    Reserve(++breaksAdded_);
                Break();
            } else if (c != u';') {
                HalveSpaces(c);
            }
        }
        EndText();
        cleaned_.resize(static_cast<std::size_t>(out_ - cleaned_.data()));
    }

private:
    // Makes room for `added` more characters than the input holds, with a
    // block's worth to spare for the eight-character stores.
    void Reserve(std::size_t added) {
        if (added <= extra_ && out_ != nullptr) return;
        const std::size_t written = out_ ? static_cast<std::size_t>(out_ - cleaned_.data()) : 0;
        if (out_) extra_ *= 2;
        cleaned_.resize(size_ + extra_ + kBlockCharacters);
        out_ = cleaned_.data() + written;
    }

    // Copies the characters from `i` on that no pass changes; returns how
    // many. A CR that ends a block, whose LF the block does not show, is
    // left to the character path, and so is the last partial block.
    std::size_t CopyUnchanged(std::size_t i) {
        const std::size_t start = i;
        for (; i + kBlockCharacters <= size_; i += kBlockCharacters) {
            const CharacterBlock block = LoadBlock(in_ + i);
            StoreBlock(block, out_ + (i - start));
            const unsigned changed = MatchAny<u' ', u'\t', u';', u'*'>(block);
            const unsigned cr = MatchAny<u'\r'>(block);
            const unsigned lf = MatchAny<u'\n'>(block);
            const unsigned lone = (cr & ~(lf >> 1)) | (lf & ~(cr << 1));
            if (const unsigned stop = changed | lone)
                return i - start + static_cast<std::size_t>(std::countr_zero(stop));
        }
        return i - start;
    }

    // Two spaces become one.
    void HalveSpaces(char16_t c) {
        if (c == u' ') {
            heldSpace_ = !heldSpace_;
            if (!heldSpace_) ReplaceTabs(u' ');
            return;
        }
        if (heldSpace_) {
            heldSpace_ = false;
            ReplaceTabs(u' ');
        }
        ReplaceTabs(c);
    }

    void ReplaceTabs(char16_t c) { MoveStars(c == u'\t' ? u' ' : c); }

    // A star followed by a space becomes a space followed by a star.
    void MoveStars(char16_t c) {
        if (c == u'*') {
            if (heldStar_) StripLeadingSpace(u'*');
            heldStar_ = true;
            return;
        }
        if (heldStar_) {
            heldStar_ = false;
            if (c == u' ') {
                StripLeadingSpace(u' ');
                StripLeadingSpace(u'*');
                return;
            }
            StripLeadingSpace(u'*');
        }
        StripLeadingSpace(c);
    }

    void StripLeadingSpace(char16_t c) {
        if (c == u' ' && lineStart_) return;
        lineStart_ = false;
        *out_++ = c;
    }

    // What the passes hold back goes out before a line break and at the end.
    void EndText() {
        if (heldSpace_) {
            heldSpace_ = false;
            ReplaceTabs(u' ');
        }
        if (heldStar_) {
            heldStar_ = false;
            StripLeadingSpace(u'*');
        }
    }

    void Break() {
        EndText();
        out_[0] = u'\r';
        out_[1] = u'\n';
        out_ += 2;
        lineStart_ = true;
    }

    const char16_t *in_;
    std::size_t size_;
    std::u16string &cleaned_;
    char16_t *out_ = nullptr;
    std::size_t extra_ = 0;
    std::size_t breaksAdded_ = 0;
    bool lineStart_ = true;
    bool heldSpace_ = false;
    bool heldStar_ = false;
};

}  // namespace

void CleanDeclarations(std::u16string_view declarations, std::u16string &cleaned) {
    OnePassCleanUp(declarations.data(), declarations.size(), cleaned).Run();
}

std::u16string CleanDeclarations(std::u16string_view declarations) {
    std::u16string cleaned;
    CleanDeclarations(declarations, cleaned);
    return cleaned;
}

}  // namespace brelvane
