// The style in which a run writes the class text: a set of named options,
// each with the value of a preset.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace brelvane {

// The presets a style starts from.
enum class StylePreset {
    // The "C++Builder" style: __fastcall accessors, three change events per
    // member and a __published block.
    Builder,
    // The "Standard" style: plain accessors, nothing else.
    Standard,
    // A QObject subclass with a Q_PROPERTY and a NOTIFY signal per member.
    Qt,
};

// How a name is written where it stands first, or after a prefix that ends
// in something else than a letter (as "m_"): as typed, or with its first
// letter in lower case, and then with a capital after a prefix that ends in
// a letter ("count", "m_count", "setCount").
enum class NameCaseStyle { AsTyped, LowerFirst };

// The section of the constructor, the destructor and the accessors.
enum class AccessLevel { Protected, Public };

// How a value goes in and out of the accessors: by value, or by const
// reference for every type but the fundamental types and pointers.
enum class PassingStyle { Value, ConstReference };

// What a change of a member fires.
enum class EventsStyle {
    None,
    // Three TNotifyEvent fields, fired before, on and after the assignment.
    BeforeOnAfter,
    // One Qt signal, NAMEChanged, emitted after the assignment.
    Signal,
};

// How the members are exposed as properties.
enum class PropertiesStyle {
    None,
    // A __published block of __property lines.
    Published,
    // One Q_PROPERTY per member.
    QProperty,
    // A Q_PROPERTY with a BINDABLE accessor, over a Q_OBJECT_BINDABLE_PROPERTY
    // field that compares and emits by itself.
    QPropertyBindable,
};

// Where the definitions of the constructor, the destructor and the
// accessors go.
enum class DefinitionsStyle {
    // After the class, in the same text, each headed by a separator line.
    AfterClass,
    // Inside the class body, each where its declaration would stand, without
    // separator lines.
    Inline,
    // In a source text of their own, which includes the header: a run gives
    // two texts (GenerateClassFiles).
    SourceFile,
};

// How the header of a run in SourceFile guards against a second inclusion.
enum class HeaderGuardStyle {
    // "#pragma once".
    PragmaOnce,
    // "#ifndef"/"#define"/"#endif" around the header, with a macro made from
    // the class name ("TSAMPLE_H").
    Define,
};

// How the member declarations are read.
enum class DeclarationsStyle {
    // Each line at its first space and first star, as the window reads it:
    // the type before, the name after.
    Split,
    // As C++ is written: default initialisers, comments, qualifiers, templates,
    // several declarators; what is not a data member with accessors is refused.
    Cpp,
};

// How a guarded setter of a QObject compares a floating-point member.
enum class FloatComparisonStyle {
    // With "==".
    Exact,
    // With qFuzzyCompare.
    Fuzzy,
};

// How a run writes the class text: every option has a value, and a
// default-constructed style is the "C++Builder" one. The option names are
// those of a .brelvane file.
struct GenerationStyle {
    GenerationStyle() = default;
    // The options of a preset.
    explicit GenerationStyle(StylePreset basedOn);

    // The preset the other options started from (BasedOnStyle in a style
    // file); it changes nothing by itself.
    StylePreset preset = StylePreset::Builder;

    std::u16string FieldPrefix = u"F";
    std::u16string GetterPrefix = u"Get";
    std::u16string SetterPrefix = u"Set";
    std::u16string ParameterPrefix = u"P";
    NameCaseStyle NameCase = NameCaseStyle::AsTyped;

    AccessLevel AccessorAccess = AccessLevel::Protected;
    bool ConstGetters = false;
    PassingStyle ParameterPassing = PassingStyle::Value;
    PassingStyle GetterReturn = PassingStyle::Value;
    // The setter returns before anything fires when the value is unchanged.
    bool EqualityGuard = false;
    // Written before the getter's declaration, such as "[[nodiscard]]".
    std::u16string GetterAttributes;
    // The getters are declared and defined noexcept.
    bool Noexcept = false;
    // Written between the return type and the name of every accessor.
    std::u16string CallingConvention = u"__fastcall";
    // Spaces before each line of a definition's body.
    int IndentWidth = 0;
    // The setter's assignment is written "m_count = count;" instead of "FCount=PCount;".
    bool SpacesAroundAssignment = false;

    EventsStyle Events = EventsStyle::BeforeOnAfter;
    PropertiesStyle Properties = PropertiesStyle::Published;

    DefinitionsStyle Definitions = DefinitionsStyle::AfterClass;
    HeaderGuardStyle HeaderGuard = HeaderGuardStyle::PragmaOnce;

    DeclarationsStyle Declarations = DeclarationsStyle::Split;
    FloatComparisonStyle FloatComparison = FloatComparisonStyle::Exact;
    // Read as C++: the types passed and returned by value besides the
    // fundamental ones and pointers (enumerations, small value types), and
    // the types that have no "==", whose setters are not guarded; each a
    // list of type names as the declarations write them, separated by commas.
    std::u16string ValueTypes;
    std::u16string NoEqualityTypes;

    friend bool operator==(const GenerationStyle &, const GenerationStyle &) = default;
};

// The options of a preset.
GenerationStyle PresetStyle(StylePreset preset);

// The "C++Builder" style, the default: __fastcall accessors, three change
// events per member and a __published: block with their properties.
inline const GenerationStyle kCppBuilderStyle = PresetStyle(StylePreset::Builder);
// The "Standard" style: plain accessors, no events and no properties.
inline const GenerationStyle kStandardStyle = PresetStyle(StylePreset::Standard);
// The Qt style: a QObject with a Q_PROPERTY and a NOTIFY signal per member,
// its definitions in a source file.
inline const GenerationStyle kQtStyle = PresetStyle(StylePreset::Qt);

// The name of a preset on the command line, in the language server and in a
// style file: "builder", "standard" or "qt".
std::string_view PresetName(StylePreset preset) noexcept;
// The preset of that name, or nothing when no preset has it.
std::optional<StylePreset> ParsePresetName(std::string_view name) noexcept;

}  // namespace brelvane
