// The parts of a class that do not depend on its members.
#pragma once

#include <string_view>

#include "output_sections.h"
#include "style_texts.h"

namespace brelvane {

// Heads the output and every definition of the implementation part.
inline constexpr char16_t kSeparatorLine[] =
    u"//---------------------------------------------------------------------------";

// The class head up to its first section label; a QObject starts with Q_OBJECT.
template <typename Texts, typename Lines>
void AppendClassHead(std::u16string_view className, const Texts &texts, Lines &output) {
    output.Append(kSeparatorLine);
    if (texts.qtObject) {
        output.Append(u"class ", className, u" : public QObject");
        output.Append(u"{");
        output.Append(u"    Q_OBJECT");
    } else {
        output.Append(u"class ", className);
        output.Append(u"{");
    }
}

// The constructor and destructor declarations; a QObject takes its parent.
template <typename Texts, typename Lines>
void AppendConstructorDeclarations(std::u16string_view className, const Texts &texts,
                                   Lines &methodDeclarations) {
    if (texts.qtObject) {
        methodDeclarations.Append(u"    explicit ", className, u"(QObject *parent = nullptr);");
        methodDeclarations.Append(u"    ~", className, u"() override;");
    } else {
        methodDeclarations.Append(u"    ", className, u"();");
        methodDeclarations.Append(u"    ~", className, u"();");
    }
}

// An empty body, its braces after `lead`; the line between them stays empty.
template <typename Lead, typename Lines>
void AppendEmptyBody(const Lead &lead, Lines &lines) {
    lines.Append(lead, u"{");
    lines.Append(u"");
    lines.Append(lead, u"}");
}

// The constructor and destructor defined inside the class body.
template <typename Texts, typename Lines>
void AppendInlineConstructors(std::u16string_view className, const Texts &texts,
                              Lines &methodDeclarations) {
    if (texts.qtObject) {
        methodDeclarations.Append(u"    explicit ", className, u"(QObject *parent = nullptr)");
        methodDeclarations.Append(u"    ", texts.bodyIndent, u": QObject(parent)");
    } else {
        methodDeclarations.Append(u"    ", className, u"()");
    }
    AppendEmptyBody(u"    ", methodDeclarations);
    if (texts.qtObject)
        methodDeclarations.Append(u"    ~", className, u"() override");
    else
        methodDeclarations.Append(u"    ~", className, u"()");
    AppendEmptyBody(u"    ", methodDeclarations);
}

// The constructor and destructor definitions.
template <typename Texts, typename Lines>
void AppendConstructorDefinitions(std::u16string_view className, const Texts &texts,
                                  Lines &implementation) {
    implementation.Append(kSeparatorLine);
    if (texts.qtObject) {
        implementation.Append(className, u"::", className, u"(QObject *parent)");
        implementation.Append(texts.bodyIndent, u": QObject(parent)");
    } else {
        implementation.Append(className, u"::", className, u"()");
    }
    AppendEmptyBody(u"", implementation);
    implementation.Append(kSeparatorLine);
    implementation.Append(className, u"::~", className, u"()");
    AppendEmptyBody(u"", implementation);
}

// Appends the lines of a section that do not depend on the members.
template <typename Texts, typename Lines>
void AppendFixedLines(Section section, std::u16string_view className, const Texts &texts,
                      Lines &lines) {
    switch (section) {
        case kClassHead:
            AppendClassHead(className, texts, lines);
            break;
        case kPrivateHead:
            lines.Append(u"private:");
            break;
        case kAccessHead:
            lines.Append(texts.accessLabel);
            if (texts.inlineDefinitions)
                AppendInlineConstructors(className, texts, lines);
            else
                AppendConstructorDeclarations(className, texts, lines);
            break;
        case kPublishedHead:
            if (texts.published) lines.Append(u"__published:");
            break;
        case kSignalsHead:
            if (texts.signal) lines.Append(u"signals:");
            break;
        case kClassEnd:
            lines.Append(u"};");
            // The definitions that follow in the same text stand apart.
            if (!texts.inlineDefinitions && !texts.sourceFile) lines.Append(u"");
            break;
        case kConstructorDefinitions:
            if (!texts.inlineDefinitions) AppendConstructorDefinitions(className, texts, lines);
            break;
        default:
            break;
    }
}

}  // namespace brelvane
