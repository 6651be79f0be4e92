#include "clean_declarations.h"

#include <bit>

#include "character_scan.h"
#include "text_operations.h"
#include "text_rules.h"

namespace brelvane {

namespace {

// The passes of the clean-up run together over the text, one character at a
// time: each character goes through the passes in their order, and a pass
// holds back the character that may start its pattern until the next one
// shows whether it does (a space for the pass that halves runs of spaces, a
// star for the pass that moves a star after a space). When no pass holds
// anything back, the text goes eight characters at a time instead, each
// block read as bit masks of the characters that the passes look at:
// semicolons, the second space of each pair and the spaces, tabs and
// semicolons that start a line vanish, a star trades places with the space
// after it, and the rest, CR LF pairs among it, is copied as it is. What the
// masks do not cover (a tab inside a line, a lone CR or LF, a star before a
// tab or a semicolon) goes back to the character path.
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
                if (!heldSpace_) i = WriteBlocks(i);
                if (i == size_) break;
            }
            const char16_t c = in_[i];
            if (const std::size_t breakLength = LineBreakLengthAt({in_, size_}, i)) {
                i += breakLength;
                // A lone CR or LF becomes two characters.
                if (breakLength == 1) Reserve(++breaksAdded_);
                Break();
            } else {
                ++i;
                if (c != u';') HalveSpaces(c);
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

    // Writes the characters from `i` on, a block at a time, as far as the
    // first one that the block rules below do not cover; returns where it
    // stopped. The blocks look one character ahead, and the last two
    // blocks' worth of the text are left to the character path.
    std::size_t WriteBlocks(std::size_t i) {
        // Bit 0: the block's first character starts a line, or follows only
        // characters that vanish at the start of a line.
        unsigned lineStart = lineStart_ ? 1u : 0u;
        // Bit 0: the character before the block is a CR, and the block's
        // first character its LF.
        unsigned crBefore = 0;
        // Bit 0: the block's first character is the space that the star
        // before the block traded places with, and is written as that star.
        unsigned starAfter = 0;
        // Bit 0: the run of spaces and semicolons that goes on into the block
        // has an odd number of spaces, the last of them written: the block's
        // first space pairs with it.
        unsigned oddSpaces = 0;
        char16_t *out = out_;
        for (; i + 2 * kBlockCharacters <= size_; i += kBlockCharacters) {
            const CharacterBlock block = LoadBlock(in_ + i);
            const CharacterBlock next = LoadBlock(in_ + i + 1);
            const unsigned space = MatchAny<u' '>(block);
            const unsigned tab = MatchAny<u'\t'>(block);
            const unsigned semicolon = MatchAny<u';'>(block);
            const unsigned star = MatchAny<u'*'>(block);
            const unsigned cr = MatchAny<u'\r'>(block);
            const unsigned lf = MatchAny<u'\n'>(block);
            // The runs of vanishing characters that start a line: adding a
            // bit at the start of each run carries through it and clears it.
            const unsigned vanishing = space | tab | semicolon;
            const unsigned leading =
                vanishing & ~(vanishing + (((lf << 1) | lineStart) & vanishing));
            const unsigned startsLine = ((leading | lf) << 1) | lineStart;
            // The same masks one character on, each taken once.
            const unsigned spaceNext = MatchAny<u' '>(next);
            const unsigned semicolonNext = MatchAny<u';'>(next);
            const unsigned lone = (cr & ~MatchAny<u'\n'>(next)) | (lf & ~((cr << 1) | crBefore));
            // A star trades places with the space after it, the next block's
            // first character for the block's last star. At the start of a
            // line the space would vanish, and a tab or a semicolon after a
            // star may yet bring a space: those are left to the character path.
            const unsigned swapped = star & spaceNext & ~startsLine;
            const unsigned changedStar =
                star & (MatchAny<u'\t'>(next) | semicolonNext | (spaceNext & startsLine));
            const unsigned stop = changedStar | (tab & ~leading) | lone;
            const unsigned taken = stop ? static_cast<unsigned>(std::countr_zero(stop))
                                        : static_cast<unsigned>(kBlockCharacters);
            const unsigned takenMask = (1u << taken) - 1;
            // Of two spaces with only semicolons between them, the second is
            // dropped, counting from the start of their run.
            const unsigned spaces = space & ~leading;
            unsigned paired = 0;
            unsigned odd = 0;
            if ((oddSpaces | (spaces & (spaceNext | semicolonNext))) != 0) {
                odd = oddSpaces;
                for (unsigned k = 0; k < kBlockCharacters; ++k) {
                    if ((spaces >> k) & 1u) {
                        paired |= odd << k;
                        odd ^= 1u;
                    } else if (((semicolon >> k) & 1u) == 0) {
                        odd = 0;
                    }
                }
            }
            const unsigned dropped = (leading | semicolon | paired) & takenMask;
            const unsigned swaps = swapped & takenMask;
            CharacterBlock written = block;
            if ((swaps | starAfter) != 0) {
                written = ReplaceWhere(written, swaps, u' ');
                written = ReplaceWhere(written, ((swaps << 1) | starAfter) & 0xFFu, u'*');
            }
            if (dropped == 0) {
                StoreBlock(written, out);
                out += taken;
            } else {
                // Each character is written, and the write position moves
                // on past those that are kept.
                char16_t characters[kBlockCharacters];
                StoreBlock(written, characters);
                const unsigned kept = ~dropped & takenMask;
                unsigned count = 0;
                for (unsigned k = 0; k < kBlockCharacters; ++k) {
                    out[count] = characters[k];
                    count += (kept >> k) & 1u;
                }
                out += count;
            }
            if (stop) {
                // The run of spaces, if any, ended before the stop.
                lineStart_ = (startsLine >> taken) & 1u;
                out_ = out;
                return i + taken;
            }
            lineStart = startsLine >> kBlockCharacters;
            crBefore = cr >> (kBlockCharacters - 1);
            starAfter = swaps >> (kBlockCharacters - 1);
            oddSpaces = odd;
        }
        // What the last block left open goes on in the character path: the
        // LF of a CR is taken along, and a space that may pair with what
        // follows is held, with the star it trades places with, if any, taken
        // back to be held too: the last star, whose space starts the rest, or
        // the one before an odd space.
        if (starAfter) {
            --out;
            heldStar_ = true;
            heldSpace_ = true;
            ++i;
        }
        if (crBefore) {
            *out++ = u'\n';
            ++i;
            lineStart = 1;
        }
        if (oddSpaces) {
            --out;
            if (*out == u'*') {
                --out;
                heldStar_ = true;
            }
            heldSpace_ = true;
        }
        lineStart_ = lineStart != 0;
        out_ = out;
        return i;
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
